/*
 * Checks replaceKeyLines, which rewrites a text file so that each line starting with the key, in
 * any case, becomes the key, '=' and the value, and every line ends with the ending asked for. In
 * these tests CR LF output is written in Windows-1252 and LF output in UTF-8. The tests also check
 * that no extra file is left in the folder, that permissions carry over, and that a failed read or
 * write returns false and leaves the file as it was.
 */
#include "support/TestFolder.h"
#include "util/Utils.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

// Lists every entry, hidden ones too, so that a leftover temporary file would show.
QStringList entriesOf(const QString &folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

TEST(ReplaceKeyLines, replacesEveryLineStartingWithTheKey) {
    TestFolder folder;
    const QString file = folder.write(QStringLiteral("Pelmaro_go.bat"),
                                      "@echo off\r\nSET GAMEFOLDER=old\r\nset gamefolder2=x\r\n"
                                      "rem set gamefolder=kept\r\ncd %GAMEFOLDER%\r\n");
    // SET GAMEFOLDER=old and gamefolder2=x both start with the key and are replaced; the rem line
    // does not start with it and stays.
    ASSERT_TRUE(replaceKeyLines(file, QStringLiteral("set gamefolder"), QStringLiteral("C:\\Gi à"),
                                KeyLineEnding::crLf));
    // The key is written as given; text goes out in Windows-1252.
    EXPECT_EQ(TestFolder::read(file), QByteArray("@echo off\r\nset gamefolder=C:\\Gi \xe0\r\n"
                                                 "set gamefolder=C:\\Gi \xe0\r\n"
                                                 "rem set gamefolder=kept\r\ncd %GAMEFOLDER%\r\n"));
    EXPECT_EQ(entriesOf(folder.path()), QStringList{QStringLiteral("Pelmaro_go.bat")});
}

TEST(ReplaceKeyLines, withoutMatchOnlyTheLastLineEndIsAdded) {
    TestFolder folder;
    const QString file = folder.write(QStringLiteral("a.txt"), "one\r\ntwo");
    EXPECT_TRUE(
        replaceKeyLines(file, QStringLiteral("three"), QStringLiteral("3"), KeyLineEnding::crLf));
    // The file is rewritten even without a match, so the last line gains its CR LF.
    EXPECT_EQ(TestFolder::read(file), QByteArray("one\r\ntwo\r\n"));
}

TEST(ReplaceKeyLines, lineEndsAreTheOnesAskedFor) {
    TestFolder folder;
    // Mixed input: a file DOSBox rewrote with LF lines, one CR LF line.
    const QByteArray input = "[autoexec]\nmount c /old\r\ngame_folder='x'\n";
    const QString dos = folder.write(QStringLiteral("dos.txt"), input);
    ASSERT_TRUE(replaceKeyLines(dos, QStringLiteral("mount c"), QStringLiteral(" /new"),
                                KeyLineEnding::crLf));
    // The value is put straight after '=', so its leading space gives 'mount c= /new', and the LF
    // lines become CR LF as well.
    EXPECT_EQ(TestFolder::read(dos),
              QByteArray("[autoexec]\r\nmount c= /new\r\ngame_folder='x'\r\n"));

    const QString shell = folder.write(QStringLiteral("go.sh"), input);
    ASSERT_TRUE(replaceKeyLines(shell, QStringLiteral("game_folder"),
                                QStringLiteral("'/home/u/Giochi \u00e0 \u65e5'"),
                                KeyLineEnding::lf));
    // Shell scripts are UTF-8, like the file names they hold.
    EXPECT_EQ(TestFolder::read(shell),
              QByteArray("[autoexec]\nmount c /old\ngame_folder='/home/u/Giochi \xc3\xa0 "
                         "\xe6\x97\xa5'\n"));
}

TEST(ReplaceKeyLines, keepsThePermissionsOfTheFile) {
    TestFolder folder;
    const QString file = folder.write(QStringLiteral("go.sh"), "a=1\n");
    const auto permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                             QFileDevice::ExeOwner | QFileDevice::ReadGroup;
    QFile::setPermissions(file, permissions);
    ASSERT_TRUE(replaceKeyLines(file, QStringLiteral("a"), QStringLiteral("2"), KeyLineEnding::lf));
    // The User bits follow whoever runs the test, so they are masked out before comparing.
    EXPECT_EQ(QFile::permissions(file) &
                  ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
              permissions);
}

TEST(ReplaceKeyLines, failures) {
    TestFolder folder;
    EXPECT_FALSE(replaceKeyLines(folder.file(QStringLiteral("missing.txt")), QStringLiteral("a"),
                                 QStringLiteral("b"), KeyLineEnding::crLf));
    const QString empty = folder.write(QStringLiteral("empty.txt"), QByteArray());
    // An empty file counts as a failure and is not written.
    EXPECT_FALSE(
        replaceKeyLines(empty, QStringLiteral("a"), QStringLiteral("b"), KeyLineEnding::crLf));
    EXPECT_EQ(QFileInfo(empty).size(), 0);
    // A folder and empty text fail too.
    EXPECT_FALSE(replaceKeyLines(folder.path(), QStringLiteral("a"), QStringLiteral("b"),
                                 KeyLineEnding::crLf));
    EXPECT_FALSE(
        replaceKeyLines(QString(), QStringLiteral("a"), QStringLiteral("b"), KeyLineEnding::crLf));
}

TEST(ReplaceKeyLines, aFailedWriteIsReportedAndLeavesTheFile) {
    // /proc/version exists and has content, but no file can be made beside
    // it, whoever runs the test.
    const QString file = QStringLiteral("/proc/version");
    ASSERT_TRUE(QFileInfo(file).isFile());
    const QByteArray before = TestFolder::read(file);
    ASSERT_FALSE(before.isEmpty());
    EXPECT_FALSE(
        replaceKeyLines(file, QStringLiteral("Linux"), QStringLiteral("x"), KeyLineEnding::lf));
    EXPECT_EQ(TestFolder::read(file), before);
}

TEST(ReplaceKeyLines, aReadOnlyFolderIsReportedWhenPermissionsApply) {
    TestFolder folder;
    const QString file = folder.write(QStringLiteral("sub/a.txt"), "a=1\r\n");
    QFile::setPermissions(folder.file(QStringLiteral("sub")),
                          QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // When the folder still reports writable, as it can for a user whom permissions do not bind,
    // write access is restored and the test is skipped.
    if (QFileInfo(folder.file(QStringLiteral("sub"))).isWritable()) {
        QFile::setPermissions(folder.file(QStringLiteral("sub")), QFileDevice::ReadOwner |
                                                                      QFileDevice::WriteOwner |
                                                                      QFileDevice::ExeOwner);
        GTEST_SKIP() << "permissions do not bind this user";
    }
    EXPECT_FALSE(
        replaceKeyLines(file, QStringLiteral("a"), QStringLiteral("2"), KeyLineEnding::crLf));
    QFile::setPermissions(folder.file(QStringLiteral("sub")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The failed rewrite left the file's content unchanged.
    EXPECT_EQ(TestFolder::read(file), QByteArray("a=1\r\n"));
}

} // namespace
