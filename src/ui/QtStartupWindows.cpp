/*
 * Makes the start-up windows on demand: the splash when it is first shown and the main window on
 * first use. Showing the main window drops the splash and, once the window is visible, starts a
 * server that answers play requests from other starts. Closing the main window stops that server
 * and ends the event loop.
 */
#include "ui/QtStartupWindows.h"

#include "catalogue/MainConfigFile.h"
#include "language/AvailableLanguages.h"
#include "platform/PlayRequestChannel.h"
#include "startup/PlayRequest.h"
#include "ui/dialogs/SplashWindow.h"
#include "ui/main_window/MainWindow.h"
#include "ui/main_window/StandardDialogs.h"

#include <QCoreApplication>

QtStartupWindows::QtStartupWindows() = default;

QtStartupWindows::~QtStartupWindows() {
    // The server goes before the windows, since its handler reads m_mainWindow.
    m_playRequests.reset();
}

void QtStartupWindows::setSplashVisible(bool visible) {
    if (!visible) {
        if (m_splash)
            m_splash->hide();
        return;
    }
    if (!m_splash)
        m_splash = std::make_unique<SplashWindow>();
    m_splash->show();
    m_splash->raise();
}

MainWindow &QtStartupWindows::mainWindowForm() {
    if (!m_mainWindow) {
        m_mainWindow = std::make_unique<MainWindow>();
        m_mainWindow->setDialogs(standardDialogs(m_mainWindow.get()));
        // Closing the main window ends the program.
        QObject::connect(m_mainWindow.get(), &MainWindow::closed, [this] {
            m_playRequests.reset();
            QCoreApplication::exit(0);
        });
    }
    return *m_mainWindow;
}

void QtStartupWindows::setHandlers(std::shared_ptr<AvailableLanguages> languages,
                                   std::shared_ptr<MainConfigFile> configFile) {
    mainWindowForm().setHandlers(std::move(languages), std::move(configFile));
}

bool QtStartupWindows::showMainWindow() {
    MainWindow &form = mainWindowForm();
    form.show();
    // The main window's opening hides and unloads the splash.
    m_splash.reset();
    // A main window that did not become visible makes this return false, with no server started.
    if (!form.isVisible())
        return false;
    // From now on a shortcut's --play is played here. Without the socket
    // the other start gives way, as it did before.
    m_playRequests = std::make_unique<PlayRequestServer>([this](const QString &gameId) {
        // With no main window the handler answers otherInstanceStatus.
        return m_mainWindow ? m_mainWindow->answerPlayRequest(gameId)
                            : playRequest::otherInstanceStatus;
    });
    // If listening fails, the server is dropped and showMainWindow still returns true.
    if (!m_playRequests->listen())
        m_playRequests.reset();
    return true;
}

void QtStartupWindows::unloadMainWindow() {
    m_playRequests.reset();
    m_mainWindow.reset();
}

void QtStartupWindows::endProgram(int exitCode) {
    QCoreApplication::exit(exitCode);
}
