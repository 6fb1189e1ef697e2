#include "storage/FileScrambler.h"

#include <QFile>

namespace {

unsigned char shifted(char byte, int offset) {
    return static_cast<unsigned char>((static_cast<unsigned char>(byte) + offset) & 0xFF);
}

// Shifts every byte and swaps every pair in one pass: a large file is
// walked once.
void shiftAndSwap(char *data, qsizetype size, int offset) {
    qsizetype i = 1;
    for (; i < size; i += 2) {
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
