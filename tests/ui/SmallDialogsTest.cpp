// The choice dialog, the progress window and the wait window.
#include "UiTestSupport.h"
#include "language/CurrentMessage.h"
#include "language/Message.h"
#include "platform/OperationProgress.h"
#include "ui/QtUserInterface.h"
#include "ui/dialogs/ChooseOptionDialog.h"
#include "ui/dialogs/PleaseWaitWindow.h"
#include "ui/dialogs/ProgressWindow.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// How the choice dialog is left: the option ticked and the key or button.
struct ChoiceCase {
    // Printed by PrintTo and used as the test's name by the generator at the end of the
    // instantiation, so each value must be unique and usable as a gtest name.
    const char *name;
    // When true the second radio button is clicked before leaving; otherwise the first stays
    // ticked, as the dialog opens with it.
    bool second;
    const char *leaveBy; // "ok", "enter", "cancel", "escape"
    // The one string the results list must hold afterwards; an empty string means the list must
    // stay empty.
    const char *expected;
};

// gtest calls this to print the parameter in failure messages; printing just the name keeps them
// readable instead of dumping the struct's bytes.
void PrintTo(const ChoiceCase &c, std::ostream *os) {
    *os << c.name;
}

class ChoiceDialogTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ChoiceDialogTest, givesTheChosenTextOrNothing) {
    const ChoiceCase &c = GetParam();
    QStringList results;
    ChooseOptionDialog form;
    // The results list is filled through this pointer; the first text belongs to firstOption and
    // the second to secondOption, as the expected values show.
    form.init(&results, QStringLiteral("Giochi visibili"), QStringLiteral("Tutti i giochi"));
    form.open();
    EXPECT_EQ(form.windowTitle(), currentMessage(Message::ChooseOption));
    auto *first = child<QRadioButton>(&form, QStringLiteral("firstOption"));
    EXPECT_TRUE(first->isChecked());
    EXPECT_EQ(child<QPushButton>(&form, QStringLiteral("cancelCommand"))->text(),
              currentMessage(Message::Cancel));
    // The options are radio buttons, so clicking the second one unticks the first.
    if (c.second)
        QTest::mouseClick(child<QRadioButton>(&form, QStringLiteral("secondOption")),
                          Qt::LeftButton);
    const QString leaveBy = QLatin1String(c.leaveBy);
    // Any leaveBy other than "ok", "cancel" or "enter" falls through to Escape.
    if (leaveBy == QLatin1String("ok"))
        QTest::mouseClick(child<QPushButton>(&form, QStringLiteral("okCommand")), Qt::LeftButton);
    else if (leaveBy == QLatin1String("cancel"))
        QTest::mouseClick(child<QPushButton>(&form, QStringLiteral("cancelCommand")),
                          Qt::LeftButton);
    else if (leaveBy == QLatin1String("enter"))
        QTest::keyClick(&form, Qt::Key_Return);
    else
        QTest::keyClick(&form, Qt::Key_Escape);
    // Each of the four ways of leaving closes the dialog.
    EXPECT_FALSE(form.isVisible());
    const QString expected = QLatin1String(c.expected);
    // For "cancelled" the second option was ticked, yet the list stays empty: cancelling adds
    // nothing, whatever is chosen.
    EXPECT_EQ(results, expected.isEmpty() ? QStringList() : QStringList{expected});
}

INSTANTIATE_TEST_SUITE_P(
    ui, ChoiceDialogTest,
    ::testing::Values(ChoiceCase{"firstByOk", false, "ok", "Giochi visibili"},
                      ChoiceCase{"secondByOk", true, "ok", "Tutti i giochi"},
                      ChoiceCase{"secondByEnter", true, "enter", "Tutti i giochi"},
                      ChoiceCase{"cancelled", true, "cancel", ""},
                      ChoiceCase{"escaped", false, "escape", ""}),
    [](const ::testing::TestParamInfo<ChoiceCase> &paramInfo) { return paramInfo.param.name; });

// A fresh ProgressWindow for each test; the helpers look the children up by object name on every
// call.
class ProgressTest : public ::testing::Test {
protected:
    QProgressBar *bar() { return child<QProgressBar>(&form, QStringLiteral("ProgressBar(0)")); }
    QPushButton *cancel() { return child<QPushButton>(&form, QStringLiteral("cancelCommand")); }

    ProgressWindow form;
};

TEST_F(ProgressTest, runShowsEachItemAndNeverPasses98UntilItEnds) {
    form.setMode(currentMessage(Message::Extracting));
    // Starting a run with a count shows the window and resets the value to 0.
    form.setNumberOfFiles(4);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.getValue(), 0);
    QList<int> values;
    for (const QString &name : {QStringLiteral("GAME.EXE"), QStringLiteral("DATA.DAT"),
                                QStringLiteral("SOUND.CFG"), QStringLiteral("README.TXT")}) {
        form.setCurrentFile(name);
        EXPECT_EQ(form.getLabelText(),
                  currentMessage(Message::Extracting) + QLatin1Char(' ') + name);
        values.append(form.getValue());
    }
    // With 4 items each one adds a quarter: 1/4 gives 25, 2/4 gives 50, 3/4 gives 75, and 4/4,
    // which would be 100, is held at 98 while the run ends.
    EXPECT_EQ(values, (QList<int>{25, 50, 75, 98}));
    // The last item ends the run: the window goes 300 ms later.
    EXPECT_TRUE(form.isVisible());
    // qWaitFor keeps processing events, so the delayed close can happen; 2000 ms leaves ample room
    // over the 300 ms.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !form.isVisible(); }, 2000));
}

