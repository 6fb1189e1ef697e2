#pragma once

#include "startup/starterWindows.h"

#include <memory>

class clessForm;
class playRequestServer;
class pelmaroForm;

// The start-up's windows on Qt: the splash clessForm and the main window
// pelmaroForm. Ending the program leaves the application's event loop.
class qtStarterWindows : public starterWindows {
public:
    qtStarterWindows();
    ~qtStarterWindows() override;

    void setSplashVisible(bool visible) override;
    void setHandlers(std::shared_ptr<languagesClass> languages,
                     std::shared_ptr<configFileClass> configFile) override;
    [[nodiscard]] bool showMainWindow() override;
    void unloadMainWindow() override;
    void endProgram(int exitCode) override;

    // The windows, once made; nullptr before.
    clessForm *splash() const { return m_splash.get(); }
    pelmaroForm *mainWindow() const { return m_mainWindow.get(); }

private:
    pelmaroForm &mainWindowForm();

    std::unique_ptr<clessForm> m_splash;
    std::unique_ptr<pelmaroForm> m_mainWindow;
    // Answers pelmaro --play of other starts while the main window is open.
    std::unique_ptr<playRequestServer> m_playRequests;
};
