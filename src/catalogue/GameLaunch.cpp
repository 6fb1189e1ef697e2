/*
 * Bridges a catalogue Game record and the launcher. launchInfo copies the record's fields into a
 * GameLaunchInfo, and each launch method builds a fresh one at call time. After a run, or after
 * scripts are written, the setup-executed flag is read back from that info into the record; a run
 * also writes back the description.
 */
#include "catalogue/GameLaunch.h"

#include "catalogue/Game.h"
#include "launch/DosboxConfigFile.h"
#include "launch/LaunchScripts.h"
#include "launch/SandboxSettings.h"

GameLaunch::GameLaunch(Game &game) : m_game(game) {}

GameLaunchInfo GameLaunch::launchInfo() const {
    GameLaunchInfo info;
    info.id = m_game.getId();
    info.name = m_game.getName();
    info.description = m_game.getDescription();
    info.loader = m_game.getLoader();
    info.gameCommandLine = m_game.getGameCommandLine();
    info.setupCommandLine = m_game.getSetupCommandLine();
    info.scummVMGameId = m_game.getScummVMGameId();
    info.bootable = m_game.isBootable();
    info.usesCdrom = m_game.isCdromUsed();
    info.cdromType = m_game.getCdromType();
    info.cdromImageFile = m_game.getCdromImageFile();
    info.runSetupAtFirstLaunch = m_game.isSetupRequestedAtFirstLaunch();
    info.installFolder = m_game.getInstallFolder();
    info.loaderExecutablePath = m_game.getLoaderExecutablePath();
    info.fullScreen = m_game.getFullScreenStatus();
    info.sound = m_game.getSoundStatus();
    info.showGameNotes = m_game.getShowGameNotesStatus();
    info.playRequested = m_game.isPlayRequested();
    info.setupExecuted = m_game.wasSetupExecuted();
    info.dosboxSettings = m_game.configFile()->getAdditionalInfo();
    info.networkAllowed = gameMayUseNetwork(info.id);
    return info;
}

bool GameLaunch::createOrUpdateDosboxFile(const QString &folder) {
    // The global qualifier reaches the free function of the same name rather than this member,
    // which it hands a fresh snapshot of the record.
    return ::createOrUpdateDosboxFile(launchInfo(), folder);
}

LaunchOutcome GameLaunch::run(OperationProgress *progress) {
    GameLaunchInfo info = launchInfo();
    GameLauncher launcher(info);
    const LaunchOutcome outcome = launcher.run(progress);
    // Only these values go back to the record; any other change the launcher makes to info is
    // dropped with it.
    m_game.setSetupExecutedStatus(info.setupExecuted);
    // The notes are the description: what was saved beside the game stays.
    m_game.setDescription(info.description);
    return outcome;
}

bool GameLaunch::writeLaunchScripts() {
    GameLaunchInfo info = launchInfo();
    GameLauncher launcher(info);
    const bool written = launcher.writeLaunchScripts();
    m_game.setSetupExecutedStatus(info.setupExecuted);
    return written;
}
