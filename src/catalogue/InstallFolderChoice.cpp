/*
 * Proposes an install folder for a game and judges the folder the user typed, reading the Settings
 * singleton at every call. proposeInstallFolder builds a candidate from the last install path or
 * the main folder, then makes it unique with freeFolderName. checkInstallFolder refuses blank and
 * relative paths, then compares the normalised folder with the drive root, the named protected
 * folders and the guard's kept folders. installFolderVerdictText turns the verdict into the
 * dialog's message.
 */
#include "catalogue/InstallFolderChoice.h"

#include "catalogue/InstallFolderGuard.h"
#include "language/CurrentMessage.h"
#include "language/Message.h"
#include "platform/Environment.h"
#include "settings/Settings.h"
#include "util/FoldersUtils.h"
#include "util/Utils.h"

#include <QDir>
#include <QStringList>

namespace {

// The folders the install dialog names as protected, normalised.
QStringList namedProtectedFolders() {
    const Settings &config = Settings::instance();
    // The profile is normalised with its trailing separator, so each sub-folder name below can be
    // appended directly.
    const QString profile = normalizeFolderPath(environmentValue(QStringLiteral("userprofile")));
    QStringList folders = {environmentValue(QStringLiteral("windir")),
                           config.getPelmaroExecutablePath(), config.getHardDiskPelmaroConfigPath(),
                           config.getHardDiskPelmaroPath(),
                           environmentValue(QStringLiteral("programfiles"))};
    // An unset profile adds no sub-folders, which would otherwise be relative names like
    // "Desktop".
    if (!profile.isEmpty()) {
        for (const char *sub : {"Documenti", "Documents", "my Documents", "Desktop"})
            folders << profile + QLatin1String(sub);
    }
    folders << userDesktopFolder() << userDocumentsFolder();
    QStringList normal;
    for (const QString &folder : std::as_const(folders)) {
        // Entries that normalise to empty, such as unset environment variables, are dropped, so
        // none can match.
        if (!normalizeFolderPath(folder).isEmpty())
            normal << normalizeFolderPath(folder);
    }
    return normal;
}

} // namespace

QString proposeInstallFolder(const QString &gameName) {
    const Settings &config = Settings::instance();
    const QString name = safeFileName(gameName);
    const QString last = config.getLastInstallPath().trimmed();
    QString proposal;
    // A last install folder that no longer exists is ignored, and the proposal falls back to the
    // main folder.
    if (!last.isEmpty() && folderExists(last)) {
        const int drive = classifyDrive(last);
        if (drive != driveRamDisk && drive != driveCdRom)
            proposal = normalizeFolderPath(getParentFolder(normalizeFolderPath(last)) + name);
    }
    if (proposal.isEmpty())
        proposal = normalizeFolderPath(normalizeFolderPath(config.getHardDiskPelmaroPath()) +
                                       QStringLiteral("Data/InstalledGames/") + name);
    proposal.replace(QLatin1Char('('), QLatin1Char('_'));
    proposal.replace(QLatin1Char(')'), QLatin1Char('_'));
    // DOSBox expands %name% in the lines that mount the folder.
    proposal.replace(QLatin1Char('%'), QLatin1Char('_'));
    return freeFolderName(proposal, false);
}

InstallFolderVerdict checkInstallFolder(const QString &typed, const QString &packagePath) {
    const QString trimmed = typed.trimmed();
    // Backslashes become slashes only for the relative-path test, so a path typed with backslashes
    // is judged like one with slashes.
    const QString unified = QString(trimmed).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (trimmed.isEmpty() || QDir::isRelativePath(unified))
        return InstallFolderVerdict::invalid;
    const QString folder = normalizeFolderPath(trimmed);
    if (folder == getDriveRoot(folder))
        return InstallFolderVerdict::protectedFolder;
    // Both sides are normalised, so a protected folder matches with and
    // without its trailing separator (and only the folder itself matches).
    for (const QString &named : namedProtectedFolders()) {
        if (folder.compare(named, Qt::CaseInsensitive) == 0)
            return InstallFolderVerdict::protectedFolder;
    }
    // The package path is passed on, so a folder holding the game's own package is refused.
    if (isKeptInstallFolder(folder, packagePath))
        return InstallFolderVerdict::protectedFolder;
    return InstallFolderVerdict::accepted;
}

QString installFolderVerdictText(InstallFolderVerdict verdict) {
    switch (verdict) {
    case InstallFolderVerdict::accepted:
        return QString();
    case InstallFolderVerdict::invalid:
        return currentMessage(Message::ChooseValidPath);
    case InstallFolderVerdict::protectedFolder:
        return currentMessage(Message::FolderIsProtected) + QStringLiteral("\r\n") +
               currentMessage(Message::ChooseValidPath);
    }
    // Reached only for a value outside the enum's three cases.
    return QString();
}
