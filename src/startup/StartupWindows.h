#pragma once

#include <memory>

class MainConfigFile;
class AvailableLanguages;

// The windows that the start-up drives but cannot make itself (the start-up
// is logic and never opens a window): the splash, the main window and the
// end of the program. The program installs the Qt implementation; tests
// install their own.
class StartupWindows {
public:
    virtual ~StartupWindows() = default;

    // Shows or hides the splash; failures are ignored.
    virtual void setSplashVisible(bool visible) = 0;

    // Hands the language list and the configuration file object to the main
    // window, which keeps its own references to both.
    virtual void setHandlers(std::shared_ptr<AvailableLanguages> languages,
                             std::shared_ptr<MainConfigFile> configFile) = 0;

    // Shows the main window (not modal); false when it could not be shown.
    [[nodiscard]] virtual bool showMainWindow() = 0;
    // Closes the main window without its closing sequence (it was never
    // shown).
    virtual void unloadMainWindow() = 0;

    // Ends the program once control goes back to the event loop; the
    // start-up stops at once after calling it.
    virtual void endProgram(int exitCode) = 0;
};
