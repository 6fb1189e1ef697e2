#pragma once

#include "launch/GameLaunchInfo.h"
#include "storage/GameConfigFile.h"
#include "util/UsedNameList.h"

#include <QString>
#include <QStringList>
#include <memory>

// One game of the catalogue: what the list shows (name, description,
// snapshot), the per-user state that the main configuration file stores, the
// package it comes from, and its technical parameters, held in its own game
// configuration object (shared with the catalogue's configurations list).
// What is done with a game lives beside it: GameInstallation, GameArchiving,
// GameLaunch.
//
// Records are not copied: two copies would share one configuration object
// and one set of files. The catalogue holds them by pointer.
class Game {
public:
    Game();
    Game(const Game &) = delete;
    Game &operator=(const Game &) = delete;

    // Identifier and name. An empty text or "End of config file" would end
    // the list of games when the main configuration file is read back, so
    // such a value gets "_1" appended.
    void setId(const QString &id);
    QString getId() const { return m_id; }
    void setName(const QString &name);
    QString getName() const { return m_name; }
    const QString &nameRef() const { return m_name; }

    // Line breaks are held as "_aCapo_".
    void setDescription(const QString &description) { m_description = description; }
    QString getDescription() const { return m_description; }
    const QString &descriptionRef() const { return m_description; }

    void setFavouriteStatus(bool favourite) { m_favourite = favourite; }
    [[nodiscard]] bool isFavourite() const { return m_favourite; }
    void switchFavouriteStatus() { m_favourite = !m_favourite; }

    // Package path. getInputFile applies the relocation rule: a missing
    // package whose file name exists in the executable folder's
    // Data/ZipGames/ is taken from there for good when the CD-ROM profile or
    // the automatic zip-file flag is on.
    void setInputFile(const QString &path) { m_inputFile = path; }
    QString getInputFile();

    void setInstallStatus(bool installed) { m_installed = installed; }
    [[nodiscard]] bool isInstalled() const { return m_installed; }
    void switchInstallStatus() { m_installed = !m_installed; }

    // Install folder. getInstallFolder applies the relocation rule: a missing
    // folder whose last component exists under the main folder's
    // Data/InstalledGames/ is taken from there for good when the CD-ROM
    // profile or the automatic install-folder flag is on.
    void setInstallFolder(const QString &folder) { m_installFolder = folder; }
    QString getInstallFolder();

    // The per-game choices; a new record leaves all three to the defaults.
    void setFullScreenStatus(GameChoice choice) { m_fullScreen = choice; }
    GameChoice getFullScreenStatus() const { return m_fullScreen; }
    void setSoundStatus(GameChoice choice) { m_sound = choice; }
    GameChoice getSoundStatus() const { return m_sound; }
    void setShowGameNotesStatus(GameChoice choice) { m_showGameNotes = choice; }
    GameChoice getShowGameNotesStatus() const { return m_showGameNotes; }

    // Snapshot file name in the main folder's Snaps/, empty when none.
    void setSnapFileName(const QString &name);
    QString getSnapFileName() const { return m_snapFileName; }
    // Snaps/ + the snapshot file name; empty without a name, and for a
    // stored name that is not a plain file name (taken as missing).
    QString getSnapFilePath() const;
    // Marks the game as having no snapshot: the next naming pass keeps the
    // name empty.
    void setNoSnapFile() { m_noSnapFile = true; }
    [[nodiscard]] bool isNoSnapFileSet() const { return m_noSnapFile; }

    void setPlayRequestStatus(bool requested) { m_playRequested = requested; }
    [[nodiscard]] bool isPlayRequested() const { return m_playRequested; }
    void setInstallRequestStatus(bool requested) { m_installRequested = requested; }
    [[nodiscard]] bool isInstallRequested() const { return m_installRequested; }
    void setRedumpRequestStatus(bool requested) { m_redumpRequested = requested; }
    [[nodiscard]] bool isRedumpRequested() const { return m_redumpRequested; }
    void setSetupExecutedStatus(bool executed) { m_setupExecuted = executed; }
    [[nodiscard]] bool wasSetupExecuted() const { return m_setupExecuted; }

    // Full path of the emulator executable for this game (set on selection).
    void setLoaderExecutablePath(const QString &path) { m_loaderExecutablePath = path; }
    QString getLoaderExecutablePath() const { return m_loaderExecutablePath; }

    // The configuration object itself (never null).
    std::shared_ptr<GameConfigFile> configFile() const { return m_config; }
    void setConfigFile(std::shared_ptr<GameConfigFile> config);

    // The configuration file: main folder's Config/Games/ + name. A name
    // that is not a plain file name leaves the game without one (missing).
    void setConfigFileName(const QString &name);
    QString getConfigFileName() const { return m_config->getName(); }
    [[nodiscard]] bool dumpConfigFile() { return m_config->dumpFile(); }

