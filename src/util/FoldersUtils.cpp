/*
 * Folder checks and path resolution on the normalised form of folderPath.h. createFolderTree and
 * findExistingAncestor judge every step through folderExists, and resolvedFolder rebuilds a path
 * from its deepest existing part.
 */
#include "util/FoldersUtils.h"

#include "settings/Settings.h"

#include <QDir>
#include <QFileInfo>

bool folderExists(const QString &path) {
    if (hasDriveLetter(path))
        return false;
    const QString normalized = normalizeFolderPath(path);
    if (normalized.isEmpty())
        return false;
    return QFileInfo(normalized).isDir();
}

bool createFolderTree(const QString &path) {
    const QString normalized = normalizeFolderPath(path);
    if (normalized.isEmpty())
        return false;
    if (folderExists(normalized))
        return true;
    // The result of mkpath is not used; the existence check after it decides, so a folder that
    // someone else made in the meantime also counts as success.
    QDir().mkpath(normalized);
    return folderExists(normalized);
}

QString findExistingAncestor(const QString &path) {
    QString current = normalizeFolderPath(path);
    while (!current.isEmpty()) {
        if (folderExists(current))
            return current;
        const QString parent = getParentFolder(current);
        // At the top, getParentFolder gives nothing or the same path, which ends the climb instead
        // of looping forever.
        if (parent.isEmpty() || parent == current)
            break;
        current = parent;
    }
    return normalizeFolderPath(Settings::instance().getPelmaroExecutableDrive());
}

QString resolvedFolder(const QString &path) {
    QString current = QDir::cleanPath(QDir::current().absoluteFilePath(normalizeFolderPath(path)));
    QStringList missing;
    // Example: for /a/link/new/sub where only /a/link exists, missing becomes new, sub, and both
    // are appended to the canonical form of /a/link.
    while (!QFileInfo::exists(current) && current != QLatin1String("/")) {
        const QFileInfo info(current);
        missing.prepend(info.fileName());
        current = info.path();
    }
    QString resolved = QFileInfo(current).canonicalFilePath();
    if (resolved.isEmpty())
        resolved = current;
    for (const QString &name : std::as_const(missing))
        resolved += QLatin1Char('/') + name;
    return normalizeFolderPath(resolved);
}
