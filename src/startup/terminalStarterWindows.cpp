/*
 * Start-up windows for a display-less run: splash, handlers and unloading do nothing, the main
 * window never shows, and ending leaves the application's event loop.
 */
#include "startup/terminalStarterWindows.h"

#include <QCoreApplication>

void terminalStarterWindows::setSplashVisible(bool) {}

void terminalStarterWindows::setHandlers(std::shared_ptr<languagesClass>,
                                         std::shared_ptr<configFileClass>) {}

bool terminalStarterWindows::showMainWindow() {
    return false;
}

void terminalStarterWindows::unloadMainWindow() {}

void terminalStarterWindows::endProgram(int exitCode) {
    QCoreApplication::exit(exitCode);
}