TEST_F(ProgressTest, noItemsClosesTheWindowAtOnce) {
    form.setNumberOfFiles(3);
    ASSERT_TRUE(form.isVisible());
    // A count of zero ends the run at once, with no delay: the value jumps to 100 and the window
    // hides.
    form.setNumberOfFiles(0);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.getValue(), 100);
}

TEST_F(ProgressTest, hiddenNamesShowTheVerbAndTheGame) {
    const struct {
        const char *game, *shown;
    } cases[] = {{"", "Importazione"}, {"Doom", "Importazione Doom"}};
    // With names hidden the file name never reaches the label; only the mode's verb and the game's
    // name are shown.
    form.setHideNames(true);
    form.setMode(currentMessage(Message::Importing));
    for (const auto &c : cases) {
        form.setImportingGame(QLatin1String(c.game));
        // Each case starts a new run of 10 items, so one item gives 1/10, that is 10.
        form.setNumberOfFiles(10);
        form.setCurrentFile(QStringLiteral("GAME.EXE"));
        EXPECT_EQ(form.getLabelText(), QLatin1String(c.shown)) << c.game;
        EXPECT_EQ(form.getValue(), 10) << c.game;
    }
    // Without a mode nothing changes and the item is not counted.
    form.setMode(QString());
    // With an empty mode the call is ignored: the label keeps the Doom text and the value stays at
    // 10.
    form.setCurrentFile(QStringLiteral("SOUND.CFG"));
    EXPECT_EQ(form.getLabelText(), QStringLiteral("Importazione Doom"));
    EXPECT_EQ(form.getValue(), 10);
    EXPECT_TRUE(form.getHideNames()) << "the flag stays as the caller left it";
}

TEST_F(ProgressTest, cancelStopsTheCallersOperation) {
    OperationProgress cancelled;
    form.setCancelHandler(&cancelled);
    // An empty caption hides the cancel button for the run that follows.
    form.setCancelStr(QString());
    form.setNumberOfFiles(5);
    EXPECT_FALSE(cancel()->isVisible()) << "no caption, no button";
    form.setCancelStr(currentMessage(Message::Cancel));
    EXPECT_TRUE(cancel()->isVisible());
    EXPECT_EQ(cancel()->text(), currentMessage(Message::Cancel));
    form.setCurrentFile(QStringLiteral("one"));
    saveScreenshot(&form, QStringLiteral("progress-dialog"));

    // One click marks the caller's OperationProgress as stopped, disables the button, sets the
    // value to 100 and closes the window a little later.
    QTest::mouseClick(cancel(), Qt::LeftButton);
    EXPECT_TRUE(cancelled.isStopped());
    EXPECT_FALSE(cancel()->isEnabled()) << "one click is enough";
    EXPECT_EQ(form.getValue(), 100);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !form.isVisible(); }, 2000));

    // The next run offers the button again.
    form.setNumberOfFiles(2);
    // Starting a new run enables the button again.
    EXPECT_TRUE(cancel()->isEnabled());
}

TEST_F(ProgressTest, hideMeKeepsTheWindowAway) {
    // Set before the run starts, hideMe keeps the window hidden through setNumberOfFiles and
    // setCurrentFile, and isHide reports it.
    form.setHideMe(true);
    form.setMode(QStringLiteral("Estrazione di"));
    form.setNumberOfFiles(2);
    form.setCurrentFile(QStringLiteral("a"));
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(form.isHide());
}

TEST_F(ProgressTest, longNamesAreShortenedToFit) {
    form.setMode(currentMessage(Message::Compressing));
    form.setNumberOfFiles(2);
    // A 200-character folder in the middle makes the path far wider than the window.
    const QString name = QStringLiteral("/home/utente/") + QString(200, QLatin1Char('d')) +
                         QStringLiteral("/GAME.EXE");
    form.setCurrentFile(name);
    auto *label = child<QLabel>(&form, QStringLiteral("Label(0)"));
    // Plain text keeps slashes or any markup in a file name from being interpreted.
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    // The shortened text must fit the window's width, and its end, the file name, must be kept.
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), form.width());
    EXPECT_TRUE(label->text().endsWith(QStringLiteral("GAME.EXE")));
}

TEST(ProgressSeam, blocksOtherWindowsWhileShown) {
    QtUserInterface user;
    QWidget other;
    other.show();
    // Through QtUserInterface the progress window becomes the active modal widget as soon as a run
    // starts, so the other visible window gets no input.
    user.progressSetNumberOfFiles(3);
    EXPECT_TRUE(user.progress().isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), &user.progress())
        << "no second operation can start meanwhile";
    // Force-unloading ends the run; the window is gone within the 2 s wait.
    user.progressForceUnload();
    EXPECT_TRUE(QTest::qWaitFor([&user] { return !user.progress().isVisible(); }, 2000));
}

TEST(WaitWindow, showsItsTextAndTakesNoInput) {
    QtUserInterface user;
    user.waitShow(currentMessage(Message::PleaseWait));
    PleaseWaitWindow &form = user.wait();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.getLabelString(), currentMessage(Message::PleaseWait));
    // Mouse events pass through the wait window, so it takes no clicks.
    EXPECT_TRUE(form.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(child<QLabel>(&form, QStringLiteral("Label1"))->textFormat(), Qt::PlainText);
    // Even a short text gives a window at least 95 pixels wide.
    EXPECT_GE(form.width(), 95);
    saveScreenshot(&form, QStringLiteral("wait-window"));
    user.waitHide();
    EXPECT_FALSE(form.isVisible());
}

} // namespace
