#pragma once

#include "startup/StartupWindows.h"

// The start-up's windows where none can be shown (pelmaro --play without a
// display): no splash, no main window; ending the program leaves the
// application's event loop.
class TerminalStartupWindows : public StartupWindows {
public:
    void setSplashVisible(bool visible) override;
    void setHandlers(std::shared_ptr<AvailableLanguages> languages,
                     std::shared_ptr<MainConfigFile> configFile) override;
    [[nodiscard]] bool showMainWindow() override;
    void unloadMainWindow() override;
    void endProgram(int exitCode) override;
};
