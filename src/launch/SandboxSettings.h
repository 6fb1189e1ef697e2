#pragma once

#include <QString>

// The user's sandbox choices, kept in the program's settings store beside
// the main configuration file (whose layout other copies of the program
// read, and which therefore gains no lines): whether games play in the
// sandbox at all, and which games may use the network.

// "Play games in a sandbox": on unless the user turned it off.
// The setters are false when the choice could not be stored; the stored
// value (or the safe default) then still holds.
[[nodiscard]] bool playsInSandbox();
[[nodiscard]] bool setPlaysInSandbox(bool on);

// Whether the game with this identifier may reach the network (DOSBox's
// modem and IPX games); off unless the user turned it on.
[[nodiscard]] bool gameMayUseNetwork(const QString &gameId);
[[nodiscard]] bool setGameMayUseNetwork(const QString &gameId, bool on);
