// The dialogs that ask for one path: the package and the folder to import,
// and the zip file to archive a game into.
#include "UiTestSupport.h"
#include "catalogue/CatalogueFixture.h"
#include "language/Message.h"
#include "ui/dialogs/ArchiveGameDialog.h"
#include "ui/dialogs/ImportFolderDialog.h"
#include "ui/dialogs/ImportGameDialog.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using catalogueFixture::CatalogueTest;
using catalogueFixture::messageText;

namespace {

// Fixture that adds the program's Data/ZipGames/ folder to the catalogue fixture; the import-game
// test expects the dialog to open on it when no last import path is set.
class PathDialogsTest : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        zipGames = m_program.file(QStringLiteral("Data/ZipGames/"));
        // mkpath also creates any missing parents, so the folder exists before any dialog reads it
        // as its default.
        QDir().mkpath(zipGames);
    }

    // Types the text into the dialog's path box and presses OK (or Enter).
    static void confirm(PathDialog &form, const QString &text, bool byEnter = false) {
        // The file dialogs name their box filePathText and the folder dialog names it
        // folderPathText, so the helper tries the file name first and falls back to the folder
        // one.
        auto *box = form.findChild<QLineEdit *>(QStringLiteral("filePathText"));
        if (box == nullptr)
            box = child<QLineEdit>(&form, QStringLiteral("folderPathText"));
        // Clearing first makes the typed text replace the dialog's preset path instead of being
        // appended to it.
        box->clear();
        QTest::keyClicks(box, text);
        // With byEnter a test can check that Return in the box confirms the same way as the OK
        // button.
        if (byEnter)
            QTest::keyClick(box, Qt::Key_Return);
        else
            QTest::mouseClick(child<QPushButton>(&form, QStringLiteral("okCommand")),
                              Qt::LeftButton);
    }
    // A refusal means three things: the last notice is ChooseValidPath, the dialog is still open,
    // and the handler list is still empty. Clearing the notices afterwards makes the next check
    // see only what the next attempt shows.
    void expectRefused(PathDialog &form, const QStringList &paths) {
        ASSERT_FALSE(m_ui.shown.isEmpty());
        EXPECT_EQ(m_ui.shown.last().text, messageText(Message::ChooseValidPath));
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(paths.isEmpty());
        m_ui.shown.clear();
    }

    // Ends with '/', matching the text the import dialog starts with.
    QString zipGames;
};

TEST_F(PathDialogsTest, TheImportGameDialogWantsAFileNotAFolder) {
    QStringList paths;
    ImportGameDialog form;
    form.setPathHandler(&paths);
    form.show();
    EXPECT_EQ(form.windowTitle(), messageText(Message::ImportGameTitle));
    EXPECT_EQ(child<QGroupBox>(&form, QStringLiteral("Frame"))->title(),
              messageText(Message::GameToImport));
    auto *note = child<QLabel>(&form, QStringLiteral("noteLabel"));
    EXPECT_EQ(note->text(), messageText(Message::OnlyPelmaroGamesImport));
    EXPECT_EQ(note->textFormat(), Qt::PlainText);
    // With no last-import setting stored, the path box starts on the ZipGames folder.
    EXPECT_EQ(form.getPathText(), zipGames);
    saveScreenshot(&form, QStringLiteral("import-game-dialog"));

    // Unchanged, it names a folder: refused.
    QTest::mouseClick(child<QPushButton>(&form, QStringLiteral("okCommand")), Qt::LeftButton);
    expectRefused(form, paths);
    // A relative path is refused even though it names a .zip file.
    confirm(form, QStringLiteral("relative/game.zip"));
    expectRefused(form, paths);
    // A file that does not exist is the import's business.
    confirm(form, zipGames + QStringLiteral("missing.zip"), true);
    EXPECT_FALSE(form.isVisible());
    // The handler receives exactly the confirmed path, once, and the dialog closes.
    EXPECT_EQ(paths, QStringList{zipGames + QStringLiteral("missing.zip")});
}

