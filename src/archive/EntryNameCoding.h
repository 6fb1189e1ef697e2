#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// How the stored bytes of an entry name become text, and back.
namespace entryNameCoding {

// Flagged names are UTF-8 (false when they are not valid UTF-8). Other names
// are UTF-8 too when they are valid UTF-8 holding a byte above 127;
// otherwise Windows-1252, unless they hold a byte that Windows-1252 leaves
// undefined: those were written by DOS tools, in code page 437. Backslashes
// become slashes.
[[nodiscard]] bool decode(const QByteArray &raw, bool utf8Flag, QString &name);

// The stored bytes a decoded name may have come from, most likely first.
QList<QByteArray> storedCandidates(const QString &name);

} // namespace entryNameCoding
