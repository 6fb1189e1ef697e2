/*
 * Tests Language, which holds a numbered message table taken either from the built-in Italian
 * texts or from a scrambled language file. The fixture writes files the way the program reads
 * them: each line is turned into Windows-1252 bytes, ended with CR LF, and scrambled unless asked
 * not to be. That lets each test build valid files and files that break one rule. The tests cover
 * lookups by number, falling back to Italian number by number, the header and extension rules,
 * setMsg, writing and reading back, and how file paths are formed from names.
 */
#include "language/Language.h"
#include "language/Message.h"
#include "support/TestText.h"

#include "platform/Windows1252.h"
#include "storage/FileScrambler.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

namespace {

class LanguageTest : public ::testing::Test {
protected:
    // Writes the lines, each with CR LF, as a scrambled language file.
    QString writeLanguage(const QString &name, const QStringList &lines, bool scramble = true) {
        QByteArray bytes;
        for (const QString &line : lines)
            bytes.append(windows1252::fromUnicode(line)).append("\r\n");
        // scramble = false writes the plain bytes, which the notScrambled case expects to be
        // refused.
        return folder.write(name, scramble ? scrambled(bytes) : bytes);
    }

    // A language file of count lines: header, name, then "text 3", "text 4"...
    QString writeNumbered(const QString &name, int count) {
        QStringList lines = {QStringLiteral("Pelmaro 1.1 language file"), QStringLiteral("Test")};
        for (int n = 3; n <= count; ++n)
            lines.append(QStringLiteral("text %1").arg(n));
        return writeLanguage(name, lines);
    }

