#pragma once

#include "catalogue/Catalogue.h"

#include <QList>

// No saved game is lost by an uninstall: before games are uninstalled, those
// whose install folder holds changes since the install
// (Game::hasChangesSinceInstall) are named in one question (messages
// 265 and 266 for one game, 267 and 268 for several; "Sì", "No",
// "Annulla"). "Sì" archives each of them into its own package first.
//
// Returns the games to uninstall now: all of them when none has changes or
// after "No"; after "Sì" all but those whose archive failed (they stay
// installed, and the user is told which, message 269); none after "Annulla"
// or when the question is closed.
QList<GameHandle> archiveBeforeUninstall(const QList<GameHandle> &games);
