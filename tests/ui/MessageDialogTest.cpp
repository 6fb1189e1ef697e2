// The question dialog: its answers, its layout rules and its plain text.
#include "ui/dialogs/MessageDialog.h"

#include "UiTestSupport.h"
#include "language/CurrentMessage.h"
#include "language/Message.h"
#include "settings/Settings.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Takes the first count of the four captions; QList::mid gives an empty list for 0 and the whole
// list for any count above four.
QStringList captions(int count) {
    const QStringList all = {QStringLiteral("Sì"), QStringLiteral("No"), QStringLiteral("Annulla"),
                             QStringLiteral("Aiuto")};
    return all.mid(0, count);
}

// Buttons are found by the object name Command(n), with n counted from 0, so caption 1 is
// Command(0).
QPushButton *command(MessageDialog &form, int index) {
    return child<QPushButton>(&form, QStringLiteral("Command(%1)").arg(index));
}

// One answer scenario: how many captions the dialog gets, which way it is closed, whether the
// remember box is ticked first, and the single reply expected in the results list.
struct AnswerCase {
    int buttons;
    int pressed; // 1-based; 0 presses Escape, -1 closes the window
    bool tick;   // the remember box
    UserReply expected;
};

// Lets gtest print a case as, for example, "2 buttons, press 1 ticked" when a parameter fails.
void PrintTo(const AnswerCase &c, std::ostream *os) {
    *os << c.buttons << " buttons, press " << c.pressed << (c.tick ? " ticked" : "");
}

class MessageBoxAnswerTest : public ::testing::TestWithParam<AnswerCase> {};

// The caption index maps to the answer: button 1 gives Yes, 2 No, 3 YesToAll and 4 NoToAll. A
// ticked box pairs the answer with true, but Escape or closing the window gives Closed whether or
// not the box is ticked.
TEST_P(MessageBoxAnswerTest, givesTheButtonTheBoxAndTheClose) {
    const AnswerCase &c = GetParam();
    QList<UserReply> results;
    MessageDialog form;
    form.initWithCheck(&results, QStringLiteral("Titolo"), QStringLiteral("Domanda?"),
                       captions(c.buttons));
    // open() returns at once, so the test can drive the dialog itself; waiting for exposure makes
    // the clicks land on a shown window.
    form.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto *check = child<QCheckBox>(&form, QStringLiteral("dontAskAnyMoreCheck"));
    ASSERT_TRUE(check->isVisible());
    EXPECT_EQ(check->text(), currentMessage(Message::RememberMyChoice));
    if (c.tick)
        QTest::mouseClick(check, Qt::LeftButton);
    // pressed counts from 1 while command() counts from 0, hence the minus one.
    if (c.pressed > 0)
        QTest::mouseClick(command(form, c.pressed - 1), Qt::LeftButton);
    else if (c.pressed == 0)
        QTest::keyClick(&form, Qt::Key_Escape);
    else
        form.close();
    EXPECT_FALSE(form.isVisible());
    // Exactly one reply is appended to the list the dialog was given, however the dialog was
    // closed.
    EXPECT_EQ(results, QList<UserReply>{c.expected});
    EXPECT_FALSE(check->isChecked()) << "the box is unticked for the next question";
}

// The last three rows show that Escape and the close button both yield Closed, even with the box
// ticked.
INSTANTIATE_TEST_SUITE_P(ui, MessageBoxAnswerTest,
                         ::testing::Values(AnswerCase{1, 1, false, UserAnswer::Yes},
                                           AnswerCase{2, 2, false, UserAnswer::No},
                                           AnswerCase{3, 3, false, UserAnswer::YesToAll},
                                           AnswerCase{4, 4, false, UserAnswer::NoToAll},
                                           AnswerCase{2, 1, true, {UserAnswer::Yes, true}},
                                           AnswerCase{4, 4, true, {UserAnswer::NoToAll, true}},
                                           AnswerCase{2, 0, false, UserAnswer::Closed},
                                           AnswerCase{2, 0, true, UserAnswer::Closed},
                                           AnswerCase{3, -1, true, UserAnswer::Closed}));

// init, unlike initWithCheck, leaves the remember box hidden. For each count from 1 to 4, only
// that many of the four buttons are visible, each with its caption, at least buttonWidth wide and
// tallButtonHeight high only when there are four.
TEST(MessageDialog, showsOnlyTheButtonsAskedForAtTheirHeight) {
    for (int count = 1; count <= 4; ++count) {
        QList<UserReply> results;
        MessageDialog form;
        form.init(&results, QStringLiteral("t"), QStringLiteral("m"), captions(count));
        form.show();
        for (int i = 0; i < 4; ++i) {
            QPushButton *button = command(form, i);
            EXPECT_EQ(button->isVisible(), i < count) << count << " " << i;
            if (i < count) {
                EXPECT_EQ(button->text(), captions(count)[i]);
                EXPECT_EQ(button->height(), count > 3 ? MessageDialog::tallButtonHeight
                                                      : MessageDialog::buttonHeight);
                EXPECT_GE(button->width(), MessageDialog::buttonWidth);
            }
        }
        EXPECT_FALSE(child<QCheckBox>(&form, QStringLiteral("dontAskAnyMoreCheck"))->isVisible());
        // The row is centred.
        const QPushButton *first = command(form, 0);
        const QPushButton *last = command(form, count - 1);
        // Centring means the gap left of the first button equals the gap right of the last, within
        // one pixel: with a form 400 wide, first at x 100 and last ending at 300, both gaps are
        // 100.
        EXPECT_NEAR(first->x(), form.width() - (last->x() + last->width()), 1);
        form.close();
    }
}