TEST_F(PathDialogsTest, TheImportGameDialogOpensOnTheLastImportFolderAndBrowses) {
    const QString last = m_main.file(QStringLiteral("Imports/"));
    QDir().mkpath(last);
    // A stored last import path takes the place of the ZipGames default.
    Settings::instance().setLastImportedPath(last);
    QStringList paths;
    ImportGameDialog form;
    form.setPathHandler(&paths);
    form.show();
    EXPECT_EQ(form.getPathText(), last);
    // The faked chooser takes its answers from this queue in order; each browse consumes one
    // entry.
    m_ui.chosenFiles.enqueue(last + QStringLiteral("Doom.zip"));
    QTest::mouseClick(child<QPushButton>(&form, QStringLiteral("browseCommand")), Qt::LeftButton);
    EXPECT_EQ(form.getPathText(), last + QStringLiteral("Doom.zip"));
    EXPECT_EQ(m_ui.shown.last().title, messageText(Message::ChooseFile));
    // The chooser offers the zip filter first and the catch-all filter second.
    EXPECT_EQ(m_ui.shown.last().captions,
              (QStringList{messageText(Message::ZipFiles) + QStringLiteral(" (*.zip)"),
                           QStringLiteral("All Files (*)")}));
    // A cancelled chooser puts the last accepted text back.
    child<QLineEdit>(&form, QStringLiteral("filePathText"))->setText(QStringLiteral("/typed"));
    // The queue is empty now, so this browse gets no file, and the typed "/typed" is dropped in
    // favour of Doom.zip.
    QTest::mouseClick(child<QPushButton>(&form, QStringLiteral("browseCommand")), Qt::LeftButton);
    EXPECT_EQ(form.getPathText(), last + QStringLiteral("Doom.zip"));
    // Escape closes the dialog without calling the handler.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(paths.isEmpty());
}

TEST_F(PathDialogsTest, TheImportFolderDialogWantsAnExistingFolderAndNormalisesIt) {
    QStringList paths;
    ImportFolderDialog form;
    form.setPathHandler(&paths);
    form.show();
    EXPECT_EQ(form.windowTitle(), messageText(Message::ImportFolderTitle));
    EXPECT_EQ(child<QGroupBox>(&form, QStringLiteral("Frame"))->title(),
              messageText(Message::FolderToImport));
    saveScreenshot(&form, QStringLiteral("import-folder-dialog"));
    // An absolute folder that does not exist is refused.
    confirm(form, m_main.file(QStringLiteral("Nowhere")));
    expectRefused(form, paths);
    // "Packages" is relative, and relative paths are refused even when the folder exists, as
    // created below.
    confirm(form, QStringLiteral("Packages"));
    expectRefused(form, paths);

    // The chosen folder contains ".." and a double slash. After browsing, the text ends in '/',
    // the form a folder path takes here.
    m_ui.chosenFolders.enqueue(zipGames + QStringLiteral("..//ZipGames"));
    QTest::mouseClick(child<QPushButton>(&form, QStringLiteral("browseCommand")), Qt::LeftButton);
    EXPECT_EQ(m_ui.shown.last().title, messageText(Message::FolderOfGamesToImport));
    EXPECT_TRUE(form.getPathText().endsWith(QLatin1Char('/')));

    QDir().mkpath(m_main.file(QStringLiteral("Packages")));
    // The doubled trailing slash reaches the handler as a single '/'.
    confirm(form, m_main.file(QStringLiteral("Packages//")));
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(paths, QStringList{m_main.file(QStringLiteral("Packages/"))});
}