    // Pass-through to the configuration object.
    void setLoader(LoaderKind loader) { m_config->setLoader(loader); }
    LoaderKind getLoader() const { return m_config->getLoader(); }
    // For a pass over many games: asks for the configuration's memory early.
    void prefetchConfiguration() const { __builtin_prefetch(m_config.get()); }
    // Asks for the whole record early (it spans several cache lines): a pass
    // over every game reads its flags, its name and its configuration.
    void prefetch() const {
        const char *record = reinterpret_cast<const char *>(this);
        for (size_t offset = 0; offset < sizeof(Game); offset += 64)
            __builtin_prefetch(record + offset, 1);
    }
    void setGameCommandLine(const QString &line) { m_config->setGameCommandLine(line); }
    QString getGameCommandLine() const { return m_config->getGameCommandLine(); }
    void setSetupCommandLine(const QString &line) { m_config->setSetupCommandLine(line); }
    QString getSetupCommandLine() const { return m_config->getSetupCommandLine(); }
    void setScummVMGameId(const QString &id) { m_config->setScummVMGameId(id); }
    QString getScummVMGameId() const { return m_config->getScummVMGameId(); }
    void setBootableStatus(bool bootable) { m_config->setBootableStatus(bootable); }
    [[nodiscard]] bool isBootable() const { return m_config->isBootable(); }
    void setCdromStatus(bool usesCdrom) { m_config->setCdromStatus(usesCdrom); }
    [[nodiscard]] bool isCdromUsed() const { return m_config->isCdromUsed(); }
    void setCdromType(CdromKind type) { m_config->setCdromType(type); }
    CdromKind getCdromType() const { return m_config->getCdromType(); }
    void setCdromImageFile(const QString &path) { m_config->setCdromImageFile(path); }
    QString getCdromImageFile() const { return m_config->getCdromImageFile(); }
    void setRunSetupAtFirstLaunch(bool run) { m_config->setRunSetupAtFirstLaunch(run); }
    [[nodiscard]] bool isSetupRequestedAtFirstLaunch() const {
        return m_config->isSetupRequestedAtFirstLaunch();
    }

    // After the record's data changed: name and store the snapshot, choose a
    // fresh configuration file name, write the configuration file. False
    // when the file could not be written; the user has been told.
    [[nodiscard]] bool refresh();
    // Writes the configuration file; when it cannot be written the user is
    // told which file, and the answer is false.
    [[nodiscard]] bool writeConfigFileOrTell();
    // For a newly imported game: the three choices become "default", then refresh.
    [[nodiscard]] bool setAndCreateRemainingData();
    // Deletes the old configuration file and chooses a free name that is
    // neither on disk nor in usedNames (the run's produced configuration file
    // list when null); the chosen name is appended to that list.
    void refreshConfigFile(QStringList *usedNames = nullptr);
    void refreshConfigFile(UsedNameList &usedNames);
    // Renames the snapshot file after the game's current name (see
    // SnapshotRenamer, which a pass over many games uses directly); false
    // when the picture could not be moved and keeps its old name.
    [[nodiscard]] bool refreshSnapshotFile();

    // Delete the game's picture in Snaps/ and its configuration file in
    // Config/Games/; a name with a separator in it deletes nothing.
    void deleteSnapshotFile();
    void deleteConfigFile();
    // Gives the configuration a file name that is free in folder and not in
    // usedNames (base: the game's name; "_1" appended while taken), and
    // appends it to usedNames. Nothing is deleted or written.
    void chooseConfigFileName(QStringList &usedNames, const QString &folder);
    void chooseConfigFileName(UsedNameList &usedNames, const QString &folder);
    // The name chooseConfigFileName would give in a folder that holds
    // exactly the files named in namesInFolder, appended to them. The
    // configuration is not touched.
    QString freeConfigFileNameAmong(UsedNameList &namesInFolder, const QString &folder) const;

    // Picks a free snapshot name in Snaps/ after the game's name (unless the
    // no-snapshot flag is set); clears the no-snapshot flag.
    void chooseSnapshotName();
    // Moves Temp/tmpsnap.jpg to Snaps/<snapshot name>; without it the game
    // has no snapshot.
    void takeTemporarySnapshot();

private:
    QString m_id;
    QString m_name;
    QString m_description;
    QString m_inputFile;
    bool m_installed = false;
    QString m_installFolder;
    bool m_favourite = false;
    GameChoice m_fullScreen = GameChoice::byDefault;
    GameChoice m_sound = GameChoice::byDefault;
    GameChoice m_showGameNotes = GameChoice::byDefault;
    QString m_snapFileName;
    bool m_noSnapFile = false;
    bool m_setupExecuted = false;
    bool m_installRequested = false;
    bool m_playRequested = false;
    bool m_redumpRequested = false;
    QString m_loaderExecutablePath;
    std::shared_ptr<GameConfigFile> m_config;
};
