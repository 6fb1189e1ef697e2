#include "startup/MainFolder.h"

#include "archive/FolderOperations.h"
#include "catalogue/MainConfigFile.h"
#include "catalogue/RunFlags.h"
#include "language/CurrentMessage.h"
#include "language/Message.h"
#include "platform/RunningInstance.h"
#include "platform/UserInterface.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"
#include "startup/StartupPause.h"
#include "storage/TextFile.h"
#include "util/FilesUtils.h"
#include "util/FoldersUtils.h"
#include "util/StringsUtils.h"
#include "util/Utils.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

const QString registryKey = QStringLiteral("Pelmaro");
const QString registeredPathValue = QStringLiteral("PelmaroPath");
const QString markerValue = QStringLiteral("PelmaroExecutable");
const QString messageTitle = QStringLiteral("Pelmaro");

QString configFileOf(const QString &folder) {
    return normalizeFolderPath(folder) + QStringLiteral("Config/Pelmaro.cfg");
}

// Two files are the same when their resolved paths are equal.
bool sameFile(const QString &first, const QString &second) {
    const QFileInfo a(first);
    const QFileInfo b(second);
    return resolvedFolder(a.path()) + a.fileName() == resolvedFolder(b.path()) + b.fileName();
}

void showError(Message::Id message) {
    currentUserInterface().showMessage(currentMessage(message), messageTitle,
                                       MessageIcon::critical);
}

// True when a file can be made in the folder (made first when missing); the
// test file has a name of its own, so no file of the user is touched.
bool canWriteIn(const QString &folder) {
    if (!createFolderTree(folder))
        return false;
    QTemporaryFile probe(folder + QStringLiteral("pelmaro-write-test-XXXXXX"));
    return probe.open();
}

} // namespace

bool isLaunchedFromCd(const QString &executableFolder) {
    const int kind = classifyDrive(executableFolder);
    if (kind == driveCdRom || kind == driveRamDisk)
        return true;
    return !QFileInfo(executableFolder).isWritable();
}

bool holdsMainConfiguration(const QString &folder) {
    if (normalizeFolderPath(folder).isEmpty())
        return false;
    TextFile file(configFileOf(folder));
    return file.exists() && headerWordsMatch(file.getHeader(true), MainConfigFile::fileHeader());
}

bool isSameFolderOrAncestor(const QString &candidate, const QString &folder) {
    if (normalizeFolderPath(candidate).isEmpty() || normalizeFolderPath(folder).isEmpty())
        return false;
    const QString inner = resolvedFolder(folder).toCaseFolded();
    const QString outer = resolvedFolder(candidate).toCaseFolded();
    return inner.startsWith(outer);
}

void openConfigFile(MainConfigFile &config, const QString &path) {
    if (path.isEmpty())
        return;
    Settings &settings = Settings::instance();
    const QString configFolder = getParentFolder(path);
    const QString mainFolder = getParentFolder(configFolder);
    settings.setHardDiskPelmaroConfigPath(configFolder);
    settings.setHardDiskPelmaroPath(mainFolder);
    settings.setHardDiskPelmaroDrive(getDriveRoot(configFolder));
    settings.setLastInstallPath(mainFolder + QStringLiteral("Data/InstalledGames/newGame/"));
    settings.setTempPath(mainFolder + QStringLiteral("Temp/"));
    if (folderExists(settings.getTempPath()))
        pause(1000);
    config.setConfigFilePath(path);
    // The outcome stays in the loaded and corrupt flags.
    if (config.exists() && !config.isLoaded())
        (void)config.readConfigFile();
}

bool moveHardDiskCopyBack(const QString &registeredFolder) {
    const QString from = normalizeFolderPath(registeredFolder);
    const QString to = Settings::instance().getPelmaroExecutablePath();
    // A failed move keeps the registered folder known: nothing is lost, and
    // the next start moves again.
    if (!moveFolder(from + QStringLiteral("Config/"), to + QStringLiteral("Config/")) ||
        !moveFolder(from + QStringLiteral("Snaps/"), to + QStringLiteral("Snaps/"))) {
        showError(Message::CannotWriteFolder);
        return false;
    }
    // A temporary folder that stays behind holds nothing of value.
    (void)deleteFolder(from + QStringLiteral("Temp/"));
    if (folderExists(from) && isFolderEmpty(from))
        (void)deleteFolder(from);
    resetRegistryKey();
    return true;
}

void removeHardDiskCopy(const QString &registeredFolder) {
    const QString folder = normalizeFolderPath(registeredFolder);
    if (folder.isEmpty())
        return;
    if (holdsMainConfiguration(folder) &&
        !isSameFolderOrAncestor(folder, Settings::instance().getPelmaroExecutablePath())) {
        // The executable folder's copy is the one in use: what cannot be
        // deleted stays behind unused (a protected folder was reported).
        (void)deleteFolder(folder + QStringLiteral("Config/"));
        (void)deleteFolder(folder + QStringLiteral("Snaps/"));
        (void)deleteFolder(folder + QStringLiteral("Temp/"));
        if (folderExists(folder) && isFolderEmpty(folder))
            (void)deleteFolder(folder);
    }
    resetRegistryKey();
}

