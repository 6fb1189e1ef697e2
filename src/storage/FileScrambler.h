#pragma once

#include <QByteArray>
#include <QString>

// The file scrambler of the program's own data files (main and game
// configuration files, package information file, language files).
//
// Scrambling shifts every byte by scramblerOffset (modulo 256), then swaps
// the bytes of every pair (0,1), (2,3), ... counted from the first byte of
// the array; a trailing odd byte is only shifted. Unscrambling undoes both.
// Pairs are counted per call: a file appended in pieces reads back correctly
// only if every piece but the last has an even length.

// The byte offset K of the scrambler. Changing it makes every stored file of
// every installation unreadable: never change it.
inline constexpr unsigned char scramblerOffset = 0x4B;

// In place.
void scrambleBytes(QByteArray &bytes);
void scrambleBytes(char *data, qsizetype size);
void unscrambleBytes(char *data, qsizetype size);
void unscrambleBytes(QByteArray &bytes);

// Copies.
QByteArray scrambled(const QByteArray &bytes);
QByteArray unscrambled(const QByteArray &bytes);

// The mode of readFileBytes that reads a file as it is, without unscrambling.
inline constexpr int readFileBytesPlain = 11;

// Fills bytes with the whole file, unscrambled unless mode is
// readFileBytesPlain. An empty file gives one zero byte; a missing or
// unreadable file gives an empty array.
void readFileBytes(QByteArray &bytes, const QString &path, int mode);
