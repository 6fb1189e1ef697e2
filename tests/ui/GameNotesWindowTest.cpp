// The game's notes in the program's own window, beside the game while it
// runs: found as typed, edited, saved into the notes file, and kept as the
// game's description when the game ends.
#include "ui/dialogs/GameNotesWindow.h"
#include "UiTestSupport.h"
#include "catalogue/Game.h"
#include "catalogue/GameLaunch.h"
#include "language/CurrentMessage.h"
#include "language/Message.h"
#include "launch/LaunchScripts.h"
#include "launch/SandboxSettings.h"
#include "platform/OperationProgress.h"
#include "settings/Settings.h"
#include "support/TestFolder.h"
#include "ui/QtUserInterface.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Walks every top-level widget and returns the first visible one whose object name is
// gameNotesForm, cast to GameNotesWindow. It returns nullptr when no such window is showing, which
// both the poll and the final checks rely on.
GameNotesWindow *shownNotes() {
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->objectName() == QStringLiteral("gameNotesForm") && window->isVisible())
            return qobject_cast<GameNotesWindow *>(window);
    return nullptr;
}

// Each test gets a fresh folder and settings reset to test defaults, with game notes shown by
// default. The game uses the Windows loader, and its start script loops until the done file
// exists, so the game keeps running while the test works in the notes window.
class GameNotesWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Settings &config = Settings::instance();
        // Reset first so nothing from an earlier test leaks into the paths and flags set below;
        // TearDown resets again at the end.
        config.resetForTests();
        config.setHardDiskPelmaroPath(dir.file(QStringLiteral("main/")));
        config.setTempPath(dir.file(QStringLiteral("main/Temp/")));
        config.setDefaultShowGameNotes(true);
        // Sandbox play is switched off for the test and back on in TearDown; the ASSERT stops
        // SetUp if the switch reports failure.
        ASSERT_TRUE(setPlaysInSandbox(false));
        setLaunchWaitLimit(60000);
        // The game runs until the test has done its part in the notes.
        const QString start =
            dir.write(QStringLiteral("games/Quest/start.sh"),
                      QFile::encodeName(QStringLiteral("#!/bin/sh\nwhile [ ! -e '") + done +
                                        QStringLiteral("' ]; do sleep 0.05; done\n")));
        // The launch runs start.sh as the game command, which needs the owner execute bit set
        // here.
        QFile::setPermissions(start, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ExeOwner);
        game.setName(QStringLiteral("Quest"));
        game.setLoader(LoaderKind::windows);
        game.setInstallFolder(dir.file(QStringLiteral("games/Quest/")));
        game.setGameCommandLine(QStringLiteral("start.sh"));
        game.setPlayRequestStatus(true);
        // Lines are joined with _aCapo_; the test expects the notes editor to show each one as a
        // newline and the description to keep them after editing.
        game.setDescription(QStringLiteral("Walkthrough_aCapo_Go north and take the lamp._aCapo_"
                                           "The code of the door is 4711; the door opens."));
    }
    void TearDown() override {
        // The wait limit from SetUp is set back to 0 before the final reset, so later tests do not
        // inherit it.
        setLaunchWaitLimit(0);
        EXPECT_TRUE(setPlaysInSandbox(true));
        Settings::instance().resetForTests();
    }

    TestFolder dir;
    // Declared after dir, so dir is already built when file() is called here. The script polls for
    // this path, and the EndGame guard creates it.
    const QString done = dir.file(QStringLiteral("done"));
    Game game;
};

