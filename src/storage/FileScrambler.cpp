#include "storage/FileScrambler.h"

#include <QFile>

#include <cstdint>
#include <cstring>

namespace {

unsigned char shifted(char byte, int offset) {
    return static_cast<unsigned char>((static_cast<unsigned char>(byte) + offset) & 0xFF);
}

// Shifts every byte and swaps every pair in one pass: a large file is
// walked once, eight bytes at a time (four pairs in a word).
void shiftAndSwap(char *data, qsizetype size, int offset) {
    constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7FULL;
    constexpr std::uint64_t high = 0x8080808080808080ULL;
    constexpr std::uint64_t evenBytes = 0x00FF00FF00FF00FFULL;
    const std::uint64_t add = 0x0101010101010101ULL * static_cast<unsigned char>(offset);
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + i, 8);
        // The pairs are whole within the word whatever the byte order.
        word = ((word >> 8) & evenBytes) | ((word & evenBytes) << 8);
        // Each byte plus the offset, no carry into the next byte.
        word = ((word & low7) + (add & low7)) ^ ((word ^ add) & high);
        std::memcpy(data + i, &word, 8);
    }
    for (i += 1; i < size; i += 2) {
        const unsigned char first = shifted(data[i - 1], offset);
        data[i - 1] = static_cast<char>(shifted(data[i], offset));
        data[i] = static_cast<char>(first);
    }
    if (size % 2 != 0)
        data[size - 1] = static_cast<char>(shifted(data[size - 1], offset));
}

} // namespace

void scrambleBytes(char *data, qsizetype size) {
    shiftAndSwap(data, size, scramblerOffset);
}

void scrambleBytes(QByteArray &bytes) {
    if (bytes.isEmpty())
        return;
    shiftAndSwap(bytes.data(), bytes.size(), scramblerOffset);
}

void unscrambleBytes(char *data, qsizetype size) {
    shiftAndSwap(data, size, 256 - scramblerOffset);
}

void unscrambleBytes(QByteArray &bytes) {
    if (bytes.isEmpty())
        return;
    // Swapping and shifting commute: the same pass undoes a scramble.
    shiftAndSwap(bytes.data(), bytes.size(), 256 - scramblerOffset);
}

QByteArray scrambled(const QByteArray &bytes) {
    QByteArray copy = bytes;
    scrambleBytes(copy);
    return copy;
}

QByteArray unscrambled(const QByteArray &bytes) {
    QByteArray copy = bytes;
    unscrambleBytes(copy);
    return copy;
}

void readFileBytes(QByteArray &bytes, const QString &path, int mode) {
    bytes.clear();
    QFile file(path.trimmed());
    if (path.trimmed().isEmpty() || !file.open(QIODevice::ReadOnly))
        return;
    bytes = file.readAll();
    if (bytes.isEmpty()) {
        bytes = QByteArray(1, '\0');
        return;
    }
    if (mode != readFileBytesPlain)
        unscrambleBytes(bytes);
}
