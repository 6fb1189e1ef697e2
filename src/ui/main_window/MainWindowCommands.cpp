// The commands of the main window: each turns a menu item, toolbar button,
// pop-up item or key into a short sequence of questions, catalogue
// operations and a refresh of the list. The operations themselves belong to
// the catalogue and the game record.
#include "ui/main_window/MainWindow.h"

#include "catalogue/GameArchiving.h"
#include "catalogue/MainConfigFile.h"
#include "catalogue/RunFlags.h"
#include "language/AvailableLanguages.h"
#include "language/CurrentMessage.h"
#include "language/Message.h"
#include "settings/Settings.h"
#include "ui/HookResizeModule.h"
#include "ui/main_window/GamesListModel.h"
#include "util/FilesUtils.h"
#include "util/FoldersUtils.h"

#include <QFileInfo>
#include <QListView>

namespace {

QStringList yesNo() {
    return {currentMessage(Message::Yes), currentMessage(Message::No)};
}

// A folder as the user reads it: normalised, without its trailing separator.
QString shownFolder(const QString &folder) {
    QString shown = normalizeFolderPath(folder);
    if (shown.size() > 1 && shown.endsWith(QLatin1Char('/')))
        shown.chop(1);
    return shown;
}

// Shows a notice with the progress window out of the way.
void noticeOverProgress(const QString &text, const QString &title, MessageIcon icon) {
    UserInterface &ui = currentUserInterface();
    const bool hidden = ui.progressIsHide();
    ui.progressSetHideMe(true);
    ui.processEvents();
    ui.showMessage(text, title, icon);
    ui.progressSetHideMe(hidden);
}

} // namespace

void MainWindow::setBusy(bool busy) {
    setEnabled(!busy);
}

void MainWindow::letEventsRun() {
    currentUserInterface().processEvents();
}

void MainWindow::pressButton(const char *key, bool pressed) {
    const QString name = QString::fromLatin1(key);
    if (pressed)
        m_running.insert(name);
    else
        m_running.remove(name);
    applyCommandStates();
}

// --- Importing ---

void MainWindow::importGameCommand() {
    if (!m_dialogs.importGame)
        return;
    pressButton("addGameButton", true);
    const QString path = m_dialogs.importGame();
    // A failed import has told the user why.
    if (!path.isEmpty())
        (void)importPackageFile(path);
    pressButton("addGameButton", false);
}

void MainWindow::importFolderCommand() {
    if (!m_dialogs.importFolder)
        return;
    pressButton("addFolderButton", true);
    const QString path = m_dialogs.importFolder();
    // A failed import has told the user why.
    if (!path.isEmpty())
        (void)importPackageFolder(path);
    pressButton("addFolderButton", false);
}

bool MainWindow::importPackageFile(const QString &path) {
    UserInterface &ui = currentUserInterface();
    ui.progressSetHideNames(true);
    ui.progressSetImportingGame(path);
    letEventsRun();
    OperationProgress progress([this] { letEventsRun(); });
    setBusy(true);
    bool result = false;
    if (!QFileInfo(path).isFile()) {
        noticeOverProgress(currentMessage(Message::PackageNotFound), QString(),
                           MessageIcon::critical);
    } else {
        ui.progressSetMode(currentMessage(Message::Importing));
        result = games().importGame(path, &progress, {.keepProgressWindow = m_importInProgress});
        if (result) {
            Settings::instance().setLastImportedPath(
                normalizeFolderPath(QFileInfo(path).absolutePath()));
            refreshList();
        } else if (!progress.isStopped()) {
            noticeOverProgress(currentMessage(Message::InvalidGamePackage), path,
                               MessageIcon::critical);
        }
    }
    if (!m_importInProgress) {
        setBusy(false);
        ui.progressSetHideNames(false);
        ui.progressSetImportingGame(QString());
        requestReselect();
    }
    return result;
}

