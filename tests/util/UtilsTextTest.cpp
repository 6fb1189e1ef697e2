/*
 * Tests the Utils text helpers through tables. splitText cuts text at a separator. replaceText
 * replaces occurrences of a search string, with control over where replacing starts and which
 * occurrence is left alone. containsChar, incrementSuffix and binaryDigits are checked with plain
 * cases.
 */
#include "util/Utils.h"

#include <gtest/gtest.h>

namespace {

struct SplitCase {
    const char *text;
    const char *separator;
    QStringList expected;
};

class SplitTextTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTextTest, piecesBetweenSeparators) {
    EXPECT_EQ(
        splitText(QString::fromUtf8(GetParam().text), QString::fromUtf8(GetParam().separator)),
        GetParam().expected)
        << GetParam().text;
}

// A trailing separator adds no empty piece, so "a\r\nb\r\n" gives two pieces. An empty piece
// between separators, or a lone separator, is kept. An empty text gives no pieces, and an empty
// separator returns the whole text as one piece.
INSTANTIATE_TEST_SUITE_P(
    cases, SplitTextTest,
    ::testing::Values(
        SplitCase{"", "\r\n", {}},
        SplitCase{"a\r\nb\r\n", "\r\n", {QStringLiteral("a"), QStringLiteral("b")}},
        SplitCase{"a\r\nb", "\r\n", {QStringLiteral("a"), QStringLiteral("b")}},
        SplitCase{"a\r\n\r\nb\r\n", "\r\n", {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        SplitCase{"\r\n", "\r\n", {QString()}},
        SplitCase{"no separator", ";", {QStringLiteral("no separator")}},
        SplitCase{"x__end__y__end__", "__end__", {QStringLiteral("x"), QStringLiteral("y")}},
        SplitCase{"abc", "", {QStringLiteral("abc")}}));

struct ReplaceCase {
    const char *text;
    const char *search;
    const char *replacement;
    // With first 2 in "a/b/c/d", the slash at index 1 is left and the two at 3 and 5 are removed.
    int first;
    // The number, counting from 1, of the occurrence left unchanged; 0 spares none. In ":C:\x:y"
    // the colons sit at 0, 2 and 5, and kept 2 spares the one at 2, giving "C:\xy".
    int kept;
    const char *expected;
};

class ReplaceTextTest : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceTextTest, replacesTheChosenOccurrences) {
    const ReplaceCase &c = GetParam();
    EXPECT_EQ(replaceText(QString::fromUtf8(c.text), QString::fromUtf8(c.search),
                          QString::fromUtf8(c.replacement), c.first, c.kept),
              QString::fromUtf8(c.expected))
        << c.text << " first " << c.first << " kept " << c.kept;
}

// Without a kept occurrence, replacing skips past each whole match, so "aaaa" gives "bb". An empty
// search string or an empty text leaves the text unchanged.
INSTANTIATE_TEST_SUITE_P(cases, ReplaceTextTest,
                         ::testing::Values(ReplaceCase{"a/b/c", "/", "\\", 0, 0, "a\\b\\c"},
                                           ReplaceCase{"a/b/c", "/", "\\", 0, 2, "a\\b/c"},
                                           ReplaceCase{"a/b/c/d", "/", "", 2, 0, "a/bcd"},
                                           ReplaceCase{":C:\\x:y", ":", "", 0, 2, "C:\\xy"},
                                           ReplaceCase{"aaaa", "aa", "b", 0, 0, "bb"},
                                           // A left occurrence moves on by one character,
                                           // so overlapping ones are counted.
                                           ReplaceCase{"aaa", "aa", "b", 0, 1, "ab"},
                                           ReplaceCase{"abc", "x", "y", 0, 0, "abc"},
                                           ReplaceCase{"abc", "", "y", 0, 0, "abc"},
                                           ReplaceCase{"", "a", "b", 0, 0, ""}));

TEST(UtilsText, containsChar) {
    EXPECT_TRUE(containsChar(QStringLiteral("C:\\x"), QLatin1Char(':')));
    EXPECT_FALSE(containsChar(QStringLiteral("abc"), QLatin1Char(':')));
    EXPECT_FALSE(containsChar(QString(), QLatin1Char(':')));
}

// One is added to the number after the last underscore, or to the whole text when it is all
// digits. Without a number "_1" is appended, or just "1" after a bare underscore. Anything after
// the digits is dropped, as "x_2a" becomes "x_3".
TEST(UtilsText, incrementSuffix) {
    const struct {
        const char *text;
        const char *expected;
    } cases[] = {{"41", "42"},
                 {"0", "1"},
                 {"x_1", "x_2"},
                 {"x_9", "x_10"},
                 {"a_b_99", "a_b_100"},
                 {"x_", "x_1"},
                 {"/g/Doom_3", "/g/Doom_4"},
                 {"Doom", "Doom_1"},
                 {"x_2a", "x_3"}};
    for (const auto &c : cases)
        EXPECT_EQ(incrementSuffix(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected))
            << c.text;
}

TEST(UtilsText, binaryDigits) {
    EXPECT_EQ(binaryDigits(16), QStringLiteral("10000"));
    EXPECT_EQ(binaryDigits(5), QStringLiteral("101"));
    EXPECT_EQ(binaryDigits(1), QStringLiteral("1"));
    EXPECT_EQ(binaryDigits(0), QStringLiteral("0"));
    // -1 is shown as its 32-bit two's-complement pattern, all ones.
    EXPECT_EQ(binaryDigits(-1), QString(32, QLatin1Char('1')));
}

} // namespace
