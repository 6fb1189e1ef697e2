// Installing the current game, uninstalling and removing games.
#include "catalogue/Catalogue.h"

#include "archive/FolderOperations.h"
#include "archive/PackageDirectory.h"
#include "catalogue/ArchiveBeforeUninstall.h"
#include "catalogue/GameInstallation.h"
#include "catalogue/InstallFolderGuard.h"
#include "catalogue/InstallRollback.h"
#include "language/CurrentMessage.h"
#include "language/Message.h"
#include "platform/DriveInfo.h"
#include "util/FilesUtils.h"
#include "util/FoldersUtils.h"

namespace {

// Unknown sizes and free space let the install try.
bool packageFitsIn(const QString &package, const QString &folder) {
    PackageDirectory directory;
    if (!directory.open(package))
        return true;
    const qint64 available = availableBytesOf(folder);
    // The cast comes only after the negative check, so -1 is never turned into a huge unsigned
    // number; 2 GB unpacked against 1 GB available gives false.
    return available < 0 || directory.unpackedSize() <= quint64(available);
}

// One flag per game: whether the selection takes it.
std::vector<char> selectedGames(const ShownList &shown, qsizetype count,
                                Catalogue::GameSelection which) {
    // Callers read the result by position in m_list. ShownOnly takes the shown list's flags; Every
    // marks all count positions.
    if (which == Catalogue::GameSelection::ShownOnly)
        return shown.shownFlags();
    return std::vector<char>(size_t(count), 1);
}

QList<GameHandle> installedGames(const QList<GameHandle> &games,
                                 const std::vector<char> &selected) {
    QList<GameHandle> installed;
    for (qsizetype position = 0; position < games.size(); ++position) {
        const GameHandle &game = games.at(position);
        if (selected[size_t(position)] && game->isInstalled())
            installed.append(game);
    }
    return installed;
}

// The installed games that confirmUninstall kept back (their archive failed),
// as a set: one look-up per game of the list.
QSet<const Game *> failedArchives(const QList<GameHandle> &allInstalled,
                                  const QList<GameHandle> &mayGo) {
    // Matches by raw pointer: with A, B and C installed and A and C kept in mayGo, the result is
    // {B}.
    QSet<const Game *> going;
    for (const GameHandle &game : mayGo)
        going.insert(game.get());
    QSet<const Game *> failed;
    for (const GameHandle &game : allInstalled)
        if (!going.contains(game.get()))
            failed.insert(game.get());
    return failed;
}

} // namespace

bool Catalogue::installCurrentGame(OperationProgress *progress) {
    UserInterface &ui = currentUserInterface();
    // Every return goes through finish, so the progress window is unloaded on each path.
    const auto finish = [&ui](bool installed) {
        ui.progressForceUnload();
        return installed;
    };
    const GameHandle game = m_shown.getCurrentGame();
    if (!game)
        return finish(false);
    const QString folder = normalizeFolderPath(game->getInstallFolder());
    const QString package = game->getInputFile();

    if (!fileExists(package)) {
        ui.showMessage(currentMessage(Message::PackageNotFoundTitle) + QStringLiteral(" (") +
                           package + QStringLiteral(")."),
                       QString(), MessageIcon::none);
        return finish(false);
    }
    // An uninstall deletes the whole folder: one that holds more than the
    // game (the home folder, the program's own folders, the package) is
    // never an install folder.
    if (folder.isEmpty()) {
        ui.showMessage(currentMessage(Message::CannotInstallThere) + QLatin1Char('\n') +
                           currentMessage(Message::ChooseValidPath),
                       QString(), MessageIcon::none);
        return finish(false);
    }
    if (isKeptInstallFolder(folder, package)) {
        ui.showMessage(currentMessage(Message::FolderIsProtected) + QLatin1Char('\n') +
                           currentMessage(Message::ChooseValidPath),
                       folder, MessageIcon::none);
        return finish(false);
    }
    if (folderExists(folder) && !isFolderEmpty(folder)) {
        const UserReply answer =
            ui.askUser(currentMessage(Message::InstallFolderNotEmpty) + QLatin1Char('\n') +
                           currentMessage(Message::UninstallDeletesFolder),
                       currentMessage(Message::InstallHereAnyway), false,
                       {currentMessage(Message::Yes), currentMessage(Message::No)});
        // Any answer but Yes, including closing the question, stops the install.
        if (answer.button != UserAnswer::Yes)
            return finish(false);
    }

    // A package that cannot fit would fill the disk before failing.
    if (!packageFitsIn(package, folder)) {
        ui.showMessage(currentMessage(Message::CannotInstallThere) + QLatin1Char('\n') +
                           currentMessage(Message::CheckFreeSpaceAndRights),
                       QString(), MessageIcon::none);
        return finish(false);
    }

    // Set up for the folder before anything is unpacked; only the failure branch calls undo.
    InstallRollback rollback(folder);
    const bool installed = GameInstallation(*game).install(progress);
    if (!installed) {
        ui.showMessage(currentMessage(Message::CannotInstallThere) + QLatin1Char('\n') +
                           currentMessage(Message::CheckFreeSpaceAndRights),
                       QString(), MessageIcon::none);
        rollback.undo();
    }
    return finish(installed);
}