bool MainWindow::importPackageFolder(const QString &path) {
    UserInterface &ui = currentUserInterface();
    letEventsRun();
    // Inside a drop batch the batch keeps the window busy until its end.
    const bool inBatch = m_importInProgress;
    m_importInProgress = true;
    OperationProgress progress([this] { letEventsRun(); });
    setBusy(true);
    letEventsRun();
    ui.progressSetMode(currentMessage(Message::Importing));
    const bool result = games().importFolder(path, &progress);
    if (result) {
        Settings::instance().setLastImportedPath(normalizeFolderPath(path));
        refreshList();
    } else if (!progress.isStopped()) {
        noticeOverProgress(currentMessage(Message::NoGamesImported), QString(), MessageIcon::none);
    }
    m_importInProgress = inBatch;
    if (!inBatch) {
        setBusy(false);
        requestReselect();
    }
    return result;
}

void MainWindow::importDroppedPaths(const QStringList &paths) {
    // A drop while an operation or a dialog runs is ignored.
    if (!isEnabled() || paths.isEmpty())
        return;
    UserInterface &ui = currentUserInterface();
    setBusy(true);
    m_importInProgress = true;
    // Every dropped path is tried; a failed import has told the user why.
    for (const QString &path : paths) {
        ui.progressSetCancelStr(QString());
        if (folderExists(path))
            (void)importPackageFolder(path);
        else
            (void)importPackageFile(path);
    }
    m_importInProgress = false;
    setBusy(false);
    ui.progressSetHideNames(false);
    ui.progressSetImportingGame(QString());
    ui.progressForceUnload();
    refreshList();
    requestReselect();
}

// --- Creating and archiving ---

void MainWindow::createGameCommand() {
    if (!m_dialogs.createGame)
        return;
    // The wizard packs the new game itself and adds it to the catalogue only
    // once its package is written: nothing is left to do here but show it.
    pressButton("createGameButton", true);
    m_dialogs.createGame(games());
    pressButton("createGameButton", false);
    refreshList();
    requestReselect();
}

void MainWindow::archiveGameCommand() {
    const GameHandle game = m_currentGame;
    if (!m_dialogs.archiveGame || !game || !game->isInstalled())
        return;
    pressButton("archiveGameButton", true);
    const QString path = m_dialogs.archiveGame(game);
    setBusy(true);
    // The game keeps its own package; the archive goes to the chosen file.
    // A failed archive has told the user.
    if (!path.isEmpty())
        (void)GameArchiving(*game).zipInstallFolderInto(path);
    setBusy(false);
    pressButton("archiveGameButton", false);
}

// --- Installing, playing, setup ---

void MainWindow::installOrPlayCommand() {
    const GameHandle game = m_currentGame;
    if (!game || rowCount() == 0)
        return;
    Settings &config = Settings::instance();
    game->setPlayRequestStatus(false);
    game->setInstallRequestStatus(false);
    if (game->isInstalled()) {
        const QString folder = game->getInstallFolder();
        if (!folderExists(folder)) {
            const QString candidate = normalizeFolderPath(
                config.getHardDiskPelmaroPath() + QStringLiteral("/Data/InstalledGames/") +
                getLastPathComponent(shownFolder(folder)));
            if (!getLastPathComponent(shownFolder(folder)).isEmpty() && folderExists(candidate) &&
                m_installFolderAnswer != UserAnswer::NoToAll) {
                if (m_installFolderAnswer != UserAnswer::YesToAll) {
                    const QString text = currentMessage(Message::InstallFolderMissing) +
                                         QStringLiteral(" (") + folder + QStringLiteral(").\n") +
                                         currentMessage(Message::ButFolderFound) +
                                         QLatin1Char(' ') + candidate + QStringLiteral(".\n") +
                                         currentMessage(Message::UseAsInstallFolder);
                    m_installFolderAnswer =
                        currentUserInterface()
                            .askUser(text, game->getName(), false,
                                     {currentMessage(Message::Yes), currentMessage(Message::No),
                                      currentMessage(Message::YesToAll),
                                      currentMessage(Message::NoToAll)})
                            .button;
                }
                if (m_installFolderAnswer == UserAnswer::Yes ||
                    m_installFolderAnswer == UserAnswer::YesToAll) {
                    game->setInstallFolder(candidate);
                    config.setLastInstallPath(candidate);
                }
                if (m_installFolderAnswer == UserAnswer::YesToAll)
                    runFlags().setAutomaticInstallFolderInfo();
            }
        }
        game->setPlayRequestStatus(true);
    } else {
        if (!m_dialogs.installGame)
            return;
        pressButton("installGameButton", true);
        m_dialogs.installGame(game);
        pressButton("installGameButton", false);
    }
    if (game->isInstallRequested()) {
        // A failed install must not try to start the game.
        if (!installCurrent())
            game->setPlayRequestStatus(false);
        game->setInstallRequestStatus(false);
    }
    if (game->isPlayRequested()) {
        playCurrent();
        game->setPlayRequestStatus(false);
    }
    requestReselect();
}

