#pragma once

#include <QString>

// Which folders a game may be installed into and uninstalled from. An
// uninstall deletes the whole install folder, so a folder that holds more
// than the game's files must never be one.

// True when folder must be kept: it is, or holds, a folder the guarded
// delete protects (folderOperations.h), one of the program's own folders
// (the main folder's and the executable folder's Data/InstalledGames/,
// Data/ZipGames/, Data/Emulators/, Config/, Snaps/ and Temp/), or the
// package at packagePath. Compared as written and with links and ".."
// resolved, ignoring case, so that it errs towards keeping. A blank folder
// is kept too.
[[nodiscard]] bool isKeptInstallFolder(const QString &folder, const QString &packagePath);
