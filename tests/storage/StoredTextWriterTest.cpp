/*
 * Checks that StoredTextWriter::write, fed text piece by piece through its callback, leaves in a
 * QIODevice exactly the bytes that windows1252::encodeText gives for the whole joined text,
 * scrambled as one array when asked. It also checks that a device that refuses writes makes write
 * return false. writtenBy runs the writer over a QBuffer, and repeated builds the long piece
 * lists.
 */
#include "storage/StoredTextWriter.h"
#include "platform/Windows1252.h"
#include "storage/FileScrambler.h"

#include <QBuffer>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Runs one write over an in-memory buffer, appending the pieces in order inside the callback, and
// returns what reached the buffer; a false result already fails the test here.
QByteArray writtenBy(const QStringList &pieces, bool scramble) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const bool ok = StoredTextWriter::write(buffer, scramble, [&](StoredTextWriter &writer) {
        for (const QString &piece : pieces)
            writer.append(piece);
    });
    EXPECT_TRUE(ok);
    return buffer.buffer();
}

// Gives a list with the same piece times times; 0 or less gives an empty list.
QStringList repeated(const QString &piece, int times) {
    QStringList pieces;
    for (int i = 0; i < times; ++i)
        pieces.append(piece);
    return pieces;
}

} // namespace

// Whatever the pieces, the file is the one the whole text would give:
// encodeText's bytes, scrambled as one array. The large cases cross many
// blocks, with pieces of odd byte lengths, and turn to UTF-8 only after
// Windows-1252 blocks were written.
TEST(StoredTextWriter, writesWhatTheWholeTextGives) {
    const QString euro = QString(QChar(0x20AC)) + QStringLiteral(" caff\u00e8\r\n");
    const QString greek = QStringLiteral("\u0391\u03b8\u03ae\u03bd\u03b1 ");
    const QString odd = QStringLiteral("a\u00e9");
    // The empty list joins to an empty text, so the writer must leave an empty file, scrambled or
    // not.
    const QList<QStringList> cases = {
        {},
        {QStringLiteral("Doom\r\n"), QStringLiteral("Quake?\r\n")},
        {euro, QString(QChar(0x81)) + QChar(0x9D), QStringLiteral("fine\r\n")},
        {greek, euro},
        {QStringLiteral("a"), QStringLiteral("\U0001F3AE"), euro},
        repeated(euro, 40000),
        repeated(odd, 150000),
        repeated(euro, 40000) + QStringList{greek} + repeated(odd, 90000),
    };
    for (const QStringList &pieces : cases) {
        // The expected bytes come from one encodeText call over the joined text, so the writer
        // must reach the same encoding and bytes as if it saw all the text at once.
        const QByteArray whole = windows1252::encodeText(pieces.join(QString()));
        for (const bool scramble : {false, true}) {
            const QByteArray bytes = writtenBy(pieces, scramble);
            // Sizes are compared first so that a mismatch in large cases reports two lengths
            // instead of a huge byte dump.
            ASSERT_EQ(bytes.size(), whole.size());
            EXPECT_TRUE(bytes == (scramble ? scrambled(whole) : whole))
                << pieces.size() << " pieces, scrambled " << scramble;
        }
    }
}

// A buffer opened read-only rejects every write, and write must report that as false rather than
// ignore it.
TEST(StoredTextWriter, aFailedWriteIsReported) {
    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    EXPECT_FALSE(StoredTextWriter::write(
        readOnly, true, [](StoredTextWriter &writer) { writer.append(QStringLiteral("text")); }));
}
