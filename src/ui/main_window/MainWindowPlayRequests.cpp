// Games asked for by another start of the program (a desktop shortcut runs
// pelmaro --play ID while the window is open): played here, as the Play
// button plays them.
#include "ui/main_window/MainWindow.h"

#include "startup/PlayRequest.h"
#include "ui/main_window/GamesListModel.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QListView>

int MainWindow::answerPlayRequest(const QString &gameId) {
    // A person is in the middle of something here: nothing happens behind
    // their back.
    if (!m_windowLoaded || m_closed || !isEnabled() || m_selectionBusy ||
        QApplication::activeModalWidget() != nullptr)
        return playRequest::otherInstanceStatus;
    const GameHandle game = playRequest::findGame(games(), gameId);
    if (!game)
        return playRequest::unknownGameStatus;
    int row = -1;
    for (int r = 0; r < rowCount() && row < 0; ++r)
        if (m_model->gameAt(r) == game)
            row = r;
    if (row < 0)
        return playRequest::otherInstanceStatus;

    // The window comes forward with the game selected, then plays it.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
    const QModelIndex index = m_model->index(row);
    m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_list->scrollTo(index);
    if (m_currentGame != game)
        return playRequest::otherInstanceStatus;
    m_lastLaunch.reset();
    installOrPlayCommand();
    if (!m_lastLaunch)
        return playRequest::notInstalledStatus;
    return *m_lastLaunch == LaunchOutcome::ran ? playRequest::playedStatus
                                               : playRequest::launchFailedStatus;
}
