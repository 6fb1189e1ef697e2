// The install dialog: the proposed folder, the refused folders, the
// emulator label and what each way out sets on the game.
#include "ui/dialogs/InstallGameDialog.h"
#include "UiTestSupport.h"
#include "catalogue/CatalogueFixture.h"
#include "catalogue/InstallFolderChoice.h"
#include "language/Message.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using catalogueFixture::CatalogueTest;
using catalogueFixture::messageText;

namespace {

// Builds on the catalogue fixture, whose m_main and m_program folders and m_ui recorder the tests
// read and fill. The game is a DOSBox game whose emulator is a short script that exists, so by
// default both install buttons are offered.
class InstallGameDialogTest : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        game.setName(QStringLiteral("Doom (1993)"));
        game.setLoader(LoaderKind::dosbox);
        emulator = m_program.write(QStringLiteral("dosbox"), "#!/bin/sh\n");
        game.setLoaderExecutablePath(emulator);
    }
    // Hands the game to the dialog, shows it, and runs the queued events before any visibility
    // check.
    void open() {
        form.setGameHandler(&game);
        form.show();
        QApplication::processEvents();
    }
    QLineEdit *folder() { return child<QLineEdit>(&form, QStringLiteral("folderPathText")); }
    QPushButton *button(const char *name) {
        return child<QPushButton>(&form, QString::fromLatin1(name));
    }
    // Clears first because keyClicks appends to whatever the field already holds.
    void typeFolder(const QString &text) {
        folder()->clear();
        QTest::keyClicks(folder(), text);
    }
    // True once any way out has written to the game: an install request, a play request or a
    // folder. The refusal and cancel paths require it to stay false.
    bool anythingSet() {
        return game.isInstallRequested() || game.isPlayRequested() ||
               !game.getInstallFolder().isEmpty();
    }

    Game game;
    QString emulator;
    InstallGameDialog form;
};

TEST_F(InstallGameDialogTest, OpensOnAFreeFolderNamedAfterTheGame) {
    // Taking the folder named after the game forces the next free name. The dialog proposes Doom
    // _1993_, with the parentheses replaced, and because that exists it moves on to Doom _1993__1,
    // with a trailing slash.
    QDir().mkpath(m_main.file(QStringLiteral("Data/InstalledGames/Doom _1993_")));
    open();
    EXPECT_EQ(form.windowTitle(),
              messageText(Message::Installing) + QStringLiteral(" Doom (1993)"));
    EXPECT_EQ(folder()->text(), m_main.file(QStringLiteral("Data/InstalledGames/Doom _1993__1/")));
    EXPECT_TRUE(button("installAndPlayCommand")->isEnabled());
    EXPECT_FALSE(child<QLabel>(&form, QStringLiteral("emulatorNotAvailableLabel"))->isVisible());
    saveScreenshot(&form, QStringLiteral("install-dialog"));

    // Install alone accepts the dialog, sets the install request and folder but not play, and
    // shows no message.
    QTest::mouseClick(button("installCommand"), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(game.isInstallRequested());
    EXPECT_FALSE(game.isPlayRequested());
    EXPECT_EQ(game.getInstallFolder(),
              m_main.file(QStringLiteral("Data/InstalledGames/Doom _1993__1/")));
    EXPECT_TRUE(m_ui.shown.isEmpty());
}

TEST_F(InstallGameDialogTest, ProtectedAndInvalidFoldersAreRefusedAndTheDialogStays) {
    open();
    struct Refusal {
        QString typed;
        QString message;
    };
    // Blank and relative paths are only invalid. Root, the main folder, its Config folder and /usr
    // are protected; for those, the message is the protected line, CR LF, then the invalid-path
    // line.
    const QList<Refusal> refusals = {
        {QStringLiteral("   "), messageText(Message::ChooseValidPath)},
        {QStringLiteral("games/Doom"), messageText(Message::ChooseValidPath)},
        {QStringLiteral("/"), messageText(Message::FolderIsProtected) + QStringLiteral("\r\n") +
                                  messageText(Message::ChooseValidPath)},
        {m_main.file(QStringLiteral("Config")), messageText(Message::FolderIsProtected) +
                                                    QStringLiteral("\r\n") +
                                                    messageText(Message::ChooseValidPath)},
        {m_main.path(), messageText(Message::FolderIsProtected) + QStringLiteral("\r\n") +
                            messageText(Message::ChooseValidPath)},
        {QStringLiteral("/usr"), messageText(Message::FolderIsProtected) + QStringLiteral("\r\n") +
                                     messageText(Message::ChooseValidPath)},
    };
    for (const Refusal &r : refusals) {
        SCOPED_TRACE(r.typed.toStdString());
        typeFolder(r.typed);
        // Cleared on each pass, so the size check counts only the message from this click.
        m_ui.shown.clear();
        QTest::mouseClick(button("installAndPlayCommand"), Qt::LeftButton);
        ASSERT_EQ(m_ui.shown.size(), 1);
        EXPECT_EQ(m_ui.shown.first().text, r.message);
        EXPECT_TRUE(form.isVisible());
        // A refused folder leaves the dialog open and sets nothing on the game.
        EXPECT_FALSE(anythingSet());
    }
    // A folder below a protected one is a folder like any other.
    typeFolder(m_main.file(QStringLiteral("Config/Giochi")));
    m_ui.shown.clear();
    QTest::mouseClick(button("installAndPlayCommand"), Qt::LeftButton);
    EXPECT_TRUE(m_ui.shown.isEmpty());
    EXPECT_TRUE(game.isInstallRequested());
    EXPECT_TRUE(game.isPlayRequested());
    EXPECT_EQ(game.getInstallFolder(), m_main.file(QStringLiteral("Config/Giochi/")));
}

TEST_F(InstallGameDialogTest, AMissingEmulatorLeavesOnlyInstallAndEnterPressesIt) {
    // The emulator path is pointed at a file that does not exist.
    game.setLoaderExecutablePath(m_program.file(QStringLiteral("missing/dosbox")));
    open();
    EXPECT_FALSE(button("installAndPlayCommand")->isEnabled());
    auto *label = child<QLabel>(&form, QStringLiteral("emulatorNotAvailableLabel"));
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(), QStringLiteral("(") + messageText(Message::EmulatorNotAvailable) +
                                 QStringLiteral(")"));
    // Plain text format, so the bracketed message is shown exactly as written.
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    saveScreenshot(&form, QStringLiteral("install-dialog-no-emulator"));
    // With install and play disabled, Return in the folder field acts as Install and sets only the
    // install request.
    QTest::keyClick(folder(), Qt::Key_Return);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(game.isInstallRequested());
    EXPECT_FALSE(game.isPlayRequested());
}

