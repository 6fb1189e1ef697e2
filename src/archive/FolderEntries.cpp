/*
 * Lists one folder with readdir, taking each entry's kind from the directory record, then sorts by
 * folderNameLess. Equal case-folded names are ordered by an exact compare, so names that differ
 * only in case still get a fixed place.
 */
#include "archive/FolderEntries.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

bool folderNameLess(const QString &a, const QString &b) {
    const int folded = QString::compare(a, b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
}

QList<FolderEntry> readFolderEntries(const QString &folder) {
    QList<FolderEntry> entries;
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (dir == nullptr)
        return entries;
    const int dirFd = ::dirfd(dir);
    while (const dirent *item = ::readdir(dir)) {
        if (std::strcmp(item->d_name, ".") == 0 || std::strcmp(item->d_name, "..") == 0)
            continue;
        // The kind comes from the directory record, with no look-up per file.
        unsigned char type = item->d_type;
        // Some file systems do not tell the kind: it is looked up then,
        // without following a link.
        if (type == DT_UNKNOWN) {
            struct stat st {};
            // An entry that cannot be looked up, for example one removed meanwhile, is left out.
            if (::fstatat(dirFd, item->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            // Anything neither a regular file nor a folder becomes DT_LNK, which the mapping below
            // makes Kind::other.
            type = S_ISREG(st.st_mode) ? DT_REG : S_ISDIR(st.st_mode) ? DT_DIR : DT_LNK;
        }
        FolderEntry entry;
        entry.name = QFile::decodeName(item->d_name);
        entry.what = type == DT_REG   ? FolderEntry::Kind::file
                     : type == DT_DIR ? FolderEntry::Kind::folder
                                      : FolderEntry::Kind::other;
        entries.append(std::move(entry));
    }
    ::closedir(dir);
    // Sorting waits until the directory is closed, so the order never depends on readdir's own.
    std::sort(entries.begin(), entries.end(), [](const FolderEntry &a, const FolderEntry &b) {
        return folderNameLess(a.name, b.name);
    });
    return entries;
}
