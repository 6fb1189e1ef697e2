// The game options dialog, the default options dialog, the about box and the
// language editor, driven by the object names of their controls.
#include "UiTestSupport.h"
#include "archive/LibraryVersions.h"
#include "catalogue/CatalogueFixture.h"
#include "catalogue/GameShortcut.h"
#include "language/AvailableLanguages.h"
#include "language/CurrentMessage.h"
#include "language/Message.h"
#include "launch/SandboxSettings.h"
#include "platform/RegistryStore.h"
#include "support/DesktopEntryWords.h"
#include "ui/dialogs/AboutDialog.h"
#include "ui/dialogs/GameOptionsDialog.h"
#include "ui/dialogs/LanguageSetupDialog.h"
#include "ui/dialogs/ProgramOptionsDialog.h"
#include "util/DesktopEntryText.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace {

using namespace catalogueFixture;

// Clicks a check box on its box: its middle may lie beyond a short caption.
void clickBox(QCheckBox *box) {
    // A fatal assertion here only leaves this helper, so the calling test goes on and fails later.
    ASSERT_NE(box, nullptr);
    // x 8 aims at the indicator at the box's left edge, vertically centred.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

void click(QWidget *window, const QString &name) {
    // Any kind of button is found by object name; as in clickBox, a missing one only ends this
    // helper.
    auto *button = child<QAbstractButton>(window, name);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

// --- Default options ----------------------------------------------------------------

struct DefaultsCase {
    // The label also becomes the test's name, so it must hold only letters, digits and
    // underscores.
    const char *label;
    // The dialog shows the stored check-for-zip flag inverted in its quick mode box, so true here
    // means quick mode starts unticked.
    bool checkAtStart; // the stored quick mode is its inverse
    bool statusAtStart;
    // Runs on the open dialog before OK or Cancel is clicked.
    std::function<void(ProgramOptionsDialog &)> change;
    bool ok;
    // checkAfter and statusAfter are the stored values expected after the dialog closes.
    bool checkAfter;
    bool statusAfter;
};

void PrintTo(const DefaultsCase &c, std::ostream *os) {
    *os << c.label;
}

// Settings is a single shared instance, so each test resets it at the end to keep its values from
// reaching the next test.
class DefaultOptionsTest : public ::testing::TestWithParam<DefaultsCase> {
protected:
    void TearDown() override { Settings::instance().resetForTests(); }
};

// The settings are seeded before the dialog is built, so the dialog starts from known values. The
// remember answer is seeded true and full screen false so that a change to either shows up after
// the dialog closes.
TEST_P(DefaultOptionsTest, storesOnOkOnly) {
    const DefaultsCase &c = GetParam();
    Settings &config = Settings::instance();
    config.resetForTests();
    config.setCheckForZipPresenceOnStart(c.checkAtStart);
    config.setDontAskAnyMoreStatus(c.statusAtStart);
    config.setDontAskAnyMoreAnswer(true);
    config.setDefaultFullScreen(false);

    ProgramOptionsDialog form;
    form.open();
    auto *quick = child<QCheckBox>(&form, QStringLiteral("quickModeCheck"));
    auto *warn = child<QCheckBox>(&form, QStringLiteral("WarnIfZipMissCheck"));
    EXPECT_EQ(form.windowTitle(), messageText(Message::DefaultOptions));
    EXPECT_EQ(quick->isChecked(), !c.checkAtStart);
    // The zip warning box can be used only while quick mode is off, and while it is disabled it is
    // unticked.
    EXPECT_EQ(warn->isEnabled(), c.checkAtStart);
    if (!c.checkAtStart) {
        EXPECT_FALSE(warn->isChecked());
    }
    c.change(form);
    click(&form, c.ok ? QStringLiteral("okCommand") : QStringLiteral("cancelCommand"));
    EXPECT_FALSE(form.isVisible());

    EXPECT_EQ(config.getCheckForZipPresenceOnStart(), c.checkAfter);
    EXPECT_EQ(config.getDontAskAnyMoreStatus(), c.statusAfter);
    // The remember answer becomes false only when OK stores quick mode on. Worked case
    // "quickModeOn": OK with checkAfter false gives false; "quickModeOffAndWarn" stores checkAfter
    // true, so the answer stays true.
    EXPECT_EQ(config.getDontAskAnyMoreAnswer(), c.ok && !c.checkAfter ? false : true);
    // Every case turns full screen on, so it is stored true exactly when OK was pressed.
    EXPECT_EQ(config.getDefaultFullScreen(), c.ok);
}

void tickFullScreen(ProgramOptionsDialog &form) {
    // Sets the box directly rather than by a click, since only its stored outcome matters.
    child<QCheckBox>(&form, QStringLiteral("fullScreenCheck"))->setChecked(true);
}

// Case one: quick mode off becomes on and disables the warning; OK stores no check and a status of
// true. Case two: quick mode on becomes off, the warning is enabled but unticked and then ticked;
// OK stores the check and a status of false. Case three toggles four boxes and cancels, so the
// seeded values stay.
INSTANTIATE_TEST_SUITE_P(
    ui, DefaultOptionsTest,
    ::testing::Values(
        DefaultsCase{
            "quickModeOn", true, false,
            [](ProgramOptionsDialog &f) {
                tickFullScreen(f);
                clickBox(child<QCheckBox>(&f, QStringLiteral("quickModeCheck")));
                EXPECT_FALSE(
                    child<QCheckBox>(&f, QStringLiteral("WarnIfZipMissCheck"))->isEnabled());
            },
            true, false, true},
        DefaultsCase{"quickModeOffAndWarn", false, true,
                     [](ProgramOptionsDialog &f) {
                         tickFullScreen(f);
                         auto *warn = child<QCheckBox>(&f, QStringLiteral("WarnIfZipMissCheck"));
                         clickBox(child<QCheckBox>(&f, QStringLiteral("quickModeCheck")));
                         EXPECT_TRUE(warn->isEnabled());
                         EXPECT_FALSE(warn->isChecked());
                         clickBox(warn);
                     },
                     true, true, false},
        DefaultsCase{"cancelKeepsEverything", true, false,
                     [](ProgramOptionsDialog &f) {
                         // Full screen is among the boxes clicked, so the cancel case also tests
                         // that a changed full screen is not stored.
                         for (const char *name : {"fullScreenCheck", "soundCheck",
                                                  "showGameNotesCheck", "quickModeCheck"})
                             clickBox(child<QCheckBox>(&f, QLatin1String(name)));
                     },
                     false, true, false}),
    [](const ::testing::TestParamInfo<DefaultsCase> &paramInfo) { return paramInfo.param.label; });

// The sandbox is on unless the user turns it off, and only OK changes it.
TEST(DefaultOptionsSandbox, onByDefaultAndStoredOnOk) {
    Settings::instance().resetForTests();
    // Deleting the store file makes playsInSandbox start from its default, and the final deletion
    // keeps this test's choice from reaching later tests.
    QFile::remove(RegistryStore::defaultFilePath());
    // Cancel runs first: it leaves the sandbox on, so on the OK pass the box starts ticked again.
    // Each pass unticks the box, so after OK the stored value is off.
    for (const bool ok : {false, true}) {
        ProgramOptionsDialog form;
        form.open();
        auto *sandbox = child<QCheckBox>(&form, QStringLiteral("playInSandboxCheck"));
        ASSERT_NE(sandbox, nullptr);
        EXPECT_TRUE(sandbox->isChecked());
        EXPECT_EQ(sandbox->text(), messageText(Message::PlayInSandbox));
        clickBox(sandbox);
        click(&form, ok ? QStringLiteral("okCommand") : QStringLiteral("cancelCommand"));
        EXPECT_EQ(playsInSandbox(), !ok);
    }
    QFile::remove(RegistryStore::defaultFilePath());
}

TEST(DefaultOptionsLook, screenshot) {
    // The screenshot is taken with reset settings, and reject closes the form without storing
    // anything.
    Settings::instance().resetForTests();
    ProgramOptionsDialog form;
    form.show();
    saveScreenshot(&form, QStringLiteral("genericOptionsForm"));
    form.reject();
}

// --- About box ------------------------------------------------------------------------

TEST(AboutFormTest, namesTheVersionsAndTheEmulators) {
    TestFolder bin;
    // A small script made executable for its owner stands in for the emulator, so the about box
    // can find it in bin.
    bin.write(QStringLiteral("dosbox"), "#!/bin/sh\n");
    QFile::setPermissions(bin.file(QStringLiteral("dosbox")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Settings &config = Settings::instance();
    config.resetForTests();
    config.setDosboxPath(bin.path());
    config.setScummVMPath(bin.path());
    // While path lives, PATH holds only bin, so any lookup on PATH can find nothing but the
    // script.
    const ScopedEnvironment path("PATH", bin.path().toUtf8());

    AboutDialog form;
    form.show();
    // The title is the about title message with the version appended after a space.
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Pelmaro - Versione 1.1"));
    EXPECT_EQ(child<QLabel>(&form, QStringLiteral("qtVersionLabel"))->text(),
              QString::fromLatin1(qVersion()));
    EXPECT_EQ(child<QLabel>(&form, QStringLiteral("libzipVersionLabel"))->text(),
              libzipVersionText());
    EXPECT_FALSE(libzipVersionText().isEmpty());
    EXPECT_EQ(child<QLabel>(&form, QStringLiteral("zlibVersionLabel"))->text(), zlibVersionText());
    // The library that deflates the packages the program writes.
    const QString deflate = child<QLabel>(&form, QStringLiteral("libdeflateVersionLabel"))->text();
    EXPECT_EQ(deflate, libdeflateVersionText());
    // The version text must start with a number, a dot and a number; for example, a text beginning
    // 1.19 matches.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]+\\.[0-9]+")).match(deflate).hasMatch())
        << deflate.toStdString();
    EXPECT_EQ(child<QLabel>(&form, QStringLiteral("dosboxPathLabel"))->text(),
              bin.file(QStringLiteral("dosbox")));
    // ScummVM is looked for on PATH and in /usr/games, where the machine may have it.
    const QString games = QStringLiteral("/usr/games/scummvm");
    // bin has no scummvm, so the label shows /usr/games/scummvm only if an executable file is
    // there on this machine, and NotAvailable otherwise.
    EXPECT_EQ(child<QLabel>(&form, QStringLiteral("scummvmPathLabel"))->text(),
              QFileInfo(games).isExecutable() ? games : messageText(Message::NotAvailable));
    // Every label must be plain text, so a path or version holding markup shows as it is.
    for (QLabel *label : form.findChildren<QLabel *>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
    saveScreenshot(&form, QStringLiteral("aboutForm"));
    click(&form, QStringLiteral("okCommand"));
    EXPECT_FALSE(form.isVisible());

    // The title is a message of its own: it follows the language.
    Language english;
    // Only the title message is set; the version is still appended to it.
    english.setMsg(Message::AboutTitle, QStringLiteral("Pelmaro - Version"));
    setCurrentLanguage(&english);
    EXPECT_EQ(AboutDialog().windowTitle(), QStringLiteral("Pelmaro - Version 1.1"));
    // english is a local object, so it is no longer the current language before it goes out of
    // scope.
    setCurrentLanguage(nullptr);
    config.resetForTests();
}

// --- Language editor ------------------------------------------------------------------

class LanguageSetupDialogTest : public ::testing::Test {
protected:
    // The main folder is pointed at a fresh temporary folder, and the languages folder is created
    // in it, because the dialog writes its files there.
    void SetUp() override {
        useMainFolder(m_main);
        QDir().mkpath(folder());
    }
    void TearDown() override { Settings::instance().resetForTests(); }

    // The path ends with a slash, so a file name can be appended to it directly.
    QString folder() const { return m_main.file(QStringLiteral("Config/Languages/")); }
    // Hidden files are listed too, so a file whose name starts with a dot cannot slip past the
    // checks on what was written.
    QStringList files() const { return QDir(folder()).entryList(QDir::Files | QDir::Hidden); }
    // The same language string is set in the list and in the settings, and that language is made
    // current. The list is handed back so it stays alive while the dialog uses it.
    std::unique_ptr<AvailableLanguages> languages(const QString &current) {
        auto list = std::make_unique<AvailableLanguages>(folder());
        list->setCurrentLanguageString(current);
        Settings::instance().setLanguageString(current);
        setCurrentLanguage(list->current());
        return list;
    }
    // Types into the edited cell of a message through the table's editor.
    static void typeMessage(LanguageSetupDialog &form, int number, const QString &text) {
        auto *table = child<QTableView>(&form, QStringLiteral("messagesTable"));
        const QModelIndex index = table->model()->index(number - 3, 2);
        table->setCurrentIndex(index);
        table->edit(index);
        // The cell's editor is a line edit inside the viewport; selecting all first makes the
        // typed text replace the old text rather than add to it.
        auto *editor = table->viewport()->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
    }

    // m_main is the temporary main folder. m_ui supplies the answers and chosen files that the
    // tests queue, and records the messages shown.
    TestFolder m_main;
    ScriptedUserInterface m_ui;
};

TEST_F(LanguageSetupDialogTest, createsALanguageFromTheTable) {
    // true opens the dialog to create a language, so its title is CreateLanguage and there is no
    // delete button.
    auto list = languages(Language::defaultLanguageName());
    LanguageSetupDialog form(*list, true);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.windowTitle(), messageText(Message::CreateLanguage));
    EXPECT_FALSE(child<QPushButton>(&form, QStringLiteral("deleteCommand"))->isVisible());
    auto *table = child<QTableView>(&form, QStringLiteral("messagesTable"));
    // The table holds every built-in message from number 3, two fewer than the count.
    EXPECT_EQ(table->model()->rowCount(), Language::builtinMessageCount - 2);

    // The find box by number and by text.
    auto *find = child<QLineEdit>(&form, QStringLiteral("findText"));
    // Typing a message's number leaves just its row, whose first column holds that number.
    QTest::keyClicks(find, QString::number(Language::builtinMessageCount));
    ASSERT_EQ(table->model()->rowCount(), 1);
    EXPECT_EQ(table->model()->index(0, 0).data().toInt(), Language::builtinMessageCount);
    find->clear();
    // Typing text keeps only rows whose second column contains it, with case ignored.
    QTest::keyClicks(find, QStringLiteral("schermo intero"));
    EXPECT_GE(table->model()->rowCount(), 1);
    for (int row = 0; row < table->model()->rowCount(); ++row)
        EXPECT_TRUE(table->model()->index(row, 1).data().toString().contains(
            QStringLiteral("schermo intero"), Qt::CaseInsensitive));
    saveScreenshot(&form, QStringLiteral("languageSetupForm-find"));
    find->clear();
    // Clearing the find box brings back every row.
    EXPECT_EQ(table->model()->rowCount(), Language::builtinMessageCount - 2);

    auto *name = child<QLineEdit>(&form, QStringLiteral("newLanguageText"));
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("English"));
    typeMessage(form, Message::Cancel, QStringLiteral("Cancel"));
    saveScreenshot(&form, QStringLiteral("languageSetupForm-create"));
    click(&form, QStringLiteral("okCommand"));
    EXPECT_FALSE(form.isVisible());
    // OK writes exactly one file, named after the new language.
    EXPECT_EQ(files(), QStringList(QStringLiteral("English.lan")));
    const Language written(folder() + QStringLiteral("English.lan"));
    EXPECT_EQ(written.getMsg(Message::Cancel), QStringLiteral("Cancel"));
    // A message that was not typed keeps the text of the language it started from.
    EXPECT_EQ(written.getMsg(Message::OnlyPelmaroGamesImport),
              messageText(Message::OnlyPelmaroGamesImport));
}

// Enter in the editor only brings the focus to OK; Enter there saves. A
// stray Enter while translating writes nothing.
TEST_F(LanguageSetupDialogTest, enterMovesTheFocusToOkAndASecondEnterSaves) {
    auto list = languages(Language::defaultLanguageName());
    LanguageSetupDialog form(*list, true);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Focus is only reported inside the active window, so the hasFocus checks below need the form
    // to be active.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto *name = child<QLineEdit>(&form, QStringLiteral("newLanguageText"));
    auto *ok = child<QPushButton>(&form, QStringLiteral("okCommand"));
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("English"));
    // From each of the three widgets, both Return and keypad Enter move the focus to OK, without
    // closing the form or writing a file. Keypad Enter is sent with KeypadModifier, as a real
    // keypad sends it.
    for (const char *start : {"newLanguageText", "findText", "messagesTable"}) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            auto *widget = child<QWidget>(&form, QLatin1String(start));
            widget->setFocus();
            ASSERT_TRUE(widget->hasFocus()) << start;
            QTest::keyClick(widget, key,
                            key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            EXPECT_TRUE(form.isVisible()) << start;
            EXPECT_TRUE(ok->hasFocus()) << start;
            EXPECT_TRUE(files().isEmpty()) << start;
        }
    }
    // Enter in a message's cell ends its editing, as in any table; the next
    // Enter comes to OK.
    auto *table = child<QTableView>(&form, QStringLiteral("messagesTable"));
    typeMessage(form, Message::Cancel, QStringLiteral("Cancel"));
    // The focus widget is the cell's editor; Return commits the text and closes the editor, and
    // processing events lets that finish before the focus is checked.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(table->hasFocus());
    EXPECT_TRUE(files().isEmpty());
    // Once the editor is closed, Return in the table moves to OK like the other widgets.
    QTest::keyClick(table, Qt::Key_Return);
    EXPECT_TRUE(ok->hasFocus());
    EXPECT_TRUE(files().isEmpty());

    // Only Return on OK itself saves and closes.
    QTest::keyClick(ok, Qt::Key_Return);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(files(), QStringList(QStringLiteral("English.lan")));
    EXPECT_EQ(Language(folder() + QStringLiteral("English.lan")).getMsg(Message::Cancel),
              QStringLiteral("Cancel"));
}

TEST_F(LanguageSetupDialogTest, hostileNamesKeepTheEditorOpen) {
    Language german;
    german.setLanguageString(QStringLiteral("Deutsch"));
    ASSERT_TRUE(german.writeFile(folder() + QStringLiteral("Deutsch.lan")));
    auto list = languages(QStringLiteral("Deutsch"));
    // false opens an existing language for editing, so the delete button shows and the name box
    // holds its name.
    LanguageSetupDialog form(*list, false);
    form.show();
    EXPECT_EQ(form.windowTitle(), messageText(Message::EditLanguage));
    EXPECT_TRUE(child<QPushButton>(&form, QStringLiteral("deleteCommand"))->isVisible());
    auto *name = child<QLineEdit>(&form, QStringLiteral("newLanguageText"));
    EXPECT_EQ(name->text(), QStringLiteral("Deutsch"));
    // Each name is refused: the form stays open, Deutsch.lan stays the only file, and one message
    // is shown per name, four in all.
    for (const QString &hostile : {QStringLiteral("../Deutsch"), QStringLiteral(".."),
                                   QStringLiteral("a/b"), QStringLiteral("Italiano (Default)")}) {
        name->setText(hostile);
        click(&form, QStringLiteral("okCommand"));
        EXPECT_TRUE(form.isVisible()) << hostile.toStdString();
        EXPECT_EQ(files(), QStringList(QStringLiteral("Deutsch.lan")));
    }
    EXPECT_EQ(m_ui.shown.size(), 4);

    // A plain new name: the file is renamed.
    name->setText(QStringLiteral("Deutsch 2"));
    click(&form, QStringLiteral("okCommand"));
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(files(), QStringList(QStringLiteral("Deutsch 2.lan")));
}

TEST_F(LanguageSetupDialogTest, deleteAfterTheQuestion) {
    Language german;
    german.setLanguageString(QStringLiteral("Deutsch"));
    ASSERT_TRUE(german.writeFile(folder() + QStringLiteral("Deutsch.lan")));
    auto list = languages(QStringLiteral("Deutsch"));
    LanguageSetupDialog form(*list, false);
    form.show();
    saveScreenshot(&form, QStringLiteral("languageSetupForm-modify"));
    // The dialog asks before deleting, and each question takes the next queued answer.
    m_ui.answers.enqueue(UserAnswer::No);
    click(&form, QStringLiteral("deleteCommand"));
    // With No, the form stays open and the file stays.
    EXPECT_TRUE(form.isVisible());
    m_ui.answers.enqueue(UserAnswer::Yes);
    click(&form, QStringLiteral("deleteCommand"));
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(files().isEmpty());
    // With Yes, the file is removed and the stored language falls back to the default name.
    EXPECT_EQ(Settings::instance().getLanguageString(), Language::defaultLanguageName());
}

// --- Game options ---------------------------------------------------------------------

class GameOptionsDialogTest : public CatalogueTest {
protected:
    // _aCapo_ in the packaged description shows as a line break in the dialog. The handle is empty
    // if the import fails, which the tests check.
    GameHandle importedGame(const QString &name, const QByteArray &picture = {}) {
        const QString zip =
            package(name + QStringLiteral(".zip"),
                    gameEntries(name, QStringLiteral("Pelmaro.dat"),
                                QStringLiteral("A game_aCapo_from a package"), picture));
        return import(zip);
    }
    // A solid 320 by 200 picture of one colour.
    static QImage picture(QColor colour) {
        QImage image(320, 200, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    }
    // JPEG bytes encoded in memory, ready to be packaged or written as a file.
    static QByteArray jpeg(QColor colour) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture(colour).save(&buffer, "JPG");
        return bytes;
    }
    // The texts of the notices shown so far, in order, for comparisons and failure messages.
    QStringList noticeTexts() const {
        QStringList texts;
        for (const auto &m : notices())
            texts.append(m.text);
        return texts;
    }
};

TEST_F(GameOptionsDialogTest, showsTheGameAndFollowsTheLoader) {
    const GameHandle game = importedGame(QStringLiteral("Doom"), jpeg(Qt::darkCyan));
    ASSERT_TRUE(game);
    GameOptionsDialog form(m_games, game);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The title is SettingsFor followed by a space and the game's name.
    EXPECT_EQ(form.windowTitle(), messageText(Message::SettingsFor) + QStringLiteral(" Doom"));
    EXPECT_EQ(child<QLineEdit>(&form, QStringLiteral("gameNameText"))->text(),
              QStringLiteral("Doom"));
    EXPECT_EQ(child<QPlainTextEdit>(&form, QStringLiteral("gameDescriptionText"))->toPlainText(),
              QStringLiteral("A game\nfrom a package"));
    EXPECT_EQ(child<QLineEdit>(&form, QStringLiteral("installFolderText"))->text(),
              QLatin1Char('(') + messageText(Message::NotInstalled) + QLatin1Char(')'));
    // fullScreenradioOption(2) starts selected for a freshly imported game.
    EXPECT_TRUE(
        child<QRadioButton>(&form, QStringLiteral("fullScreenradioOption(2)"))->isChecked());
    EXPECT_FALSE(child<QLabel>(&form, QStringLiteral("thisGameParametersLabel"))->isHidden());
    EXPECT_EQ(child<QLineEdit>(&form, QStringLiteral("gameCommandLineText"))->text(),
              QStringLiteral("GAME.EXE"));
    for (QLabel *label : form.findChildren<QLabel *>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();

    auto *tabs = child<QTabWidget>(&form, QStringLiteral("tabStrip"));
    // The fourth tab is named after the loader, here Dosbox.
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ(tabs->tabText(3), QStringLiteral("Dosbox"));
    saveScreenshot(&form, QStringLiteral("gameOptionsForm-general"));
    // Tabs are switched one by one so each page is captured.
    for (int tab = 1; tab < 4; ++tab) {
        tabs->setCurrentIndex(tab);
        saveScreenshot(&form, QStringLiteral("gameOptionsForm-tab%1").arg(tab + 1));
    }

    auto *loader = child<QComboBox>(&form, QStringLiteral("emulatorCombo"));
    auto *message = child<QCheckBox>(&form, QStringLiteral("messageCheck"));
    auto *bootable = child<QCheckBox>(&form, QStringLiteral("bootableCheck"));
    auto *firstLaunch = child<QCheckBox>(&form, QStringLiteral("executeSetupAtFirstLaunchCheck"));
    // bootable is ticked first so the test can see ScummVM clear it, not just disable it.
    bootable->setChecked(true);
    // ScummVM forces the message box ticked and disabled, clears and disables bootable, disables
    // first launch and the command line, shows the ScummVM id, and renames the fourth tab ScummVM.
    loader->setCurrentText(QStringLiteral("ScummVM"));
    EXPECT_TRUE(message->isChecked());
    EXPECT_FALSE(message->isEnabled());
    EXPECT_FALSE(bootable->isChecked());
    EXPECT_FALSE(bootable->isEnabled());
    EXPECT_FALSE(firstLaunch->isEnabled());
    EXPECT_FALSE(child<QLineEdit>(&form, QStringLiteral("gameCommandLineText"))->isEnabled());
    EXPECT_FALSE(child<QComboBox>(&form, QStringLiteral("scummVmIdCombo"))->isHidden());
    EXPECT_EQ(tabs->tabText(3), QStringLiteral("ScummVM"));
    // Windows enables the message box again, keeps bootable disabled, hides the ScummVM id and
    // leaves three tabs.
    loader->setCurrentText(QStringLiteral("Windows"));
    EXPECT_TRUE(message->isEnabled());
    EXPECT_FALSE(bootable->isEnabled());
    EXPECT_TRUE(child<QComboBox>(&form, QStringLiteral("scummVmIdCombo"))->isHidden());
    EXPECT_EQ(tabs->count(), 3);
    // With Windows, first launch can be used only while the message box is unticked.
    message->setChecked(false);
    EXPECT_TRUE(firstLaunch->isEnabled());
    message->setChecked(true);
    EXPECT_FALSE(firstLaunch->isEnabled());

    // The CD-ROM controls.
    auto *cdrom = child<QCheckBox>(&form, QStringLiteral("cdromCheck"));
    auto *image = child<QLineEdit>(&form, QStringLiteral("imageFileText"));
    // With Windows, ticking the CD-ROM box leaves the DOSBox image option and the image file
    // disabled; picking the Daemon Tools option enables the file, and switching back to Dosbox
    // enables the DOSBox option.
    cdrom->setChecked(true);
    EXPECT_FALSE(child<QRadioButton>(&form, QStringLiteral("dosboxImageOption"))->isEnabled());
    EXPECT_FALSE(image->isEnabled());
    child<QRadioButton>(&form, QStringLiteral("daemonToolsImageOption"))->setChecked(true);
    EXPECT_TRUE(image->isEnabled());
    loader->setCurrentText(QStringLiteral("Dosbox"));
    EXPECT_TRUE(child<QRadioButton>(&form, QStringLiteral("dosboxImageOption"))->isEnabled());
    // reject closes without storing the changes.
    form.reject();
}

// The identifier that --play takes, and a shortcut that passes it: in the
// menus' folder, and on the desktop when asked and there is one.
TEST_F(GameOptionsDialogTest, showsTheIdentifierAndMakesADesktopShortcut) {
    const GameHandle game = importedGame(QStringLiteral("Doom"), jpeg(Qt::darkCyan));
    ASSERT_TRUE(game);
    GameOptionsDialog form(m_games, game);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto *id = child<QLineEdit>(&form, QStringLiteral("gameIdText"));
    // The identifier box shows the game's id and cannot be edited.
    EXPECT_EQ(id->text(), game->getId());
    EXPECT_TRUE(id->isReadOnly());
    saveScreenshot(&form, QStringLiteral("gameOptionsForm-shortcut"));

    auto *create = child<QPushButton>(&form, QStringLiteral("createShortcutCommand"));
    // The shortcut goes to the applications folder, in a file named from the id.
    QTest::mouseClick(create, Qt::LeftButton);
    const QString entry =
        GameShortcut::applicationsFolder() + desktopEntryText::fileName(game->getId());
    ASSERT_TRUE(QFileInfo::exists(entry));
    const QStringList lines = QString::fromUtf8(TestFolder::read(entry)).split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("Name=Doom")));
    // The Exec words must be exactly the program's path, --play and the id, so launching the entry
    // opens this game.
    EXPECT_EQ(execWords(lines.filter(QStringLiteral("Exec=")).value(0).mid(5)),
              QStringList({QCoreApplication::applicationFilePath(), QStringLiteral("--play"),
                           game->getId()}));
    // The icon name is the entry's file name without its last eight characters, plus .png, in the
    // icon folder.
    EXPECT_TRUE(lines.contains(QStringLiteral("Icon=") + GameShortcut::iconFolder() +
                               desktopEntryText::fileName(game->getId()).chopped(8) +
                               QStringLiteral(".png")));
    // The notice gives ShortcutCreated, a newline and the entry's path.
    ASSERT_EQ(notices().size(), 1);
    EXPECT_EQ(notices().at(0).text,
              messageText(Message::ShortcutCreated) + QLatin1Char('\n') + entry);

    auto *desktop = child<QCheckBox>(&form, QStringLiteral("shortcutOnDesktopCheck"));
    // With the desktop box ticked but no Desktop folder under HOME, the second click shows
    // NoDesktopFolder.
    desktop->setChecked(true);
    QTest::mouseClick(create, Qt::LeftButton);
    ASSERT_EQ(notices().size(), 2);
    EXPECT_TRUE(notices().at(1).text.startsWith(messageText(Message::NoDesktopFolder)));
    const QString folder = qEnvironmentVariable("HOME") + QStringLiteral("/Desktop");
    QDir().mkpath(folder);
    // Once the folder exists, the desktop copy has the same bytes as the menu entry and is
    // executable. The folder is removed afterwards so later tests start without it.
    QTest::mouseClick(create, Qt::LeftButton);
    const QString onDesktop = folder + QLatin1Char('/') + desktopEntryText::fileName(game->getId());
    EXPECT_EQ(TestFolder::read(onDesktop), TestFolder::read(entry));
    EXPECT_TRUE(QFileInfo(onDesktop).isExecutable());
    QDir(folder).removeRecursively();
    form.reject();
}

