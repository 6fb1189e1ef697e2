// The windows of the start-up: the splash, the language choice and the
// hard-disk folder dialog.
#include "UiTestSupport.h"
#include "language/CurrentMessage.h"
#include "language/Message.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestFolder.h"
#include "ui/dialogs/LanguageSelectionDialog.h"
#include "ui/dialogs/RegistryKeySelectionDialog.h"
#include "ui/dialogs/SplashFrames.h"
#include "ui/dialogs/SplashWindow.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

namespace {

// The frames are drawn in code at the window's side; 15 frames of frameSide by frameSide pixels
// are expected.
TEST(Splash, fifteenSquareFramesOfItsOwnDrawing) {
    const QList<QImage> frames = drawSplashFrames(SplashWindow::frameSide);
    ASSERT_EQ(frames.size(), 15);
    for (int i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].size(), QSize(SplashWindow::frameSide, SplashWindow::frameSide));
        // Transparent in the corners, drawn in the middle of the disc's rim.
        EXPECT_EQ(qAlpha(frames[i].pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(frames[i].pixel(SplashWindow::frameSide / 2, 20)), 255);
        // The modulo wraps the last comparison round, so frame 14 must also differ from frame 0.
        EXPECT_NE(frames[i], frames[(i + 1) % frames.size()]) << "frame " << i << " moves";
    }
}

TEST(Splash, showsOneFrameAtATimeAndCyclesEveryThreeSeconds) {
    SplashWindow form;
    // Before the window is shown no frame is current; showing it selects frame 0.
    EXPECT_EQ(form.currentFrame(), -1);
    EXPECT_EQ(form.size(), QSize(SplashWindow::frameSide, SplashWindow::frameSide));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.currentFrame(), 0);
    saveScreenshot(&form, QStringLiteral("splash"));
    QList<int> seen;
    // 16 ticks go through all 15 frames and one wrap, so seen[14] is 14 and seen[15] is 0 again.
    for (int tick = 0; tick < 16; ++tick) {
        int visible = 0;
        for (int i = 0; i < 15; ++i) {
            // Each frame is its own QLabel named Picture1(i); exactly one may be visible, and it
            // must be the current frame.
            auto *picture = child<QLabel>(&form, QStringLiteral("Picture1(%1)").arg(i));
            if (picture->isVisible()) {
                ++visible;
                EXPECT_EQ(i, form.currentFrame());
            }
        }
        EXPECT_EQ(visible, 1);
        seen.append(form.currentFrame());
        form.showNextFrame();
    }
    EXPECT_EQ(seen.mid(0, 3), (QList<int>{0, 1, 2}));
    EXPECT_EQ(seen.mid(14, 2), (QList<int>{14, 0}));
    auto *timer = form.findChild<QTimer *>(QStringLiteral("frameTimer"));
    ASSERT_NE(timer, nullptr);
    // 15 frames at 200 ms each make 3000 ms, the three-second cycle.
    EXPECT_EQ(timer->interval(), 200);
    EXPECT_TRUE(timer->isActive());
}

TEST(LanguageDialog, okStoresTheChosenNameAndEscapeStoresNothing) {
    Settings &config = Settings::instance();
    const QStringList names = {QStringLiteral("Italiano (Default)"), QStringLiteral("English"),
                               QStringLiteral("<b>Deutsch</b>")};
    // The first pass confirms with OK and the second leaves with Escape; the stored language is
    // cleared before each, so the second pass shows that Escape writes nothing.
    for (const bool confirm : {true, false}) {
        config.setLanguageString(QString());
        LanguageSelectionDialog form;
        form.setList(names);
        form.open();
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Pelmaro"));
        auto *label = child<QLabel>(&form, QStringLiteral("langLabel"));
        // The dialog speaks its built-in Italian, as no language is chosen yet.
        EXPECT_EQ(label->text(), QStringLiteral("Selezionare la lingua"));
        auto *combo = child<QComboBox>(&form, QStringLiteral("filesCombo"));
        ASSERT_EQ(combo->count(), 3);
        EXPECT_EQ(combo->currentIndex(), 0);
        EXPECT_EQ(combo->itemText(2), QStringLiteral("<b>Deutsch</b>"));
        if (confirm)
            saveScreenshot(&form, QStringLiteral("language-dialog"));
        // English is selected before leaving, so only the way of leaving decides what gets stored.
        combo->setCurrentIndex(1);
        if (confirm)
            QTest::mouseClick(child<QPushButton>(&form, QStringLiteral("okCommand")),
                              Qt::LeftButton);
        else
            QTest::keyClick(&form, Qt::Key_Escape);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(config.getLanguageString(), confirm ? QStringLiteral("English") : QString());
    }
}

