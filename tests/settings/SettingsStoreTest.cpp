/*
 * Tests the settings store that keeps registry-style keys and values in an INI file under the
 * user's configuration folder. Each test starts and ends with no file at the default path, and the
 * two static helpers reach that file directly, either to check its exact layout or to feed it
 * hand-written content. The store matches keys and value names whatever their case. It stores an
 * empty value as one space and reads an over-long value as empty. It refuses to remove a key that
 * still has sub-keys.
 */
#include "settings/SettingsStore.h"
#include "platform/RegistryStore.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    // The file is removed before and after each test because m_store and every RegistryStore
    // created here use the same default file.
    void SetUp() override { QFile::remove(RegistryStore::defaultFilePath()); }
    void TearDown() override { QFile::remove(RegistryStore::defaultFilePath()); }

    // The folder is created first because the configuration folder may not exist yet; the file is
    // closed and flushed when it goes out of scope.
    static void writeStoreFile(const QByteArray &content) {
        QDir().mkpath(QFileInfo(RegistryStore::defaultFilePath()).absolutePath());
        QFile file(RegistryStore::defaultFilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // A file that cannot be opened reads as an empty array.
    static QByteArray storeFileBytes() {
        QFile file(RegistryStore::defaultFilePath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll();
    }

    SettingsStore m_store;
};

TEST_F(SettingsStoreTest, storeLivesInTheConfigFolderWithItsOldLayout) {
    // The path is XDG_CONFIG_HOME with Pelmaro/registry.ini appended.
    EXPECT_EQ(RegistryStore::defaultFilePath(), QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) +
                                                    QStringLiteral("/Pelmaro/registry.ini"));
    ASSERT_TRUE(m_store.setValue(QStringLiteral("Pelmaro"), QStringLiteral("PelmaroPath"),
                                 QStringLiteral("/home/u/Pelmaro/")));
    ASSERT_TRUE(m_store.setValue(QStringLiteral("Pelmaro"), QStringLiteral("PelmaroExecutable"),
                                 QString()));
    ASSERT_TRUE(
        m_store.setValue(QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Run"),
                         QStringLiteral("daemon tools"), QStringLiteral("/usr/bin/m")));
    // The exact bytes show sections in the order first written, backslashes kept in section names,
    // no blank line between sections, and the empty value written as a quoted space.
    EXPECT_EQ(storeFileBytes(), QByteArray("[Pelmaro]\n"
                                           "PelmaroPath=/home/u/Pelmaro/\n"
                                           "PelmaroExecutable=\" \"\n"
                                           "[Software\\Microsoft\\Windows\\CurrentVersion\\Run]\n"
                                           "daemon tools=/usr/bin/m\n"));
}

TEST_F(SettingsStoreTest, emptyValueIsStoredAsOneSpace) {
    ASSERT_TRUE(m_store.setValue(QStringLiteral("Pelmaro"), QStringLiteral("PelmaroExecutable"),
                                 QString()));
    const QString read =
        m_store.value(QStringLiteral("Pelmaro"), QStringLiteral("PelmaroExecutable"));
    EXPECT_EQ(read, QStringLiteral(" "));
    // storedForm gives the form a value takes when written, so a caller can predict what reading
    // returns; the single space still trims to empty.
    EXPECT_EQ(read, SettingsStore::storedForm(QString()));
    EXPECT_TRUE(read.trimmed().isEmpty());
}

TEST_F(SettingsStoreTest, roundTripIgnoringCase) {
    const QString value = QStringLiteral("/home/u/Pelmaro/");
    ASSERT_TRUE(m_store.setValue(QStringLiteral("Pelmaro"), QStringLiteral("PelmaroPath"), value));
    EXPECT_EQ(m_store.value(QStringLiteral("PELMARO"), QStringLiteral("pelmaropath")), value);
    EXPECT_EQ(SettingsStore::storedForm(value), value);
    const QString other = QStringLiteral("/elsewhere/");
    ASSERT_TRUE(m_store.setValue(QStringLiteral("pelmaro"), QStringLiteral("PELMAROPATH"), other));
    EXPECT_EQ(m_store.value(QStringLiteral("Pelmaro"), QStringLiteral("PelmaroPath")), other);
    RegistryStore store;
    // The write with other casing replaced the entry instead of adding a second one, as the count
    // of 1 read by a fresh RegistryStore shows.
    EXPECT_EQ(store.values(QStringLiteral("Pelmaro")).size(), 1);
}

TEST_F(SettingsStoreTest, missingThingsReadAsEmpty) {
    EXPECT_TRUE(m_store.value(QStringLiteral("Pelmaro"), QStringLiteral("x")).isEmpty());
    ASSERT_TRUE(
        m_store.setValue(QStringLiteral("Pelmaro"), QStringLiteral("a"), QStringLiteral("v")));
    EXPECT_TRUE(m_store.value(QStringLiteral("Pelmaro"), QStringLiteral("b")).isEmpty());
    EXPECT_TRUE(m_store.value(QStringLiteral("Other"), QStringLiteral("a")).isEmpty());
}

TEST_F(SettingsStoreTest, overLongValuesReadAsEmpty) {
    // 254 characters is the longest value kept: 255 still writes successfully but reads back
    // empty, and storedForm reports it as empty too.
    const QString fits(254, QLatin1Char('a'));
    const QString tooLong(255, QLatin1Char('b'));
    ASSERT_TRUE(m_store.setValue(QStringLiteral("Pelmaro"), QStringLiteral("fits"), fits));
    ASSERT_TRUE(m_store.setValue(QStringLiteral("Pelmaro"), QStringLiteral("long"), tooLong));
    EXPECT_EQ(m_store.value(QStringLiteral("Pelmaro"), QStringLiteral("fits")), fits);
    EXPECT_TRUE(m_store.value(QStringLiteral("Pelmaro"), QStringLiteral("long")).isEmpty());
    EXPECT_TRUE(SettingsStore::storedForm(tooLong).isEmpty());
}

TEST_F(SettingsStoreTest, handWrittenValuesAndNumbers) {
    writeStoreFile("; written by hand\n"
                   "[Software\\Microsoft\\Windows\\CurrentVersion\\Run]\n"
                   "daemon tools=/usr/local/bin/mounter -mount 0,IMAGE\n"
                   "Counter = 42\n");
    // The hand-written file is matched although the key is spelt with slashes, the name's case
    // differs, spaces surround '=' and a ';' comment line comes first.
    const QString run = QStringLiteral("Software/Microsoft/Windows/CurrentVersion/Run");
    EXPECT_EQ(m_store.value(run, QStringLiteral("Daemon Tools")),
              QStringLiteral("/usr/local/bin/mounter -mount 0,IMAGE"));
    EXPECT_EQ(m_store.value(run, QStringLiteral("counter")), QStringLiteral("42"));
}

TEST_F(SettingsStoreTest, nameOfValueFindsTheLastMatchingName) {
    const QString key = QStringLiteral("Software\\Microsoft\\Windows\\ShellNoRoam\\MUICache");
    for (const auto &[name, data] : {std::pair{"/usr/bin/a", "Something else"},
                                     std::pair{"/usr/bin/b", "DAEMON Tools main application"},
                                     std::pair{"/usr/bin/c", "daemon tools MAIN application"}})
        ASSERT_TRUE(m_store.setValue(key, QString::fromUtf8(name), QString::fromUtf8(data)));
    // Data is compared ignoring case, and of the two matches the name written last wins; no match,
    // or no such key, gives an empty name.
    EXPECT_EQ(m_store.nameOfValue(key, QStringLiteral("DAEMON Tools main application")),
              QStringLiteral("/usr/bin/c"));
    EXPECT_TRUE(m_store.nameOfValue(key, QStringLiteral("nothing")).isEmpty());
    EXPECT_TRUE(m_store
                    .nameOfValue(QStringLiteral("No\\Such\\Key"),
                                 QStringLiteral("DAEMON Tools main application"))
                    .isEmpty());
}

TEST_F(SettingsStoreTest, removeKeepsKeysWithSubKeys) {
    const QString value = QStringLiteral("v");
    ASSERT_TRUE(m_store.setValue(QStringLiteral("Parent\\Child"), QStringLiteral("a"), value));
    ASSERT_TRUE(m_store.setValue(QStringLiteral("Parent"), QStringLiteral("b"), value));
    // A key that still has a sub-key cannot be removed and keeps its values; once the child is
    // removed (its name matched ignoring case), the parent can go, and a second removal reports
    // false.
    EXPECT_FALSE(m_store.remove(QStringLiteral("Parent")));
    EXPECT_EQ(m_store.value(QStringLiteral("Parent"), QStringLiteral("b")), value);
    EXPECT_TRUE(m_store.remove(QStringLiteral("parent\\child")));
    EXPECT_TRUE(m_store.value(QStringLiteral("Parent\\Child"), QStringLiteral("a")).isEmpty());
    EXPECT_TRUE(m_store.remove(QStringLiteral("Parent")));
    EXPECT_FALSE(RegistryStore().keyExists(QStringLiteral("Parent")));
    EXPECT_FALSE(m_store.remove(QStringLiteral("Parent"))); // already gone
}

TEST_F(SettingsStoreTest, aStoreThatCannotBeWrittenSaysSo) {
    TestFolder folder;
    // The store's folder would have to be where a plain file is.
    const QString blocker = folder.write(QStringLiteral("blocker"), "x");
    // The store's path lies under a plain file, so its folder cannot be created: setValue reports
    // false and nothing can be read back.
    SettingsStore store(blocker + QStringLiteral("/registry.ini"));
    EXPECT_FALSE(
        store.setValue(QStringLiteral("Pelmaro"), QStringLiteral("a"), QStringLiteral("v")));
    EXPECT_TRUE(store.value(QStringLiteral("Pelmaro"), QStringLiteral("a")).isEmpty());
}

} // namespace