TEST_F(PathDialogsTest, TheArchiveDialogWantsAZipAndAsksBeforeOverwriting) {
    Game game;
    // The game's package exists, so proposing it as the target counts as an overwrite.
    game.setInputFile(m_main.write(QStringLiteral("Packages/Doom.zip"), "package"));
    QStringList paths;
    ArchiveGameDialog form;
    form.setGame(&game);
    form.setPathHandler(&paths);
    form.show();
    EXPECT_EQ(form.windowTitle(), messageText(Message::ArchiveGame));
    EXPECT_EQ(child<QGroupBox>(&form, QStringLiteral("Frame"))->title(),
              messageText(Message::ChooseArchiveFile));
    EXPECT_FALSE(child<QLabel>(&form, QStringLiteral("noteLabel"))->isVisible());
    EXPECT_EQ(form.getPathText(), game.getInputFile());
    saveScreenshot(&form, QStringLiteral("archive-dialog"));

    // OK on the game's own package asks first; "No" keeps the dialog open.
    m_ui.answers = QQueue<UserReply>({UserAnswer::No});
    QTest::mouseClick(child<QPushButton>(&form, QStringLiteral("okCommand")), Qt::LeftButton);
    ASSERT_EQ(questions().size(), 1);
    // The question joins four parts with single spaces: TheFile, the path, AlreadyExists,
    // ReplaceIt.
    EXPECT_EQ(questions().first().text, messageText(Message::TheFile) + QLatin1Char(' ') +
                                            game.getInputFile() + QLatin1Char(' ') +
                                            messageText(Message::AlreadyExists) + QLatin1Char(' ') +
                                            messageText(Message::ReplaceIt));
    EXPECT_EQ(questions().first().title, messageText(Message::ReplaceFileTitle));
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(paths.isEmpty());
    m_ui.shown.clear();

    // Three refusals in turn: a name without .zip, a relative path, and a folder.
    for (const QString &bad :
         {m_main.file(QStringLiteral("Packages/Doom")), QStringLiteral("Packages/Doom.zip"),
          m_main.file(QStringLiteral("Packages"))}) {
        SCOPED_TRACE(bad.toStdString());
        confirm(form, bad);
        expectRefused(form, paths);
    }
    // Browsing, even when cancelled, leaves a name ending in ".zip".
    child<QLineEdit>(&form, QStringLiteral("filePathText"))->setText(QStringLiteral("/typed/name"));
    // The queue is empty, so this browse is cancelled, and the box goes back to the game's package
    // rather than keeping "/typed/name".
    QTest::mouseClick(child<QPushButton>(&form, QStringLiteral("browseCommand")), Qt::LeftButton);
    EXPECT_EQ(form.getPathText(), game.getInputFile());
    // The chosen name has no extension; the dialog appends ".zip".
    m_ui.chosenFiles.enqueue(m_main.file(QStringLiteral("Archive/Doom saved")));
    QTest::mouseClick(child<QPushButton>(&form, QStringLiteral("browseCommand")), Qt::LeftButton);
    EXPECT_EQ(form.getPathText(), m_main.file(QStringLiteral("Archive/Doom saved.zip")));

    // The new archive does not exist yet, so OK asks nothing and accepts at once.
    QTest::mouseClick(child<QPushButton>(&form, QStringLiteral("okCommand")), Qt::LeftButton);
    EXPECT_TRUE(questions().isEmpty());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(paths, QStringList{m_main.file(QStringLiteral("Archive/Doom saved.zip"))});
}

TEST_F(PathDialogsTest, TheModalEntriesGiveThePathOrNothing) {
    const QString package = m_main.write(QStringLiteral("Packages/Doom.zip"), "package");
    // Each static entry runs its dialog modally; the callback registered here acts on the modal as
    // soon as it opens.
    whenModalOpens([&package](QWidget *modal) {
        auto *form = qobject_cast<PathDialog *>(modal);
        ASSERT_NE(form, nullptr);
        confirm(*form, package);
    });
    // askForPackage returns the path that was confirmed in its dialog.
    EXPECT_EQ(ImportGameDialog::askForPackage(), package);
    whenModalOpens([](QWidget *modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    // Escape cancels, and cancelling gives an empty string.
    EXPECT_TRUE(ImportFolderDialog::askForFolder().isEmpty());
    Game game;
    game.setInputFile(package);
    // The archive dialog proposes the existing package, so OK raises the overwrite question;
    // answering Yes lets askForArchive return that path.
    m_ui.answers = QQueue<UserReply>({UserAnswer::Yes});
    whenModalOpens([](QWidget *modal) {
        QTest::mouseClick(child<QPushButton>(modal, QStringLiteral("okCommand")), Qt::LeftButton);
    });
    EXPECT_EQ(ArchiveGameDialog::askForArchive(game), package);
}

} // namespace
