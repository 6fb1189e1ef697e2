#pragma once

#include <QString>
#include <QStringList>

// The one settings object of the program: where it runs from, its main
// folder, the list filters, the emulators, the per-game defaults, the last
// folders of the dialogs, the language name and the start-up check's
// choices. It exists from its first use (already reset then) until the
// program ends and is never destroyed.
//
// Folder values are normalised folder paths (folderPath.h): one trailing
// '/'.
class Settings {
public:
    // The single instance; reset on its first use.
    static Settings &instance();

    // Computes the executable folder and drive and sets every setting to its
    // default.
    void reset();

    // For tests: reset().
    void resetForTests();

    // For tests: the folder that reset() takes as the executable folder
    // instead of the running executable's; empty text goes back to it.
    static void setExecutableFolderForTests(const QString &folder);

    // The program's own folder for an executable in executableFolder: an
    // installed program (PREFIX/bin/pelmaro) keeps its languages and sample
    // games in PREFIX/share/pelmaro/, which is then its folder; any other
    // executable's folder is its own.
    static QString programFolder(const QString &executableFolder);

    // Paths.
    QString getPelmaroExecutablePath() const { return m_pelmaroExecutablePath; }
    // The mount point that holds the executable folder.
    QString getPelmaroExecutableDrive() const { return m_pelmaroExecutableDrive; }
    QString getHardDiskPelmaroPath() const { return m_hardDiskPelmaroPath; }
    void setHardDiskPelmaroPath(const QString &value) { m_hardDiskPelmaroPath = value; }
    QString getHardDiskPelmaroConfigPath() const { return m_hardDiskPelmaroConfigPath; }
    void setHardDiskPelmaroConfigPath(const QString &value) { m_hardDiskPelmaroConfigPath = value; }
    QString getHardDiskPelmaroDrive() const { return m_hardDiskPelmaroDrive; }
    void setHardDiskPelmaroDrive(const QString &value) { m_hardDiskPelmaroDrive = value; }
    QString getRegistryPath() const { return m_registryPath; }
    void setRegistryPath(const QString &value) { m_registryPath = value; }
    QString getTempPath() const { return m_tempPath; }
    void setTempPath(const QString &value) { m_tempPath = value; }

    // List filters and order.
    bool isDosboxFilterOn() const { return m_dosboxFilterOn; }
    void setDosboxFilterOn(bool value) { m_dosboxFilterOn = value; }
    bool isScummvmFilterOn() const { return m_scummvmFilterOn; }
    void setScummvmFilterOn(bool value) { m_scummvmFilterOn = value; }
    bool isWindowsFilterOn() const { return m_windowsFilterOn; }
    void setWindowsFilterOn(bool value) { m_windowsFilterOn = value; }
    bool isFavouriteFilterOn() const { return m_favouriteFilterOn; }
    void setFavouriteFilterOn(bool value) { m_favouriteFilterOn = value; }
    bool isCdFilterOn() const { return m_cdFilterOn; }
    void setCdFilterOn(bool value) { m_cdFilterOn = value; }
    bool isInstalledFilterOn() const { return m_installedFilterOn; }
    void setInstalledFilterOn(bool value) { m_installedFilterOn = value; }
    bool isAlphabeticalOrderOn() const { return m_alphabeticalOrderOn; }
    void setAlphabeticalOrderOn(bool value) { m_alphabeticalOrderOn = value; }

    // Emulators.
    QString getDosboxPath() const { return m_dosboxPath; }
    void setDosboxPath(const QString &value) { m_dosboxPath = value; }
    QString getDosboxVersion() const { return m_dosboxVersion; }
    void setDosboxVersion(const QString &value) { m_dosboxVersion = value; }
    QString getScummVMPath() const { return m_scummVMPath; }
    void setScummVMPath(const QString &value) { m_scummVMPath = value; }
    QString getScummVMVersion() const { return m_scummVMVersion; }
    void setScummVMVersion(const QString &value) { m_scummVMVersion = value; }

