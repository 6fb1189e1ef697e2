/*
 * Builds the name-to-kind table of FolderListing from one POSIX directory read, so later look-ups
 * are answered from memory. Each kind is a bit set of file and link, taken from d_type where it
 * says enough and otherwise from fstatat relative to the open directory.
 */
#include "util/FolderListing.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

FolderListing::FolderListing(const QString &folder) {
    if (folder.isEmpty())
        return;
    DIR *directory = ::opendir(QFile::encodeName(folder).constData());
    if (directory == nullptr)
        return;
    m_readable = true;
    const int descriptor = ::dirfd(directory);
    while (const dirent *entry = ::readdir(directory)) {
        const char *name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        unsigned char kind = entry->d_type == DT_REG ? file : 0;
        bool isLink = entry->d_type == DT_LNK;
        // When the entry type is DT_UNKNOWN, fstatat is asked without following links; if it
        // fails, status stays zeroed and the entry counts as neither file nor link.
        if (entry->d_type == DT_UNKNOWN) {
            struct stat status {};
            isLink = ::fstatat(descriptor, name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                     S_ISLNK(status.st_mode);
            kind = S_ISREG(status.st_mode) ? file : 0;
        }
        // A link counts as what it leads to, as for the file checks.
        if (isLink) {
            struct stat status {};
            // A link to a regular file becomes link|file (3); a dangling link, or a link to a
            // folder, keeps only link (2), so holds still answers true.
            kind = link |
                   (::fstatat(descriptor, name, &status, 0) == 0 && S_ISREG(status.st_mode) ? file
                                                                                            : 0);
        }
        m_entries.insert(QFile::decodeName(name), kind);
    }
    ::closedir(directory);
}
