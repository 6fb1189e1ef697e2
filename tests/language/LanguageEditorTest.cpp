// The language editor's logic: creating, modifying (renaming) and deleting
// language files, its checks, and names that must never become file names.
#include "language/LanguageEditor.h"
#include "language/AvailableLanguages.h"
#include "language/BuiltinMessages.h"
#include "language/CurrentMessage.h"
#include "language/Message.h"
#include "settings/Settings.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestFolder.h"
#include "support/TestSettings.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Message numbers start at 1 and the list at 0, so message 17 is entry 16.
QString messageText(int number) {
    return builtinMessages().at(number - 1);
}

class LanguageEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Points the program's main folder at the temporary one and creates Config/Languages, the
        // folder the editor writes into.
        useMainFolder(m_main);
        QDir().mkpath(folder());
    }
    void TearDown() override { Settings::instance().resetForTests(); }

    QString folder() const { return m_main.file(QStringLiteral("Config/Languages/")); }
    QStringList files() const {
        // Hidden files are listed too, so a stray temporary or dot file left by a save would show
        // up. The names are sorted for a stable comparison.
        QStringList names = QDir(folder()).entryList(QDir::Files | QDir::Hidden);
        names.sort();
        return names;
    }
    // A language file written by the program itself, with one text changed.
    void writeLanguage(const QString &name, int number, const QString &text) {
        // The file starts from the built-in table, so every text except the changed one is the
        // Italian one.
        Language language;
        language.setLanguageString(name);
        language.setMsg(number, text);
        ASSERT_TRUE(language.writeFile(folder() + name + QStringLiteral(".lan")));
    }
    // A fresh list, made current on the named language.
    std::unique_ptr<AvailableLanguages> languages(const QString &current) {
        // The list, Settings and the global current language are all set to the same language,
        // matching the state the program keeps. The editor takes the list by reference, so the
        // returned list must outlive it.
        auto list = std::make_unique<AvailableLanguages>(folder());
        list->setCurrentLanguageString(current);
        Settings::instance().setLanguageString(current);
        setCurrentLanguage(list->current());
        return list;
    }
    QStringList noticeTexts() const {
        QStringList texts;
        for (const auto &m : m_ui.shown)
            texts.append(m.text);
        return texts;
    }

    TestFolder m_main;
    ScriptedUserInterface m_ui;
};

TEST_F(LanguageEditorTest, createWritesEveryMessageAndKeepsTheCurrentLanguage) {
    auto list = languages(Language::defaultLanguageName());
    LanguageEditor editor(*list, folder());
    editor.setCreateMode(true);
    // In create mode there is no old language, so the old name shows the NewLanguage text.
    EXPECT_EQ(editor.oldName(), messageText(Message::NewLanguage));
    // Every message of the table has a row, the added ones too.
    ASSERT_EQ(editor.rowCount(), Language::builtinMessageCount - 2);
    EXPECT_EQ(LanguageEditor::messageNumber(editor.rowCount() - 1), Language::builtinMessageCount);

    // The blanks around the name are trimmed: the file is "English.lan" and the display name is
    // "English".
    editor.setNewName(QStringLiteral("  English "));
    editor.setEditedText(14, QStringLiteral("  Cancel  ")); // message 17
    // An empty edit keeps the base text. Message 3 is written as the Italian text, as checked
    // below with ZlibNotFound.
    editor.setEditedText(0, QString());                     // message 3 left empty
    editor.setEditedText(editor.rowCount() - 1, QStringLiteral("Last one"));
    ASSERT_TRUE(editor.save());

    EXPECT_EQ(files(), QStringList(QStringLiteral("English.lan")));
    const Language written(folder() + QStringLiteral("English.lan"));
    ASSERT_TRUE(written.isValid());
    EXPECT_EQ(written.getMsgCount(), Language::builtinMessageCount);
    EXPECT_EQ(written.getMsg(Message::LanguageDisplayName), QStringLiteral("English"));
    EXPECT_EQ(written.getMsg(Message::Cancel), QStringLiteral("Cancel"));
    EXPECT_EQ(written.getMsg(Message::ZlibNotFound), messageText(Message::ZlibNotFound));
    EXPECT_EQ(written.getMsg(Language::builtinMessageCount), QStringLiteral("Last one"));
    // Saving a new language adds it after the built-in one but does not switch to it. Both the
    // list's current and the Settings name stay on the built-in language.
    ASSERT_EQ(list->getList().size(), 2u);
    EXPECT_EQ(list->getList().back()->getLanguageString(), QStringLiteral("English"));
    EXPECT_EQ(list->current(), list->getList().front().get());
    EXPECT_EQ(Settings::instance().getLanguageString(), Language::defaultLanguageName());
}