    // Defaults of the per-game choices left at "default".
    bool getDefaultFullScreen() const { return m_defaultFullScreen; }
    void setDefaultFullScreen(bool value) { m_defaultFullScreen = value; }
    bool getDefaultSound() const { return m_defaultSound; }
    void setDefaultSound(bool value) { m_defaultSound = value; }
    bool getDefaultShowGameNotes() const { return m_defaultShowGameNotes; }
    void setDefaultShowGameNotes(bool value) { m_defaultShowGameNotes = value; }

    // Last folders of the dialogs.
    QString getLastImportedPath() const { return m_lastImportedPath; }
    void setLastImportedPath(const QString &value) { m_lastImportedPath = value; }
    QString getLastInstallPath() const { return m_lastInstallPath; }
    void setLastInstallPath(const QString &value) { m_lastInstallPath = value; }
    QString getLastGameSourcePath() const { return m_lastGameSourcePath; }
    void setLastGameSourcePath(const QString &value) { m_lastGameSourcePath = value; }
    QString getLastGameOutputPath() const { return m_lastGameOutputPath; }
    void setLastGameOutputPath(const QString &value) { m_lastGameOutputPath = value; }
    qint32 getLastSelectedListIndex() const { return m_lastSelectedListIndex; }
    void setLastSelectedListIndex(qint32 value) { m_lastSelectedListIndex = value; }

    // Language.
    QString getLanguageString() const { return m_languageString; }
    void setLanguageString(const QString &value) { m_languageString = value; }

    // The start-up check of the packages, as the options dialog sets it.
    bool getLaunchedWithQuickModeCheck() const { return m_launchedWithQuickModeCheck; }
    void setLaunchedWithQuickModeCheck(bool value) { m_launchedWithQuickModeCheck = value; }
    bool getCheckForZipPresenceOnStart() const { return m_checkForZipPresenceOnStart; }
    void setCheckForZipPresenceOnStart(bool value) { m_checkForZipPresenceOnStart = value; }
    bool getDontAskAnyMoreStatus() const { return m_dontAskAnyMoreStatus; }
    void setDontAskAnyMoreStatus(bool value) { m_dontAskAnyMoreStatus = value; }
    bool getDontAskAnyMoreAnswer() const { return m_dontAskAnyMoreAnswer; }
    void setDontAskAnyMoreAnswer(bool value) { m_dontAskAnyMoreAnswer = value; }

private:
    Settings() = default;
    Settings(const Settings &) = delete;
    Settings &operator=(const Settings &) = delete;

    QString m_pelmaroExecutablePath;
    QString m_pelmaroExecutableDrive;
    QString m_hardDiskPelmaroPath;
    QString m_hardDiskPelmaroConfigPath;
    QString m_hardDiskPelmaroDrive;
    QString m_registryPath;
    QString m_tempPath;

    bool m_dosboxFilterOn = false;
    bool m_scummvmFilterOn = false;
    bool m_windowsFilterOn = false;
    bool m_favouriteFilterOn = false;
    bool m_cdFilterOn = false;
    bool m_installedFilterOn = false;
    bool m_alphabeticalOrderOn = true;

    QString m_dosboxPath;
    QString m_dosboxVersion;
    QString m_scummVMPath;
    QString m_scummVMVersion;

    bool m_defaultFullScreen = false;
    bool m_defaultSound = true;
    bool m_defaultShowGameNotes = true;

    QString m_lastImportedPath;
    QString m_lastInstallPath;
    QString m_lastGameSourcePath;
    QString m_lastGameOutputPath;
    qint32 m_lastSelectedListIndex = 0;

    QString m_languageString;

    bool m_launchedWithQuickModeCheck = false;
    bool m_checkForZipPresenceOnStart = false;
    bool m_dontAskAnyMoreStatus = true;
    bool m_dontAskAnyMoreAnswer = false;
};
