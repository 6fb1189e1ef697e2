/*
 * Creates the single Settings object and gives every setting its default value. The defaults hang
 * on the executable folder, taken from a test override, else from the Qt application, else from
 * /proc/self/exe, and then mapped by programFolder to the installed share folder when the
 * executable sits in a bin folder.
 */
#include "settings/Settings.h"

#include "platform/Environment.h"
#include "platform/FolderPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// A function-local static, so the override exists whenever it is first used; empty text means no
// override.
QString &executableFolderOverride() {
    static QString folder;
    return folder;
}

QString executableFolder() {
    if (!executableFolderOverride().isEmpty())
        return executableFolderOverride();
    if (QCoreApplication::instance() != nullptr)
        return Settings::programFolder(QCoreApplication::applicationDirPath());
    // Without an application object the folder comes from the /proc/self/exe link with its last
    // section dropped: "/usr/bin/pelmaro" gives "/usr/bin".
    return Settings::programFolder(QFileInfo(QStringLiteral("/proc/self/exe"))
                                       .canonicalFilePath()
                                       .section(QLatin1Char('/'), 0, -2));
}

} // namespace

// The lambda runs once, and reset() completes before the pointer is stored, so the first caller
// already sees the defaults.
Settings &Settings::instance() {
    // Created on first use and never destroyed: it outlives every window
    // and the application object.
    static Settings *const config = [] {
        auto *created = new Settings;
        created->reset();
        return created;
    }();
    return *config;
}

// Example: "/usr/local/bin" has dirName "bin"; if "/usr/local/bin/../share/pelmaro" is a folder
// the result is "/usr/local/share/pelmaro". Otherwise, including a bin folder without that share
// folder, the input is returned unchanged.
QString Settings::programFolder(const QString &executableFolder) {
    const QDir folder(executableFolder);
    if (folder.dirName() == QLatin1String("bin")) {
        const QString installed = folder.absoluteFilePath(QStringLiteral("../share/pelmaro"));
        if (QFileInfo(installed).isDir())
            return QDir::cleanPath(installed);
    }
    return executableFolder;
}

void Settings::reset() {
    // Normalised with one trailing '/', so the relative paths appended below form full paths.
    m_pelmaroExecutablePath = normalizeFolderPath(executableFolder());
    m_pelmaroExecutableDrive = getDriveRoot(m_pelmaroExecutablePath);
    // Falls back to the root when no drive root is found for the executable folder.
    if (m_pelmaroExecutableDrive.isEmpty())
        m_pelmaroExecutableDrive = QStringLiteral("/");

    m_hardDiskPelmaroPath.clear();
    m_hardDiskPelmaroConfigPath.clear();
    m_hardDiskPelmaroDrive.clear();
    m_registryPath.clear();
    m_tempPath.clear();

    m_dosboxFilterOn = false;
    m_scummvmFilterOn = false;
    m_windowsFilterOn = false;
    m_favouriteFilterOn = false;
    m_cdFilterOn = false;
    m_installedFilterOn = false;
    m_alphabeticalOrderOn = true;

    m_dosboxPath = m_pelmaroExecutablePath + QStringLiteral("Data/Emulators/Dosbox/");
    m_dosboxVersion = QStringLiteral("0.65");
    m_scummVMPath = m_pelmaroExecutablePath + QStringLiteral("Data/Emulators/ScummVM/");
    // The ScummVM version defaults to the same text as the DOSBox version.
    m_scummVMVersion = m_dosboxVersion;

    m_defaultFullScreen = false;
    m_defaultSound = true;
    m_defaultShowGameNotes = true;

    m_lastImportedPath = m_pelmaroExecutablePath + QStringLiteral("Data/ZipGames/");
    m_lastInstallPath.clear();
    m_lastGameSourcePath = normalizeFolderPath(userDesktopFolder());
    m_lastGameOutputPath = m_pelmaroExecutablePath + QStringLiteral("Data/ZipGames/");
    m_lastSelectedListIndex = 0;

    m_languageString.clear();

    m_launchedWithQuickModeCheck = false;
    m_checkForZipPresenceOnStart = false;
    m_dontAskAnyMoreStatus = true;
    m_dontAskAnyMoreAnswer = false;
}

void Settings::setExecutableFolderForTests(const QString &folder) {
    // Takes effect only at the next reset(); the values already held keep the old folder until
    // then.
    executableFolderOverride() = folder;
}

void Settings::resetForTests() {
    reset();
}
