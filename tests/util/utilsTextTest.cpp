/*
 * Checks the text helpers from util/utils.h with table-driven Google Test cases. Split and replace
 * cases are structs fed through value-parameterized suites, and each failure message names the
 * input text. The other helpers use plain assertions or a loop over a local table. The tables pin
 * down edge behaviour: empty input, a trailing separator, an empty separator or search,
 * overlapping matches and negative numbers.
 */
#include "util/utils.h"

#include <gtest/gtest.h>

namespace {

struct splitCase {
    const char *text;
    const char *separator;
    QStringList expected;
};

class splitTextTest : public ::testing::TestWithParam<splitCase> {};

// The text is streamed so a failure names its case, because parameterized tests are otherwise
// reported only by index.
TEST_P(splitTextTest, piecesBetweenSeparators) {
    EXPECT_EQ(
        splitText(QString::fromUtf8(GetParam().text), QString::fromUtf8(GetParam().separator)),
        GetParam().expected)
        << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    cases, splitTextTest,
    ::testing::Values(
        splitCase{"", "\r\n", {}},
        splitCase{"a\r\nb\r\n", "\r\n", {QStringLiteral("a"), QStringLiteral("b")}},
        splitCase{"a\r\nb", "\r\n", {QStringLiteral("a"), QStringLiteral("b")}},
        splitCase{"a\r\n\r\nb\r\n", "\r\n", {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        splitCase{"\r\n", "\r\n", {QString()}},
        splitCase{"no separator", ";", {QStringLiteral("no separator")}},
        splitCase{"x__end__y__end__", "__end__", {QStringLiteral("x"), QStringLiteral("y")}},
        splitCase{"abc", "", {QStringLiteral("abc")}}));

struct replaceCase {
    const char *text;
    const char *search;
    const char *replacement;
    // With first 2, "a/b/c/d" keeps its first slash and loses the two after it.
    int first;
    // The 1-based number of the one match left untouched, 0 for none: with kept 2, "a/b/c" becomes
    // a\b/c.
    int kept;
    const char *expected;
};

class replaceTextTest : public ::testing::TestWithParam<replaceCase> {};

TEST_P(replaceTextTest, replacesTheChosenOccurrences) {
    const replaceCase &c = GetParam();
    EXPECT_EQ(replaceText(QString::fromUtf8(c.text), QString::fromUtf8(c.search),
                          QString::fromUtf8(c.replacement), c.first, c.kept),
              QString::fromUtf8(c.expected))
        << c.text << " first " << c.first << " kept " << c.kept;
}

INSTANTIATE_TEST_SUITE_P(cases, replaceTextTest,
                         ::testing::Values(replaceCase{"a/b/c", "/", "\\", 0, 0, "a\\b\\c"},
                                           replaceCase{"a/b/c", "/", "\\", 0, 2, "a\\b/c"},
                                           replaceCase{"a/b/c/d", "/", "", 2, 0, "a/bcd"},
                                           replaceCase{":C:\\x:y", ":", "", 0, 2, "C:\\xy"},
                                           replaceCase{"aaaa", "aa", "b", 0, 0, "bb"},
                                           // A left occurrence moves on by one character,
                                           // so overlapping ones are counted.
                                           replaceCase{"aaa", "aa", "b", 0, 1, "ab"},
                                           replaceCase{"abc", "x", "y", 0, 0, "abc"},
                                           replaceCase{"abc", "", "y", 0, 0, "abc"},
                                           replaceCase{"", "a", "b", 0, 0, ""}));

TEST(utilsText, containsChar) {
    EXPECT_TRUE(containsChar(QStringLiteral("C:\\x"), QLatin1Char(':')));
    EXPECT_FALSE(containsChar(QStringLiteral("abc"), QLatin1Char(':')));
    EXPECT_FALSE(containsChar(QString(), QLatin1Char(':')));
}

// Digits after the last underscore are incremented, and a name without them gets "_1". For "x_2a"
// only the leading digit counts and the rest is dropped.
TEST(utilsText, incrementSuffix) {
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

TEST(utilsText, binaryDigits) {
    EXPECT_EQ(binaryDigits(16), QStringLiteral("10000"));
    EXPECT_EQ(binaryDigits(5), QStringLiteral("101"));
    EXPECT_EQ(binaryDigits(1), QStringLiteral("1"));
    EXPECT_EQ(binaryDigits(0), QStringLiteral("0"));
    // -1 comes out as 32 ones, its 32-bit two's complement bits.
    EXPECT_EQ(binaryDigits(-1), QString(32, QLatin1Char('1')));
}

} // namespace
