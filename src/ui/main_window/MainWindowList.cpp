// The game list of the main window: refilling it from the catalogue, the
// selection and what follows it (details, status bars, the emulator and
// package checks), the filters, the empty-list notice and the pop-up menu.
#include "ui/main_window/MainWindow.h"

#include "catalogue/MainConfigFile.h"
#include "catalogue/RunFlags.h"
#include "language/CurrentMessage.h"
#include "language/Message.h"
#include "launch/Emulators.h"
#include "settings/Settings.h"
#include "storage/StoredFormat.h"
#include "ui/main_window/GameItemDelegate.h"
#include "ui/main_window/GamesListModel.h"
#include "ui/main_window/ListSummary.h"
#include "ui/main_window/ListViewSetting.h"
#include "ui/main_window/SnapshotArea.h"
#include "util/FilesUtils.h"
#include "util/FoldersUtils.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTimer>

namespace {

// Keeps the selection handler quiet for a scope.
struct QuietSelection {
    // Saves the flag's previous value and restores it on scope exit rather than setting it false,
    // so a guard inside another guard's scope leaves the flag true. Copying is deleted so each
    // guard restores exactly once.
    explicit QuietSelection(bool &flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~QuietSelection() { m_flag = m_old; }
    QuietSelection(const QuietSelection &) = delete;
    QuietSelection &operator=(const QuietSelection &) = delete;
    // A reference to the guarded flag, which must outlive the guard; here it is always a
    // MainWindow member.
    bool &m_flag;
    bool m_old;
};

} // namespace

// The number of rows in the model, which is the games left after filters and find words, not the
// catalogue's total.
int MainWindow::rowCount() const {
    return m_model->rowCount();
}

// Refills the model from the catalogue's shown list, which also picks the row to select: after a
// deletion it picks a row near the deleted one, otherwise it keeps the current game. It returns -1
// when no game passes the filters and find words, which switches to the no-game state. The model
// is refilled under the quiet guard, so selection signals raised while rows change do not run
// selectionHandler on a half-built list. The row is not selected here; it is left in
// m_pendingListIndex for reselectTick.
void MainWindow::refreshList(ListRefresh why) {
    QStringList names;
    Catalogue &catalogue = games();
    const int row = catalogue.shown().refresh(names, why == ListRefresh::AfterDeletion
                                                         ? ShownList::RowChoice::AfterDeletion
                                                         : ShownList::RowChoice::KeepCurrentGame);
    m_pendingListIndex = row;
    {
        QuietSelection quiet(m_quietSelection);
        m_model->setRows(catalogue, names);
        updateEmulatorsPresent();
        // Finding changes only which games are shown; other refreshes
        // follow commands that may have changed a game's snapshot.
        if (why == ListRefresh::ForFinding)
            m_model->statesChanged();
        else
            m_model->forgetSnapshots();
    }
    if (row == -1) {
        showNoGameState();
        return;
    }
    m_listStack->setCurrentWidget(m_list);
    // The stored index may be larger than the new list; reselectTick then falls back to row 0.
    if (why == ListRefresh::AtOpening)
        m_pendingListIndex = Settings::instance().getLastSelectedListIndex();
    // Until the re-selection, the commands act on the game the catalogue chose.
    m_currentGame = catalogue.shown().getCurrentGame();
    applyCommandStates();
}

// Starting the timer again while it runs restarts the 100 ms wait, so several quick requests lead
// to a single re-selection.
void MainWindow::requestReselect() {
    m_enableTimer->setInterval(100);
    m_enableTimer->start();
}

// True from requestReselect until a tick that finds the window enabled and stops the timer.
bool MainWindow::isReselectPending() const {
    return m_enableTimer->isActive();
}

// Each tick is skipped while the window is disabled, so the timer keeps running. Focus goes to the
// list unless the find box has it, so typing is never interrupted. An out-of-range pending row is
// replaced by 0: a pending 7 with 5 rows selects row 0.
void MainWindow::reselectTick() {
    // A dialog or a long operation is running: wait for the next tick.
    if (!isEnabled())
        return;
    m_enableTimer->stop();
    if (isVisible() && !m_find->hasFocus())
        m_list->setFocus();
    const int rows = rowCount();
    if (rows == 0)
        return;
    const int row = m_pendingListIndex >= 0 && m_pendingListIndex < rows ? m_pendingListIndex : 0;
    {
        QuietSelection quiet(m_quietSelection);
        const QModelIndex index = m_model->index(row);
        // The selection is cleared first so only the new row stays selected.
        m_list->selectionModel()->clearSelection();
        m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        m_list->scrollTo(index);
    }
    // Called directly because the quiet guard kept onListSelection from reacting to the change
    // above.
    selectionHandler(row);
}

// A cleared selection gives -1, which changes no game and only updates the description pane.
void MainWindow::onListSelection() {
    if (m_quietSelection)
        return;
    const QModelIndexList selected = m_list->selectionModel()->selectedRows();
    selectionHandler(selected.isEmpty() ? -1 : selected.first().row());
}

// Questions asked while details are shown can let events run, so the user may click another row
// meanwhile. m_selectionBusy catches that re-entry, and the guard row puts back the row being
// shown. The list row becomes a catalogue index through getGameIndexFrom before the current game
// is read.
void MainWindow::selectionHandler(int row) {
    if (m_selectionBusy) {
        // A change of selection while one is being shown is undone.
        QuietSelection quiet(m_quietSelection);
        // The guard row is -1 when the handler was called with -1, leaving nothing to put back.
        if (m_selectionGuardRow >= 0)
            m_list->selectionModel()->setCurrentIndex(m_model->index(m_selectionGuardRow),
                                                      QItemSelectionModel::ClearAndSelect);
        return;
    }
    m_selectionBusy = true;
    m_selectionGuardRow = row;
    Catalogue &catalogue = games();
    if (row >= 0) {
        m_pendingListIndex = row;
        // Stored so that the next opening selects this row again (see the AtOpening case in
        // refreshList).
        Settings::instance().setLastSelectedListIndex(row);
        catalogue.shown().setCurrentGameIndex(catalogue.shown().getGameIndexFrom(row));
        m_currentGame = catalogue.shown().getCurrentGame();
        if (m_currentGame) {
            // This must come before showGameState, because showGameStatus reads
            // m_emulatorExecutablePath through emulatorAvailability.
            updateEmulatorExecutablePath();
            catalogue.shown().setCurrentGameId(m_currentGame->getId());
            // popupTick waits while this is false, so a pop-up menu never opens over the previous
            // game's details.
            m_selectionShown = false;
            showDescription(m_currentGame);
            m_selectionShown = true;
            showSnapshot(m_currentGame);
            showGameState();
        }
    }
    // The check reads the widget's text, so with row -1 the description already shown stays.
    const bool noDescription = m_description->toPlainText().isEmpty();
    m_descriptionStack->setCurrentWidget(noDescription ? static_cast<QWidget *>(m_noDescription)
                                                       : m_description);
    m_selectionBusy = false;
    m_selectionGuardRow = -1;
    // This runs after the busy flag is cleared, so selection changes made during its question are
    // not undone.
    if (row >= 0 && m_currentGame)
        offerPackageReassociation();
}

// The stored marker "_aCapo_" becomes a newline: "One_aCapo_Two" shows on two lines. setPlainText
// shows any markup as literal text.
void MainWindow::showDescription(const GameHandle &game) {
    // Stored line breaks become real ones; package text is plain text.
    QString text = game->getDescription();
    text.replace(QStringLiteral("_aCapo_"), QStringLiteral("\n"));
    m_description->setPlainText(text.trimmed());
}

void MainWindow::showSnapshot(const GameHandle &game) {
    m_picture->showPicture(game->getSnapFilePath());
}

void MainWindow::showGameState() {
    // The flash timer blinks its notice in m_gamePanels[1]; it is stopped before the game's name
    // is written there, or its next tick would clear the name.
    m_flashTimer->stop();
    m_gameShown = true;
    m_listStack->setCurrentWidget(m_list);
    showGameStatus();
    applyCommandStates();
}

void MainWindow::showNoGameState() {
    m_gameShown = false;
    m_currentGame = nullptr;
    m_description->clear();
    m_descriptionStack->setCurrentWidget(m_noDescription);
    m_listStack->setCurrentWidget(m_noGames);
    m_picture->showPlaceholder();
    m_gamePanels[1]->clear();
    for (QLabel *property : m_propertyPanels)
        property->clear();
    // For example "0 of 6 games" when filters hide all six.
    m_gamePanels[0]->setText(listSummary::countText(0, int(games().getList().size())));
    // "3 of 6 games" is wider than the panel's share of the bar.
    m_gamePanels[0]->setMinimumWidth(m_gamePanels[0]->sizeHint().width());
    const QString reason = emptyListReason();
    m_noGames->setText(reason.isEmpty() ? QStringLiteral("( No game available )") : reason);
    // Only an empty catalogue resets the filters; games merely hidden by filters keep them.
    if (games().getList().isEmpty() && m_configFile)
        listFilters::resetForEmptyCatalogue();
    // A short first interval makes the notice appear almost at once; flashTick then sets the
    // blinking rhythm.
    m_flashTimer->setInterval(100);
    m_flashTimer->start();
    applyCommandStates();
}

void MainWindow::showGameStatus() {
    // Nothing is written while an import runs, and nothing without a current game.
    if (m_importInProgress || !m_currentGame)
        return;
    const auto yesNo = [](bool value) {
        return currentMessage(value ? Message::Yes : Message::No);
    };
    m_gamePanels[0]->setText(listSummary::countText(rowCount(), int(games().getList().size())));
    m_gamePanels[0]->setMinimumWidth(m_gamePanels[0]->sizeHint().width());
    m_gamePanels[1]->setText(m_currentGame->getName());
    m_propertyPanels[0]->setText(currentMessage(Message::Favourite) + QStringLiteral(": ") +
                                 yesNo(m_currentGame->isFavourite()));
    m_propertyPanels[1]->setText(currentMessage(Message::Installed) + QStringLiteral(": ") +
                                 yesNo(m_currentGame->isInstalled()));
    const QString loader = loaderText(m_currentGame->getLoader());
    QString emulator = currentMessage(Message::Emulator) + QStringLiteral(": ") + loader;
    // The availability suffix is added only for non-Windows loaders with a name; it may ask the
    // user and change the emulator path.
    if (m_currentGame->getLoader() != LoaderKind::windows && !loader.isEmpty())
        emulator += QStringLiteral(" (") + emulatorAvailability(loader) + QLatin1Char(')');
    m_propertyPanels[2]->setText(emulator);
}

void MainWindow::updateEmulatorExecutablePath() {
    if (!m_currentGame)
        return;
    if (m_currentGame->getLoader() == LoaderKind::dosbox)
        m_emulatorExecutablePath = loaders().getDosboxHandler().getExecutablePath();
    else if (m_currentGame->getLoader() == LoaderKind::scummVM)
        m_emulatorExecutablePath = loaders().getScummVMHandler().getExecutablePath();
    m_currentGame->setLoaderExecutablePath(m_emulatorExecutablePath);
}

// Works out the configured folder from the executable path: for "/emu/dosbox" the executable is
// "dosbox" and the folder "/emu", the extra 1 dropping the separator. If the same file name exists
// under the program's Data/Emulators/<loader>/ folder, the user is offered that folder once per
// emulator. Accepting it sets both the handler and the settings, then recomputes the path.
QString MainWindow::emulatorAvailability(const QString &loader) {
    const bool dosbox = m_currentGame->getLoader() == LoaderKind::dosbox;
    bool &offered = dosbox ? m_dosboxPathOffered : m_scummVMPathOffered;
    // Once the executable is found, the offered flag is cleared, so a later loss can offer the
    // local copy again.
    if (fileExists(m_emulatorExecutablePath)) {
        offered = false;
        return currentMessage(Message::Available);
    }
    const QString executable = getLastPathComponent(m_emulatorExecutablePath);
    const QString configured =
        m_emulatorExecutablePath.left(m_emulatorExecutablePath.size() - executable.size() - 1);
    Settings &config = Settings::instance();
    const QString local = config.getPelmaroExecutablePath() + QStringLiteral("Data/Emulators/") +
                          loader + QLatin1Char('/');
    // After one offer, later misses answer NotAvailable without looking or asking again.
    if (offered)
        return currentMessage(Message::NotAvailable);
    offered = true;
    if (executable.isEmpty() || !fileExists(local + executable))
        return currentMessage(Message::NotAvailable);
    // The CD-ROM profile switches to the local emulator without asking.
    if (!runFlags().isCdRomProfile()) {
        const QString text =
            currentMessage(Message::TheEmulator) + QStringLiteral(" (") + loader +
            QStringLiteral(") ") + currentMessage(Message::EmulatorNotInItsFolder) +
            QStringLiteral(" (") + configured + QStringLiteral(").\n") +
            currentMessage(Message::ButFoundFile) + QLatin1Char(' ') + local + executable +
            QStringLiteral(".\n") + currentMessage(Message::UseThisEmulatorPath);
        const UserReply answer = currentUserInterface().askUser(
            text, currentMessage(Message::EmulatorNotAvailable), false,
            {currentMessage(Message::Yes), currentMessage(Message::No)});
        if (answer.button != UserAnswer::Yes)
            return currentMessage(Message::NotAvailable);
    }
    if (dosbox) {
        loaders().getDosboxHandler().setPath(local);
        config.setDosboxPath(local);
    } else {
        loaders().getScummVMHandler().setPath(local);
        config.setScummVMPath(local);
    }
    updateEmulatorExecutablePath();
    return currentMessage(Message::Available);
}

// Offered only for a game that is not installed, whose package file is missing, and whose file
// name exists in Data/ZipGames. It is also offered only when the program was launched with the
// quick mode check.
void MainWindow::offerPackageReassociation() {
    const GameHandle game = m_currentGame;
    if (!game || game->isInstalled())
        return;
    const QString package = game->getInputFile();
    if (fileExists(package))
        return;
    Settings &config = Settings::instance();
    const QString candidate =
        normalizeFolderPath(config.getPelmaroExecutablePath() + QStringLiteral("/Data/ZipGames/")) +
        getLastPathComponent(package);
    // In normal mode the start-up check has looked for missing packages.
    if (getLastPathComponent(package).isEmpty() || !fileExists(candidate) ||
        !config.getLaunchedWithQuickModeCheck())
        return;
    // The YesToAll and NoToAll answers stay in m_packageFileAnswer and stand for later games,
    // until openingSequence resets it to Closed.
    if (m_packageFileAnswer == UserAnswer::NoToAll)
        return;
    if (m_packageFileAnswer != UserAnswer::YesToAll) {
        const QString text = currentMessage(Message::PackageNotFoundTitle) + QStringLiteral(" (") +
                             package + QStringLiteral(").\n") +
                             currentMessage(Message::ButFoundFile) + QLatin1Char(' ') + candidate +
                             QStringLiteral(".\n") + currentMessage(Message::LinkGameToFile);
        m_packageFileAnswer =
            currentUserInterface()
                .askUser(text, game->getName(), false,
                         {currentMessage(Message::Yes), currentMessage(Message::No),
                          currentMessage(Message::YesToAll), currentMessage(Message::NoToAll)})
                .button;
    }
    if (m_packageFileAnswer == UserAnswer::Yes || m_packageFileAnswer == UserAnswer::YesToAll)
        game->setInputFile(candidate);
    // YesToAll also sets a run flag through setAutomaticZipFileInfo.
    if (m_packageFileAnswer == UserAnswer::YesToAll)
        runFlags().setAutomaticZipFileInfo();
}

// The list refreshes with its default reason, and the selection follows after the usual 100 ms
// wait.
void MainWindow::toggleFilter(ListFlag flag) {
    listFilters::toggle(flag);
    applyCommandStates();
    refreshList();
    requestReselect();
}

// The notice alternates: an empty panel gets a message and holds it 1000 ms, then is cleared for
// 500 ms. During an import no message is set, so the panel stays blank and is checked again a
// second later.
void MainWindow::flashTick() {
    QLabel *notice = m_gamePanels[1];
    if (notice->text().trimmed().isEmpty()) {
        if (games().getList().isEmpty())
            notice->setText(currentMessage(Message::NoGamesYet));
        else if (!m_importInProgress)
            notice->setText(games().shown().isFindActive()
                                ? currentMessage(Message::FindEscapeHint)
                                : currentMessage(Message::FiltersHideEveryGame));
        m_flashTimer->setInterval(1000);
    } else {
        notice->clear();
        m_flashTimer->setInterval(500);
    }
}

// With an empty catalogue no menu opens. Otherwise the position is kept and popupTick opens the
// menu once the clicked line's details are shown.
void MainWindow::openPopupAt(const QPoint &globalPosition) {
    if (games().getList().isEmpty())
        return;
    m_popupPosition = globalPosition;
    // The menu opens once the clicked line's details are shown.
    m_popupTimer->start();
}

void MainWindow::popupTick() {
    if (!m_selectionShown)
        return;
    m_popupTimer->stop();
    // With no game shown, the timer is stopped and no menu opens.
    if (m_gameShown)
        m_popup->popup(m_popupPosition, m_popup->defaultAction());
}

void MainWindow::findGame() {
    m_find->setFocus();
    // Selecting all lets new typing replace the old words.
    m_find->selectAll();
}

void MainWindow::findTextChanged(const QString &text) {
    Catalogue &catalogue = games();
    // Text equal to the current find words is ignored, avoiding a needless refresh.
    if (text == catalogue.shown().getFindText())
        return;
    catalogue.shown().setFindText(text);
    refreshList(ListRefresh::ForFinding);
    if (rowCount() > 0) {
        // The game shown stays selected while it holds the words; otherwise
        // the first that does is shown at once, not after the usual wait.
        m_enableTimer->stop();
        // Called directly so the match is shown at once; the stopped timer leaves no later
        // re-selection pending.
        reselectTick();
    }
}

// Returns whether there were words to clear; eventFilter uses the empty check to decide whether
// Escape clears words.
bool MainWindow::clearFindWords() {
    if (m_find->text().isEmpty())
        return false;
    m_find->clear();
    return true;
}

QString MainWindow::emptyListReason() {
    Catalogue &catalogue = games();
    listSummary::EmptyList list;
    list.total = int(catalogue.getList().size());
    list.flags = ListFlags::fromSettings();
    list.words = catalogue.shown().getFindText();
    // Matches anywhere are counted only while find words are active; an empty reason makes
    // showNoGameState use its fixed text.
    if (catalogue.shown().isFindActive())
        list.wordsAnywhere = catalogue.shown().countFindMatches();
    return listSummary::emptyReason(list);
}

// Rechecked on every refresh, so the model marks games whose emulator executable is missing.
void MainWindow::updateEmulatorsPresent() {
    Emulators &emulators = loaders();
    m_model->setEmulatorsPresent(fileExists(emulators.getDosboxHandler().getExecutablePath()),
                                 fileExists(emulators.getScummVMHandler().getExecutablePath()));
}

void MainWindow::gridViewCommand() {
    // The command switches to the grid whenever the list is not already in icon mode, and stores
    // the choice.
    const bool grid = m_list->viewMode() != QListView::IconMode;
    setGridView(grid);
    listViewSetting::setGrid(grid);
}

void MainWindow::setGridView(bool grid) {
    const QModelIndex current = m_list->currentIndex();
    if (grid) {
        m_list->setViewMode(QListView::IconMode);
        m_list->setMovement(QListView::Static);
        m_list->setResizeMode(QListView::Adjust);
        m_list->setWrapping(true);
        m_list->setFlow(QListView::LeftToRight);
        m_list->setSpacing(4);
        m_list->setAlternatingRowColors(false);
        // Thumbnails scale with the font: a font 20 pixels high gives 160x120 times 20/16, that is
        // 200x150.
        m_model->setSnapshotSize(QSize(160, 120) * m_list->fontMetrics().height() / 16);
    } else {
        m_list->setViewMode(QListView::ListMode);
        m_list->setWrapping(false);
        m_list->setFlow(QListView::TopToBottom);
        m_list->setSpacing(0);
        m_list->setAlternatingRowColors(true);
    }
    m_model->setPixelRatio(m_list->devicePixelRatioF());
    // The view lays its items out anew; the selection stays.
    m_list->setUniformItemSizes(true);
    if (current.isValid())
        m_list->scrollTo(current);
    applyCommandStates();
}
