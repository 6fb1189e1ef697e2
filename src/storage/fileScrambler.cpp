/*
 * Scrambles byte arrays in place or on copies and reads whole files into memory, unscrambling what
 * was read unless the plain mode is asked for.
 */
#include "storage/fileScrambler.h"

#include <QFile>

#include <utility>

namespace {

void swapPairs(QByteArray &bytes) {
    char *data = bytes.data();
    const qsizetype size = bytes.size();
    for (qsizetype i = 1; i < size; i += 2)
        std::swap(data[i - 1], data[i]);
}

// Adds offset to every byte modulo 256, so with 0x4B the byte 0xF0 becomes 0x3B.
void shift(QByteArray &bytes, int offset) {
    char *data = bytes.data();
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i)
        data[i] = static_cast<char>((static_cast<unsigned char>(data[i]) + offset) & 0xFF);
}

} // namespace

void scrambleBytes(QByteArray &bytes) {
    if (bytes.isEmpty())
        return;
    shift(bytes, scramblerOffset);
    swapPairs(bytes);
}

void unscrambleBytes(QByteArray &bytes) {
    if (bytes.isEmpty())
        return;
    swapPairs(bytes);
    // Example: {0x01, 0x02, 0x03} scrambles to {0x4D, 0x4C, 0x4E}. Here the swap restores {0x4C,
    // 0x4D, 0x4E}, and adding 256 - 0x4B = 0xB5 wraps 0x4C back to 0x01.
    shift(bytes, 256 - scramblerOffset);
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
    // An existing but empty file comes back as one zero byte, so an empty result means only that
    // the path was blank or the file could not be opened.
    if (bytes.isEmpty()) {
        bytes = QByteArray(1, '\0');
        return;
    }
    if (mode != readFileBytesPlain)
        unscrambleBytes(bytes);
}
