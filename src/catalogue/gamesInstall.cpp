// Installing the current game, uninstalling and removing games.
#include "catalogue/gamesClass.h"

#include "archive/folderOperations.h"
#include "catalogue/installFolderGuard.h"
#include "catalogue/installRollback.h"
#include "language/currentMessage.h"
#include "util/filesUtils.h"
#include "util/foldersUtils.h"

namespace {

QList<gameHandle> installedGames(const QList<gameHandle> &games, bool shownOnly) {
    QList<gameHandle> installed;
    for (const gameHandle &game : games) {
        if (game->isInstalled() && (!shownOnly || game->isShowed()))
            installed.append(game);
    }
    return installed;
}

} // namespace

bool gamesClass::installCurrentGame() {
    userInterface &ui = currentUserInterface();
    const auto finish = [&ui](bool installed) {
        ui.progressForceUnload();
        return installed;
    };
    const gameHandle game = getCurrentGame();
    if (!game)
        return finish(false);
    const QString folder = normalizeFolderPath(game->getInstallFolder());
    const QString package = game->getInputFile();

    if (!fileExists(package)) {
        ui.showMessage(currentMessage(133) + QStringLiteral(" (") + package + QStringLiteral(")."),
                       QString(), messageIcon::none);
        return finish(false);
    }
    // An uninstall deletes the whole folder: one that holds more than the
    // game (the home folder, the program's own folders, the package) is
    // never an install folder.
    if (folder.isEmpty()) {
        ui.showMessage(currentMessage(57) + QLatin1Char('\n') + currentMessage(110), QString(),
                       messageIcon::none);
        return finish(false);
    }
    if (isKeptInstallFolder(folder, package)) {
        ui.showMessage(currentMessage(56) + QLatin1Char('\n') + currentMessage(110), folder,
                       messageIcon::none);
        return finish(false);
    }
    if (folderExists(folder) && !isFolderEmpty(folder)) {
        const int answer =
            ui.askUser(currentMessage(58) + QLatin1Char('\n') + currentMessage(111),
                       currentMessage(59), false, {currentMessage(47), currentMessage(48)});
        if (answer != 1)
            return finish(false);
    }

    installRollback rollback(folder);
    const bool installed = game->install();
    if (!installed) {
        ui.showMessage(currentMessage(57) + QLatin1Char('\n') + currentMessage(202), QString(),
                       messageIcon::none);
        rollback.undo();
    }
    return finish(installed);
}

bool gamesClass::confirmUninstall(const QList<gameHandle> &games) {
    Q_UNUSED(games);
    return true;
}

bool gamesClass::uninstallCurrentGame() {
    const gameHandle game = getCurrentGame();
    if (!game || !game->isInstalled() || !confirmUninstall({game}))
        return false;
    game->uninstall();
    game->setSetupExecutedStatus(false);
    return true;
}

bool gamesClass::uninstallAllGames() {
    const QList<gameHandle> installed = installedGames(m_list, false);
    if (!installed.isEmpty() && !confirmUninstall(installed))
        return false;
    for (const gameHandle &game : installed)
        game->uninstall();
    return true;
}

bool gamesClass::uninstallAllGamesShowed() {
    const QList<gameHandle> installed = installedGames(m_list, true);
    if (!installed.isEmpty() && !confirmUninstall(installed))
        return false;
    for (const gameHandle &game : installed)
        game->uninstall();
    return true;
}

bool gamesClass::removeCurrentGame() {
    const gameHandle game = getCurrentGame();
    if (!game)
        return false;
    if (game->isInstalled() && !confirmUninstall({game}))
        return false;
    game->deleteSnapshotFile();
    if (game->isInstalled())
        game->uninstall();
    game->deleteConfigFile();
    removeConfig(game);
    m_list.removeOne(game);
    updateLocalCurrentGameIndexAndId(-1);
    return true;
}

bool gamesClass::removeAllGames() {
    const QList<gameHandle> installed = installedGames(m_list, false);
    if (!installed.isEmpty() && !confirmUninstall(installed))
        return false;
    while (!m_list.isEmpty()) {
        const gameHandle game = m_list.takeFirst();
        if (game->isInstalled())
            game->uninstall();
        game->deleteSnapshotFile();
    }
    m_configs = QList<gameConfigHandle>();
    updateLocalCurrentGameIndexAndId(-1);
    return true;
}

bool gamesClass::removeAllGamesShowed() {
    const QList<gameHandle> installed = installedGames(m_list, true);
    if (!installed.isEmpty() && !confirmUninstall(installed))
        return false;
    for (qsizetype i = 0; i < m_list.size();) {
        const gameHandle game = m_list.at(i);
        if (!game->isShowed()) {
            ++i;
            continue;
        }
        if (game->isInstalled())
            game->uninstall();
        game->deleteSnapshotFile();
        m_list.removeAt(i);
    }
    updateLocalCurrentGameIndexAndId(-1);
    return true;
}
