#pragma once

#include <QList>
#include <QString>

// The entries of one folder, read in one pass of the directory: the kind of
// each comes with its name (a file, a folder, or anything else, such as a
// symbolic link, never followed), so listing a tree of thousands of files
// costs no look-up per file. Sorted ignoring case, then exactly, so that the
// order is the same on every file system.
struct FolderEntry {
    enum class Kind { file, folder, other };
    QString name;
    Kind what = Kind::other;
};

// Empty when the folder cannot be read.
QList<FolderEntry> readFolderEntries(const QString &folder);

// The order of names the listings use: ignoring case, then exactly.
[[nodiscard]] bool folderNameLess(const QString &a, const QString &b);
