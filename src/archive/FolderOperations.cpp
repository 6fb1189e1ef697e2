#include "archive/FolderOperations.h"

#include "archive/DiskFolder.h"
#include "language/CurrentMessage.h"
#include "language/Message.h"
#include "platform/DriveInfo.h"
#include "platform/Environment.h"
#include "platform/UserInterface.h"
#include "settings/Settings.h"
#include "storage/TextFile.h"
#include "util/FoldersUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdlib>

#include <sys/stat.h>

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
    const QString canonical = QFileInfo(clean).canonicalFilePath();
    if (!canonical.isEmpty())
        forms.append(folded(canonical));
    forms.removeDuplicates();
    return forms;
}

// Folders that are never deleted, nor any of their ancestors.
QStringList protectedFolders() {
    QStringList folders;
    const QString windowsFolder = environmentValue(QStringLiteral("windir"));
    const QString programFiles = environmentValue(QStringLiteral("programfiles"));
    const QString profile = environmentValue(QStringLiteral("userprofile"));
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
    // The system's own folders, as the Windows folder is on Windows.
    for (const char *system :
         {"/etc", "/var", "/usr", "/boot", "/srv", "/opt", "/mnt", "/media", "/root"})
        folders << QLatin1String(system);
    const Settings &config = Settings::instance();
    folders << config.getPelmaroExecutablePath() << config.getHardDiskPelmaroPath()
            << config.getHardDiskPelmaroConfigPath();
    if (!config.getHardDiskPelmaroPath().isEmpty())
        folders << config.getHardDiskPelmaroPath() + QStringLiteral("Config");
    QStringList result;
    for (const QString &folder : std::as_const(folders)) {
        if (!folder.trimmed().isEmpty())
            result << spellings(folder);
    }
    result.removeDuplicates();
    return result;
}

// The system's folders and everything below them: programs, libraries,
// settings and the kernel's own file systems. A form is normalised (one final
// '/') and case folded.
bool isSystemFolder(const QString &form) {
    static const char *const tops[] = {"/usr/",  "/etc/", "/bin/", "/sbin/", "/boot/",
                                       "/proc/", "/sys/", "/dev/", "/run/"};
    for (const char *top : tops) {
        if (form.startsWith(QLatin1String(top)))
            return true;
    }
    // /lib, /lib32, /lib64, /libx32...
    return form.startsWith(QLatin1String("/lib"));
}

// The Windows program compared the path "with or without its last
// character"; normalised forms make that the same test.
bool isSameOrAncestor(const QString &candidate, const QString &protectedFolder) {
    return protectedFolder.startsWith(candidate);
}

// What a delete of a folder text reaches, as the kernel resolves the text:
// every component but the last with its links followed and "." and ".."
// taken after them (realpath), then the last component as it is written -
// a link there is removed itself, not followed - unless it is "." or "..".
// The text is used as the user gave it: never trimmed, never converted.
struct DeleteTarget {
    QString path;       // no trailing '/' (but "/"); empty when unreachable
    QString linkTarget; // what a link at path leads to, links resolved
};

QString realPath(const QString &path) {
    char *resolved = ::realpath(QFile::encodeName(path).constData(), nullptr);
    if (resolved == nullptr)
        return QString();
    const QString result = QFile::decodeName(resolved);
    ::free(resolved);
    return result;
}

bool isLink(const QString &path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

DeleteTarget kernelTarget(const QString &text) {
    DeleteTarget target;
    if (!text.startsWith(QLatin1Char('/')))
        return target;
    QString path = text;
    // A final separator names the same folder.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString last = path.mid(slash + 1);
    if (last.isEmpty() || last == QLatin1String(".") || last == QLatin1String("..")) {
        target.path = realPath(path);
        return target;
    }
    const QString parent = realPath(slash == 0 ? QStringLiteral("/") : path.left(slash));
    if (parent.isEmpty())
        return target;
    target.path = (parent == QLatin1String("/") ? QString() : parent) + QLatin1Char('/') + last;
    if (isLink(target.path))
        target.linkTarget = realPath(target.path);
    return target;
}

} // namespace

bool copyFolder(const QString &source, const QString &destination) {
    if (!folderExists(source))
        return true;
    DiskFolder folder;
    folder.setPath(normalizeFolderPath(source));
    return folder.copyToFolder(normalizeFolderPath(destination));
}

