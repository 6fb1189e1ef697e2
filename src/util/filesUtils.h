#pragma once

#include <QByteArray>
#include <QString>

// Single files. The byte writer writeBytesToFile lives in folderOperations.h.

// True when a file (not a folder) is at the path.
bool fileExists(const QString &path);

// True when the file exists and may not be written.
bool isFileReadOnly(const QString &path);

// Deletes the file when the path is not empty and the file exists; every
// error is ignored.
void deleteFile(const QString &path);

// Replaces the file whole or not at all: the bytes go to a temporary file
// beside it, which is renamed over the old one only once every write
// succeeded. The folder must exist. False when any step failed; the old file
// is then untouched.
bool writeFileAtomically(const QString &path, const QByteArray &bytes);

// The mode of readFileBytes that reads a file as it is, without unscrambling.
inline constexpr int readFileBytesPlain = 11;

// Fills bytes with the whole file, unscrambled with the file scrambler unless
// mode is readFileBytesPlain. An empty file gives one zero byte; a missing or
// unreadable file gives an empty array.
void readFileBytes(QByteArray &bytes, const QString &path, int mode);