void MainWindow::installButtonCommand() {
    if (m_currentGame && m_currentGame->isInstalled())
        uninstallGameCommand();
    else
        installOrPlayCommand();
}

void MainWindow::playButtonCommand() {
    installOrPlayCommand();
}

bool MainWindow::installCurrent() {
    UserInterface &ui = currentUserInterface();
    letEventsRun();
    setBusy(true);
    letEventsRun();
    ui.progressSetMode(currentMessage(Message::Extracting));
    ui.progressSetCancelStr(QString());
    OperationProgress progress([this] { letEventsRun(); });
    const bool result = games().installCurrentGame(&progress);
    if (result) {
        if (const GameHandle game = games().shown().getCurrentGame()) {
            Settings::instance().setLastInstallPath(game->getInstallFolder());
            game->setSetupExecutedStatus(false);
        }
        refreshList();
    }
    setBusy(false);
    requestReselect();
    return result;
}

void MainWindow::playCurrent() {
    pressButton("playGameButton", true);
    letEventsRun();
    setBusy(true);
    // The window is out of the way while the game runs.
    hide();
    letEventsRun();
    // A failed save reports itself and ends the program.
    if (m_configFile)
        (void)m_configFile->save();
    const GameHandle played = games().shown().getCurrentGame();
    const QString description = played ? played->getDescription() : QString();
    // The notes beside the game, and the answers to other starts of the
    // program, stay alive while it runs; the window itself is hidden.
    OperationProgress progress([this] { letEventsRun(); });
    m_lastLaunch = games().runCurrentGame(&progress);
    // Notes edited beside the game are its description from now on.
    if (played && played->getDescription() != description) {
        if (m_configFile)
            (void)m_configFile->save();
        if (played == m_currentGame)
            showDescription(played);
    }
    setBusy(false);
    show();
    pressButton("playGameButton", false);
    raise();
    activateWindow();
}

void MainWindow::setupCommand() {
    const GameHandle game = m_currentGame;
    if (!game || !game->isInstalled())
        return;
    pressButton("setupGameButton", true);
    const QString command = game->getSetupCommandLine();
    if (command.startsWith(QStringLiteral("__msgbox__"), Qt::CaseInsensitive)) {
        const QString text =
            command.size() <= 10 ? currentMessage(Message::NoSetupAvailable) : command.mid(11);
        currentUserInterface().showMessage(text, game->getName(), MessageIcon::none);
    } else {
        // Without a play request the launch runs the setup program.
        game->setPlayRequestStatus(false);
        playCurrent();
    }
    requestReselect();
    pressButton("setupGameButton", false);
}

// --- Options ---

