/*
 * Creates the splash and the main window on demand and ties the main window's end to the program's
 * end. showMainWindow drops the splash and starts a server that hands play requests from other
 * starts to the open main window. The server is torn down before the main window goes. The main
 * window's closed signal stops the server and leaves the event loop with code 0.
 */
#include "ui/qtStarterWindows.h"

#include "catalogue/configFileClass.h"
#include "language/languagesClass.h"
#include "platform/playRequestChannel.h"
#include "startup/playRequest.h"
#include "ui/dialogs/clessForm.h"
#include "ui/main_window/pelmaroForm.h"
#include "ui/main_window/standardDialogs.h"

#include <QCoreApplication>

qtStarterWindows::qtStarterWindows() = default;

qtStarterWindows::~qtStarterWindows() {
    // The server's callback reads m_mainWindow, so the server goes before the windows are
    // destroyed.
    m_playRequests.reset();
}

void qtStarterWindows::setSplashVisible(bool visible) {
    if (!visible) {
        if (m_splash)
            m_splash->hide();
        return;
    }
    // Made on first use and afterwards only hidden, so it can be shown again.
    if (!m_splash)
        m_splash = std::make_unique<clessForm>();
    m_splash->show();
    m_splash->raise();
}

pelmaroForm &qtStarterWindows::mainWindowForm() {
    if (!m_mainWindow) {
        m_mainWindow = std::make_unique<pelmaroForm>();
        // Wired once, when the window is first made. Later calls return the same window.
        m_mainWindow->setDialogs(standardDialogs(m_mainWindow.get()));
        // Closing the main window ends the program.
        QObject::connect(m_mainWindow.get(), &pelmaroForm::closed, [this] {
            m_playRequests.reset();
            QCoreApplication::exit(0);
        });
    }
    return *m_mainWindow;
}

void qtStarterWindows::setHandlers(std::shared_ptr<languagesClass> languages,
                                   std::shared_ptr<configFileClass> configFile) {
    mainWindowForm().setHandlers(std::move(languages), std::move(configFile));
}

bool qtStarterWindows::showMainWindow() {
    pelmaroForm &form = mainWindowForm();
    form.show();
    // The main window's opening hides and unloads the splash.
    m_splash.reset();
    // If showing did not make the window visible, no play-request server is started.
    if (!form.isVisible())
        return false;
    // From now on a shortcut's --play is played here. Without the socket
    // the other start gives way, as it did before.
    m_playRequests = std::make_unique<playRequestServer>([this](const QString &gameId) {
        return m_mainWindow ? m_mainWindow->answerPlayRequest(gameId)
                            : playRequest::otherInstanceStatus;
    });
    // If the server cannot listen, it is dropped and the main window still counts as shown.
    if (!m_playRequests->listen())
        m_playRequests.reset();
    return true;
}

void qtStarterWindows::unloadMainWindow() {
    // The server goes first because its callback reads m_mainWindow.
    m_playRequests.reset();
    m_mainWindow.reset();
}

void qtStarterWindows::endProgram(int exitCode) {
    QCoreApplication::exit(exitCode);
}
