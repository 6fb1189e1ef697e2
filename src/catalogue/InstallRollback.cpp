#include "catalogue/InstallRollback.h"

#include "archive/DiskFolder.h"
#include "archive/FolderOperations.h"
#include "util/FoldersUtils.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace {

// Every entry below the folder (files, folders, links; links not followed),
// relative to it.
QStringList entriesUnder(const QString &folder) {
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    const QDir base(folder);
    while (it.hasNext())
        entries.append(base.relativeFilePath(it.next()));
    return entries;
}

bool isRealFolder(const QString &path) {
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink();
}

} // namespace

InstallRollback::InstallRollback(const QString &folder) : m_folder(normalizeFolderPath(folder)) {
    if (m_folder.isEmpty())
        return;
    // Whatever stands there is the user's: a link to a folder included.
    const QFileInfo info(m_folder.chopped(1));
    m_existed = info.exists() || info.isSymLink();
    if (info.isDir()) {
        const QStringList entries = entriesUnder(m_folder);
        m_before = QSet<QString>(entries.cbegin(), entries.cend());
    } else {
        m_existingAncestor = findExistingAncestor(m_folder);
    }
}

void InstallRollback::undo() {
    if (m_folder.isEmpty())
        return;
    if (!m_existed) {
        // Undoing is the last resort of a failure already reported: what
        // cannot be deleted stays.
        (void)deleteFolder(m_folder);
        // The parents the install made for the folder go too, once empty.
        QString parent = getParentFolder(m_folder);
        while (!parent.isEmpty() && parent != m_existingAncestor &&
               parent.startsWith(m_existingAncestor) && QDir().rmdir(parent))
            parent = getParentFolder(parent);
        return;
    }
    if (!QFileInfo(m_folder).isDir())
        return;
    QStringList added;
    for (const QString &entry : entriesUnder(m_folder)) {
        if (!m_before.contains(entry))
            added.append(entry);
    }
    // A folder before what it holds: a new folder goes whole, and what it
    // held need not be looked at.
    std::sort(added.begin(), added.end());
    QString removedFolder;
    for (const QString &entry : std::as_const(added)) {
        if (!removedFolder.isEmpty() && entry.startsWith(removedFolder))
            continue;
        const QString path = m_folder + entry;
        if (isRealFolder(path)) {
            DiskFolder tree;
            tree.setPath(path);
            (void)tree.deleteTree(); // as above: what cannot go stays
            removedFolder = entry + QLatin1Char('/');
        } else {
            QFile::remove(path);
        }
    }
}
