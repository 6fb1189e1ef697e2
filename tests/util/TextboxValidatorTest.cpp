/*
 * Runs validatePathText over a table of boxes, each holding text, a caret position and a selection
 * length. Characters not allowed in paths and leading spaces are expected to go, while slashes,
 * backslashes, colons and inner or trailing spaces stay. The caret moves left once for each
 * removed character before it. The selection loses removed characters inside it, and both are held
 * within the new text.
 */
#include "util/TextboxValidatorModule.h"

#include <gtest/gtest.h>

namespace {

// One case: the box before and after validation, plus a name shown in the test output.
struct BoxCase {
    const char *name;
    const char *text;
    int caret;
    int selection;
    const char *expected;
    int expectedCaret;
    int expectedSelection;
};

class ValidatePathTextTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(ValidatePathTextTest, cleansTheBox) {
    const BoxCase &c = GetParam();
    PathTextBox box{QString::fromUtf8(c.text), c.caret, c.selection};
    validatePathText(&box);
    EXPECT_EQ(box.text, QString::fromUtf8(c.expected)) << c.name;
    EXPECT_EQ(box.selectionStart, c.expectedCaret) << c.name;
    EXPECT_EQ(box.selectionLength, c.expectedSelection) << c.name;
}

// In "/ab*c" with the caret at 4 selecting "c", the star at 3 lies before the caret, giving caret
// 3 and selection 1. In "/ab*" selecting "ab*" from 1, the star is inside the selection, which
// shrinks to 2. A caret at 9 in a two-character result is held at 2.
INSTANTIATE_TEST_SUITE_P(
    cases, ValidatePathTextTest,
    ::testing::Values(
        BoxCase{"star typed in the middle", "/home/Gi*ochi", 9, 0, "/home/Giochi", 8, 0},
        BoxCase{"pasted with quotes", "\"/home/u/x\"", 11, 0, "/home/u/x", 9, 0},
        BoxCase{"every forbidden one", "/a*b?c\"d<e>f|g", 14, 0, "/abcdefg", 8, 0},
        BoxCase{"only forbidden ones", "*?|", 3, 0, "", 0, 0},
        BoxCase{"space typed at the start", " /home", 1, 0, "/home", 0, 0},
        BoxCase{"spaces at the start", "   /home", 3, 0, "/home", 0, 0},
        BoxCase{"inner and trailing spaces stay", "/my games ", 10, 0, "/my games ", 10, 0},
        BoxCase{"slash and backslash stay", "/a/b\\c", 6, 0, "/a/b\\c", 6, 0},
        BoxCase{"colons stay on Linux", ":/a:b:", 2, 0, ":/a:b:", 2, 0},
        BoxCase{"unchanged text keeps the caret", "/home", 3, 2, "/home", 3, 2},
        BoxCase{"removed after the caret", "/ho|me", 1, 0, "/home", 1, 0},
        BoxCase{"selection kept", "/ab*c", 4, 1, "/abc", 3, 1},
        BoxCase{"selection shortened to the text", "/ab*", 1, 3, "/ab", 1, 2},
        BoxCase{"caret beyond the text", "/a*", 9, 0, "/a", 2, 0}),
    [](const ::testing::TestParamInfo<BoxCase> &caseInfo) {
        // Gtest accepts only letters, digits and underscores in parameter names, so every other
        // character of the case name becomes '_'.
        std::string name = caseInfo.param.name;
        for (char &c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(ValidatePathText, nullBoxDoesNothing) {
    // Passing no box must simply return; the test fails only on a crash.
    validatePathText(nullptr);
}

} // namespace
