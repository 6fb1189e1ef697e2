/*
 * Holds one catalogue game: its names, package and install paths, snapshot picture and
 * configuration file. The name setters alter text that the catalogue reader would take as an end
 * marker. The path getters move a stored path into the program's own folders when run flags ask
 * for it and the stored one is gone. refresh runs the file steps in a fixed order: pick the
 * snapshot name, copy the temporary snapshot under it, pick a free configuration name, then write
 * the file.
 */
#include "catalogue/Game.h"

#include "archive/FolderOperations.h"
#include "catalogue/PackageInfoFile.h"
#include "catalogue/ProducedConfigFiles.h"
#include "catalogue/RunFlags.h"
#include "catalogue/SnapshotRenamer.h"
#include "language/CurrentMessage.h"
#include "language/Message.h"
#include "launch/DosboxConfigFile.h"
#include "launch/LaunchScripts.h"
#include "launch/SandboxSettings.h"
#include "platform/UserInterface.h"
#include "settings/Settings.h"
#include "util/FilesUtils.h"
#include "util/FoldersUtils.h"
#include "util/PlainFileName.h"
#include "util/Utils.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The reader of the main configuration file ends its list of games at an
// empty identifier or at this line.
const QString endOfConfigFile = QStringLiteral("End of config file");

// Appends to the untrimmed text, so " " becomes " _1" and the reader no longer stops at this game.
QString safeCatalogueText(const QString &text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed == endOfConfigFile)
        return text + QStringLiteral("_1");
    return text;
}

// The file name of a stored path; paths written by the Windows program use "\".
QString storedFileName(QString path) {
    // With no separator, lastIndexOf gives -1 and the whole string is the name; "a\\b\\game.zip"
    // gives "game.zip".
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString snapsFolder() {
    return Settings::instance().getHardDiskPelmaroPath() + QStringLiteral("Snaps/");
}

QString gamesConfigFolder() {
    return Settings::instance().getHardDiskPelmaroConfigPath() + QStringLiteral("Games/");
}

// Copies source over target (replacing it); false when nothing was copied.
bool copyReplacing(const QString &source, const QString &target) {
    // QFile::copy does not overwrite an existing file, so the old target is removed first.
    if (QFileInfo(target).isFile() && !QFile::remove(target))
        return false;
    return QFile::copy(source, target);
}

} // namespace

// m_config is never null: setConfigFile replaces a null pointer with an empty configuration.
Game::Game() : m_config(std::make_shared<GameConfigFile>()) {}

void Game::setId(const QString &id) {
    m_id = safeCatalogueText(id);
}

void Game::setName(const QString &name) {
    m_name = safeCatalogueText(name);
}

// Both relocation rules test the flags first: they are usually off, and a
// save asks for every game's package and install folder.
QString Game::getInputFile() {
    const Settings &config = Settings::instance();
    // The stored path changes only when it is missing and the candidate exists, and the change is
    // kept in m_inputFile.
    if (!runFlags().isCdRomProfile() && !runFlags().isAutomaticZipFileInfoSet())
        return m_inputFile;
    const QString candidate = config.getPelmaroExecutablePath() + QStringLiteral("Data/ZipGames/") +
                              storedFileName(m_inputFile);
    if (fileExists(candidate) && !fileExists(m_inputFile))
        m_inputFile = candidate;
    return m_inputFile;
}

QString Game::getInstallFolder() {
    const Settings &config = Settings::instance();
    if (!runFlags().isCdRomProfile() && !runFlags().isAutomaticInstallFolderInfoSet())
        return m_installFolder;
    const QString candidate = normalizeFolderPath(config.getHardDiskPelmaroPath() +
                                                  QStringLiteral("Data/InstalledGames/") +
                                                  getLastPathComponent(m_installFolder));
    if (folderExists(candidate) && !folderExists(m_installFolder))
        m_installFolder = candidate;
    return m_installFolder;
}

void Game::setSnapFileName(const QString &name) {
    m_snapFileName = name;
    m_noSnapFile = false;
}

void Game::setConfigFile(std::shared_ptr<GameConfigFile> config) {
    m_config = config ? std::move(config) : std::make_shared<GameConfigFile>();
}

void Game::setConfigFileName(const QString &name) {
    // A name with a folder part leaves the configuration with an empty path.
    m_config->setPath(isPlainFileName(name.trimmed()) ? gamesConfigFolder() + name : QString());
}

QString Game::getSnapFilePath() const {
    return isPlainFileName(m_snapFileName) ? snapsFolder() + m_snapFileName : QString();
}

