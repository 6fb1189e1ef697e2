#pragma once

#include <QString>

// Where a game of the catalogue may be installed: the folder the install
// dialog proposes, and the check of the folder the user typed.

// A free folder named after the game: beside the last install folder when
// that still exists on a drive that is neither a CD-ROM nor a RAM disk,
// otherwise in the main folder's Data/InstalledGames/. Characters a file
// name cannot hold and parentheses become "_"; "_1", "_2"... is appended
// while the folder is taken. Normalised, ending in "/".
QString proposeInstallFolder(const QString &gameName);

enum class InstallFolderVerdict {
    accepted,
    invalid,         // blank or not an absolute path: message 110
    protectedFolder, // must never become an install folder: messages 56, 110
};

// The check of a typed install folder (untrimmed, as typed). Protected are
// a drive root (the path is its own mount point); the Windows folder, the
// user's Documenti, Documents, my Documents and Desktop, the executable
// folder, the main folder and its Config folder and the programs folder,
// each with or without its trailing separator, ignoring case; and every
// folder that an uninstall would refuse to delete (isKeptInstallFolder,
// with the game's package), since a game installed there could never be
// uninstalled. A folder below a protected one is accepted.
InstallFolderVerdict checkInstallFolder(const QString &typed,
                                        const QString &packagePath = QString());

// The message the verdict calls for (empty for an accepted folder).
QString installFolderVerdictText(InstallFolderVerdict verdict);
