#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

// Single files. The byte writer writeBytesToFile lives in archive/folderOperations.h,
// the reader of scrambled files readFileBytes in storage/fileScrambler.h.

// True when a file (not a folder) is at the path.
[[nodiscard]] bool fileExists(const QString &path);

// True when the file exists and may not be written.
[[nodiscard]] bool isFileReadOnly(const QString &path);

// Deletes the file when the path is not empty and the file exists; every
// error is ignored.
void deleteFile(const QString &path);

// Reads the whole file into bytes. False when it cannot be opened or a read
// failed; bytes are then not to be used.
[[nodiscard]] bool readWholeFile(const QString &path, QByteArray &bytes);

// Replaces the file whole or not at all: the bytes go to a temporary file
// beside it, which is renamed over the old one only once every write
// succeeded. The folder must exist. False when any step failed; the old file
// is then untouched.
[[nodiscard]] bool writeFileAtomically(const QString &path, const QByteArray &bytes);

// The same for a file written as it is made: write gets the temporary file,
// open and empty, and returns false when any of its writes failed.
[[nodiscard]] bool writeFileAtomically(const QString &path,
                                       const std::function<bool(QIODevice &)> &write);