TEST_F(LanguageEditorTest, theBuiltInLanguageCanOnlyBeTheStartOfANewOne) {
    auto list = languages(Language::defaultLanguageName());
    LanguageEditor editor(*list, folder());
    // The built-in language has no file to modify. Asking for modify mode leaves the editor in
    // create mode, and delete is refused.
    editor.setCreateMode(false);
    EXPECT_TRUE(editor.isCreateMode());
    EXPECT_FALSE(editor.deleteLanguage());
}

// Names that are refused, and the text that says so.
struct NameCase {
    const char *label;
    QString name;
    int message;
};

// Lets gtest print the label instead of the bytes of the struct.
void PrintTo(const NameCase &c, std::ostream *os) {
    *os << c.label;
}

class HostileNameTest : public LanguageEditorTest,
                        public ::testing::WithParamInterface<NameCase> {};

TEST_P(HostileNameTest, neverBecomesAFile) {
    const NameCase &c = GetParam();
    writeLanguage(QStringLiteral("Deutsch"), Message::Cancel, QStringLiteral("Abbrechen"));
    // Each name is tried both as a new language and as a rename of Deutsch, the current language.
    for (bool create : {true, false}) {
        auto list = languages(QStringLiteral("Deutsch"));
        LanguageEditor editor(*list, folder());
        editor.setCreateMode(create);
        editor.setNewName(c.name);
        // The notice list is cleared each round, so exactly one refusal notice is counted per
        // attempt.
        m_ui.shown.clear();
        EXPECT_FALSE(editor.save()) << (create ? "create" : "modify");
        ASSERT_EQ(m_ui.shown.size(), 1);
        // endsWith allows the notice to carry text before the reason.
        EXPECT_TRUE(m_ui.shown.first().text.endsWith(messageText(c.message)))
            << m_ui.shown.first().text.toStdString();
        // After a refusal, the languages folder still holds only Deutsch.lan, nothing was made
        // beside Config in the main folder, and the list still has its two entries.
        EXPECT_EQ(files(), QStringList(QStringLiteral("Deutsch.lan")));
        EXPECT_EQ(QDir(m_main.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList(QStringLiteral("Config")));
        EXPECT_EQ(list->getList().size(), 2u);
    }
}

// The names cover blanks, dot names, path separators of both kinds, control characters, the
// built-in name in any case with blanks, and a name of 300 characters.
INSTANTIATE_TEST_SUITE_P(
    language, HostileNameTest,
    ::testing::Values(
        NameCase{"empty", QString(), Message::EnterLanguage},
        NameCase{"blank", QStringLiteral("   "), Message::EnterLanguage},
        NameCase{"parent", QStringLiteral(".."), Message::InvalidLanguageName},
        NameCase{"dot", QStringLiteral("."), Message::InvalidLanguageName},
        NameCase{"hidden", QStringLiteral(".hidden"), Message::InvalidLanguageName},
        NameCase{"upward", QStringLiteral("../../evil"), Message::InvalidLanguageName},
        NameCase{"separator", QStringLiteral("a/b"), Message::InvalidLanguageName},
        NameCase{"backslash", QStringLiteral("a\\b"), Message::InvalidLanguageName},
        NameCase{"control", QStringLiteral("bad\x01name"), Message::InvalidLanguageName},
        NameCase{"lineBreak", QStringLiteral("two\nlines"), Message::InvalidLanguageName},
        NameCase{"builtin", QStringLiteral("Italiano (Default)"), Message::InvalidLanguageName},
        NameCase{"builtinOtherCase", QStringLiteral(" italiano (default) "),
                 Message::InvalidLanguageName},
        NameCase{"tooLong", QString(300, QLatin1Char('x')), Message::InvalidLanguageName}),
    [](const ::testing::TestParamInfo<NameCase> &paramInfo) { return paramInfo.param.label; });

TEST_F(LanguageEditorTest, anExistingNameInOtherCapitalsIsRefused) {
    writeLanguage(QStringLiteral("Deutsch"), Message::Cancel, QStringLiteral("Abbrechen"));
    writeLanguage(QStringLiteral("English"), Message::Cancel, QStringLiteral("Cancel"));
    auto list = languages(QStringLiteral("Deutsch"));
    LanguageEditor create(*list, folder());
    create.setCreateMode(true);
    create.setNewName(QStringLiteral("ENGLISH"));
    // Names clash ignoring case, so "ENGLISH" is refused when English.lan exists.
    EXPECT_FALSE(create.save());
    // Modify mode: its own name is allowed, another language's is not.
    LanguageEditor modify(*list, folder());
    modify.setNewName(QStringLiteral("english"));
    EXPECT_FALSE(modify.save());
    modify.setNewName(QStringLiteral("Deutsch"));
    EXPECT_TRUE(modify.save());
    // Each of the two refusals shows one LanguageExists notice. The allowed save of Deutsch under
    // its own name shows none.
    EXPECT_EQ(noticeTexts(), QStringList(2, messageText(Message::LanguageExists)));
}

TEST_F(LanguageEditorTest, renamingWritesTheNewFileAndDeletesTheOld) {
    writeLanguage(QStringLiteral("Deutsch"), Message::Cancel, QStringLiteral("Abbrechen"));
    auto list = languages(QStringLiteral("Deutsch"));
    // The editor changes the current Language object in place, so this pointer must see the new
    // name and text after the save.
    Language *edited = list->current();
    LanguageEditor editor(*list, folder());
    EXPECT_FALSE(editor.isCreateMode());
    EXPECT_EQ(editor.newName(), QStringLiteral("Deutsch"));
    // Row 14 is message 17 (Cancel), whose base is the German text written above. Row 15, edited
    // next, is message 18.
    EXPECT_EQ(editor.baseText(14), QStringLiteral("Abbrechen"));
    editor.setEditedText(15, QStringLiteral("Ja!"));
    editor.setNewName(QStringLiteral("Deutsch (neu)"));
    ASSERT_TRUE(editor.save());

    EXPECT_EQ(files(), QStringList(QStringLiteral("Deutsch (neu).lan")));
    EXPECT_EQ(edited->getLanguageString(), QStringLiteral("Deutsch (neu)"));
    EXPECT_EQ(edited->getMsg(Message::OnlyPelmaroGamesImport), QStringLiteral("Ja!"));
    EXPECT_EQ(edited->getMsg(Message::Cancel), QStringLiteral("Abbrechen"));
    // Renaming the current language also renames it in Settings. A fresh list read from disk then
    // holds only the new file.
    EXPECT_EQ(Settings::instance().getLanguageString(), QStringLiteral("Deutsch (neu)"));
    EXPECT_EQ(AvailableLanguages(folder()).getNames(),
              (QStringList{Language::defaultLanguageName(), QStringLiteral("Deutsch (neu)")}));
}

TEST_F(LanguageEditorTest, aFailedWriteKeepsTheOldFile) {
    writeLanguage(QStringLiteral("Deutsch"), Message::Cancel, QStringLiteral("Abbrechen"));
    auto list = languages(QStringLiteral("Deutsch"));
    LanguageEditor editor(*list, folder());
    // The new file cannot be written: a folder stands where it would go.
    QDir().mkpath(folder() + QStringLiteral("Neu.lan.part"));
    QDir().mkpath(folder() + QStringLiteral("Neu.lan.part/x"));
    editor.setNewName(QStringLiteral("Neu"));
    EXPECT_FALSE(editor.save());
    EXPECT_EQ(noticeTexts(), QStringList(messageText(Message::LanguageFileNotWritten)));
    EXPECT_TRUE(QFile::exists(folder() + QStringLiteral("Deutsch.lan")));
    // After the failure the current language keeps its old name, and only the
    // LanguageFileNotWritten notice is shown.
    EXPECT_EQ(list->current()->getLanguageString(), QStringLiteral("Deutsch"));
}

TEST_F(LanguageEditorTest, anExistingFileIsReplacedOnlyWhenTheUserAgrees) {
    writeLanguage(QStringLiteral("Deutsch"), Message::Cancel, QStringLiteral("Abbrechen"));
    // A file of the name that is no language (wrong header): not in the list.
    const QString other = m_main.write(QStringLiteral("Config/Languages/Klingon.lan"), "qapla");
    for (const UserAnswer answer : {UserAnswer::No, UserAnswer::Yes}) {
        auto list = languages(QStringLiteral("Deutsch"));
        LanguageEditor editor(*list, folder());
        editor.setCreateMode(true);
        editor.setNewName(QStringLiteral("Klingon"));
        // The answer is queued before save, which asks once. No keeps "qapla" and returns false;
        // Yes overwrites and returns true.
        m_ui.answers.enqueue(answer);
        m_ui.shown.clear();
        EXPECT_EQ(editor.save(), answer == UserAnswer::Yes);
        ASSERT_EQ(m_ui.shown.size(), 1);
        // The question is built from four texts joined by single spaces: TheFile, the full path,
        // AlreadyExists and ReplaceIt.
        EXPECT_EQ(m_ui.shown.first().text, messageText(Message::TheFile) + QLatin1Char(' ') +
                                               other + QLatin1Char(' ') +
                                               messageText(Message::AlreadyExists) +
                                               QLatin1Char(' ') + messageText(Message::ReplaceIt));
        EXPECT_EQ(m_ui.shown.first().title, messageText(Message::ReplaceFileTitle));
        EXPECT_EQ(TestFolder::read(other) == "qapla", answer != UserAnswer::Yes);
    }
    // After the Yes round the file is a valid language started from Deutsch, the current language,
    // not from the Italian table.
    const Language written(other);
    EXPECT_TRUE(written.isValid());
    EXPECT_EQ(written.getMsg(Message::Cancel), QStringLiteral("Abbrechen"))
        << "starts from the current language";
}

TEST_F(LanguageEditorTest, deletingTheCurrentLanguageMakesTheBuiltInCurrent) {
    writeLanguage(QStringLiteral("Deutsch"), Message::Cancel, QStringLiteral("Abbrechen"));
    for (const UserAnswer answer : {UserAnswer::No, UserAnswer::Yes}) {
        auto list = languages(QStringLiteral("Deutsch"));
        LanguageEditor editor(*list, folder());
        // In the No round the file and the current language stay as they were. In the Yes round
        // the file goes and the list, the global current language and Settings all return to the
        // built-in language.
        m_ui.answers.enqueue(answer);
        EXPECT_EQ(editor.deleteLanguage(), answer == UserAnswer::Yes);
        EXPECT_EQ(QFile::exists(folder() + QStringLiteral("Deutsch.lan")),
                  answer != UserAnswer::Yes);
        if (answer == UserAnswer::Yes) {
            EXPECT_EQ(list->getList().size(), 1u);
            EXPECT_EQ(list->current(), list->getList().front().get());
            EXPECT_EQ(currentLanguage(), list->getList().front().get());
            EXPECT_EQ(Settings::instance().getLanguageString(), Language::defaultLanguageName());
        }
    }
    // Notices are not cleared between rounds, so the first one is the question asked in the No
    // round. It is shown even when the answer is No.
    ASSERT_GE(m_ui.shown.size(), 1);
    EXPECT_EQ(m_ui.shown.first().text, messageText(Message::DeletingCurrentLanguage));
    EXPECT_EQ(m_ui.shown.first().title, messageText(Message::BackToDefaultLanguageTitle));
}

} // namespace
