// The main window's life: opening at the stored place, keeping the place
// and size while it is used, drops from the file manager, the keys the
// window takes before its controls, and the clean-up when it closes.
#include "ui/main_window/MainWindow.h"

#include "archive/FolderOperations.h"
#include "catalogue/MainConfigFile.h"
#include "catalogue/MainWindowGeometry.h"
#include "catalogue/RunFlags.h"
#include "language/CurrentMessage.h"
#include "language/Message.h"
#include "launch/Emulators.h"
#include "platform/ScreenInfo.h"
#include "settings/Settings.h"
#include "ui/HookResizeModule.h"
#include "ui/main_window/GamesListModel.h"
#include "ui/main_window/SnapshotCleanup.h"
#include "util/FoldersUtils.h"
#include "util/Utils.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>

#include <cmath>

namespace {

int toPixels(int twips, double twipsPerPixel) {
    return int(std::lround(twips / twipsPerPixel));
}

int toTwips(int pixels, double twipsPerPixel) {
    return int(std::lround(pixels * twipsPerPixel));
}

// The local files and folders a drag carries; anything else imports nothing.
QStringList droppedPaths(const QMimeData *data) {
    QStringList paths;
    if (data == nullptr || !data->hasUrls())
        return paths;
    const QList<QUrl> urls = data->urls();
    for (const QUrl &url : urls)
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            paths.append(url.toLocalFile());
    return paths;
}

} // namespace

void MainWindow::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    if (!m_windowLoaded && !m_closed)
        openingSequence();
}

void MainWindow::restorePlacement() {
    MainWindowGeometry &geometry = mainWindowGeometry();
    const double px = screenInfo::twipsPerPixelX();
    const double py = screenInfo::twipsPerPixelY();
    resize(toPixels(geometry.getPelmaroFormWidth(), px),
           toPixels(geometry.getPelmaroFormHeight(), py));
    move(toPixels(geometry.getPelmaroFormLeft(), px), toPixels(geometry.getPelmaroFormTop(), py));
    if (geometry.getPelmaroFormWindowState() == 2)
        setWindowState(windowState() | Qt::WindowMaximized);
    else if (geometry.getPelmaroFormWindowState() == 1)
        setWindowState(windowState() | Qt::WindowMinimized);
}

void MainWindow::openingSequence() {
    Settings &config = Settings::instance();
    UserInterface &ui = currentUserInterface();
    m_importInProgress = false;
    m_packageFileAnswer = UserAnswer::Closed;
    m_installFolderAnswer = UserAnswer::Closed;
    restorePlacement();
    buildLanguageMenu();
    applyCaptions();
    m_selectionShown = true;

    games().setLanguage(m_language);
    loaders().getDosboxHandler().setPath(config.getDosboxPath());
    loaders().getScummVMHandler().setPath(config.getScummVMPath());

    if (m_configFile) {
        if (runFlags().getConfigFileWasPresent()) {
            ui.waitShow(currentMessage(Message::PleaseWait));
            letEventsRun();
            // A save that fails reports itself and ends the program.
            (void)m_configFile->checkGamesFiles();
            ui.waitHide();
        } else {
            // The first start offers the packages beside the program and
            // saves what the start-up settled.
            (void)games().autoImportGames();
            (void)m_configFile->save(); // reports its failure itself
        }
    }
    games().shown().setImportMarkAtEnd();
    refreshList(ListRefresh::AtOpening);
    requestReselect();
    prepareFindingWhileIdle();
    m_windowLoaded = true;
    hookResizeModule::installMinimumSizeHook(this);
}

void MainWindow::prepareFindingWhileIdle() {
    // A slice of games at a time: a few milliseconds, never a frame's worth.
    auto *slices = new QTimer(this);
    slices->setInterval(0);
    connect(slices, &QTimer::timeout, this, [this, slices] {
        if (games().shown().prepareFinding(2000)) {
            slices->stop();
            slices->deleteLater();
        }
    });
    slices->start();
}

