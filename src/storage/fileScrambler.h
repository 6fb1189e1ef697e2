#pragma once

#include <QByteArray>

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
void unscrambleBytes(QByteArray &bytes);

// Copies.
QByteArray scrambled(const QByteArray &bytes);
QByteArray unscrambled(const QByteArray &bytes);
