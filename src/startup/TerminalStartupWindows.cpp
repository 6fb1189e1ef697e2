/*
 * Supplies the start-up's windows for a run without a display: each window call does nothing,
 * showMainWindow reports failure, and endProgram leaves Qt's event loop.
 */
#include "startup/TerminalStartupWindows.h"

#include <QCoreApplication>

void TerminalStartupWindows::setSplashVisible(bool) {}

void TerminalStartupWindows::setHandlers(std::shared_ptr<AvailableLanguages>,
                                         std::shared_ptr<MainConfigFile>) {}

bool TerminalStartupWindows::showMainWindow() {
    return false;
}

void TerminalStartupWindows::unloadMainWindow() {}

void TerminalStartupWindows::endProgram(int exitCode) {
    QCoreApplication::exit(exitCode);
}
