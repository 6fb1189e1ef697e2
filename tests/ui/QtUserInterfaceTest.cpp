// The user seam on Qt windows: the logic's questions, notices and choosers
// reach real dialogs.
#include "ui/QtUserInterface.h"
#include "UiTestSupport.h"
#include "language/CurrentMessage.h"
#include "language/Message.h"
#include "support/TestFolder.h"
#include "ui/dialogs/ChooseOptionDialog.h"
#include "ui/dialogs/PleaseWaitWindow.h"
#include "util/Utils.h"

#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

// Constructing the interface makes it the current one, and destroying it restores the one that was
// current before.
TEST(QtUserInterface, installsItselfForItsLifetime) {
    UserInterface *before = &currentUserInterface();
    {
        QtUserInterface user;
        EXPECT_EQ(&currentUserInterface(), &user);
    }
    EXPECT_EQ(&currentUserInterface(), before);
}

TEST(QtUserInterface, askUserReturnsTheAnswerOfTheQuestionDialog) {
    QtUserInterface user;
    whenModalOpens([](QWidget *modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    // Escaping the question dialog maps to the Closed answer, not to either option.
    EXPECT_EQ(user.askUser(QStringLiteral("?"), QStringLiteral("t"), false,
                           {QStringLiteral("Sì"), QStringLiteral("No")}),
              UserReply(UserAnswer::Closed));
    whenModalOpens([](QWidget *modal) {
        // With three options, the button named Command(2) answers YesToAll.
        QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("Command(2)")),
                          Qt::LeftButton);
    });
    EXPECT_EQ(user.askUser(QStringLiteral("?"), QStringLiteral("t"), false,
                           {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}),
              UserReply(UserAnswer::YesToAll));
}

TEST(QtUserInterface, noticesShowTheirTextAsPlainText) {
    QtUserInterface user;
    QString shownText;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The box's state is copied out inside the callback, because the box is gone once showMessage
    // returns.
    whenModalOpens([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_NE(box, nullptr);
        shownText = box->text();
        format = box->textFormat();
        icon = box->icon();
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Pelmaro"));
        box->button(QMessageBox::Ok)->click();
    });
    // The markup and the ampersand must appear literally. This relies on the box using PlainText
    // rather than AutoText, which would render the tags.
    user.showMessage(QStringLiteral("<i>Doom</i> & co"), QStringLiteral("Pelmaro"),
                     MessageIcon::critical);
    EXPECT_EQ(shownText, QStringLiteral("<i>Doom</i> & co"));
    EXPECT_EQ(format, Qt::PlainText);
    // MessageIcon::critical maps to the Critical icon of the message box.
    EXPECT_EQ(icon, QMessageBox::Critical);
}

