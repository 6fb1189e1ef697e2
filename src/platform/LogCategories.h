#pragma once

#include <QLoggingCategory>

// What the program does with a user's games, told as it happens so that a
// report can carry it. Off by default; `pelmaro --verbose` turns every
// category on, QT_LOGGING_RULES ("pelmaro.launch.info=true") one by one.
Q_DECLARE_LOGGING_CATEGORY(logImport)  // "pelmaro.import": packages taken in or refused
Q_DECLARE_LOGGING_CATEGORY(logInstall) // "pelmaro.install": installs and uninstalls
Q_DECLARE_LOGGING_CATEGORY(logArchive) // "pelmaro.archive": games packed back
Q_DECLARE_LOGGING_CATEGORY(logLaunch)  // "pelmaro.launch": what a game is started with
Q_DECLARE_LOGGING_CATEGORY(logCheck)   // "pelmaro.check": the start-up check

// Turns every category of the program on, each line written to standard
// error as "pelmaro.CATEGORY: text". QT_LOGGING_RULES still has the last word.
void turnOnVerboseLogging();