bool moveFolder(const QString &source, const QString &destination) {
    if (folderExists(source)) {
        // Deleting the source would take the copy with it: a folder moved
        // onto itself stays as it is, a move into itself is refused.
        const QString from = resolvedFolder(source);
        const QString to = resolvedFolder(destination);
        if (to.startsWith(from))
            return to == from;
    }
    if (!copyFolder(source, destination))
        return false;
    return deleteFolder(source);
}

bool zipFolder(const QString &folder, const QString &zipFile, const QString &infoFolder,
               const QStringList &leftOutFiles, const QString &reusedPackage,
               const OperationProgress *progress) {
    if (!folderExists(folder))
        return false;
    DiskFolder packed;
    packed.setProgress(progress);
    packed.setPath(normalizeFolderPath(folder));
    packed.setLeftOutFiles(leftOutFiles);
    packed.setReusedPackage(reusedPackage);
    return packed.zipToFile(zipFile, infoFolder);
}

void listFolderFiles(const QString &folder, QStringList &files) {
    if (!folderExists(folder))
        return;
    DiskFolder listed;
    listed.setPath(normalizeFolderPath(folder));
    listed.setNoRecursive();
    listed.getFiles(files);
}

bool isFolderEmpty(const QString &folder) {
    if (!folderExists(folder))
        return true;
    DiskFolder checked;
    checked.setPath(normalizeFolderPath(folder));
    return checked.isEmpty();
}

bool isProtectedFolder(const QString &folder) {
    QStringList candidates = spellings(folder);
    // The folder the kernel would reach, and what a link there leads to.
    const DeleteTarget target = kernelTarget(folder);
    for (const QString &path : {target.path, target.linkTarget}) {
        if (!path.isEmpty())
            candidates << spellings(path);
    }
    if (candidates.isEmpty())
        return false;
    const QStringList guarded = protectedFolders();
    for (const QString &candidate : std::as_const(candidates)) {
        if (isSystemFolder(candidate))
            return true;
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
    // A relative path would depend on the current folder.
    if (!folder.startsWith(QLatin1Char('/')))
        return false;
    UserInterface &ui = currentUserInterface();
    if (isProtectedFolder(folder)) {
        ui.showMessage(currentMessage(Message::WillNeverDelete) + QLatin1Char(' ') + folder +
                           QStringLiteral("..."),
                       QString(), MessageIcon::warning);
        return false;
    }
    // Checked and deleted is exactly the folder the kernel reaches through
    // the text, never a cleaned-up spelling of it.
    const DeleteTarget target = kernelTarget(folder);
    if (target.path.isEmpty())
        return false;
    const QFileInfo entry(target.path);
    if (!entry.isDir())
        return false;
    const QString exact =
        target.path == QLatin1String("/") ? target.path : target.path + QLatin1Char('/');
    // The tree code works on the normalised spelling, which reads '\' as a
    // separator and drops final blanks: a folder whose real name it would
    // change is not deleted at all rather than another one.
    if (normalizeFolderPath(exact) != exact)
        return false;
    // A link loses only itself: no drive root goes with it.
    const QString root = mountPointOf(exact);
    const bool driveRoot =
        target.linkTarget.isEmpty() && !root.isEmpty() && folded(root) == folded(exact);
    if (driveRoot) {
        const QString question = currentMessage(Message::ConfirmDeleteFolder) + QLatin1Char(' ') +
                                 folder + QLatin1Char(' ') +
                                 currentMessage(Message::AndAllFoldersInIt) + QLatin1Char('?');
        const UserReply answer =
            ui.askUser(question, currentMessage(Message::DeleteRootFolderTitle), false,
                       {currentMessage(Message::Yes), currentMessage(Message::No)});
        if (answer.button != UserAnswer::Yes)
            return false;
    }
    // The path ends in '/', so the tree keeps its spelling (blanks included).
    DiskFolder tree;
    tree.setPath(exact);
    return tree.deleteTree();
}

bool writeBytesToFile(const QByteArray &bytes, const QString &path, bool scramble) {
    TextFile file;
    file.setPath(path);
    if (!file.exists() && !file.create()) {
        currentUserInterface().showMessage(currentMessage(Message::CannotCreateFile), QString(),
                                           MessageIcon::critical);
        return false;
    }
    return file.dumpBytes(bytes, scramble);
}
