/*
 * Tests the text forms of stored fields: loader names, three-way game choices, CD-ROM kinds as
 * numbers, descriptions with line breaks as _aCapo_ markers, and game names made into names of
 * files in a single folder.
 */
#include "storage/StoredFormat.h"
#include "util/Utils.h"

#include <gtest/gtest.h>

namespace {

TEST(StoredFormatTest, loadersReadIgnoringCaseAndBlanksAndWriteOneSpelling) {
    const struct {
        const char *stored;
        LoaderKind loader;
        const char *written;
    } cases[] = {
        {"Dosbox", LoaderKind::dosbox, "Dosbox"},
        {" DOSBOX ", LoaderKind::dosbox, "Dosbox"},
        {"scummvm", LoaderKind::scummVM, "ScummVM"},
        {"windows", LoaderKind::windows, "Windows"},
        {"Amiga", LoaderKind::none, ""},
        {"", LoaderKind::none, ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(loaderFromText(QString::fromLatin1(c.stored)), c.loader) << c.stored;
        EXPECT_EQ(loaderText(loaderFromText(QString::fromLatin1(c.stored))),
                  QString::fromLatin1(c.written))
            << c.stored;
    }
}

// "False" only as the whole text, "True" also with blanks around it, any
// case; letters outside ASCII whose upper case is ASCII count as that.
TEST(StoredFormatTest, choicesReadIgnoringCase) {
    const struct {
        const char16_t *stored;
        GameChoice choice;
    } cases[] = {
        {u"False", GameChoice::off},           {u"fALSE", GameChoice::off},
        {u" False", GameChoice::byDefault},    {u"True", GameChoice::on},
        {u" tRUE\t", GameChoice::on},          {u"Tru", GameChoice::byDefault},
        {u"", GameChoice::byDefault},          {u"Default", GameChoice::byDefault},
        {u"fal\u017Fe", GameChoice::off},      {u" tru\u00E9 ", GameChoice::byDefault},
        {u"\u00A0True\u2003", GameChoice::on},
    };
    for (const auto &c : cases)
        EXPECT_EQ(choiceFromText(QString::fromUtf16(c.stored)), c.choice)
            << QString::fromUtf16(c.stored).toStdString();
}

TEST(StoredFormatTest, cdromKindIsANumberOrTheRecordIsInvalid) {
    CdromKind kind = CdromKind::physicalDrive;
    // " 3 " is trimmed and read as kind 3; on failure the earlier kind is left unchanged.
    EXPECT_TRUE(cdromKindFromText(QStringLiteral(" 3 "), kind));
    EXPECT_EQ(kind, CdromKind::daemonToolsImage);
    EXPECT_FALSE(cdromKindFromText(QStringLiteral("two"), kind));
    EXPECT_EQ(kind, CdromKind::daemonToolsImage);
    EXPECT_EQ(cdromKindText(CdromKind::dosboxImage), QStringLiteral("2"));
}

TEST(StoredFormatTest, descriptionLineBreaksOfEveryKindBecomeTheMarker) {
    // CRLF gives one marker, not two; a lone LF and a lone CR each give one.
    EXPECT_EQ(storedDescription(QStringLiteral("a\r\nb\nc\rd")),
              QStringLiteral("a_aCapo_b_aCapo_c_aCapo_d"));
}

TEST(StoredFormatTest, safeFileNameKeepsEveryNameInOneFolder) {
    EXPECT_EQ(safeFileName(QStringLiteral("../../x")), QStringLiteral(".._.._x"));
    EXPECT_EQ(safeFileName(QStringLiteral("Doom: \"II\" <*?|>\\")),
              QStringLiteral("Doom_ _II_ ______"));
    // Control characters such as line feed and tab are replaced as well.
    EXPECT_EQ(safeFileName(QStringLiteral("a\nb\tc")), QStringLiteral("a_b_c"));
    // Letters beyond ASCII are kept as they are.
    EXPECT_EQ(safeFileName(QStringLiteral("Żółw Ω")), QStringLiteral("Żółw Ω"));
}

} // namespace