void Game::chooseSnapshotName() {
    // After a refresh that found no temporary snapshot, the next call keeps the cleared name
    // instead of choosing one; either way the flag ends false.
    if (!m_noSnapFile) {
        const QString path =
            freeFileName(snapsFolder() + safeFileName(m_name), QStringLiteral("jpg"));
        m_snapFileName = QFileInfo(path).fileName();
        if (!isPlainFileName(m_snapFileName))
            m_snapFileName.clear();
    }
    m_noSnapFile = false;
}

void Game::takeTemporarySnapshot() {
    const QString temporary = Settings::instance().getTempPath() + QStringLiteral("tmpsnap.jpg");
    if (!fileExists(temporary)) {
        m_snapFileName.clear();
        m_noSnapFile = true;
        return;
    }
    const QString target = getSnapFilePath();
    // Copies only to a plain name inside an existing or created snaps folder; the temporary file
    // is deleted in every case.
    if (!target.isEmpty() && createFolderTree(snapsFolder()))
        copyReplacing(temporary, target);
    deleteFile(temporary);
}

bool Game::refresh() {
    // The snapshot name must be chosen before the copy, since getSnapFilePath builds the target
    // from it.
    chooseSnapshotName();
    takeTemporarySnapshot();
    refreshConfigFile();
    return writeConfigFileOrTell();
}

bool Game::writeConfigFileOrTell() {
    if (dumpConfigFile())
        return true;
    currentUserInterface().showMessage(currentMessage(Message::CannotWriteFolder) +
                                           QLatin1Char('\n') + m_config->getPath(),
                                       m_name, MessageIcon::warning);
    return false;
}

bool Game::setAndCreateRemainingData() {
    // Starts from defaults; importGame's update path then copies the old game's choices onto the
    // new one.
    m_fullScreen = GameChoice::byDefault;
    m_sound = GameChoice::byDefault;
    m_showGameNotes = GameChoice::byDefault;
    return refresh();
}

void Game::refreshConfigFile(QStringList *usedNames) {
    if (!usedNames) {
        refreshConfigFile(producedConfigFileNames());
        return;
    }
    UsedNameList names(*usedNames);
    refreshConfigFile(names);
    *usedNames = names.names();
}

void Game::refreshConfigFile(UsedNameList &usedNames) {
    // The old file is deleted first, so its name is free again in the folder.
    if (isPlainFileName(m_config->getName()))
        deleteFile(gamesConfigFolder() + m_config->getName());
    // Names chosen earlier in this run count as taken even before their
    // files are written.
    chooseConfigFileName(usedNames, gamesConfigFolder());
}

void Game::chooseConfigFileName(QStringList &usedNames, const QString &folder) {
    UsedNameList names(usedNames);
    chooseConfigFileName(names, folder);
    usedNames = names.names();
}

void Game::chooseConfigFileName(UsedNameList &usedNames, const QString &folder) {
    QString base = safeFileName(m_name);
    m_config->findAndSetFreeFileIn(folder, base);
    // Each clash with a name already used in this run lengthens the base: "Doom" becomes "Doom_1",
    // then "Doom_1_1".
    while (usedNames.contains(m_config->getName())) {
        base += QStringLiteral("_1");
        m_config->findAndSetFreeFileIn(folder, base);
    }
    // Recorded so that later games in the same run avoid it.
    usedNames.append(m_config->getName());
}

QString Game::freeConfigFileNameAmong(UsedNameList &namesInFolder, const QString &folder) const {
    // As findAndSetFreeFileIn spells the path; a name counts as taken when
    // the folder would hold it.
    const QString prefix = normalizeFolderPath(folder);
    const QString path =
        freeFileNameAmong(prefix + safeFileName(safeFileName(m_name)), QStringLiteral("pmr"),
                          [&](const QString &candidate) {
                              // Strips the folder prefix so that the candidate is compared as a
                              // bare file name.
                              return namesInFolder.contains(candidate.mid(prefix.size()));
                          });
    const QString name = QFileInfo(path.trimmed()).fileName();
    namesInFolder.append(name);
    return name;
}

bool Game::refreshSnapshotFile() {
    SnapshotRenamer renamer;
    // Only the failed outcome counts as false.
    return renamer.rename(*this) != SnapshotRenamer::Outcome::failed;
}

void Game::deleteSnapshotFile() {
    // Only a plain name reaches deleteFile, so a stored name with a folder part deletes nothing.
    if (isPlainFileName(m_snapFileName))
        deleteFile(snapsFolder() + m_snapFileName);
}

void Game::deleteConfigFile() {
    const QString name = getConfigFileName();
    if (isPlainFileName(name))
        deleteFile(gamesConfigFolder() + name);
}
