// Installing the current game, uninstalling and removing games.
#include "catalogue/gamesClass.h"

#include "archive/folderOperations.h"
#include "archive/packageDirectory.h"
#include "catalogue/archiveBeforeUninstall.h"
#include "catalogue/installFolderGuard.h"
#include "catalogue/installRollback.h"
#include "language/Message.h"
#include "language/currentMessage.h"
#include "platform/driveInfo.h"
#include "util/filesUtils.h"
#include "util/foldersUtils.h"

namespace {

// Unknown sizes and free space let the install try.
bool packageFitsIn(const QString &package, const QString &folder) {
    // A package that cannot be opened as a package directory gives no size, so the check passes
    // and the install is left to fail or succeed on its own.
    packageDirectory directory;
    if (!directory.open(package))
        return true;
    // A negative figure means the free space could not be read, which also passes; otherwise the
    // unpacked size must not exceed the free bytes (for example, 700 MB unpacked fits in 800 MB
    // free, but not in 600 MB).
    const qint64 available = availableBytesOf(folder);
    return available < 0 || directory.unpackedSize() <= quint64(available);
}

// With shownOnly false it returns every installed game; with it true, only installed games that
// are also shown. List order is kept.
QList<gameHandle> installedGames(const QList<gameHandle> &games, bool shownOnly) {
    QList<gameHandle> installed;
    for (const gameHandle &game : games) {
        if (game->isInstalled() && (!shownOnly || game->isShowed()))
            installed.append(game);
    }
    return installed;
}

// The installed games that confirmUninstall kept back (their archive failed),
// as a set: one look-up per game of the list.
QSet<const gameClass *> failedArchives(const QList<gameHandle> &allInstalled,
                                       const QList<gameHandle> &mayGo) {
    // Pointer sets give one hash look-up per game. For example, with A, B and C installed and only
    // A and C left in mayGo, failed is {B}.
    QSet<const gameClass *> going;
    for (const gameHandle &game : mayGo)
        going.insert(game.get());
    QSet<const gameClass *> failed;
    for (const gameHandle &game : allInstalled)
        if (!going.contains(game.get()))
            failed.insert(game.get());
    return failed;
}

} // namespace

// Installs the current game after checking the package, the folder, the user's consent and the
// free space; it returns true only when game->install() succeeds.
bool gamesClass::installCurrentGame() {
    userInterface &ui = currentUserInterface();
    // Every return goes through finish, so the progress display is unloaded on each path,
    // including the early refusals.
    const auto finish = [&ui](bool installed) {
        ui.progressForceUnload();
        return installed;
    };
    const gameHandle game = getCurrentGame();
    if (!game)
        return finish(false);
    // The folder is normalised before the empty and kept-folder checks, so those checks compare
    // against the same spelling of the path.
    const QString folder = normalizeFolderPath(game->getInstallFolder());
    const QString package = game->getInputFile();

    if (!fileExists(package)) {
        ui.showMessage(currentMessage(Message::PackageNotFoundTitle) + QStringLiteral(" (") +
                           package + QStringLiteral(")."),
                       QString(), messageIcon::none);
        return finish(false);
    }
    // An uninstall deletes the whole folder: one that holds more than the
    // game (the home folder, the program's own folders, the package) is
    // never an install folder.
    if (folder.isEmpty()) {
        ui.showMessage(currentMessage(Message::CannotInstallThere) + QLatin1Char('\n') +
                           currentMessage(Message::ChooseValidPath),
                       QString(), messageIcon::none);
        return finish(false);
    }
    if (isKeptInstallFolder(folder, package)) {
        ui.showMessage(currentMessage(Message::FolderIsProtected) + QLatin1Char('\n') +
                           currentMessage(Message::ChooseValidPath),
                       folder, messageIcon::none);
        return finish(false);
    }
    // An existing folder that already holds files needs an explicit Yes, because a later uninstall
    // deletes it together with those files; any other reply cancels.
    if (folderExists(folder) && !isFolderEmpty(folder)) {
        const UserReply answer =
            ui.askUser(currentMessage(Message::InstallFolderNotEmpty) + QLatin1Char('\n') +
                           currentMessage(Message::UninstallDeletesFolder),
                       currentMessage(Message::InstallHereAnyway), false,
                       {currentMessage(Message::Yes), currentMessage(Message::No)});
        if (answer.button != UserAnswer::Yes)
            return finish(false);
    }

    // A package that cannot fit would fill the disk before failing.
    if (!packageFitsIn(package, folder)) {
        ui.showMessage(currentMessage(Message::CannotInstallThere) + QLatin1Char('\n') +
                           currentMessage(Message::CheckFreeSpaceAndRights),
                       QString(), messageIcon::none);
        return finish(false);
    }

    // The rollback is created on the folder before install() writes anything, so a failed install
    // can call undo() on it.
    installRollback rollback(folder);
    const bool installed = game->install();
    if (!installed) {
        ui.showMessage(currentMessage(Message::CannotInstallThere) + QLatin1Char('\n') +
                           currentMessage(Message::CheckFreeSpaceAndRights),
                       QString(), messageIcon::none);
        rollback.undo();
    }
    return finish(installed);
}

