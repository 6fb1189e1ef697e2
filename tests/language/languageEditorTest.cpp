// The language editor's logic: creating, modifying (renaming) and deleting
// language files, its checks, and names that must never become file names.
#include "language/Message.h"
#include "language/builtinMessages.h"
#include "language/currentMessage.h"
#include "language/languageEditorClass.h"
#include "language/languagesClass.h"
#include "settings/globalConfig.h"
#include "support/scriptedUserInterface.h"
#include "support/testFolder.h"
#include "support/testSettings.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Message numbers are one-based and the table is zero-based, hence number - 1; the result is the
// built-in Italian text.
QString messageText(int number) {
    return builtinMessages().at(number - 1);
}

class languageEditorTest : public ::testing::Test {
protected:
    // Points the program's main folder at the temporary folder and creates Config/Languages inside
    // it, the folder every list and editor here works on.
    void SetUp() override {
        useMainFolder(m_main);
        QDir().mkpath(folder());
    }
    // The global settings are a single shared instance, so they are reset after each test to keep
    // one test's language string out of the next.
    void TearDown() override { globalConfig::instance().resetForTests(); }

    QString folder() const { return m_main.file(QStringLiteral("Config/Languages/")); }
    QStringList files() const {
        // Hidden files are listed too, so any leftover file shows up in comparisons; sorting makes
        // the result independent of directory order.
        QStringList names = QDir(folder()).entryList(QDir::Files | QDir::Hidden);
        names.sort();
        return names;
    }
    // A language file written by the program itself, with one text changed.
    void writeLanguage(const QString &name, int number, const QString &text) {
        // Starting from the default object, the file holds every built-in text with only this one
        // number changed.
        languageClass language;
        language.setLanguageString(name);
        language.setMsg(number, text);
        ASSERT_TRUE(language.writeFile(folder() + name + QStringLiteral(".lan")));
    }
    // A fresh list, made current on the named language.
    std::unique_ptr<languagesClass> languages(const QString &current) {
        // Makes the named language current in three places: the list, the saved setting and the
        // global current language, all of which the editor must keep in step.
        auto list = std::make_unique<languagesClass>(folder());
        list->setCurrentLanguageString(current);
        globalConfig::instance().setLanguageString(current);
        setCurrentLanguage(list->getCurrentLanguageHndl());
        return list;
    }
    QStringList noticeTexts() const {
        // Collects the text of every notice shown, in order, so a test can compare them all at
        // once.
        QStringList texts;
        for (const auto &m : m_ui.shown)
            texts.append(m.text);
        return texts;
    }

    testFolder m_main;
    scriptedUserInterface m_ui;
};

TEST_F(languageEditorTest, createWritesEveryMessageAndKeepsTheCurrentLanguage) {
    auto list = languages(languageClass::defaultLanguageName());
    languageEditorClass editor(*list, folder());
    editor.setCreateMode(true);
    // In create mode the old name is the new-language text rather than the name of an existing
    // language.
    EXPECT_EQ(editor.oldName(), messageText(Message::NewLanguage));
    // Every message of the table has a row, the added ones too.
    ASSERT_EQ(editor.rowCount(), languageClass::builtinMessageCount - 2);
    EXPECT_EQ(languageEditorClass::messageNumber(editor.rowCount() - 1),
              languageClass::builtinMessageCount);

    // The spaces show that names and texts are trimmed on save, as the written file confirms.
    editor.setNewName(QStringLiteral("  English "));
    editor.setEditedText(14, QStringLiteral("  Cancel  ")); // message 17
    // An empty edit falls back to the base text, so message 3 is written as its Italian text.
    editor.setEditedText(0, QString());                     // message 3 left empty
    editor.setEditedText(editor.rowCount() - 1, QStringLiteral("Last one"));
    ASSERT_TRUE(editor.save());

    EXPECT_EQ(files(), QStringList(QStringLiteral("English.lan")));
    const languageClass written(folder() + QStringLiteral("English.lan"));
    ASSERT_TRUE(written.isValid());
    EXPECT_EQ(written.getMsgCount(), languageClass::builtinMessageCount);
    EXPECT_EQ(written.getMsg(Message::LanguageDisplayName), QStringLiteral("English"));
    EXPECT_EQ(written.getMsg(Message::Cancel), QStringLiteral("Cancel"));
    EXPECT_EQ(written.getMsg(Message::ZlibNotFound), messageText(Message::ZlibNotFound));
    EXPECT_EQ(written.getMsg(languageClass::builtinMessageCount), QStringLiteral("Last one"));
    // The new language is appended to the list, while the current language and the saved setting
    // stay on the built-in one.
    ASSERT_EQ(list->getList().size(), 2u);
    EXPECT_EQ(list->getList().back()->getLanguageString(), QStringLiteral("English"));
    EXPECT_EQ(list->getCurrentLanguageHndl(), list->getList().front().get());
    EXPECT_EQ(globalConfig::instance().getLanguageString(), languageClass::defaultLanguageName());
}

