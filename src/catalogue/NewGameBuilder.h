#pragma once

#include "catalogue/Catalogue.h"
#include "catalogue/NewGameRequest.h"
#include "platform/OperationProgress.h"
#include "platform/UserInterface.h"

// Builds the package of a new game from the creation wizard's request and
// adds the game to the catalogue.
//
// The game's files (the source folder as it is, or a plain zip unpacked
// into a working folder "tmp_game2" of the temporary folder) are packed with
// a package information file written into a working folder of its own, so
// that the user's source folder never receives a file. The package is
// written beside its target and put in its place only once it is complete:
// an existing file at the package path is untouched until then. The
// progress window shows the work with a Cancel button that stops progress.
//
// On success the game (not installed) is appended to the catalogue and made
// current, its configuration joins the configurations list, and the last
// source and output folders are remembered. A cancelled or failed build
// leaves nothing behind: no package, no game, no snapshot or configuration
// file, no working folder. Failures are reported (messages 172, 202, and 132
// for a configuration file that cannot be written); a cancel is not.
// Returns the new game, or null.
GameHandle buildNewGame(const NewGameRequest &request, Catalogue &games,
                        OperationProgress *progress);

// The record the request describes, before any file is written.
GameHandle makeNewGameRecord(const NewGameRequest &request);
