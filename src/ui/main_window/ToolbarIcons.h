#pragma once

#include <QIcon>
#include <QString>

namespace toolbarIcons {

// The icon of a toolbar button, by the button's key: the desktop's icon
// theme where it has a fitting icon, otherwise the program's own. The
// install button shows "uninstallGameButton" while its game is installed.
QIcon forButton(const QString &key);

// The small icon that tells a game's state in its row or tile, by key:
// "stateInstalled", "stateNotInstalled", "stateFavourite", "stateDosbox",
// "stateScummvm", "stateWindows", "stateUnavailable" (its emulator is
// missing). Empty for an unknown key.
QIcon forState(const QString &key);

// The program's own icon of that key (a button's, a state's, or "pelmaro"
// for the program itself), never the theme's. Empty for an unknown key.
QIcon drawn(const QString &key);

// The program's icon, for the title bars of its windows.
QIcon programIcon();

} // namespace toolbarIcons