class HardDiskFolderTest : public ::testing::Test {
protected:
    // Settings are reset and the stored "Pelmaro" group is removed both before and after each
    // test; remove's result is discarded because the group may not exist.
    void SetUp() override {
        Settings::instance().resetForTests();
        static_cast<void>(SettingsStore().remove(QStringLiteral("Pelmaro"))); // may be missing
    }
    void TearDown() override {
        static_cast<void>(SettingsStore().remove(QStringLiteral("Pelmaro"))); // may be missing
        Settings::instance().resetForTests();
    }

    QLineEdit *path(QWidget *form) {
        return child<QLineEdit>(form, QStringLiteral("pathFileText"));
    }
    void pressOk(QWidget *form) {
        QTest::mouseClick(child<QPushButton>(form, QStringLiteral("okCommand")), Qt::LeftButton);
    }

    // The scripted interface answers from queues (chosenFolders for browsing, answers for
    // questions) and records every window it is asked to show in shown.
    ScriptedUserInterface ui;
    TestFolder folder;
};

TEST_F(HardDiskFolderTest, proposesTheUsersDataFolderOrTheRegisteredOne) {
    {
        RegistryKeySelectionDialog form;
        // With nothing registered, the proposal is the user's generic data folder plus
        // "/Pelmaro/".
        const QString proposed =
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
            QStringLiteral("/Pelmaro/");
        EXPECT_EQ(path(&form)->text(), proposed);
        EXPECT_EQ(form.width(), RegistryKeySelectionDialog::formWidth);
        EXPECT_EQ(form.windowTitle(), currentMessage(Message::ChooseMainFolder));
        auto *message = child<QLabel>(&form, QStringLiteral("message"));
        EXPECT_EQ(message->text(), currentMessage(Message::Welcome) + QStringLiteral("\n\n") +
                                       currentMessage(Message::CopyFilesToHardDisk));
        EXPECT_EQ(message->textFormat(), Qt::PlainText);
        EXPECT_EQ(child<QGroupBox>(&form, QStringLiteral("folderFrame"))->title(),
                  currentMessage(Message::ChooseFolder));
        EXPECT_EQ(child<QPushButton>(&form, QStringLiteral("browseCommand"))->text(),
                  currentMessage(Message::Browse));
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // Nothing is cut off: the text and the button fit in the window.
        EXPECT_LE(message->geometry().bottom(), form.height());
        // The label is at least as tall as its wrapped text needs at its width, so no line is
        // clipped.
        EXPECT_GE(message->height(), message->heightForWidth(message->width()));
        saveScreenshot(&form, QStringLiteral("hard-disk-folder-dialog"));
    }
    // A registered path is cleaned before it is shown: spaces trimmed, the double slash collapsed
    // and a slash added, giving "/media/disco/Giochi/".
    QString registered = QStringLiteral("  /media/disco//Giochi  ");
    ASSERT_TRUE(SettingsStore().setValue(QStringLiteral("Pelmaro"), QStringLiteral("PelmaroPath"),
                                         registered));
    RegistryKeySelectionDialog form;
    EXPECT_EQ(path(&form)->text(), QStringLiteral("/media/disco/Giochi/"));
}

