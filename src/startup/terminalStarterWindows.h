#pragma once

#include "startup/starterWindows.h"

// The start-up's windows where none can be shown (pelmaro --play without a
// display): no splash, no main window; ending the program leaves the
// application's event loop.
class terminalStarterWindows : public starterWindows {
public:
    void setSplashVisible(bool visible) override;
    void setHandlers(std::shared_ptr<languagesClass> languages,
                     std::shared_ptr<configFileClass> configFile) override;
    [[nodiscard]] bool showMainWindow() override;
    void unloadMainWindow() override;
    void endProgram(int exitCode) override;
};
