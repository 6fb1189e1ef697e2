// The menu bar's keyboard mnemonics, made from titles that have none.
#include "ui/main_window/MenuMnemonics.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

struct MnemonicCase {
    const char *what;
    QStringList titles;
    QStringList expected;
};

// Worked case: "File" takes F; "filtri" finds f already taken, with case ignored, and takes i;
// "Fine" finds F and i taken and takes n. A lone & is doubled so it shows as itself. In the fourth
// case "ab" takes a and "b" takes b, so "ba" has no free letter and comes back unchanged, while
// "Ärger" shows that a letter beyond ASCII can be chosen.
TEST(MenuMnemonics, eachTitleTakesItsFirstFreeLetter) {
    const MnemonicCase cases[] = {
        {"English",
         {QStringLiteral("File"), QStringLiteral("Actions"), QStringLiteral("List"),
          QStringLiteral("Settings")},
         {QStringLiteral("&File"), QStringLiteral("&Actions"), QStringLiteral("&List"),
          QStringLiteral("&Settings")}},
        {"a letter taken before, in another case",
         {QStringLiteral("File"), QStringLiteral("filtri"), QStringLiteral("Fine")},
         {QStringLiteral("&File"), QStringLiteral("f&iltri"), QStringLiteral("Fi&ne")}},
        {"a plain & stays plain and is never the mnemonic",
         {QStringLiteral("& Co"), QStringLiteral("Rock & Roll")},
         {QStringLiteral("&& &Co"), QStringLiteral("&Rock && Roll")}},
        {"no free letter, and letters beyond ASCII",
         {QStringLiteral("ab"), QStringLiteral("b"), QStringLiteral("ba"), QStringLiteral("Ärger")},
         {QStringLiteral("&ab"), QStringLiteral("&b"), QStringLiteral("ba"),
          QStringLiteral("&Ärger")}},
        {"nothing to choose", {QString(), QStringLiteral("?")}, {QString(), QStringLiteral("?")}},
    };
    // Each case streams its what text, so a failure names the case instead of only the table
    // index.
    for (const MnemonicCase &c : cases)
        EXPECT_EQ(withMenuMnemonics(c.titles), c.expected) << c.what;
}

// A caption that already marks a letter with & keeps it, and no other caption gets that letter:
// "Yellow" cannot have Y because "&Yes" holds it, so it takes e. "Options" loses O to "OK" and
// takes p. In "&&x" the literal && stays and a new & goes before x. "A" finds a taken by "a" and
// stays as it was; "..." and the empty caption have no letter.
TEST(MenuMnemonics, aDialogsButtonsKeepTheirLettersAndTheOthersTakeFreeOnes) {
    const MnemonicCase cases[] = {
        {"plain captions",
         {QStringLiteral("OK"), QStringLiteral("Cancel"), QStringLiteral("Options")},
         {QStringLiteral("&OK"), QStringLiteral("&Cancel"), QStringLiteral("O&ptions")}},
        {"a letter given before stays and is not taken again, wherever it stands",
         {QStringLiteral("Open"), QStringLiteral("&Yes"), QStringLiteral("Yellow")},
         {QStringLiteral("&Open"), QStringLiteral("&Yes"), QStringLiteral("Y&ellow")}},
        {"a plain && is no letter and stays plain",
         {QStringLiteral("&&x"), QStringLiteral("R&&D")},
         {QStringLiteral("&&&x"), QStringLiteral("&R&&D")}},
        {"no free letter: as it was",
         {QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("..."), QString()},
         {QStringLiteral("&a"), QStringLiteral("A"), QStringLiteral("..."), QString()}},
    };
    for (const MnemonicCase &c : cases)
        EXPECT_EQ(withButtonMnemonics(c.titles), c.expected) << c.what;
}

} // namespace
