/*
 * Copies, moves, zips, lists, checks and deletes folders, each by normalising the path and handing
 * the work to a folderClass set to it, and writes bytes to a file through fileClass. Deletion is
 * guarded: a path whose normalised, cleaned or link-resolved spelling equals a protected folder or
 * an ancestor of one is refused with a warning, and deleting a mount point's root needs the user's
 * consent. A move is a copy followed by that guarded delete, after a link-resolving check that
 * keeps a folder from being moved into itself.
 */
#include "archive/folderOperations.h"

#include "archive/folderClass.h"
#include "language/currentMessage.h"
#include "platform/driveInfo.h"
#include "platform/environment.h"
#include "platform/userInterface.h"
#include "startup/globalConfig.h"
#include "storage/fileClass.h"
#include "util/foldersUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The comparable form of a folder: normalised, case folded.
QString folded(const QString &path) {
    return normalizeFolderPath(path).toCaseFolded();
}

// The path as written, with "." and ".." taken out, and - when it exists -
// with every link resolved: a guard must see through both.
QStringList spellings(const QString &path) {
    QStringList forms;
    const QString normal = normalizeFolderPath(path);
    if (normal.isEmpty())
        return forms;
    forms.append(folded(normal));
    const QString clean = QDir::cleanPath(normal);
    forms.append(folded(clean));
    // canonicalFilePath is empty for a path that does not exist, so only existing paths get the
    // link-resolved form.
    const QString canonical = QFileInfo(clean).canonicalFilePath();
    if (!canonical.isEmpty())
        forms.append(folded(canonical));
    // For a plain existing path without links the three forms coincide and one entry remains.
    forms.removeDuplicates();
    return forms;
}

// Folders that are never deleted, nor any of their ancestors.
QStringList protectedFolders() {
    QStringList folders;
    const QString windowsFolder = environmentValue(QStringLiteral("windir"));
    const QString programFiles = environmentValue(QStringLiteral("programfiles"));
    const QString profile = environmentValue(QStringLiteral("userprofile"));
    // Unset variables give empty entries here; the blank check below drops them before they could
    // match anything.
    folders << windowsFolder << programFiles;
    if (!profile.trimmed().isEmpty()) {
        folders << profile + QStringLiteral("/Documenti") << profile + QStringLiteral("/Documents");
    }
    folders << QStringLiteral("/") << QDir::homePath();
    const QStandardPaths::StandardLocation userLocations[] = {
        QStandardPaths::DesktopLocation,       QStandardPaths::DocumentsLocation,
        QStandardPaths::DownloadLocation,      QStandardPaths::MusicLocation,
        QStandardPaths::PicturesLocation,      QStandardPaths::MoviesLocation,
        QStandardPaths::PublicShareLocation,   QStandardPaths::TemplatesLocation,
        QStandardPaths::GenericConfigLocation, QStandardPaths::GenericDataLocation,
        QStandardPaths::GenericCacheLocation,
    };
    for (const QStandardPaths::StandardLocation location : userLocations)
        folders << QStandardPaths::writableLocation(location);
    const globalConfig &config = globalConfig::instance();
    folders << config.getPelmaroExecutablePath() << config.getHardDiskPelmaroPath()
            << config.getHardDiskPelmaroConfigPath();
    if (!config.getHardDiskPelmaroPath().isEmpty())
        folders << config.getHardDiskPelmaroPath() + QStringLiteral("Config");
    QStringList result;
    for (const QString &folder : std::as_const(folders)) {
        // Each guarded folder contributes all of its spellings, so a link to a guarded folder
        // still hits it.
        if (!folder.trimmed().isEmpty())
            result << spellings(folder);
    }
    result.removeDuplicates();
    return result;
}

// The Windows program compared the path "with or without its last
// character"; normalised forms make that the same test.
bool isSameOrAncestor(const QString &candidate, const QString &protectedFolder) {
    // A prefix test on folded forms: candidate "/home" against guarded "/home/user/documents" is
    // true, so an ancestor of a guarded folder is refused as well as the folder itself.
    return protectedFolder.startsWith(candidate);
}

// The folder as the file system sees it: links resolved as far as the path
// exists, the missing rest appended as written.
QString resolvedFolder(const QString &path) {
    QString current = QDir::cleanPath(QDir::current().absoluteFilePath(normalizeFolderPath(path)));
    QStringList missing;
    // Stops at "/" even when nothing exists. Example: "/a/b/c" with only "/a" present collects
    // "b", "c" and keeps "/a".
    while (!QFileInfo::exists(current) && current != QLatin1String("/")) {
        const QFileInfo info(current);
        missing.prepend(info.fileName());
        current = info.path();
    }
    QString resolved = QFileInfo(current).canonicalFilePath();
    // A root that cannot be canonicalised is kept as written.
    if (resolved.isEmpty())
        resolved = current;
    for (const QString &name : std::as_const(missing))
        resolved += QLatin1Char('/') + name;
    return normalizeFolderPath(resolved);
}

} // namespace

