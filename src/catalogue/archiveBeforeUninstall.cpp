/*
 * Before games are uninstalled, finds those whose install folder holds a file that is missing from
 * the game's package or differs from it, and asks once whether to archive them first.
 * hasChangesSinceInstall compares each installed file with the package's directory.
 * archiveBeforeUninstall gathers the changed games and asks Yes, No or Cancel. On Yes it zips the
 * changed folders, then returns the games still to uninstall.
 */
#include "catalogue/archiveBeforeUninstall.h"

#include "archive/folderClass.h"
#include "archive/packageDirectory.h"
#include "catalogue/launchFiles.h"
#include "language/Message.h"
#include "language/currentMessage.h"
#include "platform/userInterface.h"
#include "storage/storedFormat.h"
#include "util/filesUtils.h"
#include "util/foldersUtils.h"

namespace {

// A long list is cut: the question must fit on the screen.
constexpr qsizetype namesShown = 15;

// At most 15 names are taken, and "..." is added only when a 16th exists: 20 games give 15 lines
// and "...", while exactly 15 give no "...".
QString nameList(const QList<gameHandle> &games) {
    QStringList names;
    for (const gameHandle &game : games) {
        if (names.size() == namesShown) {
            names.append(QStringLiteral("..."));
            break;
        }
        names.append(game->getName());
    }
    return names.join(QLatin1Char('\n'));
}

} // namespace

// True as soon as one file is unmatched; a game that is not installed, or whose folder is unnamed
// or gone, counts as unchanged.
bool gameClass::hasChangesSinceInstall() {
    if (!m_installed)
        return false;
    const QString folder = normalizeFolderPath(getInstallFolder());
    if (folder.isEmpty() || !folderExists(folder))
        return false;
    folderClass tree;
    tree.setPath(folder);
    QStringList files;
    tree.getFiles(files);

    // Without a readable package every file of the folder is its only copy.
    packageDirectory package;
    const QString packagePath = getInputFile();
    const bool opened = fileExists(packagePath) && package.open(packagePath);
    const QStringList launchFiles = launchFileNames();
    const QString packageInfo = QString::fromLatin1(packageInfoFileName);
    for (const QString &file : std::as_const(files)) {
        // Launch files and the package info file are skipped only at the root, where the relative
        // path has no "/"; the info file's name is compared without case.
        const bool atRoot = !file.contains(QLatin1Char('/'));
        if (atRoot &&
            (launchFiles.contains(file) || file.compare(packageInfo, Qt::CaseInsensitive) == 0))
            continue;
        packageDirectory::entry packed;
        if (!opened || !package.find(file, packed) ||
            !packageDirectory::fileMatches(folder + file, packed))
            return true;
    }
    return false;
}

QList<gameHandle> archiveBeforeUninstall(const QList<gameHandle> &games) {
    QList<gameHandle> changed;
    for (const gameHandle &game : games)
        if (game && game->hasChangesSinceInstall())
            changed.append(game);
    // With no changed game there is nothing to ask, and every game goes on to be uninstalled.
    if (changed.isEmpty())
        return games;

    userInterface &ui = currentUserInterface();
    // The short question is only for one changed game that is also the only one being uninstalled;
    // otherwise the list form names up to 15 changed games.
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
    // No uninstalls every game without archiving; Cancel, or any answer but Yes, uninstalls
    // nothing.
    if (answer.button == UserAnswer::No)
        return games;
    if (answer.button != UserAnswer::Yes)
        return {};

    QList<gameHandle> failed;
    for (const gameHandle &game : std::as_const(changed))
        if (!game->zipInstallFolder(QString()))
            failed.append(game);
    if (!failed.isEmpty())
        ui.showMessage(currentMessage(Message::ArchivingFailedNotUninstalled) + QLatin1Char('\n') +
                           nameList(failed),
                       QString(), messageIcon::warning);
    // Only the games that failed to archive stay installed; the rest are returned in their given
    // order.
    QList<gameHandle> kept;
    for (const gameHandle &game : games)
        if (!failed.contains(game))
            kept.append(game);
    return kept;
}
