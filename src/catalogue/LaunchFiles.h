#pragma once

#include <QStringList>

// The files a launch writes into a game's install folder: the DOSBox
// settings, the launch script in both of its forms and the helper script
// DOSBox calls. They belong to this computer and are rewritten at every
// launch: they never go into a package, and they are not changes of the
// game.
QStringList launchFileNames();
