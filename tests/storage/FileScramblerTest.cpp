/*
 * Tests the byte scrambler for stored files: each byte is shifted up by scramblerOffset modulo 256
 * and each adjacent pair is swapped, with an odd last byte left in place but still shifted. The
 * copying scrambled and unscrambled must agree with the in-place scrambleBytes and
 * unscrambleBytes, and unscrambling must undo scrambling for every byte value, length and starting
 * alignment. The tests check this against a byte-by-byte definition written out in the test.
 * readFileBytes loads a file and unscrambles it unless given readFileBytesPlain, with its own
 * results for empty and missing files.
 */
#include "storage/FileScrambler.h"

#include "support/TestFolder.h"

#include <gtest/gtest.h>

namespace {

// The values 0 to 255 in order, so every byte value passes through the shift.
QByteArray allBytes() {
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes.append(static_cast<char>(b));
    return bytes;
}

} // namespace

TEST(FileScramblerTest, offsetIsANonZeroByte) {
    // With a zero offset the shift would leave bytes alone and only the swap would change the
    // data.
    EXPECT_NE(scramblerOffset, 0);
}

TEST(FileScramblerTest, shiftsThenSwapsPairsAndLeavesAnOddTailUnswapped) {
    const QByteArray plain("abc");
    const QByteArray out = scrambled(plain);
    ASSERT_EQ(out.size(), 3);
    auto shifted = [](char c) {
        return static_cast<char>((static_cast<unsigned char>(c) + scramblerOffset) & 0xFF);
    };
    // For "abc" the pair a,b comes out as b,a, each shifted; c has no partner and stays last.
    EXPECT_EQ(out[0], shifted('b'));
    EXPECT_EQ(out[1], shifted('a'));
    EXPECT_EQ(out[2], shifted('c'));
}

TEST(FileScramblerTest, shiftWrapsAroundModulo256) {
    // 0xFF plus the offset wraps: (255 + k) & 0xFF equals k - 1.
    const QByteArray plain(1, static_cast<char>(0xFF));
    EXPECT_EQ(static_cast<unsigned char>(scrambled(plain)[0]),
              static_cast<unsigned char>(scramblerOffset - 1));
}

TEST(FileScramblerTest, roundTripOverEveryByteValueAndLength) {
    const QByteArray source = allBytes().repeated(2);
    for (qsizetype length = 0; length <= 9; ++length) {
        const QByteArray plain = source.left(length);
        const QByteArray once = scrambled(plain);
        // A change is required only above one byte; the round trip below is checked for all ten
        // lengths, including empty.
        if (length > 1) {
            EXPECT_NE(once, plain) << length;
        }
        EXPECT_EQ(unscrambled(once), plain) << length;
    }
    EXPECT_EQ(unscrambled(scrambled(source)), source);
}

// Every byte value at every place of a word and of the tail, for lengths
// around the word size, against the byte-by-byte definition.
TEST(FileScramblerTest, wordsAndTailsMatchTheBytewiseDefinition) {
    // Unlike the shift in the earlier test, this one takes the offset as a parameter, and both
    // tests mask it to a byte.
    const auto shifted = [](char c, int offset) {
        return static_cast<char>((static_cast<unsigned char>(c) + offset) & 0xFF);
    };
    QByteArray source = allBytes();
    // Appends 255, 252, ... 0 (86 bytes), so neighbouring bytes also run downwards and by uneven
    // steps.
    for (int b = 255; b >= 0; b -= 3)
        source.append(static_cast<char>(b));
    // Starts 0, 97 and 194 put the slice at different alignments in memory; lengths up to 41 cover
    // several words plus every tail length.
    for (qsizetype start = 0; start < 3; ++start) {
        for (qsizetype length = 0; length <= 41; ++length) {
            const QByteArray plain = source.mid(start * 97, length);
            QByteArray expected(plain.size(), '\0');
            for (qsizetype i = 0; i < plain.size(); ++i) {
                // Index i takes its partner's byte: an even i reads i + 1, an odd i reads i - 1,
                // and a final even index with no partner reads itself; length 3 reads 1, 0, 2.
                const qsizetype from = i % 2 == 0 ? (i + 1 < plain.size() ? i + 1 : i) : i - 1;
                expected[i] = shifted(plain[from], scramblerOffset);
            }
            EXPECT_EQ(scrambled(plain), expected) << start << ' ' << length;
            EXPECT_EQ(unscrambled(expected), plain) << start << ' ' << length;
        }
    }
    // Unscrambling the last part before the first two bytes works because a split at an even
    // offset never cuts a pair, so the pieces are independent.
    QByteArray whole = scrambled(source);
    unscrambleBytes(whole.data() + 2, whole.size() - 2);
    unscrambleBytes(whole.data(), 2);
    EXPECT_EQ(whole, source);
}

TEST(FileScramblerTest, inPlaceAndCopyAgree) {
    QByteArray bytes("Pelmaro 1.1 language file\r\n");
    const QByteArray copy = scrambled(bytes);
    // Scrambling in place must give the same bytes as the copying form.
    scrambleBytes(bytes);
    EXPECT_EQ(bytes, copy);
    unscrambleBytes(bytes);
    EXPECT_EQ(bytes, QByteArray("Pelmaro 1.1 language file\r\n"));
}

// Both pieces have even length, so no pair straddles the join and the joined scrambles unscramble
// as one text.
TEST(FileScramblerTest, evenPiecesScrambledApartReadBackAsOne) {
    const QByteArray first("ab\r\n");
    const QByteArray second("wxyz\r\n");
    EXPECT_EQ(unscrambled(scrambled(first).append(scrambled(second))),
              QByteArray(first).append(second));
}

TEST(FileScramblerTest, readFileBytesUnscramblesUnlessPlain) {
    TestFolder folder;
    const QByteArray text = "Pelmaro 1.1 Main Config File\r\nodd";
    const QString scrambledFile = folder.write(QStringLiteral("s.cfg"), scrambled(text));
    QByteArray bytes;
    // Flag 0 asks for unscrambling; the plain flag returns the stored bytes as they are on disk.
    readFileBytes(bytes, scrambledFile, 0);
    EXPECT_EQ(bytes, text);
    readFileBytes(bytes, scrambledFile, readFileBytesPlain);
    EXPECT_EQ(bytes, scrambled(text));

    const QString empty = folder.write(QStringLiteral("empty"), QByteArray());
    readFileBytes(bytes, empty, 0);
    // An empty file reads as one zero byte, not as an empty array.
    EXPECT_EQ(bytes, QByteArray(1, '\0'));

    bytes = "stale";
    // A missing file leaves bytes empty, so nothing stale from the earlier contents survives.
    readFileBytes(bytes, folder.file(QStringLiteral("missing")), readFileBytesPlain);
    EXPECT_TRUE(bytes.isEmpty());
}