TEST(QtUserInterface, choiceReturnsTheTextOfTheOption) {
    QtUserInterface user;
    // Return picks the first option, and its text is returned.
    whenModalOpens([](QWidget *modal) { QTest::keyClick(modal, Qt::Key_Return); });
    EXPECT_EQ(user.chooseOption(QStringLiteral("uno"), QStringLiteral("due")),
              QStringLiteral("uno"));
    whenModalOpens([](QWidget *modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    // Escape gives an empty string, not either option.
    EXPECT_EQ(user.chooseOption(QStringLiteral("uno"), QStringLiteral("due")), QString());
}

// The wait window stays above every window: while a question, a notice or a
// chooser is up it steps aside (it would cover the text), and it comes back
// afterwards only if it was shown before.
TEST(QtUserInterface, theWaitWindowStepsAsideWhileTheUserIsAsked) {
    QtUserInterface user;
    // Each kind of request is run twice: once with the wait window shown beforehand and once with
    // it hidden.
    const struct {
        const char *kind;
        std::function<void()> ask;
    } cases[] = {
        {"question",
         [&user] {
             (void)user.askUser(QStringLiteral("?"), QStringLiteral("t"), false,
                                {QStringLiteral("Sì"), QStringLiteral("No")});
         }},
        {"notice",
         [&user] { user.showMessage(QStringLiteral("!"), QString(), MessageIcon::none); }},
        {"choice",
         [&user] { (void)user.chooseOption(QStringLiteral("uno"), QStringLiteral("due")); }},
        {"file", [&user] { (void)user.chooseFile(QStringLiteral("t"), QDir::tempPath(), {}); }},
    };
    for (const auto &c : cases) {
        for (const bool waitShown : {true, false}) {
            SCOPED_TRACE(std::string(c.kind) + (waitShown ? " over the wait window" : ""));
            if (waitShown)
                user.waitShow(QStringLiteral("Attendere..."));
            else
                user.waitHide();
            bool asked = false;
            bool waitVisibleWhileAsked = true;
            whenModalOpens([&](QWidget *modal) {
                asked = true;
                // Visibility is sampled while the modal is open, which is when it must be hidden.
                waitVisibleWhileAsked = user.wait().isVisible();
                // Each of the four requests opens a QDialog subclass, so reject closes any of
                // them.
                qobject_cast<QDialog *>(modal)->reject();
            });
            c.ask();
            EXPECT_TRUE(asked);
            EXPECT_FALSE(waitVisibleWhileAsked);
            // After the request, the wait window is back to the state it had before, whichever
            // that was.
            EXPECT_EQ(user.wait().isVisible(), waitShown);
        }
    }
    // Hiding it at the end keeps the wait window from outliving this test.
    user.waitHide();
}

TEST(QtUserInterface, fileChooserOffersThePackageFilterWithItsDescription) {
    QtUserInterface user;
    TestFolder folder;
    folder.write(QStringLiteral("Doom.zip"), "zip");
    QStringList filters;
    QString title;
    QString directory;
    whenModalOpens([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        filters = dialog->nameFilters();
        title = dialog->windowTitle();
        directory = dialog->directory().absolutePath();
        // A new name can be typed: the file need not exist.
        dialog->selectFile(folder.file(QStringLiteral("Nuovo.zip")));
        static_cast<QDialog *>(dialog)->accept();
    });
    // The filter string has the form "description (*.zip);*.zip". The chooser must show it as a
    // "(*.zip)" filter followed by "All Files (*)".
    const QString chosen = chooseFile(
        folder.path(), currentMessage(Message::ZipFiles) + QStringLiteral(" (*.zip);*.zip"),
        currentMessage(Message::ChooseFile));
    EXPECT_EQ(filters,
              (QStringList{QStringLiteral("Files zip (*.zip)"), QStringLiteral("All Files (*)")}));
    EXPECT_EQ(title, currentMessage(Message::ChooseFile));
    // absolutePath has no trailing '/', while TestFolder::path ends with one.
    EXPECT_EQ(directory + QLatin1Char('/'), folder.path());
    // A name that does not exist yet is accepted and returned as typed.
    EXPECT_EQ(chosen, folder.file(QStringLiteral("Nuovo.zip")));

    whenModalOpens([](QWidget *modal) { qobject_cast<QDialog *>(modal)->reject(); });
    // A rejected chooser gives an empty string.
    EXPECT_TRUE(
        chooseFile(folder.path(), QStringLiteral("Jpg;*.jpg"), QStringLiteral("t")).isEmpty());
}

TEST(QtUserInterface, folderChooserGivesAFolder) {
    QtUserInterface user;
    TestFolder folder;
    QDir().mkpath(folder.file(QStringLiteral("Giochi")));
    whenModalOpens([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        // The folder chooser lets the user pick directories only.
        EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
        dialog->selectFile(folder.file(QStringLiteral("Giochi")));
        static_cast<QDialog *>(dialog)->accept();
    });
    EXPECT_EQ(chooseFolder(QStringLiteral("Cartella"), folder.path()),
              folder.file(QStringLiteral("Giochi")));
}

} // namespace