void MainWindow::configureCommand() {
    const GameHandle game = m_currentGame;
    if (!m_dialogs.gameOptions || !game)
        return;
    pressButton("configureGameButton", true);
    game->setRedumpRequestStatus(false);
    const QString oldName = game->getConfigFileName();
    m_dialogs.gameOptions(game, games());
    if (game->isRedumpRequested()) {
        if (game->isInstalled()) {
            const QString archive = currentMessage(Message::ArchiveGameChanges);
            const QString settingsOnly = currentMessage(Message::SaveSettingsOnly);
            const QString choice = currentUserInterface().chooseOption(archive, settingsOnly);
            if (choice == archive) {
                setBusy(true);
                // A failed archive has told the user.
                (void)GameArchiving(*game).zipInstallFolder(QString());
                setBusy(false);
            } else if (choice == settingsOnly) {
                updatePackageSettings();
            }
        } else {
            updatePackageSettings();
        }
    }
    game->setRedumpRequestStatus(false);
    const QString newName = game->getConfigFileName();
    if (oldName.compare(newName, Qt::CaseInsensitive) != 0)
        games().refreshConfigFile(oldName, newName);
    refreshList();
    requestReselect();
    pressButton("configureGameButton", false);
}

void MainWindow::updatePackageSettings() {
    const GameHandle game = m_currentGame;
    if (!game)
        return;
    UserInterface &ui = currentUserInterface();
    const QString package = game->getInputFile();
    if (!fileExists(package)) {
        ui.showMessage(currentMessage(Message::PackageNotFoundTitle) + QStringLiteral(" (") +
                           package + QStringLiteral(").") +
                           currentMessage(Message::CouldNotBeUpdated),
                       QString(), MessageIcon::none);
    } else if (isFileReadOnly(package)) {
        ui.showMessage(currentMessage(Message::PackageReadOnly), QString(), MessageIcon::none);
    } else {
        ui.progressSetMode(currentMessage(Message::Extracting));
        ui.progressSetCancelStr(QString());
        setBusy(true);
        // A package that could not be replaced has been reported.
        (void)GameArchiving(*game).updateInputFile();
        setBusy(false);
    }
}

void MainWindow::favouriteCommand() {
    if (!m_currentGame)
        return;
    m_currentGame->switchFavouriteStatus();
    refreshList();
    requestReselect();
}

// --- Uninstalling and removing ---

void MainWindow::uninstallGameCommand() {
    const GameHandle game = m_currentGame;
    if (!game || !game->isInstalled())
        return;
    pressButton("installGameButton", false);
    const QString text = currentMessage(Message::ConfirmDeleteFolder) + QLatin1Char(' ') +
                         shownFolder(game->getInstallFolder()) + QStringLiteral(" ?");
    if (currentUserInterface()
            .askUser(text, currentMessage(Message::DeleteFolderTitle), false, yesNo())
            .button == UserAnswer::Yes) {
        letEventsRun();
        setBusy(true);
        letEventsRun();
        // The list is shown again whatever happened: a folder that could not
        // be deleted has been reported, and the game is no longer installed.
        (void)games().uninstallCurrentGame();
        refreshList();
        setBusy(false);
    }
    requestReselect();
}

std::optional<Catalogue::GameSelection> MainWindow::askGamesScope(Message::Id allCaption,
                                                                  Message::Id shownCaption,
                                                                  Message::Id question,
                                                                  Message::Id title) {
    UserInterface &ui = currentUserInterface();
    const int rows = rowCount();
    const int total = int(games().getList().size());
    if (rows >= 1 && rows < total) {
        const QString all = currentMessage(allCaption);
        const QString choice = ui.chooseOption(all, currentMessage(shownCaption));
        if (choice.isEmpty())
            return std::nullopt;
        return choice == all ? Catalogue::GameSelection::Every
                             : Catalogue::GameSelection::ShownOnly;
    }
    if (ui.askUser(currentMessage(question), currentMessage(title), false, yesNo()).button !=
        UserAnswer::Yes)
        return std::nullopt;
    return Catalogue::GameSelection::Every;
}

void MainWindow::runOnManyGames(const std::function<void()> &work) {
    currentUserInterface().waitShow(currentMessage(Message::PleaseWait));
    letEventsRun();
    setBusy(true);
    letEventsRun();
    work();
    refreshList();
    setBusy(false);
}

void MainWindow::uninstallAllCommand() {
    const std::optional<Catalogue::GameSelection> scope =
        askGamesScope(Message::UninstallAllGames, Message::UninstallShownGames,
                      Message::ConfirmUninstallAll, Message::UninstallEverythingTitle);
    if (!scope)
        return;
    // The list is shown again whatever happened: the catalogue has reported
    // every folder it could not delete.
    runOnManyGames([this, scope] { (void)games().uninstallGames(*scope); });
    requestReselect();
    currentUserInterface().waitHide();
}