// The message is the sentence four times, a CRLF, then a path whose 300 x characters hold no
// space, so the wrapper must cut inside it.
TEST(MessageDialog, longTextIsWrappedAtSpacesAndLongWordsAreCut) {
    QList<UserReply> results;
    MessageDialog form;
    const QString sentence =
        QStringLiteral("La cartella dei giochi contiene file che non possono essere letti ");
    const QString path = QStringLiteral("/home/utente/") + QString(300, QLatin1Char('x')) +
                         QStringLiteral("/Giochi/Doom.zip");
    form.init(&results, QStringLiteral("t"), sentence.repeated(4) + QStringLiteral("\r\n") + path,
              captions(2));
    form.show();
    auto *label = child<QLabel>(&form, QStringLiteral("Label"));
    const QStringList lines = label->text().split(QLatin1Char('\n'));
    const QFontMetrics metrics = label->fontMetrics();
    // Every wrapped line must fit the text width less one margin.
    const int limit = MessageDialog::maximumTextWidth - MessageDialog::margin;
    EXPECT_GT(lines.size(), 3);
    for (const QString &line : lines)
        EXPECT_LE(metrics.horizontalAdvance(line), limit) << line.toStdString();
    // No word is split, only the path without spaces is cut.
    const QString joined = label->text();
    // The words either keep their space or the space became the line break, so no word was split
    // across lines.
    EXPECT_TRUE(joined.contains(QStringLiteral("possono essere")) ||
                joined.contains(QStringLiteral("possono\nessere")));
    // Joining the lines with nothing between them gives the path back whole: the cuts only
    // inserted line breaks and dropped no character.
    QString rejoined = lines.join(QString());
    EXPECT_TRUE(rejoined.contains(path));
    // The form grows with the text but no wider than the text width plus one margin and one gap.
    EXPECT_LE(form.width(),
              MessageDialog::maximumTextWidth + MessageDialog::margin + MessageDialog::gap);
    EXPECT_GE(form.width(), metrics.horizontalAdvance(lines.first()));
    // Nothing of the text hides under the buttons.
    EXPECT_LE(label->geometry().bottom(), command(form, 0)->y());
    form.close();
}

// wrapText turns CRLF into a single newline. With the width exactly that of "uno due", "tre" goes
// to the next line; a word without spaces, "abcdef" at the width of "abc", is cut into "abc" and
// "def".
TEST(MessageDialog, wrapKeepsShortLinesAndTheMessagesLineBreaks) {
    const QFontMetrics metrics(QApplication::font());
    EXPECT_EQ(MessageDialog::wrapText(QStringLiteral("uno due\r\ntre"), 1000, metrics),
              QStringLiteral("uno due\ntre"));
    const int width = metrics.horizontalAdvance(QStringLiteral("uno due"));
    EXPECT_EQ(MessageDialog::wrapText(QStringLiteral("uno due tre"), width, metrics),
              QStringLiteral("uno due\ntre"));
    EXPECT_EQ(MessageDialog::wrapText(QStringLiteral("abcdef"),
                                      metrics.horizontalAdvance(QStringLiteral("abc")), metrics),
              QStringLiteral("abc\ndef"));
}

// Tags and & in the message are shown verbatim; the button caption "Sì & No" gets no shortcut, so
// & is not read as a mnemonic there.
TEST(MessageDialog, textIsPlainAndAnAmpersandShowsAsItIs) {
    QList<UserReply> results;
    MessageDialog form;
    form.init(&results, QStringLiteral("t"),
              QStringLiteral("<b>Giochi & Co</b> in /home/u/Giochi & Co/"),
              {QStringLiteral("Sì & No")});
    form.show();
    auto *label = child<QLabel>(&form, QStringLiteral("Label"));
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text(), QStringLiteral("<b>Giochi & Co</b> in /home/u/Giochi & Co/"));
    QPushButton *button = command(form, 0);
    EXPECT_TRUE(button->shortcut().isEmpty()) << "no letter is taken as a shortcut";
    form.close();
}

TEST(MessageDialog, askUserAnswersThroughTheModalDialog) {
    // askUser runs the dialog modally, so the scripted clicks run from this callback once the
    // modal window opens: the screenshot comes first, then the box is ticked and Command(1), the
    // second caption "No", is pressed.
    whenModalOpens([](QWidget *modal) {
        auto *form = qobject_cast<MessageDialog *>(modal);
        ASSERT_NE(form, nullptr);
        saveScreenshot(form, QStringLiteral("question-dialog"));
        QTest::mouseClick(form->findChild<QCheckBox *>(QStringLiteral("dontAskAnyMoreCheck")),
                          Qt::LeftButton);
        QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("Command(1)")),
                          Qt::LeftButton);
    });
    // The reply carries both the pressed answer and the ticked box, so askUser returns No paired
    // with true.
    EXPECT_EQ(MessageDialog::askUser(currentMessage(Message::Welcome) + QStringLiteral("\r\n") +
                                         currentMessage(Message::AutoImportGamesFrom) +
                                         QStringLiteral(" /home/utente/Pelmaro/Data/ZipGames?"),
                                     currentMessage(Message::AutoImportTitle), true,
                                     {currentMessage(Message::Yes), currentMessage(Message::No)}),
              UserReply(UserAnswer::No, true));
}

} // namespace