// GameLaunch::run does not return while the script waits, so the window is driven from a timer
// callback. That callback can only fire while events are processed, which happens through the
// progress object handed to run.
TEST_F(GameNotesWindowTest, opensWithTheGameFindsAndSavesWhatIsTyped) {
    QtUserInterface user;
    const QString file = dir.file(QStringLiteral("main/Temp/Quest.txt"));
    bool seen = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        GameNotesWindow *notes = shownNotes();
        // The poll keeps waiting until the window shows; seen also stops a second pass if another
        // tick is already queued when stop is called.
        if (notes == nullptr || seen)
            return;
        seen = true;
        poll.stop();
        // Whatever fails below, the game ends.
        struct EndGame {
            QString path;
            ~EndGame() {
                QFile end(path);
                EXPECT_TRUE(end.open(QIODevice::WriteOnly));
            }
        } ending{done};
        EXPECT_EQ(notes->windowTitle(),
                  QStringLiteral("Quest - ") + currentMessage(Message::NotesTitle));
        auto *text = child<QPlainTextEdit>(notes, QStringLiteral("notesText"));
        auto *find = child<QLineEdit>(notes, QStringLiteral("findText"));
        auto *status = child<QLabel>(notes, QStringLiteral("findStatusLabel"));
        auto *save = child<QPushButton>(notes, QStringLiteral("saveCommand"));
        ASSERT_TRUE(text && find && status && save);
        // Each _aCapo_ of the description appears as a line break in the editor.
        EXPECT_EQ(text->toPlainText(),
                  QStringLiteral("Walkthrough\nGo north and take the lamp.\n"
                                 "The code of the door is 4711; the door opens."));
        // Nothing is edited yet, so saving is disabled.
        EXPECT_FALSE(save->isEnabled());

        // Found as it is typed, ignoring case; the next one on request.
        QTest::keyClicks(find, QStringLiteral("DOOR"));
        // The search ignores case, so typing DOOR selects the first match exactly as written in
        // the text, door.
        EXPECT_EQ(text->textCursor().selectedText(), QStringLiteral("door"));
        const int first = text->textCursor().selectionStart();
        QTest::mouseClick(child<QPushButton>(notes, QStringLiteral("findNextCommand")),
                          Qt::LeftButton);
        EXPECT_EQ(text->textCursor().selectedText(), QStringLiteral("door"));
        // Find next moves to the second door, further on; the status label stays empty while there
        // are matches.
        EXPECT_GT(text->textCursor().selectionStart(), first);
        EXPECT_TRUE(status->text().isEmpty());
        // Round to the first one.
        QTest::keyClick(find, Qt::Key_Return);
        // Return in the find box from the last match wraps round to the first one, at the same
        // start position.
        EXPECT_EQ(text->textCursor().selectionStart(), first);
        // keyClicks appends, so the search text becomes DOORxyz, which matches nothing and shows
        // the no-match message.
        QTest::keyClicks(find, QStringLiteral("xyz"));
        EXPECT_EQ(status->text(), currentMessage(Message::NotesNoMatch));
        saveScreenshot(notes, QStringLiteral("gameNotesForm-notFound"));
        // Cleared so that the next search is lamp alone, not lamp appended to DOORxyz.
        find->clear();
        QTest::keyClicks(find, QStringLiteral("lamp"));
        saveScreenshot(notes, QStringLiteral("gameNotesForm"));

        // Edited and saved: the notes file holds it at once.
        text->moveCursor(QTextCursor::End);
        // The cursor was moved to the end, so the words land after the door opens.
        QTest::keyClicks(text, QStringLiteral(" Played once."));
        EXPECT_TRUE(save->isEnabled());
        QTest::mouseClick(save, Qt::LeftButton);
        EXPECT_FALSE(save->isEnabled());
        // Saving writes the file at once and disables save again; the file stores the line breaks
        // as CR LF.
        EXPECT_TRUE(TestFolder::read(file).endsWith("the door opens. Played once."));
        EXPECT_TRUE(TestFolder::read(file).contains("Walkthrough\r\nGo north"));
        // Typed and not saved: saved when the window closes with the game.
        QTest::keyClicks(text, QStringLiteral(" Twice."));
    });
    poll.start();
    // The window that starts the game keeps its windows alive while it runs.
    OperationProgress alive([] { QCoreApplication::processEvents(); });
    // The progress callback processes pending events, which lets the poll fire and the window
    // answer while run waits. run returns ran once the done file has ended the script.
    EXPECT_EQ(GameLaunch(game).run(&alive), LaunchOutcome::ran);
    EXPECT_TRUE(seen) << "the notes window did not open with the game";
    // The window is gone once the game ends, both from the top-level widgets and from the user
    // interface's notes.
    EXPECT_EQ(shownNotes(), nullptr);
    EXPECT_EQ(user.notes(), nullptr);
    // Twice was typed after the last save and never saved by the test, yet it is in the
    // description along with the saved text, with the line breaks turned back into _aCapo_.
    EXPECT_EQ(game.getDescription(),
              QStringLiteral("Walkthrough_aCapo_Go north and take the lamp._aCapo_The code of the "
                             "door is 4711; the door opens. Played once. Twice."));
}

} // namespace