void MainWindow::removeGameCommand() {
    const GameHandle game = m_currentGame;
    if (!game || rowCount() == 0)
        return;
    pressButton("removeGameButton", true);
    const QString text = currentMessage(Message::ConfirmRemoveGame) + QLatin1Char(' ') +
                         game->getName() + QStringLiteral(" ?");
    if (currentUserInterface()
            .askUser(text, currentMessage(Message::RemoveGameTitle), false, yesNo())
            .button == UserAnswer::Yes) {
        // The list stays scrolled where it was.
        const int top = m_list->indexAt(QPoint(2, 2)).row();
        letEventsRun();
        setBusy(true);
        letEventsRun();
        // The game has left the list whatever happened to its folder, which
        // the catalogue has reported.
        (void)games().removeCurrentGame();
        refreshList(ListRefresh::AfterDeletion);
        setBusy(false);
        if (top >= 0 && top < rowCount())
            m_list->scrollTo(m_model->index(top), QAbstractItemView::PositionAtTop);
        requestReselect();
    }
    pressButton("removeGameButton", false);
}

void MainWindow::emptyListCommand() {
    if (games().getList().isEmpty())
        return;
    const std::optional<Catalogue::GameSelection> scope =
        askGamesScope(Message::RemoveAllGames, Message::RemoveShownGames, Message::ConfirmRemoveAll,
                      Message::RemoveEverythingTitle);
    if (!scope)
        return;
    // The games have left the list whatever happened to their folders,
    // which the catalogue has reported.
    runOnManyGames([this, scope] { (void)games().removeGames(*scope); });
    if (*scope == Catalogue::GameSelection::Every)
        rebuildGameConfigFolder();
    requestReselect();
    currentUserInterface().waitHide();
}

void MainWindow::rebuildGameConfigFolder() {
    // A failed rebuild has told the user and left the old folder in use.
    if (m_configFile)
        (void)games().rebuildGamesConfigFolder();
}

// --- Window commands ---

void MainWindow::emulatorInfoCommand() {
    const QString text =
        QStringLiteral("La configurazione degli emulatori è disponibile nelle versioni 2.0 e "
                       "superiori.\nEmulators configuration is available in versions 2.0 and "
                       "higher.\n\nPath Dosbox  = <mainPath>/Data/Emulators/Dosbox\nPath ScummVM "
                       "= <mainPath>/Data/Emulators/ScummVM");
    currentUserInterface().showMessage(text, QString(), MessageIcon::none);
}

void MainWindow::defaultOptionsCommand() {
    if (m_dialogs.defaultOptions)
        m_dialogs.defaultOptions();
}

void MainWindow::aboutCommand() {
    if (!m_dialogs.about)
        return;
    pressButton("aboutButton", true);
    m_dialogs.about();
    pressButton("aboutButton", false);
}

void MainWindow::modifyLanguageCommand() {
    languageEditor(false);
}

void MainWindow::createLanguageCommand() {
    languageEditor(true);
}

void MainWindow::languageEditor(bool createMode) {
    if (!m_dialogs.languageEditor || !m_languages)
        return;
    // The editor holds its own size limits while it is open.
    hookResizeModule::removeMinimumSizeHook(this);
    m_dialogs.languageEditor(*m_languages, createMode);
    applyLanguage();
    hookResizeModule::installMinimumSizeHook(this);
}

void MainWindow::chooseLanguage(int item) {
    if (!m_languages || item < 1 || item > m_languageItems.size())
        return;
    const QString name = m_languageItems.at(item - 1)->text();
    m_languages->setCurrentLanguageString(name);
    Settings::instance().setLanguageString(name);
    applyLanguage();
}

void MainWindow::refreshCommand() {
    refreshList();
    requestReselect();
}

void MainWindow::exitCommand() {
    close();
}
