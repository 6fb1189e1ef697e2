#include "startup/playRequest.h"

#include "catalogue/gamesClass.h"
#include "language/Message.h"
#include "language/currentMessage.h"
#include "launch/dosboxClass.h"
#include "launch/scummVMClass.h"
#include "platform/userInterface.h"
#include "settings/globalConfig.h"
#include "util/foldersUtils.h"

namespace {

// The emulator's program as the settings place it; empty for a game that
// runs directly.
QString emulatorExecutable(loaderKind loader) {
    const globalConfig &config = globalConfig::instance();
    if (loader == loaderKind::dosbox) {
        dosboxClass dosbox;
        dosbox.setPath(config.getDosboxPath());
        return dosbox.getExecutablePath();
    }
    if (loader == loaderKind::scummVM) {
        scummVMClass scummVM;
        scummVM.setPath(config.getScummVMPath());
        return scummVM.getExecutablePath();
    }
    return QString();
}

} // namespace

namespace playRequest {

int exitStatusOf(outcome result) {
    switch (result) {
    case outcome::played:
        return playedStatus;
    case outcome::unknownGame:
        return unknownGameStatus;
    case outcome::notInstalled:
        return notInstalledStatus;
    case outcome::launchFailed:
        return launchFailedStatus;
    }
    return unknownGameStatus;
}

gameHandle findGame(const gamesClass &games, const QString &id) {
    gameHandle folded;
    int foldedCount = 0;
    for (const gameHandle &game : games.getList()) {
        if (game->getId() == id)
            return game;
        if (game->getId().compare(id, Qt::CaseInsensitive) == 0) {
            folded = game;
            ++foldedCount;
        }
    }
    return foldedCount == 1 ? folded : nullptr;
}

outcome play(gamesClass &games, const QString &id) {
    userInterface &ui = currentUserInterface();
    const gameHandle game = findGame(games, id);
    if (!game) {
        ui.showMessage(currentMessage(Message::PlayUnknownGame) + QLatin1Char(' ') + id,
                       QStringLiteral("Pelmaro"), messageIcon::critical);
        return outcome::unknownGame;
    }
    if (!game->isInstalled()) {
        ui.showMessage(currentMessage(Message::PlayNotInstalled), game->getName(),
                       messageIcon::warning);
        return outcome::notInstalled;
    }
    // The main window would offer a folder of the same name; a shortcut
    // only says what is wrong.
    if (!folderExists(game->getInstallFolder())) {
        ui.showMessage(currentMessage(Message::InstallFolderMissing) + QStringLiteral(" (") +
                           game->getInstallFolder() + QStringLiteral(")"),
                       game->getName(), messageIcon::warning);
        return outcome::notInstalled;
    }
    // What the main window has done by the time its Play button can be
    // pressed: the start-up check read the game's configuration, and
    // selecting the game found its emulator.
    // A configuration that cannot be read or rebuilt leaves the game with
    // the defaults, which the window would play as well.
    (void)games.loadGameConfiguration(game);
    game->setLoaderExecutablePath(emulatorExecutable(game->getLoader()));
    games.setCurrentGameIndex(int(games.getList().indexOf(game)) + 1);
    games.setCurrentGameId(game->getId());
    game->setPlayRequestStatus(true);
    const launchOutcome launched = games.runCurrentGame();
    game->setPlayRequestStatus(false);
    return launched == launchOutcome::ran ? outcome::played : outcome::launchFailed;
}

} // namespace playRequest