// A DOSBox game may be let onto the network; a Windows game whose command is
// a program of its package says that it runs as the user.
TEST_F(GameOptionsDialogTest, networkChoiceAndNativeProgramNote) {
    const GameHandle game = importedGame(QStringLiteral("Doom"));
    ASSERT_TRUE(game);
    const QString folder = m_main.file(QStringLiteral("Installed/Doom/"));
    // start.sh is made executable in the install folder and GAME.EXE sits beside it, so both kinds
    // of command can be tried.
    m_main.write(QStringLiteral("Installed/Doom/start.sh"), "#!/bin/sh\n");
    QFile::setPermissions(folder + QStringLiteral("start.sh"),
                          QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    m_main.write(QStringLiteral("Installed/Doom/GAME.EXE"), "MZ");
    game->setInstallFolder(folder);
    game->setInstallStatus(true);
    {
        GameOptionsDialog form(m_games, game);
        form.show();
        auto *network = child<QCheckBox>(&form, QStringLiteral("networkCheck"));
        auto *note = child<QLabel>(&form, QStringLiteral("nativeProgramLabel"));
        ASSERT_NE(network, nullptr);
        ASSERT_NE(note, nullptr);
        // A DOSBox game starts with the network off and no note.
        EXPECT_FALSE(network->isChecked());
        EXPECT_TRUE(note->isHidden());
        auto *loader = child<QComboBox>(&form, QStringLiteral("emulatorCombo"));
        auto *command = child<QLineEdit>(&form, QStringLiteral("gameCommandLineText"));
        // Windows hides the network box.
        loader->setCurrentText(QStringLiteral("Windows"));
        EXPECT_TRUE(network->isHidden());
        // Naming the executable script with arguments shows the note; naming GAME.EXE hides it
        // again.
        command->setText(QStringLiteral("start.sh --level 3"));
        EXPECT_FALSE(note->isHidden());
        EXPECT_EQ(note->text(), messageText(Message::NativeProgramOfPackage));
        auto *tabs = child<QTabWidget>(&form, QStringLiteral("tabStrip"));
        // The note's grandparent is the tab page holding it, so the screenshot shows the note.
        tabs->setCurrentWidget(note->parentWidget()->parentWidget());
        saveScreenshot(&form, QStringLiteral("gameOptionsForm-nativeProgram"));
        // A Windows program runs through wine: no note.
        command->setText(QStringLiteral("GAME.EXE"));
        EXPECT_TRUE(note->isHidden());
        // Back on Dosbox, the network box shows again and can be ticked.
        loader->setCurrentText(QStringLiteral("Dosbox"));
        command->setText(QStringLiteral("GAME.EXE"));
        EXPECT_FALSE(network->isHidden());
        network->setChecked(true);
        tabs->setCurrentIndex(3);
        saveScreenshot(&form, QStringLiteral("gameOptionsForm-network"));
        click(&form, QStringLiteral("okCommand"));
        // The notices are printed if OK fails to close the form.
        EXPECT_FALSE(form.isVisible()) << noticeTexts().join(QLatin1Char('|')).toStdString();
    }
    // OK stored the choice, and a new dialog reads it back ticked. The store file is removed so
    // later tests do not see it.
    EXPECT_TRUE(gameMayUseNetwork(game->getId()));
    GameOptionsDialog again(m_games, game);
    again.show();
    EXPECT_TRUE(child<QCheckBox>(&again, QStringLiteral("networkCheck"))->isChecked());
    again.reject();
    QFile::remove(RegistryStore::defaultFilePath());
}

TEST_F(GameOptionsDialogTest, validationKeepsTheDialogOpenThenOkStores) {
    const GameHandle game = importedGame(QStringLiteral("Doom"));
    GameOptionsDialog form(m_games, game);
    form.show();
    auto *name = child<QLineEdit>(&form, QStringLiteral("gameNameText"));
    // An empty name keeps the form open and shows EnterGameName.
    name->clear();
    click(&form, QStringLiteral("okCommand"));
    EXPECT_TRUE(form.isVisible());
    auto *input = child<QLineEdit>(&form, QStringLiteral("inputFileText"));
    const QString package = input->text();
    QTest::keyClicks(name, QStringLiteral("Doom II"));
    input->selectAll();
    // The package path typed without .zip is refused with GivenPackageInvalid, and the form stays
    // open.
    QTest::keyClicks(input, m_main.file(QStringLiteral("Packages/Doom")));
    click(&form, QStringLiteral("okCommand"));
    EXPECT_TRUE(form.isVisible());
    // The same path picked with the browse button gets ".zip".
    m_ui.chosenFiles.enqueue(package.chopped(4));
    click(&form, QStringLiteral("browseForInputFileCommand"));
    EXPECT_EQ(input->text(), package);
    EXPECT_EQ(noticeTexts(), (QStringList{messageText(Message::EnterGameName),
                                          messageText(Message::GivenPackageInvalid)}));

    auto *description = child<QPlainTextEdit>(&form, QStringLiteral("gameDescriptionText"));
    // A line break in the description is stored as _aCapo_.
    description->setPlainText(QStringLiteral("One\nTwo"));
    child<QRadioButton>(&form, QStringLiteral("soundRadioOption(1)"))->setChecked(true);
    // An empty setup command is stored as __msgbox__ followed by the NoSetupAvailable text.
    child<QLineEdit>(&form, QStringLiteral("setupCommandLineText"))->clear();
    // Ticking the store-to-input box asks for the package to be written again.
    child<QCheckBox>(&form, QStringLiteral("storeToInputCheck"))->setChecked(true);
    click(&form, QStringLiteral("okCommand"));
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(game->getName(), QStringLiteral("Doom II"));
    EXPECT_EQ(game->getDescription(), QStringLiteral("One_aCapo_Two"));
    EXPECT_EQ(game->getSoundStatus(), GameChoice::off);
    EXPECT_EQ(game->getSetupCommandLine(),
              QStringLiteral("__msgbox__ ") + messageText(Message::NoSetupAvailable));
    EXPECT_TRUE(game->isRedumpRequested());
    // The configuration file takes the new name.
    EXPECT_EQ(configFiles(), QStringList(QStringLiteral("Doom II.pmr")));
}

TEST_F(GameOptionsDialogTest, reloadFromTheZipPackage) {
    const GameHandle game = importedGame(QStringLiteral("Doom"), jpeg(Qt::darkRed));
    // The command and snapshot are changed first, so the reloads below have something to restore.
    game->setGameCommandLine(QStringLiteral("CHANGED.EXE"));
    game->setSnapFileName(QString());
    game->setNoSnapFile();
    GameOptionsDialog form(m_games, game);
    form.show();
    auto *command = child<QLineEdit>(&form, QStringLiteral("gameCommandLineText"));
    EXPECT_EQ(command->text(), QStringLiteral("CHANGED.EXE"));
    auto *configurations = child<QComboBox>(&form, QStringLiteral("gamesConfigurationsCombo"));
    const int before = configurations->count();

    // Reloading adds one configuration to the list and brings back the packaged command, and the
    // game parameters label is hidden.
    click(&form, QStringLiteral("reloadFromZipCommand"));
    EXPECT_EQ(configurations->count(), before + 1);
    EXPECT_EQ(command->text(), QStringLiteral("GAME.EXE"));
    EXPECT_TRUE(child<QLabel>(&form, QStringLiteral("thisGameParametersLabel"))->isHidden());

    // Reloading the snapshot shows a picture and enables restore, with no notice.
    click(&form, QStringLiteral("reloadSnapFromZipCommand"));
    auto *snap = child<QLabel>(&form, QStringLiteral("snapImage"));
    ASSERT_FALSE(snap->pixmap().isNull());
    EXPECT_TRUE(
        child<QPushButton>(&form, QStringLiteral("restorePreviousSnapCommand"))->isEnabled());
    child<QTabWidget>(&form, QStringLiteral("tabStrip"))->setCurrentIndex(1);
    saveScreenshot(&form, QStringLiteral("gameOptionsForm-reloadedSnapshot"));
    EXPECT_TRUE(noticeTexts().isEmpty());

    // OK stores the reloaded command and a snapshot file that loads as an image.
    click(&form, QStringLiteral("okCommand"));
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(game->getGameCommandLine(), QStringLiteral("GAME.EXE"));
    ASSERT_FALSE(game->getSnapFilePath().isEmpty());
    EXPECT_FALSE(QImage(game->getSnapFilePath()).isNull());

    // A package that is gone: message 195, the dialog stays.
    QFile::remove(game->getInputFile());
    GameOptionsDialog again(m_games, game);
    again.show();
    click(&again, QStringLiteral("reloadFromZipCommand"));
    click(&again, QStringLiteral("reloadSnapFromZipCommand"));
    EXPECT_TRUE(again.isVisible());
    EXPECT_TRUE(again.isEnabled());
    EXPECT_EQ(noticeTexts(), QStringList(2, messageText(Message::CannotReloadFromPackage)));
    again.reject();
}

TEST_F(GameOptionsDialogTest, noneThenRestoreBringsThePictureBack) {
    const GameHandle game = importedGame(QStringLiteral("Doom"), jpeg(Qt::darkGreen));
    ASSERT_FALSE(game->getSnapFilePath().isEmpty());
    GameOptionsDialog form(m_games, game);
    form.show();
    auto *snap = child<QLabel>(&form, QStringLiteral("snapImage"));
    EXPECT_FALSE(snap->pixmap().isNull());
    // None clears the picture and restore brings it back; choosing None again and pressing OK
    // stores no snapshot and leaves the snapshot folder empty.
    click(&form, QStringLiteral("noSnapCommand"));
    EXPECT_TRUE(snap->pixmap().isNull());
    click(&form, QStringLiteral("restorePreviousSnapCommand"));
    EXPECT_FALSE(snap->pixmap().isNull());
    click(&form, QStringLiteral("noSnapCommand"));
    click(&form, QStringLiteral("okCommand"));
    EXPECT_TRUE(game->getSnapFileName().isEmpty());
    EXPECT_TRUE(QDir(snaps()).entryList(QDir::Files).isEmpty());
}

// A picture that does not read whole is refused, and the choice made before
// it (another picture, or None) is dropped: OK keeps the game's snapshot.
TEST_F(GameOptionsDialogTest, aPictureThatDoesNotLoadLeavesTheSnapshotAsItWas) {
    const GameHandle game = importedGame(QStringLiteral("Doom"), jpeg(Qt::darkGreen));
    const QString snapshot = game->getSnapFilePath();
    const QByteArray kept = TestFolder::read(snapshot);
    ASSERT_FALSE(kept.isEmpty());
    m_main.write(QStringLiteral("pictures/blue.jpg"), jpeg(Qt::blue));
    // The JPEG start marker and part of its header: the header looks right.
    m_main.write(QStringLiteral("pictures/cut.jpg"), jpeg(Qt::red).left(64));
    m_main.write(QStringLiteral("pictures/text.jpg"), "not a picture");
    // earlier is either a button's object name or a picture path; the pictures/ prefix tells
    // which.
    const struct {
        const char *earlier; // the button pressed first, or a picture chosen first
        const char *refused;
    } cases[] = {
        {"noSnapCommand", "pictures/cut.jpg"},
        {"noSnapCommand", "pictures/text.jpg"},
        {"pictures/blue.jpg", "pictures/cut.jpg"},
    };
    // Each case uses a new dialog on the same game, so each starts from the snapshot that was
    // kept.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.earlier) + " then " + c.refused);
        GameOptionsDialog form(m_games, game);
        form.show();
        auto *snap = child<QLabel>(&form, QStringLiteral("snapImage"));
        auto *restore = child<QPushButton>(&form, QStringLiteral("restorePreviousSnapCommand"));
        const QString earlier = QLatin1String(c.earlier);
        if (earlier.startsWith(QLatin1String("pictures/"))) {
            m_ui.chosenFiles.enqueue(m_main.file(earlier));
            click(&form, QStringLiteral("changeSnapCommand"));
        } else {
            click(&form, earlier);
        }
        // The earlier choice enables restore, so the test can see the refusal disable it again.
        EXPECT_TRUE(restore->isEnabled());
        // Every changeSnapCommand click takes the next queued file.
        m_ui.chosenFiles.enqueue(m_main.file(QLatin1String(c.refused)));
        click(&form, QStringLiteral("changeSnapCommand"));
        EXPECT_FALSE(snap->pixmap().isNull()) << "the game's own snapshot shows again";
        EXPECT_FALSE(restore->isEnabled());
        click(&form, QStringLiteral("okCommand"));
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(game->getSnapFilePath(), snapshot);
        // OK keeps the same snapshot path with the same bytes, so neither choice reached the game.
        EXPECT_EQ(TestFolder::read(snapshot), kept);
    }
    // No queued file is left over: each click used exactly the one queued for it.
    EXPECT_TRUE(m_ui.chosenFiles.isEmpty());
}

} // namespace
