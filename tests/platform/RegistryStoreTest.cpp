/*
 * Checks RegistryStore, which keeps registry-style keys and named values in an INI-style text
 * file. Key paths may use backslashes or slashes, and separators that are doubled or sit at either
 * end are dropped. Key and value names match without regard to case, while the spelling first
 * written stays in the file. Two stores on one path see each other's latest writes, and a
 * hand-edited file keeps its comments, blank lines and order.
 */
#include "platform/RegistryStore.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(RegistryStore, awkwardNamesAndValuesSurviveTheFile) {
    TestFolder folder;
    RegistryStore store(folder.file(QStringLiteral("deep/registry.ini")));
    // Each pair holds something an INI reader could swallow or split: outer spaces, quotes and
    // backslashes, line breaks and tabs, '=' inside a name, ';' and '#' that open comments,
    // brackets that open a section, and non-Latin text. An empty value must come back empty.
    const QList<QPair<QString, QString>> values = {
        {QStringLiteral("one space"), QStringLiteral(" ")},
        {QStringLiteral("empty"), QString()},
        {QStringLiteral("padded"), QStringLiteral("  a b  ")},
        {QStringLiteral("quotes"), QStringLiteral("\"quoted\" and \\ back")},
        {QStringLiteral("lines"), QStringLiteral("a\nb\r\nc\td")},
        {QStringLiteral("a=b"), QStringLiteral("x=y")},
        {QStringLiteral(" [odd name] "), QStringLiteral("; not a comment")},
        {QStringLiteral("\"name\""), QStringLiteral("#")},
        {QStringLiteral("windows"), QStringLiteral("C:\\Giochi\\Doom\\")},
        {QStringLiteral("unicode"), QStringLiteral("Gi\u00f2 \u65e5\u672c")},
    };
    for (const auto &[name, value] : values)
        ASSERT_TRUE(store.writeValue(QStringLiteral("Key"), name, value)) << qPrintable(name);

    RegistryStore again(store.filePath());
    // values returns the pairs in the order they were written, even when the key is looked up in a
    // different case.
    EXPECT_EQ(again.values(QStringLiteral("key")), values);
    for (const auto &[name, value] : values) {
        QString read;
        // Both the key and the name are read in upper case, so lookup ignores case for each of
        // them.
        ASSERT_TRUE(again.readValue(QStringLiteral("KEY"), name.toUpper(), &read))
            << qPrintable(name);
        EXPECT_EQ(read, value) << qPrintable(name);
    }
    // No file with the .lock suffix may remain next to the store once the writes are done.
    EXPECT_FALSE(QFile::exists(store.filePath() + QStringLiteral(".lock")));
}

TEST(RegistryStore, everyReadSeesTheLatestWrite) {
    TestFolder folder;
    RegistryStore first(folder.file(QStringLiteral("registry.ini")));
    RegistryStore second(folder.file(QStringLiteral("registry.ini")));
    ASSERT_TRUE(first.writeValue(QStringLiteral("Pelmaro"), QStringLiteral("PelmaroExecutable"),
                                 QStringLiteral("pelmaro")));
    QString value;
    ASSERT_TRUE(
        second.readValue(QStringLiteral("Pelmaro"), QStringLiteral("PelmaroExecutable"), &value));
    EXPECT_EQ(value, QStringLiteral("pelmaro"));
    // A lower-case key and name update the existing entry instead of adding one. The value " " is
    // written quoted, so its space survives the file.
    ASSERT_TRUE(second.writeValue(QStringLiteral("pelmaro"), QStringLiteral("pelmaroexecutable"),
                                  QStringLiteral(" ")));
    ASSERT_TRUE(
        first.readValue(QStringLiteral("Pelmaro"), QStringLiteral("PelmaroExecutable"), &value));
    EXPECT_EQ(value, QStringLiteral(" "));
    // The first spelling of key and name stays.
    EXPECT_TRUE(
        TestFolder::read(first.filePath()).contains("[Pelmaro]\nPelmaroExecutable=\" \"\n"));
}

TEST(RegistryStore, handEditedFileKeepsItsComments) {
    TestFolder folder;
    const QString path = folder.write(QStringLiteral("registry.ini"),
                                      "# my settings\n[Software/Tools]\n; mounter\n"
                                      "mounter = /usr/bin/m \n\n[Pelmaro]\nPelmaroPath=/x/\n");
    RegistryStore store(path);
    QString value;
    // This key finds the section written [Software/Tools], so '/' and '\' separate keys alike. The
    // spaces around '=' and at the end of the line are not part of the value.
    ASSERT_TRUE(
        store.readValue(QStringLiteral("Software\\Tools"), QStringLiteral("Mounter"), &value));
    EXPECT_EQ(value, QStringLiteral("/usr/bin/m"));
    ASSERT_TRUE(store.writeValue(QStringLiteral("software\\tools"), QStringLiteral("other"),
                                 QStringLiteral("1")));
    // After one write, the section header is spelled with backslashes and the old line loses its
    // spaces. The new value goes at the end of its section, before the blank line, and the
    // comments and the other section stay as they were.
    EXPECT_EQ(TestFolder::read(path), QByteArray("# my settings\n[Software\\Tools]\n; mounter\n"
                                                 "mounter=/usr/bin/m\nother=1\n\n[Pelmaro]\n"
                                                 "PelmaroPath=/x/\n"));
}

TEST(RegistryStore, keysAndSubKeys) {
    TestFolder folder;
    RegistryStore store(folder.file(QStringLiteral("registry.ini")));
    // With no file yet, an absent key neither exists nor can be deleted.
    EXPECT_FALSE(store.keyExists(QStringLiteral("A")));
    EXPECT_FALSE(store.deleteKey(QStringLiteral("A")));
    // The leading, trailing and doubled backslashes are dropped, so this writes value v under key
    // A, sub-key B.
    ASSERT_TRUE(
        store.writeValue(QStringLiteral("\\A\\\\B\\"), QStringLiteral("v"), QStringLiteral("1")));
    EXPECT_TRUE(store.keyExists(QStringLiteral("a/b")));
    EXPECT_TRUE(store.keyExists(QStringLiteral("A"))); // a parent of a key exists
    EXPECT_FALSE(store.keyExists(QStringLiteral("A\\B\\C")));
    EXPECT_FALSE(store.keyExists(QString()));
    // Deleting A fails even though keyExists reports it as a parent. Once a\b is deleted, A no
    // longer exists either.
    EXPECT_FALSE(store.deleteKey(QStringLiteral("A")));
    EXPECT_TRUE(store.deleteKey(QStringLiteral("a\\b")));
    EXPECT_FALSE(store.keyExists(QStringLiteral("A")));
    // An empty key or an empty value name is refused.
    EXPECT_FALSE(store.writeValue(QString(), QStringLiteral("v"), QStringLiteral("1")));
    EXPECT_FALSE(store.writeValue(QStringLiteral("A"), QString(), QStringLiteral("1")));
}

TEST(RegistryStore, aFileThatCannotBeWrittenFails) {
    // New folders cannot be created under /proc, so the file can be neither written nor read.
    // Reads then fail, and values gives an empty list.
    RegistryStore store(QStringLiteral("/proc/pelmaro-no-such/registry.ini"));
    EXPECT_FALSE(store.writeValue(QStringLiteral("A"), QStringLiteral("v"), QStringLiteral("1")));
    QString value;
    EXPECT_FALSE(store.readValue(QStringLiteral("A"), QStringLiteral("v"), &value));
    EXPECT_TRUE(store.values(QStringLiteral("A")).isEmpty());
}

} // namespace