bool copyCdFoldersToHardDisk(const QString &from, const QString &to) {
    const QString source = normalizeFolderPath(from);
    const QString target = normalizeFolderPath(to);
    return copyFolder(source + QStringLiteral("Config/"), target + QStringLiteral("Config/")) &&
           copyFolder(source + QStringLiteral("Snaps/"), target + QStringLiteral("Snaps/"));
}

bool askHardDiskFolder() {
    currentUserInterface().showHardDiskFolderDialog();
    return writeRegisteredPath(Settings::instance().getRegistryPath());
}

QString readRegisteredPath() {
    return SettingsStore().value(registryKey, registeredPathValue).trimmed();
}

bool writeRegisteredPath(const QString &path) {
    if (path.isEmpty())
        return true;
    SettingsStore store;
    const QString value = normalizeFolderPath(path);
    // Read back: a path too long for the store reads as empty and counts as
    // not written.
    if (store.setValue(registryKey, registeredPathValue, value) &&
        store.value(registryKey, registeredPathValue) == SettingsStore::storedForm(value))
        return true;
    showError(Message::CannotWriteRegistryKey);
    clearRunningMarker();
    return false;
}

void resetRegistryKey() {
    SettingsStore store;
    // A missing key is what the removal wants, and a key that cannot be
    // written shows itself when the main folder is registered next.
    static_cast<void>(store.remove(registryKey));
    static_cast<void>(store.setValue(registryKey, markerValue, ownExecutableFileName()));
}

void decideMainFolder(MainConfigFile &config) {
    Settings &settings = Settings::instance();
    const QString executableFolder = settings.getPelmaroExecutablePath();
    const QString executableConfig = configFileOf(executableFolder);
    const bool inExecutableFolder = fileExists(executableConfig);
    const QString registered = readRegisteredPath();
    const QString registeredConfig = configFileOf(registered);
    // Moving or removing a copy asks for a whole header; opening it asks only
    // for the file, so that a damaged one is read, reported and repaired
    // instead of being replaced by the disc's.
    const bool inRegisteredFolder = !registered.isEmpty() && holdsMainConfiguration(registered);
    const bool registeredFileThere = !registered.isEmpty() && fileExists(registeredConfig);

    if (isLaunchedFromCd(executableFolder))
        runFlags().setLaunchedFromCd(true);

    if (!runFlags().getLaunchedFromCd()) {
        if (inRegisteredFolder && !inExecutableFolder &&
            !isSameFolderOrAncestor(registered, executableFolder))
            (void)moveHardDiskCopyBack(registered); // reported when it fails
        else if (!registered.isEmpty() && !sameFile(executableConfig, registeredConfig))
            removeHardDiskCopy(registered);
        openConfigFile(config, executableConfig);
        return;
    }

    if (registeredFileThere) {
        openConfigFile(config, registeredConfig);
        return;
    }
    config.setPathUndefined(true);
    if (inExecutableFolder) {
        config.setConfigFilePath(executableConfig);
        pause(1500);
        (void)config.readConfigFile(); // the flags keep the outcome
    }
}

RemotePathResult setRemotePath(MainConfigFile &config) {
    if (!askHardDiskFolder())
        return RemotePathResult::endProgram;
    Settings &settings = Settings::instance();
    const QString folder = normalizeFolderPath(settings.getRegistryPath());
    if (folder.isEmpty())
        return RemotePathResult::undefined;
    if (!QDir::isAbsolutePath(folder)) {
        resetRegistryKey();
        showError(Message::CannotWriteFolder);
        return RemotePathResult::undefined;
    }
    config.setPathUndefined(false);
    if (!canWriteIn(folder)) {
        showError(Message::CannotWriteFolder);
        resetRegistryKey();
        clearRunningMarker();
        return RemotePathResult::endProgram;
    }

    const QString executableFolder = settings.getPelmaroExecutablePath();
    const QString folderConfig = configFileOf(folder);
    openConfigFile(config, folderConfig);

    const bool onDisc = fileExists(configFileOf(executableFolder));
    const bool onHardDisk = fileExists(folderConfig);
    // The question's buttons: the configuration on the disc, then the one
    // on the hard disk.
    constexpr UserAnswer discConfig = UserAnswer::Yes;
    constexpr UserAnswer hardDiskConfig = UserAnswer::No;
    UserAnswer answer = discConfig;
    if (onDisc && onHardDisk)
        answer =
            currentUserInterface()
                .askUser(currentMessage(Message::ConfigOnDiscAndHardDisk) + QStringLiteral("\r\n") +
                             currentMessage(Message::WhichConfigToUse),
                         currentMessage(Message::ChooseConfigTitle), false,
                         {QStringLiteral("CD/DVD"), QStringLiteral("Hard Disk")})
                .button;
    else if (!onDisc)
        answer = onHardDisk ? hardDiskConfig : discConfig;

    if (answer == discConfig) {
        // A copy that failed part-way is not a catalogue to work from.
        if (!copyCdFoldersToHardDisk(executableFolder, folder)) {
            resetRegistryKey();
            showError(Message::CannotWriteFolder);
            return RemotePathResult::undefined;
        }
        return RemotePathResult::defined;
    }
    if (answer == hardDiskConfig) {
        config.setConfigFilePath(folderConfig);
        pause(1500);
        (void)config.readConfigFile(); // the flags keep the outcome
        return RemotePathResult::defined;
    }
    resetRegistryKey();
    clearRunningMarker();
    return RemotePathResult::endProgram;
}
