#pragma once

#include <QIcon>
#include <QString>

namespace toolbarIcons {

// The icon of a toolbar button, by the button's key: the desktop's icon
// theme where it has a fitting icon, otherwise a small picture drawn here.
QIcon forButton(const QString &key);

// The small icon that tells a game's state in its row or tile, by key:
// "stateInstalled", "stateNotInstalled", "stateFavourite", "stateDosbox",
// "stateScummvm", "stateWindows", "stateUnavailable" (its emulator is
// missing). Empty for an unknown key.
QIcon forState(const QString &key);

} // namespace toolbarIcons