bool Catalogue::confirmUninstall(QList<GameHandle> &games) {
    // games is both input and output: it becomes the list archiveBeforeUninstall returns, and
    // false means none are left.
    games = archiveBeforeUninstall(games);
    return !games.isEmpty();
}

bool Catalogue::uninstallCurrentGame() {
    const GameHandle game = m_shown.getCurrentGame();
    QList<GameHandle> games{game};
    // game is tested first, so a null game is never dereferenced.
    if (!game || !game->isInstalled() || !confirmUninstall(games))
        return false;
    const bool removed = GameInstallation(*game).uninstall();
    // The setup flag is cleared even when the uninstall fails.
    game->setSetupExecutedStatus(false);
    return removed;
}

bool Catalogue::uninstallGames(GameSelection which) {
    QList<GameHandle> installed =
        installedGames(m_list, selectedGames(m_shown, m_list.size(), which));
    // An empty selection asks nothing and returns true. Otherwise only the games confirmUninstall
    // kept are uninstalled.
    if (!installed.isEmpty() && !confirmUninstall(installed))
        return false;
    bool allRemoved = true;
    for (const GameHandle &game : installed)
        allRemoved = GameInstallation(*game).uninstall() && allRemoved;
    return allRemoved;
}

bool Catalogue::removeCurrentGame() {
    const GameHandle game = m_shown.getCurrentGame();
    if (!game)
        return false;
    QList<GameHandle> games{game};
    // Declining the confirmation leaves the game, its files and its configuration untouched.
    if (game->isInstalled() && !confirmUninstall(games))
        return false;
    game->deleteSnapshotFile();
    // Only an installed game is uninstalled; the result is true for one that is not.
    const bool removed = !game->isInstalled() || GameInstallation(*game).uninstall();
    game->deleteConfigFile();
    removeConfig(game);
    // The game is dropped from the list only when it is still in it.
    if (const qsizetype at = m_list.indexOf(game); at >= 0)
        removeGameAt(at);
    m_shown.chooseNewestAddition(ShownList::RowChoice::AfterDeletion);
    return removed;
}

bool Catalogue::removeGames(GameSelection which) {
    // Mutable, because the loop below clears the flags of the games that stay.
    std::vector<char> selected = selectedGames(m_shown, m_list.size(), which);
    const QList<GameHandle> allInstalled = installedGames(m_list, selected);
    QList<GameHandle> installed = allInstalled;
    if (!installed.isEmpty() && !confirmUninstall(installed))
        return false;
    // A game whose archive failed keeps its folder, so it stays in the list;
    // so do the games the selection leaves out.
    const QSet<const Game *> failed = failedArchives(allInstalled, installed);
    bool allRemoved = true;
    // A cleared flag keeps the game in removeMarkedGames. For example, selected [1,1,1] with B
    // failed becomes [1,0,1]. A failed uninstall only makes the result false; the game stays
    // marked.
    for (qsizetype position = 0; position < m_list.size(); ++position) {
        const GameHandle &game = m_list.at(position);
        char &goes = selected[size_t(position)];
        if (!goes || failed.contains(game.get())) {
            goes = 0;
            continue;
        }
        if (game->isInstalled() && !GameInstallation(*game).uninstall())
            allRemoved = false;
        game->deleteSnapshotFile();
    }
    removeMarkedGames(selected);
    if (which == GameSelection::Every) {
        // Nothing else uses the removed games' configurations.
        QList<GameConfigHandle> keptConfigs;
        // Rebuilt from the games left after removeMarkedGames, so m_configs ends with one entry
        // per kept game, in list order.
        for (const GameHandle &game : std::as_const(m_list))
            keptConfigs.append(game->configFile());
        m_configs = keptConfigs;
    }
    m_shown.chooseNewestAddition(ShownList::RowChoice::AfterDeletion);
    return allRemoved;
}
