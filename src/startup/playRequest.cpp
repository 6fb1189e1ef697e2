#include "startup/playRequest.h"

#include "catalogue/gamesClass.h"
#include "language/currentMessage.h"
#include "platform/userInterface.h"
#include "startup/playRequestMessages.h"
#include "util/foldersUtils.h"

namespace playRequest {

int exitStatusOf(outcome result) {
    switch (result) {
    case outcome::played:
        return playedStatus;
    case outcome::unknownGame:
        return unknownGameStatus;
    case outcome::notInstalled:
        return notInstalledStatus;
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
        ui.showMessage(currentMessage(msgPlayUnknownGame) + QLatin1Char(' ') + id,
                       QStringLiteral("Pelmaro"), messageIcon::critical);
        return outcome::unknownGame;
    }
    if (!game->isInstalled()) {
        ui.showMessage(currentMessage(msgPlayNotInstalled), game->getName(), messageIcon::warning);
        return outcome::notInstalled;
    }
    // The main window would offer a folder of the same name; a shortcut
    // only says what is wrong.
    if (!folderExists(game->getInstallFolder())) {
        ui.showMessage(currentMessage(248) + QStringLiteral(" (") + game->getInstallFolder() +
                           QStringLiteral(")"),
                       game->getName(), messageIcon::warning);
        return outcome::notInstalled;
    }
    games.setCurrentGameIndex(int(games.getList().indexOf(game)) + 1);
    games.setCurrentGameId(game->getId());
    game->setPlayRequestStatus(true);
    games.runCurrentGame();
    game->setPlayRequestStatus(false);
    return outcome::played;
}

} // namespace playRequest
