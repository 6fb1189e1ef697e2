/*
 * Tests how languageClass loads, validates and writes language files. A fixture builds files line
 * by line in Windows-1252 with CR LF endings, scrambled unless asked otherwise, inside a temporary
 * folder. A scripted user interface records anything the class shows, and most tests require that
 * nothing is shown. The cases cover the built-in Italian table, fallback to Italian for each
 * number a file lacks, the header and extension rules, setMsg replacing or appending, a write and
 * read round trip, and turning language names into file paths.
 */
#include "language/languageClass.h"
#include "support/testText.h"

#include "platform/windows1252.h"
#include "storage/fileScrambler.h"
#include "support/scriptedUserInterface.h"
#include "support/testFolder.h"

#include <gtest/gtest.h>

namespace {

class languageClassTest : public ::testing::Test {
protected:
    // Writes the lines, each with CR LF, as a scrambled language file.
    QString writeLanguage(const QString &name, const QStringList &lines, bool scramble = true) {
        // Each line is encoded on its own and followed by CR LF, the last line included, so the
        // file always ends with a line break.
        QByteArray bytes;
        for (const QString &line : lines)
            bytes.append(windows1252::fromUnicode(line)).append("\r\n");
        // Unscrambled bytes let a test show that a plain-text file is rejected even with a correct
        // header.
        return folder.write(name, scramble ? scrambled(bytes) : bytes);
    }

    // A language file of count lines: header, name, then "text 3", "text 4"...
    QString writeNumbered(const QString &name, int count) {
        QStringList lines = {QStringLiteral("Pelmaro 1.1 language file"), QStringLiteral("Test")};
        for (int n = 3; n <= count; ++n)
            lines.append(QStringLiteral("text %1").arg(n));
        return writeLanguage(name, lines);
    }

