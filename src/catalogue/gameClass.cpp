/*
 * Holds a catalogue game's data and the file work around it: its picture and configuration file
 * names, the relocation of its package and install folder, and the hand-off to launching. refresh
 * runs the steps in order: it chooses a free picture name, copies a pending temporary snapshot
 * under it, gives the configuration file a new free name, and writes it, warning on failure.
 * Launching goes through gameLaunchInfo, a copy of the game's settings, and what the launcher
 * changes in it is copied back.
 */
#include "catalogue/gameClass.h"

#include "archive/folderOperations.h"
#include "catalogue/RunFlags.h"
#include "catalogue/packageInfoFile.h"
#include "catalogue/producedConfigFiles.h"
#include "catalogue/snapshotRenamer.h"
#include "language/Message.h"
#include "language/currentMessage.h"
#include "launch/dosboxConfigFile.h"
#include "launch/launchScripts.h"
#include "launch/sandboxSettings.h"
#include "platform/userInterface.h"
#include "settings/globalConfig.h"
#include "util/filesUtils.h"
#include "util/foldersUtils.h"
#include "util/plainFileName.h"
#include "util/utils.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The reader of the main configuration file ends its list of games at an
// empty identifier or at this line.
const QString endOfConfigFile = QStringLiteral("End of config file");

// Appends "_1" to a text that is blank or is the end marker, keeping the original spaces, so "  "
// becomes "  _1" and no identifier or name can end the reader's list early.
QString safeCatalogueText(const QString &text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed == endOfConfigFile)
        return text + QStringLiteral("_1");
    return text;
}

// The file name of a stored path; paths written by the Windows program use "\".
QString storedFileName(QString path) {
    // "C:\Games\doom.zip" gives "doom.zip"; a path with no separator comes back whole, since
    // lastIndexOf gives -1.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString snapsFolder() {
    return globalConfig::instance().getHardDiskPelmaroPath() + QStringLiteral("Snaps/");
}

QString gamesConfigFolder() {
    return globalConfig::instance().getHardDiskPelmaroConfigPath() + QStringLiteral("Games/");
}

// Copies source over target (replacing it); false when nothing was copied.
bool copyReplacing(const QString &source, const QString &target) {
    if (QFileInfo(target).isFile() && !QFile::remove(target))
        return false;
    return QFile::copy(source, target);
}

} // namespace

gameClass::gameClass() : m_config(std::make_shared<gameConfigFileClass>()) {}

void gameClass::setId(const QString &id) {
    m_id = safeCatalogueText(id);
}

void gameClass::setName(const QString &name) {
    m_name = safeCatalogueText(name);
}

// Both relocation rules test the flags first: they are usually off, and a
// save asks for every game's package and install folder.
QString gameClass::getInputFile() {
    const globalConfig &config = globalConfig::instance();
    // The stored package path is replaced only when the copy under Data/ZipGames/ exists and the
    // stored one does not; the new path is kept, so later calls return it directly.
    if (!runFlags().isCdRomProfile() && !runFlags().isAutomaticZipFileInfoSet())
        return m_inputFile;
    const QString candidate = config.getPelmaroExecutablePath() + QStringLiteral("Data/ZipGames/") +
                              storedFileName(m_inputFile);
    if (fileExists(candidate) && !fileExists(m_inputFile))
        m_inputFile = candidate;
    return m_inputFile;
}

QString gameClass::getInstallFolder() {
    const globalConfig &config = globalConfig::instance();
    if (!runFlags().isCdRomProfile() && !runFlags().isAutomaticInstallFolderInfoSet())
        return m_installFolder;
    const QString candidate = normalizeFolderPath(config.getHardDiskPelmaroPath() +
                                                  QStringLiteral("Data/InstalledGames/") +
                                                  getLastPathComponent(m_installFolder));
    // As with the package, only a missing folder is replaced, and only by an existing one under
    // Data/InstalledGames/ with the same last component.
    if (folderExists(candidate) && !folderExists(m_installFolder))
        m_installFolder = candidate;
    return m_installFolder;
}

