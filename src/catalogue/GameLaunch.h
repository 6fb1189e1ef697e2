#pragma once

#include "launch/GameLaunchInfo.h"

#include <QString>

class Game;
class OperationProgress;

// Launching one game of the catalogue: what the launcher needs of the
// record, and what a run changes in it (the setup flag, the notes).
class GameLaunch {
public:
    explicit GameLaunch(Game &game);

    // What the launcher needs of the game (resolves the install folder).
    [[nodiscard]] GameLaunchInfo launchInfo() const;
    // Plays the game (play request set) or runs its setup program, and
    // returns when the launch script has ended; how it ended (the user has
    // been told of a launch that did not start or failed at once). While the
    // game runs, progress is stepped.
    LaunchOutcome run(OperationProgress *progress = nullptr);
    // Writes the launch script into the install folder and fills in
    // Dosbox_cfg.txt; false when a step failed.
    [[nodiscard]] bool writeLaunchScripts();
    // Writes or updates folder + "Dosbox_cfg.txt" for a DOSBox game (nothing
    // for other loaders). False when the file could not be written; the old
    // file is then left as it was.
    [[nodiscard]] bool createOrUpdateDosboxFile(const QString &folder);

private:
    Game &m_game;
};
