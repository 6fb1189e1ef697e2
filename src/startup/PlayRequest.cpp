#include "startup/PlayRequest.h"

#include "catalogue/Catalogue.h"
#include "language/CurrentMessage.h"
#include "language/Message.h"
#include "launch/DosboxEmulator.h"
#include "launch/ScummvmEmulator.h"
#include "platform/OperationProgress.h"
#include "platform/UserInterface.h"
#include "settings/Settings.h"
#include "util/FoldersUtils.h"

namespace {

// The emulator's program as the settings place it; empty for a game that
// runs directly.
QString emulatorExecutable(LoaderKind loader) {
    const Settings &config = Settings::instance();
    if (loader == LoaderKind::dosbox) {
        DosboxEmulator dosbox;
        dosbox.setPath(config.getDosboxPath());
        return dosbox.getExecutablePath();
    }
    if (loader == LoaderKind::scummVM) {
        ScummvmEmulator scummVM;
        scummVM.setPath(config.getScummVMPath());
        return scummVM.getExecutablePath();
    }
    return QString();
}

} // namespace

namespace playRequest {

int exitStatusOf(Outcome result) {
    switch (result) {
    case Outcome::played:
        return playedStatus;
    case Outcome::unknownGame:
        return unknownGameStatus;
    case Outcome::notInstalled:
        return notInstalledStatus;
    case Outcome::launchFailed:
        return launchFailedStatus;
    }
    return unknownGameStatus;
}

GameHandle findGame(const Catalogue &games, const QString &id) {
    GameHandle folded;
    int foldedCount = 0;
    for (const GameHandle &game : games.getList()) {
        if (game->getId() == id)
            return game;
        if (game->getId().compare(id, Qt::CaseInsensitive) == 0) {
            folded = game;
            ++foldedCount;
        }
    }
    return foldedCount == 1 ? folded : nullptr;
}

Outcome play(Catalogue &games, const QString &id) {
    UserInterface &ui = currentUserInterface();
    const GameHandle game = findGame(games, id);
    if (!game) {
        ui.showMessage(currentMessage(Message::PlayUnknownGame) + QLatin1Char(' ') + id,
                       QStringLiteral("Pelmaro"), MessageIcon::critical);
        return Outcome::unknownGame;
    }
    if (!game->isInstalled()) {
        ui.showMessage(currentMessage(Message::PlayNotInstalled), game->getName(),
                       MessageIcon::warning);
        return Outcome::notInstalled;
    }
    // The main window would offer a folder of the same name; a shortcut
    // only says what is wrong.
    if (!folderExists(game->getInstallFolder())) {
        ui.showMessage(currentMessage(Message::InstallFolderMissing) + QStringLiteral(" (") +
                           game->getInstallFolder() + QStringLiteral(")"),
                       game->getName(), MessageIcon::warning);
        return Outcome::notInstalled;
    }
    // What the main window has done by the time its Play button can be
    // pressed: the start-up check read the game's configuration, and
    // selecting the game found its emulator.
    // A configuration that cannot be read or rebuilt leaves the game with
    // the defaults, which the window would play as well.
    (void)games.loadGameConfiguration(game);
    game->setLoaderExecutablePath(emulatorExecutable(game->getLoader()));
    games.shown().setCurrentGameIndex(int(games.getList().indexOf(game)) + 1);
    games.shown().setCurrentGameId(game->getId());
    game->setPlayRequestStatus(true);
    // The notes beside the game stay alive while it runs.
    OperationProgress alive([] { currentUserInterface().processEvents(); });
    const LaunchOutcome launched = games.runCurrentGame(&alive);
    game->setPlayRequestStatus(false);
    return launched == LaunchOutcome::ran ? Outcome::played : Outcome::launchFailed;
}

} // namespace playRequest
