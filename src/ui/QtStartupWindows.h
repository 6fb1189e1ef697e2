#pragma once

#include "startup/StartupWindows.h"

#include <memory>

class SplashWindow;
class PlayRequestServer;
class MainWindow;

// The start-up's windows on Qt: the splash SplashWindow and the main window
// MainWindow. Ending the program leaves the application's event loop.
class QtStartupWindows : public StartupWindows {
public:
    QtStartupWindows();
    ~QtStartupWindows() override;

    void setSplashVisible(bool visible) override;
    void setHandlers(std::shared_ptr<AvailableLanguages> languages,
                     std::shared_ptr<MainConfigFile> configFile) override;
    [[nodiscard]] bool showMainWindow() override;
    void unloadMainWindow() override;
    void endProgram(int exitCode) override;

    // The windows, once made; nullptr before.
    SplashWindow *splash() const { return m_splash.get(); }
    MainWindow *mainWindow() const { return m_mainWindow.get(); }

private:
    MainWindow &mainWindowForm();

    std::unique_ptr<SplashWindow> m_splash;
    std::unique_ptr<MainWindow> m_mainWindow;
    // Answers pelmaro --play of other starts while the main window is open.
    std::unique_ptr<PlayRequestServer> m_playRequests;
};