void MainWindow::storeGeometry(bool sizeChanged) {
    if (!m_windowLoaded || m_closed || !isVisible() ||
        (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        return;
    MainWindowGeometry &geometry = mainWindowGeometry();
    const double px = screenInfo::twipsPerPixelX();
    const double py = screenInfo::twipsPerPixelY();
    geometry.setPelmaroFormHeight(toTwips(height(), py));
    geometry.setPelmaroFormWidth(toTwips(width(), px));
    geometry.setPelmaroFormLeft(toTwips(pos().x(), px));
    geometry.setPelmaroFormTop(toTwips(pos().y(), py));
    // The setters clamp; what they kept applies at once.
    const QSize size(toPixels(geometry.getPelmaroFormWidth(), px),
                     toPixels(geometry.getPelmaroFormHeight(), py));
    if (size != this->size())
        resize(size);
    // A place off the screen (kept as the centred one) is applied when the
    // size changes. A move alone only stores it: the window manager holds a
    // window being dragged, and pulling it from under the pointer fights it.
    const QPoint place(toPixels(geometry.getPelmaroFormLeft(), px),
                       toPixels(geometry.getPelmaroFormTop(), py));
    if (sizeChanged && place != pos())
        move(place);
}

void MainWindow::resizeEvent(QResizeEvent *event) {
    QMainWindow::resizeEvent(event);
    storeGeometry(true);
}

void MainWindow::moveEvent(QMoveEvent *event) {
    QMainWindow::moveEvent(event);
    storeGeometry(false);
}

void MainWindow::closeEvent(QCloseEvent *event) {
    // Closing cannot be cancelled: it ends the program.
    event->accept();
    if (!m_closed)
        closingSequence();
    QMainWindow::closeEvent(event);
}

void MainWindow::closingSequence() {
    Settings &config = Settings::instance();
    const Qt::WindowStates state = windowState();
    if (!(state & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))) {
        const double px = screenInfo::twipsPerPixelX();
        const double py = screenInfo::twipsPerPixelY();
        mainWindowGeometry().setPelmaroFormLeft(toTwips(pos().x(), px));
        mainWindowGeometry().setPelmaroFormTop(toTwips(pos().y(), py));
        mainWindowGeometry().setPelmaroFormWidth(toTwips(width(), px));
        mainWindowGeometry().setPelmaroFormHeight(toTwips(height(), py));
    }
    mainWindowGeometry().setPelmaroFormWindowState(state & Qt::WindowMaximized   ? 2
                                                   : state & Qt::WindowMinimized ? 1
                                                                                 : 0);
    m_closed = true;
    hide();
    m_enableTimer->stop();
    m_flashTimer->stop();
    m_popupTimer->stop();
    letEventsRun();

    // Each step goes on whatever the one before did.
    if (m_configFile) {
        snapshotCleanup::removeUnusedSnapshots(
            games(),
            normalizeFolderPath(config.getHardDiskPelmaroPath()) + QStringLiteral("Snaps/"));
        rebuildGameConfigFolder();
        (void)m_configFile->save(); // reports its failure itself
    }
    // A temporary folder that stays holds nothing the program needs.
    const QString temp = config.getTempPath();
    if (!temp.isEmpty() && folderExists(temp))
        (void)deleteFolder(temp);
    letEventsRun();
    hookResizeModule::removeMinimumSizeHook(this);
    m_currentGame = nullptr;
    clearRunningMarker();
    emit closed();
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event) {
    if (isEnabled() && !droppedPaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void MainWindow::dragMoveEvent(QDragMoveEvent *event) {
    if (isEnabled() && !droppedPaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void MainWindow::dropEvent(QDropEvent *event) {
    const QStringList paths = droppedPaths(event->mimeData());
    if (paths.isEmpty() || !isEnabled()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The file manager waits for the drop to return: import right after.
    QTimer::singleShot(0, this, [this, paths] { importDroppedPaths(paths); });
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton) {
            // The line under the pointer is selected first, then the menu opens.
            const QModelIndex index = m_list->indexAt(mouse->position().toPoint());
            if (index.isValid()) {
                m_selectionShown = false;
                m_list->setCurrentIndex(index);
                m_selectionShown = true;
                openPopupAt(mouse->globalPosition().toPoint());
            }
            return true;
        }
    }
    const bool keyEvent =
        event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress;
    if (keyEvent && (watched == m_find || watched == m_list)) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Escape first clears the words; only then does it close the window.
        if (key->key() == Qt::Key_Escape && !m_find->text().isEmpty()) {
            event->accept();
            if (event->type() == QEvent::KeyPress)
                clearFindWords();
            return true;
        }
        if (watched == m_find && event->type() == QEvent::KeyPress) {
            const bool leaves = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                                key->key() == Qt::Key_Down || key->key() == Qt::Key_PageDown;
            if (leaves && rowCount() > 0) {
                // On to the narrowed list, where Enter plays.
                m_list->setFocus();
                return true;
            }
        }
        if (watched == m_find && event->type() == QEvent::ShortcutOverride &&
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            // Not the window's Enter (play) while in the find box.
            event->accept();
            return true;
        }
        // Typing a letter or digit in the list goes on in the find box;
        // other keys keep their meaning there.
        const Qt::KeyboardModifiers typing = key->modifiers() & ~Qt::ShiftModifier;
        if (watched == m_list && event->type() == QEvent::KeyPress &&
            (typing == Qt::NoModifier || typing == Qt::KeypadModifier) && !key->text().isEmpty() &&
            key->text().at(0).isLetterOrNumber()) {
            m_find->setFocus();
            m_find->insert(key->text());
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
