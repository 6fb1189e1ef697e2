/*
 * Tests the file helpers. The existence and read-only checks answer false for folders and missing
 * paths, and deleteFile stays silent whatever it is given. readFileBytes unscrambles content
 * unless readFileBytesPlain is passed, and scrambled from fileScrambler builds the stored form to
 * read.
 */
#include "util/filesUtils.h"
#include "storage/fileScrambler.h"
#include "support/testFolder.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

TEST(filesUtils, existsAndReadOnly) {
    testFolder folder;
    const QString file = folder.write(QStringLiteral("a.cfg"), "x");
    EXPECT_TRUE(fileExists(file));
    EXPECT_FALSE(fileExists(folder.path()));
    EXPECT_FALSE(fileExists(folder.file(QStringLiteral("missing"))));
    EXPECT_FALSE(fileExists(QString()));

    EXPECT_FALSE(isFileReadOnly(file));
    // Leaving only the owner's read permission makes the file count as read-only. A missing file
    // is not reported as read-only.
    QFile::setPermissions(file, QFileDevice::ReadOwner);
    EXPECT_TRUE(isFileReadOnly(file));
    EXPECT_FALSE(isFileReadOnly(folder.file(QStringLiteral("missing"))));
}

TEST(filesUtils, deleteFileIgnoresErrors) {
    testFolder folder;
    const QString file = folder.write(QStringLiteral("a.cfg"), "x");
    deleteFile(file);
    EXPECT_FALSE(QFile::exists(file));
    deleteFile(file); // already gone
    deleteFile(QString());
    deleteFile(folder.path()); // a folder is not a file
    EXPECT_TRUE(QFileInfo(folder.path()).isDir());
}

TEST(filesUtils, readFileBytesUnscramblesUnlessPlain) {
    testFolder folder;
    const QByteArray text = "Pelmaro 1.1 Main Config File\r\nodd";
    const QString scrambledFile = folder.write(QStringLiteral("s.cfg"), scrambled(text));
    QByteArray bytes;
    readFileBytes(bytes, scrambledFile, 0);
    EXPECT_EQ(bytes, text);
    readFileBytes(bytes, scrambledFile, readFileBytesPlain);
    EXPECT_EQ(bytes, scrambled(text));

    const QString empty = folder.write(QStringLiteral("empty"), QByteArray());
    readFileBytes(bytes, empty, 0);
    // An empty file yields one zero byte rather than an empty array.
    EXPECT_EQ(bytes, QByteArray(1, '\0'));

    bytes = "stale";
    // A missing file clears whatever the array held before, here the stale text.
    readFileBytes(bytes, folder.file(QStringLiteral("missing")), readFileBytesPlain);
    EXPECT_TRUE(bytes.isEmpty());
}

} // namespace