    // Records every notice and question the code under test shows; checking that it is empty
    // proves loading and writing never prompt the user.
    scriptedUserInterface ui;
    testFolder folder;
};

TEST_F(languageClassTest, builtInLanguage) {
    const languageClass italian;
    EXPECT_TRUE(italian.isValid());
    EXPECT_EQ(italian.getLanguageString(), qs("Italiano (Default)"));
    EXPECT_EQ(italian.getMsg(2), qs("Italiano(Default)"));
    EXPECT_EQ(italian.getFilePath(), QString());
    // Zero, negative numbers and numbers past the table all return the end marker rather than an
    // empty string.
    for (const int n : {0, -1, languageClass::builtinMessageCount + 1, 10000})
        EXPECT_EQ(italian.getMsg(n), qs("?_?END_OF_MESSAGES?_?")) << n;
}

TEST_F(languageClassTest, missingNumbersFallBackToItalianOneByOne) {
    QStringList lines = {QStringLiteral("Pelmaro 1.1 language file"), QStringLiteral("Deutsch")};
    for (int n = 3; n <= 100; ++n)
        lines.append(n == 40 ? QString() : QStringLiteral("  Text %1  ").arg(n));
    const languageClass german(writeLanguage(QStringLiteral("Deutsch.lan"), lines));
    const languageClass italian;

    ASSERT_TRUE(german.isValid());
    EXPECT_EQ(german.getLanguageString(), qs("Deutsch"));
    // The count is the file's line count, header and name included, not the size of the built-in
    // table.
    EXPECT_EQ(german.getMsgCount(), 100);
    EXPECT_EQ(german.getMsg(2), qs("Deutsch"));
    EXPECT_EQ(german.getMsg(50), qs("Text 50"));
    EXPECT_EQ(german.getMsg(100), qs("Text 100"));
    // An empty line is an empty message, not a gap.
    EXPECT_EQ(german.getMsg(40), QString());
    // Numbers past the file's 100 lines come from the built-in table, each one on its own.
    EXPECT_EQ(german.getMsg(101), italian.getMsg(101));
    EXPECT_EQ(german.getMsg(150), italian.getMsg(150));
    EXPECT_EQ(german.getMsg(262), qs("Mostra note"));
    EXPECT_EQ(german.getMsg(languageClass::builtinMessageCount + 1),
              languageClass::endOfMessagesMarker());
    EXPECT_TRUE(ui.shown.isEmpty());
}

TEST_F(languageClassTest, aFileLongerThanTheTableKeepsItsExtraNumbers) {
    // One more than the table, so this number exists only in the file.
    const int last = languageClass::builtinMessageCount + 1;
    const languageClass big(writeNumbered(QStringLiteral("Big.lan"), last));
    EXPECT_EQ(big.getMsg(last), QStringLiteral("text %1").arg(last));
    // Past both the file's end and the table, nothing is left to fall back on.
    EXPECT_EQ(big.getMsg(last + 1), languageClass::endOfMessagesMarker());
}

struct validityCase {
    const char *name;
    const char *fileName;
    const char *header;
    bool scramble;
    bool valid;
};

class languageValidityTest : public languageClassTest,
                             public ::testing::WithParamInterface<validityCase> {};

TEST_P(languageValidityTest, validOnlyForAScrambledLanFileWithTheRightHeader) {
    const validityCase &c = GetParam();
    const QString path = writeLanguage(
        qs(c.fileName), {qs(c.header), QStringLiteral("Name"), QStringLiteral("x3")}, c.scramble);
    const languageClass language(path);
    EXPECT_EQ(language.isValid(), c.valid);
    // Whether the file is valid or not, the language name is the file name without its
    // four-character extension; an invalid file supplies no texts, so every number falls back to
    // Italian.
    EXPECT_EQ(language.getLanguageString(), qs(c.fileName).chopped(4));
    if (c.valid)
        EXPECT_EQ(language.getMsg(3), qs("x3"));
    else
        EXPECT_EQ(language.getMsg(3), languageClass().getMsg(3));
    EXPECT_TRUE(ui.shown.isEmpty());
}

// The cases set the rules: the extension must be exactly .lan in lowercase and the file must be
// scrambled. The header needs the program's word, any second word, then language file, in that
// case and split by single spaces; further words are accepted.
INSTANTIATE_TEST_SUITE_P(
    files, languageValidityTest,
    ::testing::Values(
        validityCase{"good", "English.lan", "Pelmaro 1.1 language file", true, true},
        validityCase{"otherVersion", "English.lan", "Pelmaro 7.3beta language file", true, true},
        validityCase{"extraWords", "English.lan", "Pelmaro 1.1 language file v2", true, true},
        validityCase{"capitalExtension", "English.LAN", "Pelmaro 1.1 language file", true, false},
        validityCase{"otherExtension", "English.txt", "Pelmaro 1.1 language file", true, false},
        validityCase{"notScrambled", "English.lan", "Pelmaro 1.1 language file", false, false},
        validityCase{"threeWords", "English.lan", "Pelmaro language file", true, false},
        validityCase{"wrongKind", "English.lan", "Pelmaro 1.1 game config file", true, false},
        validityCase{"wordCase", "English.lan", "pelmaro 1.1 Language file", true, false},
        validityCase{"doubleSpace", "English.lan", "Pelmaro  1.1 language file", true, false}),
    [](const ::testing::TestParamInfo<validityCase> &caseInfo) {
        // The case label becomes the test name, so a failure reports which file rule broke.
        return std::string(caseInfo.param.name);
    });

TEST_F(languageClassTest, aMissingFileIsInvalid) {
    // A missing file still yields an object that is named from the file and keeps its path, but is
    // invalid.
    const languageClass language(folder.file(QStringLiteral("Missing.lan")));
    EXPECT_FALSE(language.isValid());
    EXPECT_EQ(language.getLanguageString(), qs("Missing"));
    EXPECT_EQ(language.getFilePath(), folder.file(QStringLiteral("Missing.lan")));
}

TEST_F(languageClassTest, setMsgReplacesOrAppendsAsTheNextEntry) {
    languageClass language(writeNumbered(QStringLiteral("Short.lan"), 10));
    language.setMsg(5, QStringLiteral("five"));
    EXPECT_EQ(language.getMsg(5), qs("five"));
    // The file has 11 lines, so number 12 is appended as the next entry, number 11, and is not
    // stored at 12; 12 itself still falls back to Italian.
    language.setMsg(12, QStringLiteral("appended"));
    EXPECT_EQ(language.getMsgCount(), 11);
    EXPECT_EQ(language.getMsg(11), qs("appended"));
    EXPECT_EQ(language.getMsg(12), languageClass().getMsg(12));
    // Number 0 is ignored and adds no entry.
    language.setMsg(0, QStringLiteral("ignored"));
    EXPECT_EQ(language.getMsgCount(), 11);
}

TEST_F(languageClassTest, aWrittenLanguageReadsBackTheSame) {
    // A default object starts as the whole Italian table, so the written file holds every message,
    // changed or not.
    languageClass source;
    source.setLanguageString(QStringLiteral("Français"));
    source.setMsg(3, QStringLiteral("Fichier zlib.dll introuvable — impossible de continuer."));
    source.setMsg(4, QStringLiteral("x"));
    // A stored line break would split one message over two lines and shift every number after it.
    source.setMsg(5, QStringLiteral("deux\r\nlignes\n"));
    source.setMsg(6, QString());
    const QString path = folder.file(QStringLiteral("Languages/Français.lan"));
    // The old content must be replaced, not added to.
    folder.write(QStringLiteral("Languages/Français.lan"), "old content that is replaced");

    ASSERT_TRUE(source.writeFile(path));
    // A known Italian text must not appear in the raw bytes, which shows the file is not written
    // as plain text.
    EXPECT_FALSE(testFolder::read(path).contains("Mostra note"));
    // The header is written with a space before CR LF; reading trims it, as message 1 shows below.
    EXPECT_TRUE(unscrambled(testFolder::read(path)).startsWith("Pelmaro 1.1 language file \r\n"));

    const languageClass read(path);
    ASSERT_TRUE(read.isValid());
    EXPECT_EQ(read.getLanguageString(), qs("Français"));
    // The source started from the full table, so the file read back has exactly that many
    // messages.
    EXPECT_EQ(read.getMsgCount(), languageClass::builtinMessageCount);
    EXPECT_EQ(read.getMsg(1), qs("Pelmaro 1.1 language file"));
    EXPECT_EQ(read.getMsg(2), qs("Français"));
    EXPECT_EQ(read.getMsg(3), qs("Fichier zlib.dll introuvable — impossible de continuer."));
    EXPECT_EQ(read.getMsg(4), qs("x"));
    // A line break inside a text cannot be stored; the numbering stays whole.
    EXPECT_EQ(read.getMsg(5), qs("deux lignes"));
    EXPECT_EQ(read.getMsg(6), QString());
    EXPECT_EQ(read.getMsg(7), source.getMsg(7));
    EXPECT_EQ(read.getMsg(262), qs("Mostra note"));
    // The trailing space of message 104 is lost in a file.
    EXPECT_EQ(source.getMsg(104), qs("Esiste già un gioco associato al file "));
    // Every line is trimmed on reading, so trailing spaces never survive a round trip.
    EXPECT_EQ(read.getMsg(104), qs("Esiste già un gioco associato al file"));
    EXPECT_TRUE(ui.shown.isEmpty());
}

TEST_F(languageClassTest, writeFileFailsWhereNoFileCanBeMade) {
    // A plain file stands where the parent folder would have to be, so no file can be created
    // under it.
    folder.write(QStringLiteral("plainfile"), "x");
    const languageClass italian;
    EXPECT_FALSE(italian.writeFile(folder.file(QStringLiteral("plainfile/Italiano.lan"))));
}

// A language name becomes a file of the languages folder only as a plain name.
TEST_F(languageClassTest, languageFilesAreNamedInsideTheirFolder) {
    const QString languages = folder.file(QStringLiteral("Config/Languages/"));
    EXPECT_EQ(languageClass::languageFilePath(languages, qs("Français")),
              languages + qs("Français.lan"));
    // The trailing slash on the folder is optional; the result is the same path either way.
    EXPECT_EQ(languageClass::languageFilePath(folder.file(QStringLiteral("Config/Languages")),
                                              qs("English")),
              languages + qs("English.lan"));
    // A path separator, a parent step, a line break or an empty name gives an empty path instead
    // of a path outside the folder.
    for (const char *name : {"../../outside", "/etc/x", "a/b", "..\\x", "line\nbreak", ""})
        EXPECT_TRUE(languageClass::languageFilePath(languages, qs(name)).isEmpty()) << name;
    // An empty folder also gives an empty path.
    EXPECT_TRUE(languageClass::languageFilePath(QString(), qs("English")).isEmpty());
}

} // namespace
