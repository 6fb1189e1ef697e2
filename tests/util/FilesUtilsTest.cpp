/*
 * Checks the file helpers: fileExists is true only for an existing file, isFileReadOnly is false
 * for a missing one, and deleteFile passes over missing paths, empty text and folders without
 * complaint.
 */
#include "util/FilesUtils.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

TEST(FilesUtils, existsAndReadOnly) {
    TestFolder folder;
    const QString file = folder.write(QStringLiteral("a.cfg"), "x");
    EXPECT_TRUE(fileExists(file));
    EXPECT_FALSE(fileExists(folder.path()));
    EXPECT_FALSE(fileExists(folder.file(QStringLiteral("missing"))));
    EXPECT_FALSE(fileExists(QString()));

    EXPECT_FALSE(isFileReadOnly(file));
    // With only owner read left, the file counts as read-only.
    QFile::setPermissions(file, QFileDevice::ReadOwner);
    EXPECT_TRUE(isFileReadOnly(file));
    EXPECT_FALSE(isFileReadOnly(folder.file(QStringLiteral("missing"))));
}

TEST(FilesUtils, deleteFileIgnoresErrors) {
    TestFolder folder;
    const QString file = folder.write(QStringLiteral("a.cfg"), "x");
    deleteFile(file);
    EXPECT_FALSE(QFile::exists(file));
    deleteFile(file); // already gone
    deleteFile(QString());
    deleteFile(folder.path()); // a folder is not a file
    EXPECT_TRUE(QFileInfo(folder.path()).isDir());
}

} // namespace