void gameClass::setSnapFileName(const QString &name) {
    // Giving a name clears the no-picture mark, so the next chooseSnapshotName picks a fresh name.
    m_snapFileName = name;
    m_noSnapFile = false;
}

void gameClass::setConfigFileHndl(std::shared_ptr<gameConfigFileClass> config) {
    // A null handle becomes an empty configuration, so m_config is never null for the other
    // methods.
    m_config = config ? std::move(config) : std::make_shared<gameConfigFileClass>();
}

void gameClass::setConfigFileName(const QString &name) {
    m_config->setPath(isPlainFileName(name.trimmed()) ? gamesConfigFolder() + name : QString());
}

QString gameClass::getSnapFilePath() const {
    return isPlainFileName(m_snapFileName) ? snapsFolder() + m_snapFileName : QString();
}

void gameClass::chooseSnapshotName() {
    // A game marked as having no picture keeps its name this once; the mark is cleared either way,
    // so only one choice is skipped.
    if (!m_noSnapFile) {
        const QString path =
            freeFileName(snapsFolder() + safeFileName(m_name), QStringLiteral("jpg"));
        m_snapFileName = QFileInfo(path).fileName();
        // A name that is not plain is dropped, and getSnapFilePath then gives an empty path.
        if (!isPlainFileName(m_snapFileName))
            m_snapFileName.clear();
    }
    m_noSnapFile = false;
}

void gameClass::takeTemporarySnapshot() {
    const QString temporary =
        globalConfig::instance().getTempPath() + QStringLiteral("tmpsnap.jpg");
    // With no pending snapshot the game is marked as having no picture, so the next
    // chooseSnapshotName keeps the empty name.
    if (!fileExists(temporary)) {
        m_snapFileName.clear();
        m_noSnapFile = true;
        return;
    }
    const QString target = getSnapFilePath();
    // Nothing is copied without a plain picture name, or when Snaps/ cannot be created.
    if (!target.isEmpty() && createFolderTree(snapsFolder()))
        copyReplacing(temporary, target);
    // The temporary file is deleted even when the copy failed, so one snapshot serves one game
    // only.
    deleteFile(temporary);
}

bool gameClass::refresh() {
    // The picture name must come before the snapshot, because the copy goes to getSnapFilePath.
    chooseSnapshotName();
    takeTemporarySnapshot();
    refreshConfigFile();
    return writeConfigFileOrTell();
}

bool gameClass::writeConfigFileOrTell() {
    if (dumpConfigFile())
        return true;
    currentUserInterface().showMessage(currentMessage(Message::CannotWriteFolder) +
                                           QLatin1Char('\n') + m_config->getPath(),
                                       m_name, messageIcon::warning);
    return false;
}

bool gameClass::setAndCreateRemainingData() {
    m_fullScreen = gameChoice::byDefault;
    m_sound = gameChoice::byDefault;
    m_showGameNotes = gameChoice::byDefault;
    return refresh();
}

void gameClass::refreshConfigFile(QStringList *usedNames) {
    // Without a list, the names from producedConfigFileNames are used; a given list is wrapped,
    // and it gets the names back with the new one included.
    if (!usedNames) {
        refreshConfigFile(producedConfigFileNames());
        return;
    }
    usedNameList names(*usedNames);
    refreshConfigFile(names);
    *usedNames = names.names();
}

void gameClass::refreshConfigFile(usedNameList &usedNames) {
    // The game's own old file is deleted first, so its name is free again when the new one is
    // chosen.
    if (isPlainFileName(m_config->getName()))
        deleteFile(gamesConfigFolder() + m_config->getName());
    // Names chosen earlier in this run count as taken even before their
    // files are written.
    chooseConfigFileName(usedNames, gamesConfigFolder());
}

