/*
 * Tests registryClass, which keeps registry-style keys and values in a registryStore file under
 * the user's config folder. Only the current-user root is kept. Key and value names match
 * regardless of case, and backslash key paths address the store's sections. Each test starts and
 * ends with the store file removed, so nothing carries over between tests. writeStoreFile puts
 * hand-written text in place for registryClass to read.
 */
#include "util/registryUtils.h"
#include "platform/registryStore.h"
#include "support/testFolder.h"

#include <gtest/gtest.h>

namespace {

class registryClassTest : public ::testing::Test {
protected:
    // Removing the file in both SetUp and TearDown lets each test see an empty store, whatever an
    // earlier test or run left behind.
    void SetUp() override { QFile::remove(registryStore::defaultFilePath()); }
    void TearDown() override { QFile::remove(registryStore::defaultFilePath()); }

    void writeStoreFile(const QByteArray &content) {
        // The config folder may not exist yet in a clean environment, so it is created before the
        // file is opened.
        QDir().mkpath(QFileInfo(registryStore::defaultFilePath()).absolutePath());
        QFile file(registryStore::defaultFilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    registryClass m_registry;
    // Initialised from m_registry, so it must stay declared after m_registry for that object to be
    // constructed first.
    const registryRootKey m_user = m_registry.getHCUkey();
};

TEST_F(registryClassTest, storeLivesInTheConfigFolder) {
    // The expected path is built from XDG_CONFIG_HOME, so this test depends on that variable.
    // getHCUkey must yield HKEY_CURRENT_USER.
    EXPECT_EQ(registryStore::defaultFilePath(), QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) +
                                                    QStringLiteral("/Pelmaro/registry.ini"));
    EXPECT_EQ(m_user, HKEY_CURRENT_USER);
}

TEST_F(registryClassTest, emptyValueIsStoredAsOneSpace) {
    QString value;
    // The value is passed by non-const reference. An empty one is replaced in place with one
    // space, and that space is also what is stored and read back.
    m_registry.RegSetValue(m_user, QStringLiteral("Pelmaro"), QStringLiteral("PelmaroExecutable"),
                           value);
    EXPECT_EQ(value, QStringLiteral(" "));
    const QString read = m_registry.RegGetValue(m_user, QStringLiteral("Pelmaro"),
                                                QStringLiteral("PelmaroExecutable"));
    EXPECT_EQ(read, QStringLiteral(" "));
    // Callers that trim what they read still get empty text.
    EXPECT_TRUE(read.trimmed().isEmpty());
}

TEST_F(registryClassTest, roundTripIgnoringCase) {
    QString value = QStringLiteral("/home/u/Pelmaro/");
    m_registry.RegSetValue(m_user, QStringLiteral("Pelmaro"), QStringLiteral("PelmaroPath"), value);
    EXPECT_EQ(value, QStringLiteral("/home/u/Pelmaro/"));
    EXPECT_EQ(
        m_registry.RegGetValue(m_user, QStringLiteral("PELMARO"), QStringLiteral("pelmaropath")),
        value);
    QString other = QStringLiteral("/elsewhere/");
    // Writing the same name in another case replaces the value rather than adding a second entry.
    // The count of one value in the section below confirms this.
    m_registry.RegSetValue(m_user, QStringLiteral("pelmaro"), QStringLiteral("PELMAROPATH"), other);
    EXPECT_EQ(
        m_registry.RegGetValue(m_user, QStringLiteral("Pelmaro"), QStringLiteral("PelmaroPath")),
        other);
    registryStore store;
    EXPECT_EQ(store.values(QStringLiteral("Pelmaro")).size(), 1);
}

TEST_F(registryClassTest, missingThingsReadAsEmpty) {
    EXPECT_TRUE(
        m_registry.RegGetValue(m_user, QStringLiteral("Pelmaro"), QStringLiteral("x")).isEmpty());
    QString value = QStringLiteral("v");
    m_registry.RegSetValue(m_user, QStringLiteral("Pelmaro"), QStringLiteral("a"), value);
    EXPECT_TRUE(
        m_registry.RegGetValue(m_user, QStringLiteral("Pelmaro"), QStringLiteral("b")).isEmpty());
    EXPECT_TRUE(
        m_registry.RegGetValue(m_user, QStringLiteral("Other"), QStringLiteral("a")).isEmpty());
    // Only the current user's keys are kept; other roots hold nothing and a
    // handle that is no root key gives nothing.
    EXPECT_TRUE(
        m_registry.RegGetValue(HKEY_LOCAL_MACHINE, QStringLiteral("Pelmaro"), QStringLiteral("a"))
            .isEmpty());
    EXPECT_TRUE(m_registry.RegGetValue(0x90000000u, QStringLiteral("Pelmaro"), QStringLiteral("a"))
                    .isEmpty());
    QString ignored = QStringLiteral("x");
    // A write to another root is dropped without creating its key.
    m_registry.RegSetValue(HKEY_LOCAL_MACHINE, QStringLiteral("Machine"), QStringLiteral("a"),
                           ignored);
    EXPECT_FALSE(registryStore().keyExists(QStringLiteral("Machine")));
}

TEST_F(registryClassTest, overLongValuesReadAsEmpty) {
    // 254 characters is the longest value that reads back; one more and the read gives empty text.
    QString fits(254, QLatin1Char('a'));
    QString tooLong(255, QLatin1Char('b'));
    m_registry.RegSetValue(m_user, QStringLiteral("Pelmaro"), QStringLiteral("fits"), fits);
    m_registry.RegSetValue(m_user, QStringLiteral("Pelmaro"), QStringLiteral("long"), tooLong);
    EXPECT_EQ(m_registry.RegGetValue(m_user, QStringLiteral("Pelmaro"), QStringLiteral("fits")),
              fits);
    EXPECT_TRUE(m_registry.RegGetValue(m_user, QStringLiteral("Pelmaro"), QStringLiteral("long"))
                    .isEmpty());
}

TEST_F(registryClassTest, handWrittenValuesAndNumbers) {
    // The section header uses backslashes while the lookups below use slashes and other letter
    // cases, so both forms must reach the same entry. Spaces around '=' are trimmed, giving "42".
    writeStoreFile("; written by hand\n"
                   "[Software\\Microsoft\\Windows\\CurrentVersion\\Run]\n"
                   "daemon tools=/usr/local/bin/mounter -mount 0,IMAGE\n"
                   "Counter = 42\n");
    const QString run = QStringLiteral("Software/Microsoft/Windows/CurrentVersion/Run");
    EXPECT_EQ(m_registry.RegGetValue(m_user, run, QStringLiteral("Daemon Tools")),
              QStringLiteral("/usr/local/bin/mounter -mount 0,IMAGE"));
    EXPECT_EQ(m_registry.RegGetValue(m_user, run, QStringLiteral("counter")), QStringLiteral("42"));
}

TEST_F(registryClassTest, unknownKeyStringValFindsTheLastMatchingName) {
    const QString key = QStringLiteral("Software\\Microsoft\\Windows\\ShellNoRoam\\MUICache");
    // getUnknownKeyStringVal searches a key's values by their data rather than by name, ignoring
    // case. Two entries here match, and the name of the later one written is expected.
    for (const auto &[name, data] : {std::pair{"/usr/bin/a", "Something else"},
                                     std::pair{"/usr/bin/b", "DAEMON Tools main application"},
                                     std::pair{"/usr/bin/c", "daemon tools MAIN application"}}) {
        QString value = QString::fromUtf8(data);
        m_registry.RegSetValue(m_user, key, QString::fromUtf8(name), value);
    }
    EXPECT_EQ(m_registry.getUnknownKeyStringVal(m_user, key,
                                                QStringLiteral("DAEMON Tools main application")),
              QStringLiteral("/usr/bin/c"));
    // Data that matches nothing, or a key that does not exist, gives empty text.
    EXPECT_TRUE(
        m_registry.getUnknownKeyStringVal(m_user, key, QStringLiteral("nothing")).isEmpty());
    EXPECT_TRUE(m_registry
                    .getUnknownKeyStringVal(m_user, QStringLiteral("No\\Such\\Key"),
                                            QStringLiteral("DAEMON Tools main application"))
                    .isEmpty());
}

TEST_F(registryClassTest, deleteKeyKeepsKeysWithSubKeys) {
    QString value = QStringLiteral("v");
    m_registry.RegSetValue(m_user, QStringLiteral("Parent\\Child"), QStringLiteral("a"), value);
    m_registry.RegSetValue(m_user, QStringLiteral("Parent"), QStringLiteral("b"), value);
    // A key that still has a sub-key is left in place, values included. Once the child is gone
    // (named here in lower case), deleting the parent succeeds.
    m_registry.regDelKey(m_user, QStringLiteral("Parent"));
    EXPECT_EQ(m_registry.RegGetValue(m_user, QStringLiteral("Parent"), QStringLiteral("b")), value);
    m_registry.regDelKey(m_user, QStringLiteral("parent\\child"));
    EXPECT_TRUE(m_registry.RegGetValue(m_user, QStringLiteral("Parent\\Child"), QStringLiteral("a"))
                    .isEmpty());
    m_registry.regDelKey(m_user, QStringLiteral("Parent"));
    EXPECT_FALSE(registryStore().keyExists(QStringLiteral("Parent")));
    m_registry.regDelKey(m_user, QStringLiteral("Parent")); // missing: silent
}

} // namespace
