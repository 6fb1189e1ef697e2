#pragma once

#include <QString>

#include <memory>

class Game;
class Catalogue;

// `pelmaro --play ID`: one game of the catalogue played straight from the
// start-up, without the main window, as the Play button would play it.
namespace playRequest {

enum class Outcome {
    played,       // the launch ran and has ended
    unknownGame,  // no game has that identifier
    notInstalled, // the game is not installed, or its install folder is gone
    launchFailed, // the launch did not start (refused, emulator missing,
                  // no sandbox) or the emulator failed at once
};

// Exit statuses of the program for each outcome, and for a start that gave
// way to another running instance.
constexpr int playedStatus = 0;
constexpr int unknownGameStatus = 2;
constexpr int notInstalledStatus = 3;
constexpr int otherInstanceStatus = 4;
constexpr int launchFailedStatus = 5;
int exitStatusOf(Outcome result);

// The game with that identifier: the exact one, or the only one that matches
// ignoring case. Null when there is none.
std::shared_ptr<Game> findGame(const Catalogue &games, const QString &id);

// Finds the game and plays it as the main window's Play does (its
// configuration read as the window's start-up check reads it, the emulator
// found where the window finds it), returning when the launch has ended; a
// game that cannot be played is told to the user, and nothing is installed.
[[nodiscard]] Outcome play(Catalogue &games, const QString &id);

} // namespace playRequest