TEST_F(HardDiskFolderTest, browseShowsTheChosenFolderAndACancelKeepsThePath) {
    RegistryKeySelectionDialog form;
    form.open();
    // Neither "missing" nor "deeper" exists, so browsing must start in folder.path(), the deepest
    // existing part.
    path(&form)->setText(folder.file(QStringLiteral("missing/deeper/")));
    ui.chosenFolders.enqueue(folder.file(QStringLiteral("Giochi")));
    QTest::mouseClick(child<QPushButton>(&form, QStringLiteral("browseCommand")), Qt::LeftButton);
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown[0].title, currentMessage(Message::ChooseFolder));
    EXPECT_EQ(ui.shown[0].text, folder.path()) << "starts in the deepest existing folder";
    // The chosen folder gets a trailing slash in the field.
    EXPECT_EQ(path(&form)->text(), folder.file(QStringLiteral("Giochi/")));

    // No folder is queued for this second browse, and the field keeps the earlier choice.
    QTest::mouseClick(child<QPushButton>(&form, QStringLiteral("browseCommand")), Qt::LeftButton);
    EXPECT_EQ(path(&form)->text(), folder.file(QStringLiteral("Giochi/")));
    form.reject();
}

TEST_F(HardDiskFolderTest, existingFolderIsUsedOnlyWhenTheUserAgrees) {
    RegistryKeySelectionDialog form;
    form.open();
    // Spaces and a trailing slash around an existing folder are trimmed before the check that asks
    // whether to use it.
    path(&form)->setText(QStringLiteral(" ") + folder.path() + QStringLiteral("/ "));
    ui.answers.enqueue(UserAnswer::No);
    pressOk(&form);
    // Exactly one question is asked: whether to use the existing folder, with Yes and No as its
    // buttons.
    ASSERT_EQ(ui.texts(), QStringList{currentMessage(Message::FolderExistsUseAnyway)});
    EXPECT_EQ(ui.shown[0].title, currentMessage(Message::UseExistingFolderTitle));
    EXPECT_EQ(ui.shown[0].captions,
              (QStringList{currentMessage(Message::Yes), currentMessage(Message::No)}));
    EXPECT_TRUE(form.isVisible()) << "No keeps the dialog open";
    EXPECT_TRUE(Settings::instance().getRegistryPath().isEmpty());

    ui.answers.enqueue(UserAnswer::Yes);
    pressOk(&form);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(Settings::instance().getRegistryPath(), folder.path());
}

TEST_F(HardDiskFolderTest, newFolderIsTakenWithoutAskingAndEscapeStoresNothing) {
    {
        RegistryKeySelectionDialog form;
        form.open();
        // A folder that does not exist is taken without asking and stored with a trailing slash.
        path(&form)->setText(folder.file(QStringLiteral("Nuova")));
        pressOk(&form);
        EXPECT_TRUE(ui.shown.isEmpty());
        EXPECT_EQ(Settings::instance().getRegistryPath(), folder.file(QStringLiteral("Nuova/")));
    }
    // Cleared so that the Escape check starts from an empty path.
    Settings::instance().setRegistryPath(QString());
    RegistryKeySelectionDialog form;
    form.open();
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(Settings::instance().getRegistryPath().isEmpty());
}

TEST_F(HardDiskFolderTest, typedPathIsCleanedAsTheUserTypes) {
    RegistryKeySelectionDialog form;
    form.show();
    QLineEdit *field = path(&form);
    field->setFocus();
    field->clear();
    // As keys arrive, the leading spaces are dropped and the characters * and ? are removed; the
    // cursor still ends after the last character.
    QTest::keyClicks(field, QStringLiteral("  /home/u/Gio*chi?"));
    EXPECT_EQ(field->text(), QStringLiteral("/home/u/Giochi"));
    EXPECT_EQ(field->cursorPosition(), field->text().size());
}

} // namespace