// The list is replaced by what archiveBeforeUninstall returns, so callers then work only on the
// games it kept. It returns false when no game is left.
bool gamesClass::confirmUninstall(QList<gameHandle> &games) {
    games = archiveBeforeUninstall(games);
    return !games.isEmpty();
}

// Returns false without asking when there is no current game or it is not installed.
bool gamesClass::uninstallCurrentGame() {
    const gameHandle game = getCurrentGame();
    QList<gameHandle> games{game};
    if (!game || !game->isInstalled() || !confirmUninstall(games))
        return false;
    const bool removed = game->uninstall();
    // The setup-executed flag is cleared even when the uninstall reports a failure.
    game->setSetupExecutedStatus(false);
    return removed;
}

// Confirmation is asked only when something is installed; with nothing installed, the loop is
// empty and the result is true.
bool gamesClass::uninstallAllGames() {
    QList<gameHandle> installed = installedGames(m_list, false);
    if (!installed.isEmpty() && !confirmUninstall(installed))
        return false;
    bool allRemoved = true;
    for (const gameHandle &game : installed)
        allRemoved = game->uninstall() && allRemoved;
    return allRemoved;
}

bool gamesClass::uninstallAllGamesShowed() {
    QList<gameHandle> installed = installedGames(m_list, true);
    if (!installed.isEmpty() && !confirmUninstall(installed))
        return false;
    bool allRemoved = true;
    for (const gameHandle &game : installed)
        allRemoved = game->uninstall() && allRemoved;
    return allRemoved;
}

// The steps run in this order: snapshot, uninstall, configuration file, configuration entry, list
// entry, and then the current game is updated in mode -1. A declined or failed confirmation leaves
// everything untouched.
bool gamesClass::removeCurrentGame() {
    const gameHandle game = getCurrentGame();
    if (!game)
        return false;
    QList<gameHandle> games{game};
    if (game->isInstalled() && !confirmUninstall(games))
        return false;
    game->deleteSnapshotFile();
    // A game that is not installed counts as removed.
    const bool removed = !game->isInstalled() || game->uninstall();
    game->deleteConfigFile();
    removeConfig(game);
    if (const qsizetype at = m_list.indexOf(game); at >= 0)
        removeGameAt(at);
    updateLocalCurrentGameIndexAndId(-1);
    return removed;
}

// The list is drained from the front. Games whose archive failed are collected and put back as the
// new list, and the configuration list is rebuilt from the kept games' handles only.
bool gamesClass::removeAllGames() {
    const QList<gameHandle> allInstalled = installedGames(m_list, false);
    QList<gameHandle> installed = allInstalled;
    if (!installed.isEmpty() && !confirmUninstall(installed))
        return false;
    // A game whose archive failed keeps its folder, so it stays in the list.
    const QSet<const gameClass *> failed = failedArchives(allInstalled, installed);
    bool allRemoved = true;
    QList<gameHandle> kept;
    while (!m_list.isEmpty()) {
        const gameHandle game = m_list.takeFirst();
        if (failed.contains(game.get())) {
            kept.append(game);
            continue;
        }
        if (game->isInstalled() && !game->uninstall())
            allRemoved = false;
        game->deleteSnapshotFile();
    }
    m_list = kept;
    // The identifier record is emptied and synchronised again from the list that remains.
    m_ids.clear();
    syncIds();
    QList<gameConfigHandle> keptConfigs;
    for (const gameHandle &game : std::as_const(kept))
        keptConfigs.append(game->getConfigFileHndl());
    m_configs = keptConfigs;
    updateLocalCurrentGameIndexAndId(-1);
    return allRemoved;
}

// Only shown games are removed; hidden ones are never in allInstalled, and the loop skips them.
// Unlike removeAllGames, this leaves the configurations list as it is.
bool gamesClass::removeAllGamesShowed() {
    const QList<gameHandle> allInstalled = installedGames(m_list, true);
    QList<gameHandle> installed = allInstalled;
    if (!installed.isEmpty() && !confirmUninstall(installed))
        return false;
    const QSet<const gameClass *> failed = failedArchives(allInstalled, installed);
    bool allRemoved = true;
    QSet<const gameClass *> removed;
    for (const gameHandle &game : std::as_const(m_list)) {
        // Hidden games stay, and so does one whose archive failed.
        if (!game->isShowed() || failed.contains(game.get()))
            continue;
        if (game->isInstalled() && !game->uninstall())
            allRemoved = false;
        game->deleteSnapshotFile();
        removed.insert(game.get());
    }
    // One pass over the list, not one per removed game.
    m_list.removeIf([&](const gameHandle &game) { return removed.contains(game.get()); });
    m_ids.clear();
    syncIds();
    updateLocalCurrentGameIndexAndId(-1);
    return allRemoved;
}