TEST_F(InstallGameDialogTest, AWindowsGameCanAlwaysBePlayedAndEnterPlaysIt) {
    // The Windows loader needs no emulator path, so install and play stays enabled, and Enter on
    // the dialog sets both requests.
    game.setLoader(LoaderKind::windows);
    game.setLoaderExecutablePath(QString());
    open();
    EXPECT_TRUE(button("installAndPlayCommand")->isEnabled());
    QTest::keyClick(&form, Qt::Key_Enter);
    EXPECT_TRUE(game.isInstallRequested());
    EXPECT_TRUE(game.isPlayRequested());
}

TEST_F(InstallGameDialogTest, BrowsingPutsTheChosenFolderOrTheLastOneBack) {
    open();
    const QString proposal = folder()->text();
    // With no folder queued in m_ui, the browse yields none and the field goes back to the
    // proposal, dropping the half-typed text.
    typeFolder(QStringLiteral("/half typed"));
    QTest::mouseClick(button("browseCommand"), Qt::LeftButton);
    EXPECT_EQ(folder()->text(), proposal);
    ASSERT_FALSE(m_ui.shown.isEmpty());
    // The browse asks the user interface for a folder, titled with the install folder message.
    EXPECT_EQ(m_ui.shown.last().kind, QStringLiteral("folder"));
    EXPECT_EQ(m_ui.shown.last().title, messageText(Message::GameInstallFolder));

    // The double slash in the queued choice is collapsed, and a trailing slash is added.
    m_ui.chosenFolders.enqueue(m_main.file(QStringLiteral("Games//Doom")));
    QTest::mouseClick(button("browseCommand"), Qt::LeftButton);
    EXPECT_EQ(folder()->text(), m_main.file(QStringLiteral("Games/Doom/")));
    // A later empty browse restores the last chosen folder, not the first proposal, over the typed
    // /x.
    typeFolder(QStringLiteral("/x"));
    QTest::mouseClick(button("browseCommand"), Qt::LeftButton);
    EXPECT_EQ(folder()->text(), m_main.file(QStringLiteral("Games/Doom/")));
}

TEST_F(InstallGameDialogTest, CancelEscapeAndTheCloseBoxSetNothing) {
    // Uses a fresh dialog for each way out: 0 clicks Cancel, 1 presses Escape, 2 closes the
    // window. None of them may set anything on the shared game.
    for (int way = 0; way < 3; ++way) {
        InstallGameDialog dialog;
        dialog.setGameHandler(&game);
        dialog.show();
        if (way == 0)
            QTest::mouseClick(child<QPushButton>(&dialog, QStringLiteral("cancelCommand")),
                              Qt::LeftButton);
        else if (way == 1)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            dialog.close();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_FALSE(anythingSet());
    }
}

TEST_F(InstallGameDialogTest, TheModalEntryTellsWhetherAFolderWasChosen) {
    // The callback answers the modal dialog as soon as it opens, because askInstallFolder waits
    // for it to close.
    whenModalOpens([](QWidget *modal) {
        QTest::mouseClick(child<QPushButton>(modal, QStringLiteral("installCommand")),
                          Qt::LeftButton);
    });
    // Install gives true; Escape on the second game gives false.
    EXPECT_TRUE(InstallGameDialog::askInstallFolder(game));
    Game other;
    other.setName(QStringLiteral("Other"));
    whenModalOpens([](QWidget *modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    EXPECT_FALSE(InstallGameDialog::askInstallFolder(other));
}

} // namespace