void gameClass::chooseConfigFileName(QStringList &usedNames, const QString &folder) {
    usedNameList names(usedNames);
    chooseConfigFileName(names, folder);
    usedNames = names.names();
}

void gameClass::chooseConfigFileName(usedNameList &usedNames, const QString &folder) {
    QString base = safeFileName(m_name);
    m_config->findAndSetFreeFileIn(folder, base);
    // Each round lengthens the base by "_1" (Doom, Doom_1, Doom_1_1) until the free name is not
    // among those already chosen; the chosen name is then added to them.
    while (usedNames.contains(m_config->getName())) {
        base += QStringLiteral("_1");
        m_config->findAndSetFreeFileIn(folder, base);
    }
    usedNames.append(m_config->getName());
}

QString gameClass::freeConfigFileNameAmong(usedNameList &namesInFolder,
                                           const QString &folder) const {
    // As findAndSetFreeFileIn spells the path; a name counts as taken when
    // the folder would hold it.
    const QString prefix = normalizeFolderPath(folder);
    const QString path =
        freeFileNameAmong(prefix + safeFileName(safeFileName(m_name)), QStringLiteral("pmr"),
                          [&](const QString &candidate) {
                              // Only the given names count as taken, not files on disk; the folder
                              // prefix is cut so bare names are compared, and the result joins the
                              // list.
                              return namesInFolder.contains(candidate.mid(prefix.size()));
                          });
    const QString name = QFileInfo(path.trimmed()).fileName();
    namesInFolder.append(name);
    return name;
}

bool gameClass::refreshSnapshotFile() {
    snapshotRenamer renamer;
    // Unchanged counts as success; only a failed rename gives false.
    return renamer.rename(*this) != snapshotRenamer::outcome::failed;
}

gameLaunchInfo gameClass::launchInfo() {
    gameLaunchInfo info;
    info.id = getId();
    info.name = m_name;
    info.description = m_description;
    info.loader = getLoader();
    info.gameCommandLine = getGameCommandLine();
    info.setupCommandLine = getSetupCommandLine();
    info.scummVMGameId = getScummVMGameId();
    info.bootable = isBootable();
    info.usesCdrom = isCdromUsed();
    info.cdromType = getCdromType();
    info.cdromImageFile = getCdromImageFile();
    info.runSetupAtFirstLaunch = isSetupRequestedAtFirstLaunch();
    info.installFolder = getInstallFolder();
    info.loaderExecutablePath = m_loaderExecutablePath;
    info.fullScreen = m_fullScreen;
    info.sound = m_sound;
    info.showGameNotes = m_showGameNotes;
    info.playRequested = m_playRequested;
    info.setupExecuted = m_setupExecuted;
    info.dosboxSettings = m_config->getAdditionalInfo();
    info.networkAllowed = gameMayUseNetwork(info.id);
    return info;
}

bool gameClass::createOrUpdateDosboxFile(const QString &folder) {
    // The qualified name calls the free function with this game's launch info, not this method.
    return ::createOrUpdateDosboxFile(launchInfo(), folder);
}

launchOutcome gameClass::runGame() {
    gameLaunchInfo info = launchInfo();
    gameLauncher launcher(info);
    const launchOutcome outcome = launcher.run();
    // The launcher works on a copy, so whether setup ran is copied back after the run.
    m_setupExecuted = info.setupExecuted;
    // The notes are the description: what was saved beside the game stays.
    m_description = info.description;
    return outcome;
}

bool gameClass::writeLaunchScripts() {
    gameLaunchInfo info = launchInfo();
    gameLauncher launcher(info);
    const bool written = launcher.writeLaunchScripts();
    m_setupExecuted = info.setupExecuted;
    return written;
}

bool gameClass::writePackageInfoFile(const QString &folder) {
    return ::writePackageInfoFile(*this, folder);
}
