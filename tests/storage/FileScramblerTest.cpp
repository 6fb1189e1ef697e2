#include "storage/FileScrambler.h"

#include "support/TestFolder.h"

#include <gtest/gtest.h>

namespace {

QByteArray allBytes() {
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes.append(static_cast<char>(b));
    return bytes;
}

} // namespace

TEST(FileScramblerTest, offsetIsANonZeroByte) {
    EXPECT_NE(scramblerOffset, 0);
}

TEST(FileScramblerTest, shiftsThenSwapsPairsAndLeavesAnOddTailUnswapped) {
    const QByteArray plain("abc");
    const QByteArray out = scrambled(plain);
    ASSERT_EQ(out.size(), 3);
    auto shifted = [](char c) {
        return static_cast<char>((static_cast<unsigned char>(c) + scramblerOffset) & 0xFF);
    };
    EXPECT_EQ(out[0], shifted('b'));
    EXPECT_EQ(out[1], shifted('a'));
    EXPECT_EQ(out[2], shifted('c'));
}

TEST(FileScramblerTest, shiftWrapsAroundModulo256) {
    const QByteArray plain(1, static_cast<char>(0xFF));
    EXPECT_EQ(static_cast<unsigned char>(scrambled(plain)[0]),
              static_cast<unsigned char>(scramblerOffset - 1));
}

TEST(FileScramblerTest, roundTripOverEveryByteValueAndLength) {
    const QByteArray source = allBytes().repeated(2);
    for (qsizetype length = 0; length <= 9; ++length) {
        const QByteArray plain = source.left(length);
        const QByteArray once = scrambled(plain);
        if (length > 1) {
            EXPECT_NE(once, plain) << length;
        }
        EXPECT_EQ(unscrambled(once), plain) << length;
    }
    EXPECT_EQ(unscrambled(scrambled(source)), source);
}

TEST(FileScramblerTest, inPlaceAndCopyAgree) {
    QByteArray bytes("Pelmaro 1.1 language file\r\n");
    const QByteArray copy = scrambled(bytes);
    scrambleBytes(bytes);
    EXPECT_EQ(bytes, copy);
    unscrambleBytes(bytes);
    EXPECT_EQ(bytes, QByteArray("Pelmaro 1.1 language file\r\n"));
}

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
    readFileBytes(bytes, scrambledFile, 0);
    EXPECT_EQ(bytes, text);
    readFileBytes(bytes, scrambledFile, readFileBytesPlain);
    EXPECT_EQ(bytes, scrambled(text));

    const QString empty = folder.write(QStringLiteral("empty"), QByteArray());
    readFileBytes(bytes, empty, 0);
    EXPECT_EQ(bytes, QByteArray(1, '\0'));

    bytes = "stale";
    readFileBytes(bytes, folder.file(QStringLiteral("missing")), readFileBytesPlain);
    EXPECT_TRUE(bytes.isEmpty());
}