bool copyFolder(const QString &source, const QString &destination) {
    // A missing source counts as copied.
    if (!folderExists(source))
        return true;
    folderClass folder;
    folder.setPath(normalizeFolderPath(source));
    return folder.copyToFolder(normalizeFolderPath(destination));
}

bool moveFolder(const QString &source, const QString &destination) {
    if (folderExists(source)) {
        // Deleting the source would take the copy with it: a folder moved
        // onto itself stays as it is, a move into itself is refused.
        const QString from = resolvedFolder(source);
        const QString to = resolvedFolder(destination);
        // Example: from "/x/a", to "/x/a/sub" is refused; to "/x/a" returns true without touching
        // anything.
        if (to.startsWith(from))
            return to == from;
    }
    if (!copyFolder(source, destination))
        return false;
    // The source is deleted only after the copy succeeded. A missing source copies as success, but
    // deleteFolder then returns false, so the move reports failure.
    return deleteFolder(source);
}

bool zipFolder(const QString &folder, const QString &zipFile, const QString &infoFolder,
               const QStringList &leftOutFiles, const QString &reusedPackage) {
    // Unlike copyFolder, a missing folder here is a failure.
    if (!folderExists(folder))
        return false;
    folderClass packed;
    packed.setPath(normalizeFolderPath(folder));
    packed.setLeftOutFiles(leftOutFiles);
    packed.setReusedPackage(reusedPackage);
    return packed.zipToFile(zipFile, infoFolder);
}

void listFolderFiles(const QString &folder, QStringList &files) {
    // A missing folder leaves files as it was passed.
    if (!folderExists(folder))
        return;
    folderClass listed;
    listed.setPath(normalizeFolderPath(folder));
    listed.setNoRecursive();
    listed.getFiles(files);
}

bool isFolderEmpty(const QString &folder) {
    // A missing folder counts as empty.
    if (!folderExists(folder))
        return true;
    folderClass checked;
    checked.setPath(normalizeFolderPath(folder));
    return checked.isEmpty();
}

bool isProtectedFolder(const QString &folder) {
    const QStringList candidates = spellings(folder);
    if (candidates.isEmpty())
        return false;
    // Rebuilt on every call, so environment and configuration changes are seen.
    const QStringList guarded = protectedFolders();
    for (const QString &candidate : candidates) {
        for (const QString &guardedFolder : guarded) {
            if (isSameOrAncestor(candidate, guardedFolder))
                return true;
        }
    }
    return false;
}

bool deleteFolder(const QString &folder) {
    if (folder.trimmed().isEmpty())
        return false;
    userInterface &ui = currentUserInterface();
    // Checked before the mount-point question, so a protected folder triggers no prompt.
    if (isProtectedFolder(folder)) {
        ui.showMessage(currentMessage(120) + QLatin1Char(' ') + folder + QStringLiteral("..."),
                       QString(), messageIcon::warning);
        return false;
    }
    const QString normal = normalizeFolderPath(folder);
    const QString root = mountPointOf(normal);
    if (!root.isEmpty() && folded(root) == folded(normal)) {
        const QString question = currentMessage(62) + QLatin1Char(' ') + folder + QLatin1Char(' ') +
                                 currentMessage(121) + QLatin1Char('?');
        const int answer = ui.askUser(question, currentMessage(122), false,
                                      {currentMessage(47), currentMessage(48)});
        // Only the answers 1 and 101 let the deletion go on; any other answer returns false.
        if (answer != 1 && answer != 101)
            return false;
    }
    // Existence is checked only after the guards, so a protected missing path still shows the
    // warning.
    if (!folderExists(normal))
        return false;
    folderClass tree;
    tree.setPath(normal);
    return tree.deleteTree();
}

bool writeBytesToFile(const QByteArray &bytes, const QString &path, bool scramble) {
    fileClass file;
    file.setPath(path);
    // An existing file is written as it is; only a missing one must be created first, and a failed
    // creation is reported before returning false.
    if (!file.exists() && !file.create()) {
        currentUserInterface().showMessage(currentMessage(131), QString(), messageIcon::critical);
        return false;
    }
    return file.dumpBytes(bytes, scramble);
}