    ScriptedUserInterface ui;
    TestFolder folder;
};

TEST_F(LanguageTest, builtInLanguage) {
    const Language italian;
    EXPECT_TRUE(italian.isValid());
    EXPECT_EQ(italian.getLanguageString(), qs("Italiano (Default)"));
    // The language name has a space before the bracket, while message 2 of the table has none. The
    // two are read from different places.
    EXPECT_EQ(italian.getMsg(Message::LanguageDisplayName), qs("Italiano(Default)"));
    EXPECT_EQ(italian.getFilePath(), QString());
    // Numbers below 1 or above the table size give the end marker, not an empty string.
    for (const int n : {0, -1, Language::builtinMessageCount + 1, 10000})
        EXPECT_EQ(italian.getMsg(n), qs("?_?END_OF_MESSAGES?_?")) << n;
}

TEST_F(LanguageTest, missingNumbersFallBackToItalianOneByOne) {
    QStringList lines = {QStringLiteral("Pelmaro 1.1 language file"), QStringLiteral("Deutsch")};
    for (int n = 3; n <= 100; ++n)
        lines.append(n == 40 ? QString() : QStringLiteral("  Text %1  ").arg(n));
    const Language german(writeLanguage(QStringLiteral("Deutsch.lan"), lines));
    const Language italian;

    ASSERT_TRUE(german.isValid());
    EXPECT_EQ(german.getLanguageString(), qs("Deutsch"));
    // The message count is the number of lines in the file (100), not the size of the built-in
    // table.
    EXPECT_EQ(german.getMsgCount(), 100);
    EXPECT_EQ(german.getMsg(Message::LanguageDisplayName), qs("Deutsch"));
    EXPECT_EQ(german.getMsg(Message::PackageNotFound), qs("Text 50"));
    EXPECT_EQ(german.getMsg(Message::FiltersHideEveryGame), qs("Text 100"));
    // An empty line is an empty message, not a gap.
    EXPECT_EQ(german.getMsg(Message::StopInstalledFilter), QString());
    // Messages beyond the file's 100 lines come from the Italian table one by one, for example
    // "Mostra note".
    EXPECT_EQ(german.getMsg(Message::ListFilters), italian.getMsg(Message::ListFilters));
    EXPECT_EQ(german.getMsg(Message::NameLabel), italian.getMsg(Message::NameLabel));
    EXPECT_EQ(german.getMsg(Message::ShowNotes), qs("Mostra note"));
    EXPECT_EQ(german.getMsg(Language::builtinMessageCount + 1), Language::endOfMessagesMarker());
    EXPECT_TRUE(ui.shown.isEmpty());
}

TEST_F(LanguageTest, aFileLongerThanTheTableKeepsItsExtraNumbers) {
    // One line more than the table: the extra number is kept, and the number after it is the end
    // marker.
    const int last = Language::builtinMessageCount + 1;
    const Language big(writeNumbered(QStringLiteral("Big.lan"), last));
    EXPECT_EQ(big.getMsg(last), QStringLiteral("text %1").arg(last));
    EXPECT_EQ(big.getMsg(last + 1), Language::endOfMessagesMarker());
}

struct ValidityCase {
    const char *name;
    const char *fileName;
    const char *header;
    bool scramble;
    bool valid;
};

class LanguageValidityTest : public LanguageTest,
                             public ::testing::WithParamInterface<ValidityCase> {};

TEST_P(LanguageValidityTest, validOnlyForAScrambledLanFileWithTheRightHeader) {
    const ValidityCase &c = GetParam();
    // Only the header line varies. The next lines are a name and message 3, so a valid file shows
    // "x3" and an invalid one shows the Italian text.
    const QString path = writeLanguage(
        qs(c.fileName), {qs(c.header), QStringLiteral("Name"), QStringLiteral("x3")}, c.scramble);
    const Language language(path);
    EXPECT_EQ(language.isValid(), c.valid);
    // The language name comes from the file name minus its four-character extension, valid or not,
    // so "English.LAN" still gives "English".
    EXPECT_EQ(language.getLanguageString(), qs(c.fileName).chopped(4));
    if (c.valid)
        EXPECT_EQ(language.getMsg(Message::ZlibNotFound), qs("x3"));
    else
        EXPECT_EQ(language.getMsg(Message::ZlibNotFound), Language().getMsg(Message::ZlibNotFound));
    EXPECT_TRUE(ui.shown.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    files, LanguageValidityTest,
    ::testing::Values(
        ValidityCase{"good", "English.lan", "Pelmaro 1.1 language file", true, true},
        ValidityCase{"otherVersion", "English.lan", "Pelmaro 7.3beta language file", true, true},
        ValidityCase{"extraWords", "English.lan", "Pelmaro 1.1 language file v2", true, true},
        ValidityCase{"capitalExtension", "English.LAN", "Pelmaro 1.1 language file", true, false},
        ValidityCase{"otherExtension", "English.txt", "Pelmaro 1.1 language file", true, false},
        ValidityCase{"notScrambled", "English.lan", "Pelmaro 1.1 language file", false, false},
        ValidityCase{"threeWords", "English.lan", "Pelmaro language file", true, false},
        ValidityCase{"wrongKind", "English.lan", "Pelmaro 1.1 game config file", true, false},
        ValidityCase{"wordCase", "English.lan", "pelmaro 1.1 Language file", true, false},
        ValidityCase{"doubleSpace", "English.lan", "Pelmaro  1.1 language file", true, false}),
    [](const ::testing::TestParamInfo<ValidityCase> &caseInfo) {
        return std::string(caseInfo.param.name);
    });

TEST_F(LanguageTest, aMissingFileIsInvalid) {
    const Language language(folder.file(QStringLiteral("Missing.lan")));
    EXPECT_FALSE(language.isValid());
    // Even with no file, the name and the path are taken from the given path.
    EXPECT_EQ(language.getLanguageString(), qs("Missing"));
    EXPECT_EQ(language.getFilePath(), folder.file(QStringLiteral("Missing.lan")));
}

TEST_F(LanguageTest, setMsgReplacesOrAppendsAsTheNextEntry) {
    Language language(writeNumbered(QStringLiteral("Short.lan"), 10));
    language.setMsg(5, QStringLiteral("five"));
    EXPECT_EQ(language.getMsg(Message::MinimumScreenResolution), qs("five"));
    // The file has 10 entries, so number 12 does not leave a gap. It is appended as entry 11: the
    // count becomes 11, the text reads back under the eleventh message, and the twelfth stays
    // Italian.
    language.setMsg(12, QStringLiteral("appended"));
    EXPECT_EQ(language.getMsgCount(), 11);
    EXPECT_EQ(language.getMsg(Message::FolderExistsUseAnyway), qs("appended"));
    EXPECT_EQ(language.getMsg(Message::Browse), Language().getMsg(Message::Browse));
    // Number 0 is outside the table and changes nothing.
    language.setMsg(0, QStringLiteral("ignored"));
    EXPECT_EQ(language.getMsgCount(), 11);
}

TEST_F(LanguageTest, aWrittenLanguageReadsBackTheSame) {
    Language source;
    source.setLanguageString(QStringLiteral("Français"));
    source.setMsg(3, QStringLiteral("Fichier zlib.dll introuvable — impossible de continuer."));
    source.setMsg(4, QStringLiteral("x"));
    source.setMsg(5, QStringLiteral("deux\r\nlignes\n"));
    source.setMsg(6, QString());
    const QString path = folder.file(QStringLiteral("Languages/Français.lan"));
    // A file already stands at the path, and writeFile must replace its content.
    folder.write(QStringLiteral("Languages/Français.lan"), "old content that is replaced");

    ASSERT_TRUE(source.writeFile(path));
    // The file on disk is scrambled, so plain text such as "Mostra note" cannot be found in its
    // bytes. Only the unscrambled bytes start with the header, which is written with a trailing
    // space.
    EXPECT_FALSE(TestFolder::read(path).contains("Mostra note"));
    EXPECT_TRUE(unscrambled(TestFolder::read(path)).startsWith("Pelmaro 1.1 language file \r\n"));

    const Language read(path);
    ASSERT_TRUE(read.isValid());
    EXPECT_EQ(read.getLanguageString(), qs("Français"));
    // writeFile writes every message of the table, so the file read back has the full count even
    // though only four texts were set.
    EXPECT_EQ(read.getMsgCount(), Language::builtinMessageCount);
    EXPECT_EQ(read.getMsg(Message::LanguageFileHeader), qs("Pelmaro 1.1 language file"));
    EXPECT_EQ(read.getMsg(Message::LanguageDisplayName), qs("Français"));
    EXPECT_EQ(read.getMsg(Message::ZlibNotFound),
              qs("Fichier zlib.dll introuvable — impossible de continuer."));
    EXPECT_EQ(read.getMsg(Message::CannotRunFromNetworkDrive), qs("x"));
    // A line break inside a text cannot be stored; the numbering stays whole.
    EXPECT_EQ(read.getMsg(Message::MinimumScreenResolution), qs("deux lignes"));
    EXPECT_EQ(read.getMsg(Message::Welcome), QString());
    EXPECT_EQ(read.getMsg(Message::ChooseFolder), source.getMsg(Message::ChooseFolder));
    EXPECT_EQ(read.getMsg(Message::ShowNotes), qs("Mostra note"));
    // The trailing space of message 104 is lost in a file.
    EXPECT_EQ(source.getMsg(Message::GameAlreadyLinkedToFile),
              qs("Esiste già un gioco associato al file "));
    EXPECT_EQ(read.getMsg(Message::GameAlreadyLinkedToFile),
              qs("Esiste già un gioco associato al file"));
    EXPECT_TRUE(ui.shown.isEmpty());
}

TEST_F(LanguageTest, writeFileFailsWhereNoFileCanBeMade) {
    // plainfile is an ordinary file, so no folder or file can be made under it.
    folder.write(QStringLiteral("plainfile"), "x");
    const Language italian;
    EXPECT_FALSE(italian.writeFile(folder.file(QStringLiteral("plainfile/Italiano.lan"))));
}

// A language name becomes a file of the languages folder only as a plain name.
TEST_F(LanguageTest, languageFilesAreNamedInsideTheirFolder) {
    const QString languages = folder.file(QStringLiteral("Config/Languages/"));
    // The file path is the folder plus name plus ".lan". A folder without a trailing slash gets
    // one.
    EXPECT_EQ(Language::languageFilePath(languages, qs("Français")),
              languages + qs("Français.lan"));
    EXPECT_EQ(
        Language::languageFilePath(folder.file(QStringLiteral("Config/Languages")), qs("English")),
        languages + qs("English.lan"));
    // Names with separators, parent steps, a line break, or no text give an empty path, as does an
    // empty folder.
    for (const char *name : {"../../outside", "/etc/x", "a/b", "..\\x", "line\nbreak", ""})
        EXPECT_TRUE(Language::languageFilePath(languages, qs(name)).isEmpty()) << name;
    EXPECT_TRUE(Language::languageFilePath(QString(), qs("English")).isEmpty());
}

} // namespace
