#pragma once

#include <QString>

// The file that shows a game's notes while it runs: the game's description
// (line breaks held as "_aCapo_") as a plain text file with CR LF lines.
namespace notesFile {

// The text of the notes file with "\n" line ends: UTF-8 when the bytes are
// valid UTF-8, Windows-1252 otherwise. False when it cannot be read.
[[nodiscard]] bool load(const QString &path, QString *text);

// Writes the text whole or not at all (a new file renamed over the old one),
// lines ended CR LF, in UTF-8. False when the file was not replaced.
[[nodiscard]] bool save(const QString &path, const QString &text);

// The notes of a description, "\n" at each line break, and the description
// that notes become (trimmed, as the options dialog stores it).
QString fromDescription(const QString &description);
QString toDescription(const QString &text);

} // namespace notesFile
