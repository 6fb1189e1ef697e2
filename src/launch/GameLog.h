#pragma once

#include <QString>
#include <QStringList>

// The game's log, in the program's temporary folder: what the last launch
// left out of the package's DOSBox settings, then what the emulator or the
// game wrote on its output. Each launch starts it anew. Empty text when there
// is no temporary folder or the name cannot stand as a file name.
QString gameLogPath(const QString &gameName);

// Starts the log of a launch afresh; false when there is none to write.
[[nodiscard]] bool startGameLog(const QString &gameName);

// Adds a heading and lines (control characters shown as \xNN) to the log.
void appendToGameLog(const QString &gameName, const QString &heading, const QStringList &lines);

// The last lines (at most count) of what the log at path received after its
// first `from` bytes, blank lines left out and each line cut to a length a
// message can show. Empty when there is nothing.
QStringList gameLogLines(const QString &path, qint64 from, int count);
