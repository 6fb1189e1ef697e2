/*
 * Tests the text forms that games are stored in. Loader names are read regardless of case and
 * surrounding blanks, and are written back in one spelling. CD-ROM kinds are stored as numbers.
 * Every kind of line break in a description becomes a marker. File names lose the characters that
 * could lead out of their folder. Each test feeds literal inputs and compares the results with the
 * expected strings.
 */
#include "storage/storedFormat.h"
#include "util/utils.h"

#include <gtest/gtest.h>

namespace {

TEST(storedFormatTest, loadersReadIgnoringCaseAndBlanksAndWriteOneSpelling) {
    const struct {
        const char *stored;
        loaderKind loader;
        const char *written;
    } cases[] = {
        {"Dosbox", loaderKind::dosbox, "Dosbox"},
        {" DOSBOX ", loaderKind::dosbox, "Dosbox"},
        {"scummvm", loaderKind::scummVM, "ScummVM"},
        {"windows", loaderKind::windows, "Windows"},
        {"Amiga", loaderKind::none, ""},
        {"", loaderKind::none, ""},
    };
    // An unknown or empty name gives loaderKind::none, which is written as an empty string, so a
    // round trip keeps only the names the program knows.
    for (const auto &c : cases) {
        EXPECT_EQ(loaderFromText(QString::fromLatin1(c.stored)), c.loader) << c.stored;
        EXPECT_EQ(loaderText(loaderFromText(QString::fromLatin1(c.stored))),
                  QString::fromLatin1(c.written))
            << c.stored;
    }
}

TEST(storedFormatTest, cdromKindIsANumberOrTheRecordIsInvalid) {
    // The starting value differs from the expected one, so the first check shows that parsing
    // wrote the kind.
    cdromKind kind = cdromKind::physicalDrive;
    EXPECT_TRUE(cdromKindFromText(QStringLiteral(" 3 "), kind));
    EXPECT_EQ(kind, cdromKind::daemonToolsImage);
    // A failed parse returns false and leaves the previous kind untouched.
    EXPECT_FALSE(cdromKindFromText(QStringLiteral("two"), kind));
    EXPECT_EQ(kind, cdromKind::daemonToolsImage);
    EXPECT_EQ(cdromKindText(cdromKind::dosboxImage), QStringLiteral("2"));
}

TEST(storedFormatTest, descriptionLineBreaksOfEveryKindBecomeTheMarker) {
    // "\r\n" must count as one break, giving one marker and not two.
    EXPECT_EQ(storedDescription(QStringLiteral("a\r\nb\nc\rd")),
              QStringLiteral("a_aCapo_b_aCapo_c_aCapo_d"));
}

TEST(storedFormatTest, safeFileNameKeepsEveryNameInOneFolder) {
    // Slashes become '_' while the dots stay, so the name can no longer climb out of its folder.
    EXPECT_EQ(safeFileName(QStringLiteral("../../x")), QStringLiteral(".._.._x"));
    EXPECT_EQ(safeFileName(QStringLiteral("Doom: \"II\" <*?|>\\")),
              QStringLiteral("Doom_ _II_ ______"));
    EXPECT_EQ(safeFileName(QStringLiteral("a\nb\tc")), QStringLiteral("a_b_c"));
    // Non-ASCII letters pass through unchanged.
    EXPECT_EQ(safeFileName(QStringLiteral("Żółw Ω")), QStringLiteral("Żółw Ω"));
}

} // namespace
