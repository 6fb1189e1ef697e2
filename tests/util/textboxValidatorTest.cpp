/*
 * Feeds a table of text boxes (text, caret position, selection length) to validatePathText and
 * compares each box afterwards. Leading spaces and the path-forbidden star, question mark, quote,
 * angle brackets and bar are expected to go. Slashes, backslashes, colons and inner or trailing
 * spaces remain. The caret shifts left by the characters removed before it, and the selection
 * loses those removed inside it, both held within the shortened text.
 */
#include "util/textboxValidatorModule.h"

#include <gtest/gtest.h>

namespace {

// The box before and after validation, plus a name that labels the case in test output.
struct boxCase {
    const char *name;
    const char *text;
    int caret;
    int selection;
    const char *expected;
    int expectedCaret;
    int expectedSelection;
};

class validatePathTextTest : public ::testing::TestWithParam<boxCase> {};

TEST_P(validatePathTextTest, cleansTheBox) {
    const boxCase &c = GetParam();
    pathTextBox box{QString::fromUtf8(c.text), c.caret, c.selection};
    validatePathText(&box);
    EXPECT_EQ(box.text, QString::fromUtf8(c.expected)) << c.name;
    EXPECT_EQ(box.selectionStart, c.expectedCaret) << c.name;
    EXPECT_EQ(box.selectionLength, c.expectedSelection) << c.name;
}

// Take "/home/Gi*ochi" with the caret at 9, just after the star: one character goes before the
// caret, which moves to 8. In "/ho|me" the bar lies after the caret at 1, so the caret stays.
INSTANTIATE_TEST_SUITE_P(
    cases, validatePathTextTest,
    ::testing::Values(
        boxCase{"star typed in the middle", "/home/Gi*ochi", 9, 0, "/home/Giochi", 8, 0},
        boxCase{"pasted with quotes", "\"/home/u/x\"", 11, 0, "/home/u/x", 9, 0},
        boxCase{"every forbidden one", "/a*b?c\"d<e>f|g", 14, 0, "/abcdefg", 8, 0},
        boxCase{"only forbidden ones", "*?|", 3, 0, "", 0, 0},
        boxCase{"space typed at the start", " /home", 1, 0, "/home", 0, 0},
        boxCase{"spaces at the start", "   /home", 3, 0, "/home", 0, 0},
        boxCase{"inner and trailing spaces stay", "/my games ", 10, 0, "/my games ", 10, 0},
        boxCase{"slash and backslash stay", "/a/b\\c", 6, 0, "/a/b\\c", 6, 0},
        boxCase{"colons stay on Linux", ":/a:b:", 2, 0, ":/a:b:", 2, 0},
        boxCase{"unchanged text keeps the caret", "/home", 3, 2, "/home", 3, 2},
        boxCase{"removed after the caret", "/ho|me", 1, 0, "/home", 1, 0},
        boxCase{"selection kept", "/ab*c", 4, 1, "/abc", 3, 1},
        boxCase{"selection shortened to the text", "/ab*", 1, 3, "/ab", 1, 2},
        boxCase{"caret beyond the text", "/a*", 9, 0, "/a", 2, 0}),
    [](const ::testing::TestParamInfo<boxCase> &caseInfo) {
        // Parameter names in gtest may hold only letters, digits and underscores, so any other
        // character of the case name is turned into '_'.
        std::string name = caseInfo.param.name;
        for (char &c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(validatePathText, nullBoxDoesNothing) {
    // The call must return without effect when there is no box; only a crash would fail it.
    validatePathText(nullptr);
}

} // namespace