TEST_F(languageEditorTest, theBuiltInLanguageCanOnlyBeTheStartOfANewOne) {
    auto list = languages(languageClass::defaultLanguageName());
    languageEditorClass editor(*list, folder());
    // Modify mode is refused for the built-in language: the editor stays in create mode, and
    // deleting it returns false.
    editor.setCreateMode(false);
    EXPECT_TRUE(editor.isCreateMode());
    EXPECT_FALSE(editor.deleteLanguage());
}

// Names that are refused, and the text that says so.
struct nameCase {
    const char *label;
    QString name;
    int message;
};

// Lets gtest print a case by its label rather than by its raw bytes.
void PrintTo(const nameCase &c, std::ostream *os) {
    *os << c.label;
}

class hostileNameTest : public languageEditorTest,
                        public ::testing::WithParamInterface<nameCase> {};

TEST_P(hostileNameTest, neverBecomesAFile) {
    const nameCase &c = GetParam();
    writeLanguage(QStringLiteral("Deutsch"), Message::Cancel, QStringLiteral("Abbrechen"));
    // Each refused name is tried in both create and modify mode, with an existing Deutsch file
    // present.
    for (bool create : {true, false}) {
        auto list = languages(QStringLiteral("Deutsch"));
        languageEditorClass editor(*list, folder());
        editor.setCreateMode(create);
        editor.setNewName(c.name);
        // Notices are cleared for each mode, so exactly one refusal is counted each time.
        m_ui.shown.clear();
        EXPECT_FALSE(editor.save()) << (create ? "create" : "modify");
        ASSERT_EQ(m_ui.shown.size(), 1);
        // Only the end of the notice is compared, so other text may come before the message for
        // this case.
        EXPECT_TRUE(m_ui.shown.first().text.endsWith(messageText(c.message)))
            << m_ui.shown.first().text.toStdString();
        EXPECT_EQ(files(), QStringList(QStringLiteral("Deutsch.lan")));
        // Only Config may exist in the main folder, so a name that escaped upward would leave a
        // visible file or folder.
        EXPECT_EQ(QDir(m_main.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList(QStringLiteral("Config")));
        // The list still holds just the built-in language and Deutsch, so a refused save adds
        // nothing.
        EXPECT_EQ(list->getList().size(), 2u);
    }
}

// Empty and blank names ask for a name. All the others are invalid: dot names, separators, control
// characters and line breaks, the built-in name in any case or spacing, and a 300-character name.
INSTANTIATE_TEST_SUITE_P(
    language, hostileNameTest,
    ::testing::Values(
        nameCase{"empty", QString(), Message::EnterLanguage},
        nameCase{"blank", QStringLiteral("   "), Message::EnterLanguage},
        nameCase{"parent", QStringLiteral(".."), Message::InvalidLanguageName},
        nameCase{"dot", QStringLiteral("."), Message::InvalidLanguageName},
        nameCase{"hidden", QStringLiteral(".hidden"), Message::InvalidLanguageName},
        nameCase{"upward", QStringLiteral("../../evil"), Message::InvalidLanguageName},
        nameCase{"separator", QStringLiteral("a/b"), Message::InvalidLanguageName},
        nameCase{"backslash", QStringLiteral("a\\b"), Message::InvalidLanguageName},
        nameCase{"control", QStringLiteral("bad\x01name"), Message::InvalidLanguageName},
        nameCase{"lineBreak", QStringLiteral("two\nlines"), Message::InvalidLanguageName},
        nameCase{"builtin", QStringLiteral("Italiano (Default)"), Message::InvalidLanguageName},
        nameCase{"builtinOtherCase", QStringLiteral(" italiano (default) "),
                 Message::InvalidLanguageName},
        nameCase{"tooLong", QString(300, QLatin1Char('x')), Message::InvalidLanguageName}),
    [](const ::testing::TestParamInfo<nameCase> &paramInfo) { return paramInfo.param.label; });

TEST_F(languageEditorTest, anExistingNameInOtherCapitalsIsRefused) {
    writeLanguage(QStringLiteral("Deutsch"), Message::Cancel, QStringLiteral("Abbrechen"));
    writeLanguage(QStringLiteral("English"), Message::Cancel, QStringLiteral("Cancel"));
    auto list = languages(QStringLiteral("Deutsch"));
    languageEditorClass create(*list, folder());
    create.setCreateMode(true);
    create.setNewName(QStringLiteral("ENGLISH"));
    // Name clashes ignore case, so ENGLISH clashes with the existing English file.
    EXPECT_FALSE(create.save());
    // Modify mode: its own name is allowed, another language's is not.
    languageEditorClass modify(*list, folder());
    modify.setNewName(QStringLiteral("english"));
    // In modify mode, taking another language's name is refused too, while keeping the language's
    // own name saves normally.
    EXPECT_FALSE(modify.save());
    modify.setNewName(QStringLiteral("Deutsch"));
    EXPECT_TRUE(modify.save());
    // Exactly two notices appear, one for each refusal; the successful save shows nothing.
    EXPECT_EQ(noticeTexts(), QStringList(2, messageText(Message::LanguageExists)));
}

TEST_F(languageEditorTest, renamingWritesTheNewFileAndDeletesTheOld) {
    writeLanguage(QStringLiteral("Deutsch"), Message::Cancel, QStringLiteral("Abbrechen"));
    auto list = languages(QStringLiteral("Deutsch"));
    // Keeping the pointer shows that the rename changes the same object in the list instead of
    // replacing it.
    languageClass *edited = list->getCurrentLanguageHndl();
    languageEditorClass editor(*list, folder());
    EXPECT_FALSE(editor.isCreateMode());
    EXPECT_EQ(editor.newName(), QStringLiteral("Deutsch"));
    // Base texts come from the language being edited, Deutsch, not from Italian; row 14 is message
    // 17.
    EXPECT_EQ(editor.baseText(14), QStringLiteral("Abbrechen"));
    editor.setEditedText(15, QStringLiteral("Ja!"));
    editor.setNewName(QStringLiteral("Deutsch (neu)"));
    ASSERT_TRUE(editor.save());

    // Only the new file remains after the rename; the old one has been deleted.
    EXPECT_EQ(files(), QStringList(QStringLiteral("Deutsch (neu).lan")));
    EXPECT_EQ(edited->getLanguageString(), QStringLiteral("Deutsch (neu)"));
    EXPECT_EQ(edited->getMsg(Message::OnlyPelmaroGamesImport), QStringLiteral("Ja!"));
    EXPECT_EQ(edited->getMsg(Message::Cancel), QStringLiteral("Abbrechen"));
    EXPECT_EQ(globalConfig::instance().getLanguageString(), QStringLiteral("Deutsch (neu)"));
    // A fresh list read from disk sees the new name, with the built-in language first.
    EXPECT_EQ(languagesClass(folder()).getNames(),
              (QStringList{languageClass::defaultLanguageName(), QStringLiteral("Deutsch (neu)")}));
}

TEST_F(languageEditorTest, aFailedWriteKeepsTheOldFile) {
    writeLanguage(QStringLiteral("Deutsch"), Message::Cancel, QStringLiteral("Abbrechen"));
    auto list = languages(QStringLiteral("Deutsch"));
    languageEditorClass editor(*list, folder());
    // The new file cannot be written: a folder stands where it would go.
    QDir().mkpath(folder() + QStringLiteral("Neu.lan.part"));
    // A non-empty folder named like the temporary .part file blocks the write of the new file.
    QDir().mkpath(folder() + QStringLiteral("Neu.lan.part/x"));
    editor.setNewName(QStringLiteral("Neu"));
    EXPECT_FALSE(editor.save());
    // The failure is reported once, and neither the old file nor the current language's name
    // changes.
    EXPECT_EQ(noticeTexts(), QStringList(messageText(Message::LanguageFileNotWritten)));
    EXPECT_TRUE(QFile::exists(folder() + QStringLiteral("Deutsch.lan")));
    EXPECT_EQ(list->getCurrentLanguageHndl()->getLanguageString(), QStringLiteral("Deutsch"));
}

TEST_F(languageEditorTest, anExistingFileIsReplacedOnlyWhenTheUserAgrees) {
    writeLanguage(QStringLiteral("Deutsch"), Message::Cancel, QStringLiteral("Abbrechen"));
    // A file of the name that is no language (wrong header): not in the list.
    const QString other = m_main.write(QStringLiteral("Config/Languages/Klingon.lan"), "qapla");
    for (const UserAnswer answer : {UserAnswer::No, UserAnswer::Yes}) {
        auto list = languages(QStringLiteral("Deutsch"));
        languageEditorClass editor(*list, folder());
        editor.setCreateMode(true);
        editor.setNewName(QStringLiteral("Klingon"));
        // The answer is queued before save, which asks exactly one question.
        m_ui.answers.enqueue(answer);
        m_ui.shown.clear();
        EXPECT_EQ(editor.save(), answer == UserAnswer::Yes);
        ASSERT_EQ(m_ui.shown.size(), 1);
        // The question joins the file text, the full path, the already-exists text and the replace
        // text with single spaces.
        EXPECT_EQ(m_ui.shown.first().text, messageText(Message::TheFile) + QLatin1Char(' ') +
                                               other + QLatin1Char(' ') +
                                               messageText(Message::AlreadyExists) +
                                               QLatin1Char(' ') + messageText(Message::ReplaceIt));
        EXPECT_EQ(m_ui.shown.first().title, messageText(Message::ReplaceFileTitle));
        // The file keeps its old bytes after No and is overwritten after Yes.
        EXPECT_EQ(testFolder::read(other) == "qapla", answer != UserAnswer::Yes);
    }
    // After Yes the file is a valid language, built from the current language, Deutsch.
    const languageClass written(other);
    EXPECT_TRUE(written.isValid());
    EXPECT_EQ(written.getMsg(Message::Cancel), QStringLiteral("Abbrechen"))
        << "starts from the current language";
}

TEST_F(languageEditorTest, deletingTheCurrentLanguageMakesTheBuiltInCurrent) {
    writeLanguage(QStringLiteral("Deutsch"), Message::Cancel, QStringLiteral("Abbrechen"));
    // No keeps the file and the list unchanged; Yes deletes the file and switches the list, the
    // global current language and the saved setting back to the built-in language.
    for (const UserAnswer answer : {UserAnswer::No, UserAnswer::Yes}) {
        auto list = languages(QStringLiteral("Deutsch"));
        languageEditorClass editor(*list, folder());
        m_ui.answers.enqueue(answer);
        EXPECT_EQ(editor.deleteLanguage(), answer == UserAnswer::Yes);
        EXPECT_EQ(QFile::exists(folder() + QStringLiteral("Deutsch.lan")),
                  answer != UserAnswer::Yes);
        if (answer == UserAnswer::Yes) {
            EXPECT_EQ(list->getList().size(), 1u);
            EXPECT_EQ(list->getCurrentLanguageHndl(), list->getList().front().get());
            EXPECT_EQ(currentLanguage(), list->getList().front().get());
            EXPECT_EQ(globalConfig::instance().getLanguageString(),
                      languageClass::defaultLanguageName());
        }
    }
    // Both rounds ask the same question, so the first notice shown is enough to check its text and
    // title.
    ASSERT_GE(m_ui.shown.size(), 1);
    EXPECT_EQ(m_ui.shown.first().text, messageText(Message::DeletingCurrentLanguage));
    EXPECT_EQ(m_ui.shown.first().title, messageText(Message::BackToDefaultLanguageTitle));
}

} // namespace
