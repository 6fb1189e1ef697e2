/*
 * Before an uninstall, finds the games whose install folders changed since their install and asks
 * once whether to archive them, with Yes, No and Cancel. After Yes, each of those games is
 * archived, and the user is told which archives failed. The result is the list of games that may
 * still be uninstalled, in their original order.
 */
#include "catalogue/ArchiveBeforeUninstall.h"

#include "catalogue/GameArchiving.h"
#include "catalogue/LaunchFiles.h"
#include "language/CurrentMessage.h"
#include "language/Message.h"
#include "platform/UserInterface.h"
#include "storage/StoredFormat.h"
#include "util/FilesUtils.h"
#include "util/FoldersUtils.h"

namespace {

// A long list is cut: the question must fit on the screen.
constexpr qsizetype namesShown = 15;

QString nameList(const QList<GameHandle> &games) {
    QStringList names;
    for (const GameHandle &game : games) {
        // Past 15 names the list ends with "..." so that the question fits on the screen.
        if (names.size() == namesShown) {
            names.append(QStringLiteral("..."));
            break;
        }
        names.append(game->getName());
    }
    return names.join(QLatin1Char('\n'));
}

} // namespace

QList<GameHandle> archiveBeforeUninstall(const QList<GameHandle> &games) {
    QList<GameHandle> changed;
    // Null handles are skipped.
    for (const GameHandle &game : games)
        if (game && GameArchiving(*game).hasChangesSinceInstall())
            changed.append(game);
    // When no game has changes, no question is asked and every game goes.
    if (changed.isEmpty())
        return games;

    UserInterface &ui = currentUserInterface();
    // The single-game wording is used only when exactly one game was given and it changed; one
    // changed game among several gets the plural wording.
    const bool one = changed.size() == 1 && games.size() == 1;
    const QString question =
        one ? QString(changed.first()->getName() + QStringLiteral("\n\n") +
                      currentMessage(Message::InstallFolderHasUnarchivedFiles) +
                      QStringLiteral("\n\n") + currentMessage(Message::ArchiveBeforeUninstall))
            : QString(currentMessage(Message::InstallFoldersHaveUnarchivedFiles) +
                      QLatin1Char('\n') + nameList(changed) + QStringLiteral("\n\n") +
                      currentMessage(Message::ArchiveThemBeforeUninstall));
    const UserReply answer = ui.askUser(
        question, currentMessage(one ? Message::UninstallGame : Message::UninstallGames), false,
        {currentMessage(Message::Yes), currentMessage(Message::No),
         currentMessage(Message::Cancel)});
    if (answer.button == UserAnswer::No)
        return games;
    // Any reply other than Yes or No, such as Cancel or a closed question, returns an empty list,
    // so nothing is uninstalled.
    if (answer.button != UserAnswer::Yes)
        return {};

    QList<GameHandle> failed;
    for (const GameHandle &game : std::as_const(changed))
        if (!GameArchiving(*game).zipInstallFolder(QString()))
            failed.append(game);
    if (!failed.isEmpty())
        ui.showMessage(currentMessage(Message::ArchivingFailedNotUninstalled) + QLatin1Char('\n') +
                           nameList(failed),
                       QString(), MessageIcon::warning);
    // Unchanged games and games archived without error are kept; only the games whose archive
    // failed are left out.
    QList<GameHandle> kept;
    for (const GameHandle &game : games)
        if (!failed.contains(game))
            kept.append(game);
    return kept;
}
