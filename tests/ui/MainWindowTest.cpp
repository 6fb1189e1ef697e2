// The real main window on the offscreen screen, over a catalogue of real
// packages: the list with its filters and selection rules, the command
// states, the pop-up menu, the keys, drops, the layout and the closing.
#include "ui/main_window/MainWindow.h"

#include "UiTestSupport.h"
#include "catalogue/CatalogueFixture.h"
#include "catalogue/MainConfigFile.h"
#include "catalogue/MainWindowGeometry.h"
#include "catalogue/RunFlags.h"
#include "language/AvailableLanguages.h"
#include "language/Language.h"
#include "language/Message.h"
#include "platform/ScreenInfo.h"
#include "settings/SettingsStore.h"
#include "ui/main_window/GamesListModel.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

namespace {

using catalogueFixture::gameEntries;
using catalogueFixture::messageText;
using catalogueFixture::writePackage;

// A small JPEG picture, like the snapshots packages carry.
QByteArray snapshotPicture(const QColor &colour) {
    // A 320 by 240 picture filled with one colour with a darker ellipse in the middle, saved as
    // JPEG in memory, so the snapshot holds more than one colour.
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setBrush(colour.darker(160));
    painter.drawEllipse(QRect(80, 50, 160, 140));
    painter.end();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return buffer.data();
}

// Describes one package to build. The constructor is not explicit and every field but the name has
// a default, so add({name}) makes a DOSBox game described as "A game" with no picture.
struct GameSpec {
    GameSpec(const QString &gameName, const QString &gameLoader = QStringLiteral("Dosbox"),
             const QString &text = QStringLiteral("A game"), const QColor &colour = QColor())
        : name(gameName), loader(gameLoader), description(text), picture(colour) {}
    QString name;
    QString loader;
    QString description;
    QColor picture; // none when invalid
};

// Builds on the catalogue fixture, which supplies the main folder m_main, the scripted user
// interface m_ui and the notices, snaps and configFiles helpers used below.
class MainWindowTest : public catalogueFixture::CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        configFile = std::make_shared<MainConfigFile>();
        configFile->setConfigFilePath(m_main.file(QStringLiteral("Config/Pelmaro.cfg")));
        languages = std::make_shared<AvailableLanguages>();
        // Marks the configuration file as already present, unlike the start-up tests, so opening
        // is not a first start.
        runFlags().setConfigFileWasPresent(true);
        // Left and top 0 keep the stored place on the screen, so it is not replaced by the centred
        // one.
        mainWindowGeometry().setPelmaroFormLeft(0);
        mainWindowGeometry().setPelmaroFormTop(0);
        QString marker = QStringLiteral("pelmaro");
        ASSERT_TRUE(SettingsStore().setValue(QStringLiteral("Pelmaro"),
                                             QStringLiteral("PelmaroExecutable"), marker));
    }
    void TearDown() override {
        // Destroys the window first, while the folders and settings it uses still exist.
        form.reset();
        static_cast<void>(SettingsStore().remove(QStringLiteral("Pelmaro"))); // may be missing
        CatalogueTest::TearDown();
    }

    // The window and the tests share this catalogue, the one held by the configuration file handed
    // to the window.
    Catalogue &catalogue() { return configFile->getGames(); }

    // Writes a package named after the game into folder under the main folder, with the game's
    // data file, description, optional snapshot and loader, and returns its path.
    QString packageFor(const GameSpec &spec, const QString &folder = QStringLiteral("Packages/")) {
        const QByteArray picture =
            spec.picture.isValid() ? snapshotPicture(spec.picture) : QByteArray();
        const QString path = m_main.file(folder + spec.name + QStringLiteral(".zip"));
        writePackage(path, gameEntries(spec.name, QStringLiteral("Pelmaro.dat"), spec.description,
                                       picture, spec.loader));
        return path;
    }

    // Imports the package into the catalogue and returns the game at the end of the list, the one
    // just imported, since imports append.
    GameHandle add(const GameSpec &spec) {
        const QString path = packageFor(spec);
        OperationProgress cancel;
        EXPECT_TRUE(catalogue().importGame(path, &cancel)) << path.toStdString();
        return catalogue().getList().last();
    }
    void addNamed(const QStringList &names) {
        for (const QString &name : names)
            add({name});
    }

    // The size is stored 15 times larger, as the window reads it. Openers set in dialogs are
    // passed on before showing, and the window is activated so that keys sent later reach it.
    void open(const QSize &size = QSize(1024, 768)) {
        mainWindowGeometry().setPelmaroFormWidth(size.width() * 15);
        mainWindowGeometry().setPelmaroFormHeight(size.height() * 15);
        form = std::make_unique<MainWindow>();
        form->setHandlers(languages, configFile);
        if (dialogs)
            form->setDialogs(*dialogs);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        settle();
    }

    // Waits until the re-selection has run.
    void settle() {
        EXPECT_TRUE(QTest::qWaitFor(
            [this] { return !form->isReselectPending() && form->isEnabled(); }, 10000));
        QApplication::processEvents();
    }

    QListView *list() { return child<QListView>(form.get(), QStringLiteral("gamesListBox")); }
    // Reads the shown names from the model in row order, column 0.
    QStringList rows() {
        QStringList names;
        QAbstractItemModel *model = list()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            names.append(model->index(row, 0).data().toString());
        return names;
    }
    // -1 when no row is selected.
    int selectedRow() {
        const QModelIndexList selected = list()->selectionModel()->selectedRows();
        return selected.isEmpty() ? -1 : selected.first().row();
    }
    // Clicks the middle of the row's rectangle, which works in the list and in the grid alike,
    // then lets the click's effects run.
    void clickRow(int row) {
        const QRect place = list()->visualRect(list()->model()->index(row, 0));
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, place.center());
        QApplication::processEvents();
    }
    QAction *action(const char *name) {
        return child<QAction>(form.get(), QString::fromLatin1(name));
    }
    QToolButton *button(const char *name) {
        return child<QToolButton>(form.get(), QString::fromLatin1(name));
    }
    QString panel(const char *name) {
        return child<QLabel>(form.get(), QString::fromLatin1(name))->text();
    }
    // The status bar's second panel holds the selected game's name or, with no game, a notice.
    QString selectedName() { return panel("gameStatusBarPanel2"); }

    std::shared_ptr<MainConfigFile> configFile;
    std::shared_ptr<AvailableLanguages> languages;
    // When set before open, its openers are handed to the window; left empty, the window has none.
    std::optional<MainWindowDialogs> dialogs;
    std::unique_ptr<MainWindow> form;
};

// Six games over three loaders; with the default order on, names sort ignoring case: abc, Abd,
// alpha, Beta, Monkey, Zork.
TEST_F(MainWindowTest, filtersAndAlphabeticalOrderFollowTheSelectionRules) {
    add({QStringLiteral("Zork")});
    add({QStringLiteral("alpha"), QStringLiteral("ScummVM")});
    add({QStringLiteral("Beta"), QStringLiteral("Windows")});
    add({QStringLiteral("abc")});
    add({QStringLiteral("Abd")});
    add({QStringLiteral("Monkey"), QStringLiteral("ScummVM")});
    open();
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("abc"), QStringLiteral("Abd"),
                                   QStringLiteral("alpha"), QStringLiteral("Beta"),
                                   QStringLiteral("Monkey"), QStringLiteral("Zork")}));
    EXPECT_TRUE(button("filterForAlphaButton")->isChecked());
    // With no filter hiding anything, the count has no total: "6" and the Games message.
    EXPECT_EQ(panel("gameStatusBarPanel1"), QStringLiteral("6 ") + messageText(Message::Games));

    clickRow(5);
    EXPECT_EQ(selectedName(), QStringLiteral("Zork"));
    EXPECT_EQ(catalogue().shown().getCurrentGame()->getName(), QStringLiteral("Zork"));

    // The ScummVM filter hides the current game: line 0 is selected.
    QTest::mouseClick(button("filterForScummVMButton"), Qt::LeftButton);
    // A filter change reselects later, so the test waits before reading the selection.
    settle();
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("alpha"), QStringLiteral("Monkey")}));
    EXPECT_EQ(selectedRow(), 0);
    EXPECT_EQ(selectedName(), QStringLiteral("alpha"));
    EXPECT_TRUE(action("filterForScummVMMenu")->isChecked());
    EXPECT_EQ(button("filterForScummVMButton")->toolTip(), messageText(Message::StopScummvmFilter));

    // The DOSBox filter turns the ScummVM filter off, menu and button.
    action("filterForDosboxMenu")->trigger();
    settle();
    EXPECT_FALSE(action("filterForScummVMMenu")->isChecked());
    EXPECT_FALSE(button("filterForScummVMButton")->isChecked());
    EXPECT_TRUE(button("filterForDosboxButton")->isChecked());
    EXPECT_FALSE(Settings::instance().isScummvmFilterOn());
    // Only the DOSBox games remain, still in alphabetical order.
    EXPECT_EQ(rows(),
              (QStringList{QStringLiteral("abc"), QStringLiteral("Abd"), QStringLiteral("Zork")}));
    clickRow(1);
    EXPECT_EQ(selectedName(), QStringLiteral("Abd"));

    // Without the order the catalogue's order shows; the current game keeps its line.
    QTest::mouseClick(button("filterForAlphaButton"), Qt::LeftButton);
    settle();
    EXPECT_EQ(rows(),
              (QStringList{QStringLiteral("Zork"), QStringLiteral("abc"), QStringLiteral("Abd")}));
    EXPECT_EQ(selectedRow(), 2);
    EXPECT_EQ(selectedName(), QStringLiteral("Abd"));

    // Every game hidden: the placeholder, a count of 0, the notice, usable filters.
    QTest::mouseClick(button("filterForFavouriteButton"), Qt::LeftButton);
    settle();
    EXPECT_TRUE(rows().isEmpty());
    auto *listArea = child<QStackedWidget>(form.get(), QStringLiteral("gamesListArea"));
    EXPECT_EQ(listArea->currentWidget()->objectName(), QStringLiteral("noGamesPictureBox"));
    // With games hidden, the count reads shown of total: 0 of 6.
    EXPECT_EQ(panel("gameStatusBarPanel1"), QStringLiteral("0 ") + messageText(Message::GamesOf) +
                                                QStringLiteral(" 6 ") +
                                                messageText(Message::Games));
    // The notice appears after the reselection, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return selectedName() == messageText(Message::FiltersHideEveryGame); }, 3000));
    EXPECT_TRUE(button("filterForFavouriteButton")->isEnabled());
    // Commands on a selected game are off, while emptying the list stays on because the catalogue
    // still holds six games.
    EXPECT_FALSE(action("removeGameFromListMenu")->isEnabled());
    EXPECT_FALSE(button("removeGameButton")->isEnabled());
    saveScreenshot(form.get(), QStringLiteral("mainWindow-filterHidesEverything"));
    EXPECT_TRUE(action("emptyListMenu")->isEnabled());
}

TEST_F(MainWindowTest, removingKeepsTheLineOrTakesTheLastAndAStoredLineBeyondTheListIsLineZero) {
    addNamed({QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3"),
              QStringLiteral("A4"), QStringLiteral("A5")});
    Settings::instance().setLastSelectedListIndex(7);
    open();
    EXPECT_EQ(selectedRow(), 0);

    // Delete on the last line: the new last line is selected.
    clickRow(4);
    // The scripted interface answers the next question with Yes and records every box it shows.
    m_ui.answers.enqueue(UserAnswer::Yes);
    // Delete on the list removes the selected game after the confirmation.
    QTest::keyClick(list(), Qt::Key_Delete);
    settle();
    EXPECT_EQ(rows().size(), 4);
    // The removed game was the last, so the new last line, 3, is selected.
    EXPECT_EQ(selectedRow(), 3);
    EXPECT_EQ(selectedName(), QStringLiteral("A4"));
    ASSERT_FALSE(m_ui.shown.isEmpty());
    EXPECT_EQ(m_ui.shown.last().title, messageText(Message::RemoveGameTitle));
    // The question names the game: the confirm message, a space, the name and " ?".
    EXPECT_EQ(m_ui.shown.last().text,
              messageText(Message::ConfirmRemoveGame) + QStringLiteral(" A5 ?"));

    // The toolbar button on a middle line: the game that moved up is selected.
    clickRow(1);
    m_ui.answers.enqueue(UserAnswer::Yes);
    QTest::mouseClick(button("removeGameButton"), Qt::LeftButton);
    settle();
    EXPECT_EQ(rows(),
              (QStringList{QStringLiteral("A1"), QStringLiteral("A3"), QStringLiteral("A4")}));
    EXPECT_EQ(selectedName(), QStringLiteral("A3"));
    // The remove button does not stay pressed after its command ends.
    EXPECT_FALSE(button("removeGameButton")->isChecked());

    // "No" keeps the game; the keypad's decimal key asks too, whether the
    // layout makes it a dot or a comma.
    m_ui.answers.enqueue(UserAnswer::No);
    // Keypad period answered No: this is the third box shown, and the list keeps its three rows.
    QTest::keyClick(list(), Qt::Key_Period, Qt::KeypadModifier);
    settle();
    EXPECT_EQ(rows().size(), 3);
    EXPECT_EQ(m_ui.shown.size(), 3);
    m_ui.answers.enqueue(UserAnswer::Yes);
    // Keypad comma answered Yes removes one more game, with four boxes shown so far.
    QTest::keyClick(list(), Qt::Key_Comma, Qt::KeypadModifier);
    settle();
    EXPECT_EQ(rows().size(), 2);
    EXPECT_EQ(m_ui.shown.size(), 4);
    // The comma of the main keyboard is no command.
    QTest::keyClick(list(), Qt::Key_Comma);
    settle();
    // Neither a removal nor a question.
    EXPECT_EQ(rows().size(), 2);
    EXPECT_EQ(m_ui.shown.size(), 4);
}

// Two games, one marked installed with a real install folder and as a favourite; alphabetical
// order puts Installed above Plain.
TEST_F(MainWindowTest, theCommandsFollowTheSelectedGame) {
    const GameHandle plain = add({QStringLiteral("Plain")});
    const GameHandle installed = add({QStringLiteral("Installed")});
    QDir().mkpath(m_main.file(QStringLiteral("inst")));
    installed->setInstallFolder(m_main.file(QStringLiteral("inst/")));
    installed->setInstallStatus(true);
    installed->setFavouriteStatus(true);
    open();
    // The spies prove below that switching the favourite changes no row structure.
    auto *model = qobject_cast<GamesListModel *>(list()->model());
    ASSERT_NE(model, nullptr);
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);

    // rows: Installed, Plain
    clickRow(1);
    EXPECT_EQ(selectedName(), QStringLiteral("Plain"));
    EXPECT_FALSE(action("installOrPlayMenu")->isEnabled()) << "no install dialog yet";
    EXPECT_EQ(action("installOrPlayMenu")->text(), messageText(Message::InstallOrPlay));
    EXPECT_FALSE(button("installGameButton")->isEnabled());
    EXPECT_FALSE(button("playGameButton")->isEnabled());
    EXPECT_TRUE(button("playGameButton")->toolTip().isEmpty());
    EXPECT_FALSE(action("gameSetupMenu")->isEnabled());
    EXPECT_FALSE(button("addToFavouriteButton")->isChecked());
    EXPECT_EQ(action("addToFavouriteMenu")->text(), messageText(Message::AddToFavourites));
    // Uninstalling all is on because one game in the catalogue is installed, whichever is
    // selected.
    EXPECT_TRUE(action("uninstallAllMenu")->isEnabled());
    // The second properties panel shows "Installed: No" for the selected game.
    EXPECT_EQ(panel("gamePropertiesStatusBarPanel2"),
              messageText(Message::Installed) + QStringLiteral(": ") + messageText(Message::No));

    clickRow(0);
    EXPECT_EQ(selectedName(), QStringLiteral("Installed"));
    EXPECT_TRUE(action("installOrPlayMenu")->isEnabled());
    EXPECT_EQ(action("installOrPlayMenu")->text(), messageText(Message::Play));
    EXPECT_EQ(action("popupInstallOrPlayMenu")->text(), messageText(Message::Play));
    // An installed game shows the install button pressed, with the uninstall tooltip.
    EXPECT_TRUE(button("installGameButton")->isChecked());
    EXPECT_EQ(button("installGameButton")->toolTip(), messageText(Message::UninstallGame));
    EXPECT_TRUE(button("setupGameButton")->isEnabled());
    EXPECT_TRUE(button("addToFavouriteButton")->isChecked());
    EXPECT_EQ(action("addToFavouriteMenu")->text(), messageText(Message::RemoveFromFavourites));
    EXPECT_FALSE(action("archiveGameMenu")->isEnabled()) << "no archive dialog yet";
    EXPECT_EQ(panel("gamePropertiesStatusBarPanel1"),
              messageText(Message::Favourite) + QStringLiteral(": ") + messageText(Message::Yes));

    // The favourite button switches the game and the button's look; the list
    // rows stay as they are.
    QTest::mouseClick(button("addToFavouriteButton"), Qt::LeftButton);
    settle();
    // The click changes the game itself, not just the button.
    EXPECT_FALSE(installed->isFavourite());
    EXPECT_FALSE(button("addToFavouriteButton")->isChecked());
    EXPECT_EQ(panel("gamePropertiesStatusBarPanel1"),
              messageText(Message::Favourite) + QStringLiteral(": ") + messageText(Message::No));
    // No insert, remove or reset: at most the row's data changes.
    EXPECT_EQ(inserted.size() + removed.size() + reset.size(), 0);

    // With the install dialog the uninstalled game can be installed.
    int installDialogs = 0;
    // Openers can be given after opening; this one counts calls instead of opening a dialog.
    MainWindowDialogs openers;
    openers.installGame = [&installDialogs](const GameHandle &) { ++installDialogs; };
    form->setDialogs(openers);
    clickRow(1);
    // With the opener, Plain can be installed, so install and its menu item turn on.
    EXPECT_TRUE(action("installOrPlayMenu")->isEnabled());
    EXPECT_TRUE(button("installGameButton")->isEnabled());
    EXPECT_EQ(button("installGameButton")->toolTip(), messageText(Message::InstallGame));
    // Return on the list and, below, a double click on the row each run install or play for the
    // selected game, here opening the install dialog.
    QTest::keyClick(list(), Qt::Key_Return);
    settle();
    EXPECT_EQ(installDialogs, 1);
    const QRect place = list()->visualRect(list()->model()->index(1, 0));
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, place.center());
    settle();
    EXPECT_EQ(installDialogs, 2);
    EXPECT_FALSE(button("installGameButton")->isChecked()) << "unpressed when the dialog ends";
    // The opener installs nothing, so the game stays uninstalled.
    EXPECT_FALSE(plain->isInstalled());
}

TEST_F(MainWindowTest, aRightClickSelectsTheLineAndOpensThePopUpMenu) {
    // Three games, with the first line selected when the window opens.
    addNamed({QStringLiteral("One"), QStringLiteral("Three"), QStringLiteral("Two")});
    open();
    EXPECT_EQ(selectedRow(), 0);
    auto *popup = child<QMenu>(form.get(), QStringLiteral("popupConfigurationMenu"));
    const QRect place = list()->visualRect(list()->model()->index(2, 0));
    QTest::mousePress(list()->viewport(), Qt::RightButton, {}, place.center());
    EXPECT_TRUE(QTest::qWaitFor([popup] { return popup->isVisible(); }, 3000));
    EXPECT_EQ(selectedRow(), 2);
    EXPECT_EQ(selectedName(), QStringLiteral("Two"));
    // The default action is install or play, drawn in bold.
    EXPECT_EQ(popup->defaultAction(), action("popupInstallOrPlayMenu"));
    EXPECT_TRUE(popup->defaultAction()->font().bold());
    EXPECT_TRUE(action("popupRemoveGameFromListMenu")->isEnabled());
    // The game is not installed, so uninstall in the pop-up is off while removing is on.
    EXPECT_FALSE(action("popupUninstallGameMenu")->isEnabled());
    saveScreenshot(popup, QStringLiteral("mainWindow-popupMenu"));
    popup->close();
    // The release ends the press after the menu is closed.
    QTest::mouseRelease(list()->viewport(), Qt::RightButton, {}, place.center());
}

// The emulator information is a plain message box: no icon, with its text checked by its start and
// by its end, the ScummVM path under the main folder.
TEST_F(MainWindowTest, theEmulatorInformationIsAPlainBox) {
    open();
    action("emulatorsOptionsMenu")->trigger();
    ASSERT_EQ(m_ui.shown.size(), 1);
    EXPECT_EQ(m_ui.shown[0].kind, QStringLiteral("message"));
    EXPECT_EQ(m_ui.shown[0].icon, MessageIcon::none);
    EXPECT_TRUE(m_ui.shown[0].text.startsWith(
        QStringLiteral("La configurazione degli emulatori è disponibile nelle versioni 2.0")));
    EXPECT_TRUE(m_ui.shown[0].text.endsWith(
        QStringLiteral("Path ScummVM = <mainPath>/Data/Emulators/ScummVM")));
}

TEST_F(MainWindowTest, escapeClosesTheWindowAndDeleteOnAnEmptyListDoesNothing) {
    open();
    // No games at all.
    EXPECT_TRUE(rows().isEmpty());
    // An empty catalogue: filters off and disabled, alphabetical order back on.
    EXPECT_FALSE(button("filterForAlphaButton")->isEnabled());
    // Opening with an empty catalogue resets the filters and turns the alphabetical order back on
    // in the settings.
    EXPECT_TRUE(Settings::instance().isAlphabeticalOrderOn());
    // The notice for an empty catalogue appears in the name panel.
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return selectedName() == messageText(Message::NoGamesYet); }, 3000));
    saveScreenshot(form.get(), QStringLiteral("mainWindow-emptyList"));
    // Delete with nothing selected shows no question.
    QTest::keyClick(list(), Qt::Key_Delete);
    EXPECT_TRUE(m_ui.shown.isEmpty());

    QSignalSpy closed(form.get(), &MainWindow::closed);
    // Escape on the list closes the window and emits closed once.
    QTest::keyClick(list(), Qt::Key_Escape);
    EXPECT_EQ(closed.size(), 1);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(MainWindowTest, typingInTheFindBoxNarrowsTheListAndEscapeClearsItBeforeClosing) {
    // Four games: Doom's description holds "Persian", and one name starts with an accented letter.
    add({QStringLiteral("Alone in the Dark")});
    add({QStringLiteral("Doom"), QStringLiteral("Dosbox"),
         QStringLiteral("Demons, and Persian rugs nowhere")});
    add({QStringLiteral("Prince of Persia")});
    add({QStringLiteral("\u00c9ve du Sud")});
    open();
    // Builds the "shown of total" count the status bar uses while the list is narrowed; count(2,
    // 4) gives "2", the GamesOf text, "4" and the Games text.
    const auto count = [](int shown, int total) -> QString {
        return QString::number(shown) + QLatin1Char(' ') + messageText(Message::GamesOf) +
               QLatin1Char(' ') + QString::number(total) + QLatin1Char(' ') +
               messageText(Message::Games);
    };
    EXPECT_EQ(panel("gameStatusBarPanel1"), QStringLiteral("4 ") + messageText(Message::Games));
    // Ctrl+F moves the focus to the find box.
    QTest::keyClick(list(), Qt::Key_F, Qt::ControlModifier);
    auto *find = child<QLineEdit>(form.get(), QStringLiteral("findGameText"));
    ASSERT_TRUE(find->hasFocus());

    // Names first, then descriptions; the first game that holds the words
    // is shown at once.
    QTest::keyClicks(find, QStringLiteral("pers"));
    // "pers" is in Prince of Persia's name and in Doom's description; games found by name come
    // first, so Prince precedes Doom. The rows are read right after typing, with no settle.
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("Prince of Persia"), QStringLiteral("Doom")}));
    EXPECT_EQ(selectedName(), QStringLiteral("Prince of Persia"));
    EXPECT_EQ(panel("gameStatusBarPanel1"), count(2, 4));
    // Words are added to the box, and every word must be held: only Prince of Persia holds both
    // "pers" and "prince".
    QTest::keyClicks(find, QStringLiteral(" prince"));
    EXPECT_EQ(rows(), QStringList{QStringLiteral("Prince of Persia")});
    EXPECT_EQ(panel("gameStatusBarPanel1"), count(1, 4));
    find->clear();
    // Without accents or case.
    QTest::keyClicks(find, QStringLiteral("EVE"));
    EXPECT_EQ(rows(), QStringList{QStringLiteral("\u00c9ve du Sud")});

    // Nothing holds the words: the list says so and which words.
    QTest::keyClicks(find, QStringLiteral("xyz"));
    // "xyz" is typed after EVE, so the words become EVExyz, which no game holds.
    EXPECT_TRUE(rows().isEmpty());
    // The notice names the words searched for and hints at Escape.
    const QString notice = panel("noGamesPictureBox");
    EXPECT_TRUE(notice.startsWith(messageText(Message::FindNoMatch))) << notice.toStdString();
    EXPECT_TRUE(notice.contains(QStringLiteral("EVExyz"))) << notice.toStdString();
    EXPECT_TRUE(notice.contains(messageText(Message::FindEscapeHint)));
    EXPECT_EQ(panel("gameStatusBarPanel1"), count(0, 4));
    saveScreenshot(form.get(), QStringLiteral("mainWindow-findNothing"));

    // Escape clears the words; the window stays.
    QSignalSpy closed(form.get(), &MainWindow::closed);
    // Escape in the find box clears the words instead of closing the window.
    QTest::keyClick(find, Qt::Key_Escape);
    EXPECT_EQ(closed.size(), 0);
    EXPECT_TRUE(find->text().isEmpty());
    EXPECT_EQ(rows().size(), 4);
    settle();

    // Typing in the list goes on in the find box; Enter there goes back to
    // the narrowed list, and Escape in the list clears the words too.
    list()->setFocus();
    // Typing in the list goes on in the find box, which takes the focus and narrows the list to
    // Doom.
    QTest::keyClicks(list(), QStringLiteral("do"));
    EXPECT_EQ(find->text(), QStringLiteral("do"));
    EXPECT_TRUE(find->hasFocus());
    EXPECT_EQ(rows(), QStringList{QStringLiteral("Doom")});
    // Return in the find box hands the focus back to the list without playing the game.
    QTest::keyClick(find, Qt::Key_Return);
    EXPECT_TRUE(list()->hasFocus());
    EXPECT_EQ(m_ui.shown.size(), 0) << "Enter in the find box does not play";
    // The first Escape in the list clears the words, bringing back four rows.
    QTest::keyClick(list(), Qt::Key_Escape);
    EXPECT_EQ(closed.size(), 0);
    EXPECT_EQ(rows().size(), 4);
    // The second Escape does what Escape does in the window: it closes it.
    QTest::keyClick(list(), Qt::Key_Escape);
    EXPECT_EQ(closed.size(), 1);
}

TEST_F(MainWindowTest, anEmptyListSaysWhichFiltersHideTheGames) {
    // Prince of Persia is the only favourite; the favourite filter is then switched on.
    add({QStringLiteral("Doom")});
    add({QStringLiteral("Prince of Persia")})->setFavouriteStatus(true);
    open();
    QTest::mouseClick(button("filterForFavouriteButton"), Qt::LeftButton);
    settle();
    auto *find = child<QLineEdit>(form.get(), QStringLiteral("findGameText"));
    find->setFocus();
    // Doom holds the word, but it is no favourite.
    QTest::keyClicks(find, QStringLiteral("doom"));
    EXPECT_TRUE(rows().isEmpty());
    // The filter is named by its menu caption without the '&' that marks the shortcut key.
    const QString filterName =
        messageText(Message::ShowOnlyFavouriteGames).remove(QLatin1Char('&'));
    QString notice = panel("noGamesPictureBox");
    // Doom holds the word but the filter hides it, so the notice says filters hide the matches and
    // names the filter.
    EXPECT_TRUE(notice.startsWith(messageText(Message::FindHiddenByFilters)))
        << notice.toStdString();
    EXPECT_TRUE(notice.contains(filterName)) << notice.toStdString();
    // Words no game holds are named as such.
    find->setText(QStringLiteral("quake"));
    // "quake" is held by no game, so the notice says nothing matches instead.
    notice = panel("noGamesPictureBox");
    EXPECT_TRUE(notice.startsWith(messageText(Message::FindNoMatch))) << notice.toStdString();
    // Without words, the filters hide every game.
    find->clear();
    // The only favourite loses its status without the window being told.
    catalogue().getList().at(1)->setFavouriteStatus(false);
    // F5 makes the window rebuild the list, now empty because of the filter alone.
    QTest::keyClick(list(), Qt::Key_F5);
    settle();
    EXPECT_TRUE(rows().isEmpty());
    notice = panel("noGamesPictureBox");
    // The notice is the filters-hide-all message, a space and the filter's name; the count reads 0
    // of 2.
    EXPECT_EQ(notice, messageText(Message::FiltersHideAll) + QLatin1Char(' ') + filterName);
    EXPECT_EQ(panel("gameStatusBarPanel1"), QStringLiteral("0 ") + messageText(Message::GamesOf) +
                                                QStringLiteral(" 2 ") +
                                                messageText(Message::Games));
}

TEST_F(MainWindowTest, oneGameIsCountedInTheSingular) {
    add({QStringLiteral("Doom")});
    open();
    // A single game uses the singular message instead of the Games one.
    EXPECT_EQ(panel("gameStatusBarPanel1"), QStringLiteral("1 ") + messageText(Message::OneGame));
}

// The colours of a rectangle of a picture.
int coloursIn(const QImage &image, const QRect &place) {
    // Counts distinct pixel values in the rectangle with its bounds included, as QRect's top,
    // bottom, left and right are: 1 means a flat area, more means something is drawn there.
    QSet<QRgb> colours;
    for (int y = place.top(); y <= place.bottom(); ++y)
        for (int x = place.left(); x <= place.right(); ++x)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

TEST_F(MainWindowTest, eachRowShowsItsStateAsIconsAndToScreenReaders) {
    // Three games: a DOSBox favourite, an installed ScummVM game and a Windows game.
    add({QStringLiteral("Alone in the Dark")})->setFavouriteStatus(true);
    GameHandle installed = add({QStringLiteral("Beneath a Steel Sky"), QStringLiteral("ScummVM")});
    installed->setInstallStatus(true);
    add({QStringLiteral("SimCity 2000"), QStringLiteral("Windows")});
    open();
    QAbstractItemModel *model = list()->model();
    // A row's state keys through the model's own role, in the order install state, favourite,
    // loader, unavailable.
    const auto keys = [model](int row) {
        return model->index(row, 0).data(GamesListModel::stateKeysRole).toStringList();
    };
    // Whether an emulator is there comes from the window's emulator paths;
    // here it is told to the model straight.
    auto *games = qobject_cast<GamesListModel *>(model);
    ASSERT_NE(games, nullptr);
    // The first argument stands for DOSBox and the second for ScummVM: DOSBox absent marks the
    // DOSBox game unavailable, and swapping the values marks the ScummVM one instead.
    games->setEmulatorsPresent(false, true);
    EXPECT_EQ(keys(0),
              (QStringList{QStringLiteral("stateNotInstalled"), QStringLiteral("stateFavourite"),
                           QStringLiteral("stateDosbox"), QStringLiteral("stateUnavailable")}));
    EXPECT_EQ(keys(1),
              (QStringList{QStringLiteral("stateInstalled"), QStringLiteral("stateScummvm")}));
    // The Windows game gets no unavailable key here.
    EXPECT_EQ(keys(2),
              (QStringList{QStringLiteral("stateNotInstalled"), QStringLiteral("stateWindows")}));
    // The same words as the status bar shows for the selected game.
    const QString scummVM = messageText(Message::Installed) + QStringLiteral(": ") +
                            messageText(Message::Yes) + QStringLiteral(", ") +
                            messageText(Message::Favourite) + QStringLiteral(": ") +
                            messageText(Message::No) + QStringLiteral(", ") +
                            messageText(Message::Emulator) + QStringLiteral(": ScummVM (");
    // The accessible description uses the status bar's wording and ends with the emulator's
    // availability in brackets.
    EXPECT_EQ(model->index(1, 0).data(Qt::AccessibleDescriptionRole).toString(),
              scummVM + messageText(Message::Available) + QLatin1Char(')'));
    games->setEmulatorsPresent(true, false);
    EXPECT_EQ(model->index(1, 0).data(Qt::AccessibleDescriptionRole).toString(),
              scummVM + messageText(Message::NotAvailable) + QLatin1Char(')'));
    EXPECT_TRUE(keys(1).contains(QStringLiteral("stateUnavailable")));
    // The accessible text is just the game's name.
    EXPECT_EQ(model->index(1, 0).data(Qt::AccessibleTextRole).toString(),
              QStringLiteral("Beneath a Steel Sky"));

    // Drawn: the favourite's column holds a picture in the first row only;
    // a state that changes is drawn anew.
    const auto favouriteColumn = [this](int row) {
        const QRect place = list()->visualRect(list()->model()->index(row, 0));
        const int size = std::max(16, list()->fontMetrics().height());
        const int left = place.right() - 4 * (size + 3) - 3 + 3 + (size + 3);
        const QImage image = list()->viewport()->grab().toImage();
        // The sampled square is centred vertically in the row and inset by 2 pixels.
        return coloursIn(image, QRect(left + 2, place.top() + (place.height() - size) / 2 + 2,
                                      size - 4, size - 4));
    };
    // Selects SimCity so the favourite button below acts on it.
    clickRow(2);
    // Row 0 is a favourite and shows an icon; row 1 is not and shows only one colour.
    EXPECT_GT(favouriteColumn(0), 2);
    EXPECT_EQ(favouriteColumn(1), 1);
    // After the switch, row 2 gains the favourite key and its icon is drawn.
    QTest::mouseClick(button("addToFavouriteButton"), Qt::LeftButton);
    settle();
    EXPECT_TRUE(keys(2).contains(QStringLiteral("stateFavourite")));
    EXPECT_GT(favouriteColumn(2), 2);
    saveScreenshot(form.get(), QStringLiteral("mainWindow-rowStates"));
}

TEST_F(MainWindowTest, theGridShowsSnapshotTilesWorksLikeTheListAndIsRemembered) {
    // Two games with snapshots and one without.
    add({QStringLiteral("Another World"), QStringLiteral("Dosbox"), QStringLiteral("Alien"),
         QColor(0x2a, 0x4d, 0x69)});
    add({QStringLiteral("Beneath a Steel Sky"), QStringLiteral("ScummVM"),
         QStringLiteral("Cyberpunk"), QColor(0x55, 0x55, 0x40)});
    add({QStringLiteral("Duke Nukem")});
    open();
    EXPECT_EQ(list()->viewMode(), QListView::ListMode);
    // The grid menu item turns the list into icon mode and is checked.
    action("gridViewMenu")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(list()->viewMode(), QListView::IconMode);
    EXPECT_TRUE(action("gridViewMenu")->isChecked());
    // Tiles side by side, each with its snapshot (none for Duke Nukem).
    const QRect first = list()->visualRect(list()->model()->index(0, 0));
    const QRect second = list()->visualRect(list()->model()->index(1, 0));
    // Tiles sit side by side on the same line, each over 100 pixels high.
    EXPECT_EQ(first.top(), second.top());
    EXPECT_GT(second.left(), first.right());
    EXPECT_GT(first.height(), 100);
    // The snapshot comes from the model's own role as an image, null for a game without one.
    const auto snapshot = [this](int row) {
        return list()->model()->index(row, 0).data(GamesListModel::snapshotRole).value<QImage>();
    };
    EXPECT_FALSE(snapshot(0).isNull());
    EXPECT_FALSE(snapshot(1).isNull());
    EXPECT_TRUE(snapshot(2).isNull());

    // Clicking, the finding and the pop-up menu as in the list.
    clickRow(1);
    EXPECT_EQ(selectedName(), QStringLiteral("Beneath a Steel Sky"));
    auto *find = child<QLineEdit>(form.get(), QStringLiteral("findGameText"));
    // Setting the text narrows the grid just as typing does, and selects the only match.
    find->setText(QStringLiteral("duke"));
    EXPECT_EQ(rows(), QStringList{QStringLiteral("Duke Nukem")});
    EXPECT_EQ(selectedName(), QStringLiteral("Duke Nukem"));
    find->clear();
    settle();
    QMenu *popup = child<QMenu>(form.get(), QStringLiteral("popupConfigurationMenu"));
    const QRect place = list()->visualRect(list()->model()->index(0, 0));
    // A right click in the grid selects the tile and opens the same pop-up menu.
    QTest::mouseClick(list()->viewport(), Qt::RightButton, {}, place.center());
    EXPECT_TRUE(QTest::qWaitFor([popup] { return popup->isVisible(); }, 3000));
    EXPECT_EQ(selectedName(), QStringLiteral("Another World"));
    popup->close();
    clickRow(0);
    saveScreenshot(form.get(), QStringLiteral("mainWindow-grid"));

    // The next window opens as the grid, and the list again once it is
    // switched back.
    form.reset();
    // A new window opens as the grid because the choice is remembered; switching back to the list
    // is remembered too.
    open();
    EXPECT_EQ(list()->viewMode(), QListView::IconMode);
    action("gridViewMenu")->trigger();
    EXPECT_EQ(list()->viewMode(), QListView::ListMode);
    form.reset();
    open();
    EXPECT_EQ(list()->viewMode(), QListView::ListMode);
}

TEST_F(MainWindowTest, aDropImportsFilesAndFoldersInOrderAndReportsABadFile) {
    // One game is already in the catalogue; the drop then adds packages from Drops.
    add({QStringLiteral("Already There")});
    open();
    const QString first = packageFor({QStringLiteral("Dropped One")}, QStringLiteral("Drops/"));
    // A file with the package's extension that is not a zip.
    const QString bad = m_main.write(QStringLiteral("Drops/notAPackage.zip"), "not a zip at all");
    packageFor({QStringLiteral("Folder Game A")}, QStringLiteral("Drops/folder/"));
    packageFor({QStringLiteral("Folder Game B")}, QStringLiteral("Drops/folder/"));
    // A folder holding two packages, imported as part of the drop.
    const QString folder = m_main.file(QStringLiteral("Drops/folder"));
    const QString last = packageFor({QStringLiteral("Dropped Two")}, QStringLiteral("Drops/"));

    QMimeData data;
    // The URLs in order: a file, the bad file, the folder, a file, then a non-local URL, which
    // imports nothing.
    data.setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(bad), QUrl::fromLocalFile(folder),
                  QUrl::fromLocalFile(last), QUrl(QStringLiteral("https://example.org/game.zip"))});
    // Drops over the list or the description reach the window's handler.
    EXPECT_FALSE(list()->acceptDrops());
    EXPECT_FALSE(
        child<QPlainTextEdit>(form.get(), QStringLiteral("gameDescriptionText"))->acceptDrops());
    // The enter event must be accepted for a real drag to reach the drop.
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &drop);
    // Imports run while the event loop turns, so the test waits up to 20 seconds for five games.
    EXPECT_TRUE(QTest::qWaitFor([this] { return catalogue().getList().size() == 5; }, 20000));
    settle();

    QStringList names;
    for (const GameHandle &game : catalogue().getList())
        names.append(game->getName());
    // The games follow the drop's order with the folder's two games in its place, and the bad file
    // is skipped.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Already There"), QStringLiteral("Dropped One"),
                                  QStringLiteral("Folder Game A"), QStringLiteral("Folder Game B"),
                                  QStringLiteral("Dropped Two")}));
    const auto notices = this->notices();
    ASSERT_EQ(notices.size(), 1);
    // The bad file gives one notice whose title is its path.
    EXPECT_EQ(notices.first().text, messageText(Message::InvalidGamePackage));
    EXPECT_EQ(notices.first().title, bad);
    EXPECT_EQ(rows().size(), 5);
    EXPECT_TRUE(form->isEnabled());

    // A drop while the window is busy is ignored.
    form->setEnabled(false);
    QMimeData another;
    another.setUrls({QUrl::fromLocalFile(
        packageFor({QStringLiteral("Too Late")}, QStringLiteral("Drops/late/")))});
    QDropEvent ignored(QPointF(50, 50), Qt::CopyAction, &another, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &ignored);
    // Gives an import time to start before checking that none happened.
    QTest::qWait(200);
    EXPECT_EQ(catalogue().getList().size(), 5);
    form->setEnabled(true);
}

TEST_F(MainWindowTest, theWindowIsClampedAndTheSnapshotKeepsItsRatio) {
    // Two games, one of them with a snapshot.
    add({QStringLiteral("Pictured"), QStringLiteral("Dosbox"), QStringLiteral("Has a picture"),
         QColor(0x30, 0x60, 0xa0)});
    add({QStringLiteral("Plain")});
    open(QSize(1000, 700));
    EXPECT_EQ(form->size(), QSize(1000, 700));
    // A resize below the minimum is held at 756 by 408.
    form->resize(100, 100);
    QApplication::processEvents();
    EXPECT_GE(form->width(), 756);
    EXPECT_GE(form->height(), 408);

    clickRow(0);
    // Image1 shows the snapshot inside the area Label1, and emptyPictureBox takes its place for a
    // game without one.
    auto *image = child<QLabel>(form.get(), QStringLiteral("Image1"));
    auto *area = child<QWidget>(form.get(), QStringLiteral("Label1"));
    auto *placeholder = child<QLabel>(form.get(), QStringLiteral("emptyPictureBox"));
    // Checks the shown picture against the area's contents rectangle. The ratio must be 1.3 within
    // 0.02, with 5 pixels off the height when wide or 6 off the width when tall, centred along the
    // other side, and the pixmap scaled to exactly the shown size.
    const auto checkRatio = [&](bool wide) {
        QApplication::processEvents();
        ASSERT_TRUE(image->isVisible());
        EXPECT_FALSE(placeholder->isVisible());
        const QRect inner = area->contentsRect();
        const QRect shown = image->geometry();
        EXPECT_NEAR(double(shown.width()) / shown.height(), 1.3, 0.02);
        EXPECT_TRUE(inner.contains(shown));
        if (wide) {
            EXPECT_EQ(shown.height(), inner.height() - 5);
            EXPECT_NEAR(shown.left() - inner.left(), inner.right() - shown.right(), 1);
        } else {
            EXPECT_EQ(shown.width(), inner.width() - 6);
            EXPECT_NEAR(shown.top() - inner.top(), inner.bottom() - shown.bottom(), 1);
        }
        EXPECT_EQ(image->pixmap().size(), shown.size());
    };
    // A wide, low window makes the picture area wide.
    form->resize(1260, 480);
    checkRatio(true);
    // The stored width follows the resize at once, at 15 times the pixels.
    EXPECT_EQ(mainWindowGeometry().getPelmaroFormWidth(), 1260 * 15);
    // A narrow, tall window makes the picture area tall.
    form->resize(760, 1000);
    checkRatio(false);

    // Plain has no snapshot, so the placeholder shows instead.
    clickRow(1);
    EXPECT_FALSE(image->isVisible());
    EXPECT_TRUE(placeholder->isVisible());
}

// A place off the screen is stored as the centred one and applied when the
// size changes next; a move alone leaves the window where it was put.
TEST_F(MainWindowTest, aPlaceOffTheScreenIsCentredWhenTheSizeChanges) {
    open(QSize(1000, 700));
    // The centred place comes from the geometry defaults, divided by 15 to get pixels.
    const int centredLeft = MainWindowGeometry::defaultFormLeft() / 15;
    const int centredTop = MainWindowGeometry::defaultFormTop() / 15;
    const int screenWidth = screenInfo::widthPixels();
    const int screenHeight = screenInfo::heightPixels();
    // Each case puts the window somewhere and gives where it must stand after the next size
    // change. A side off the screen is replaced by the centred value for that side only, and a
    // place on the screen is kept.
    const struct {
        QPoint put;
        QPoint after;
    } cases[] = {
        {QPoint(-50, 40), QPoint(centredLeft, 40)},
        {QPoint(100, screenHeight + 10), QPoint(100, centredTop)},
        {QPoint(screenWidth + 10, -5), QPoint(centredLeft, centredTop)},
        {QPoint(100, 40), QPoint(100, 40)},
    };
    int width = 1000;
    for (const auto &c : cases) {
        form->move(c.put);
        QApplication::processEvents();
        // When the place is corrected, the window itself has not moved yet.
        if (c.put != c.after) {
            EXPECT_NE(form->pos(), c.after) << "a move alone leaves the window where it was put";
        }
        // The stored place already holds the corrected value.
        EXPECT_EQ(mainWindowGeometry().getPelmaroFormLeft(), c.after.x() * 15);
        EXPECT_EQ(mainWindowGeometry().getPelmaroFormTop(), c.after.y() * 15);
        // The width shrinks by 10 each round, 990 then 980 and so on, so every resize is a real
        // size change.
        width -= 10;
        form->resize(width, 700);
        QApplication::processEvents();
        EXPECT_EQ(form->pos(), c.after) << c.put.x() << "," << c.put.y();
        EXPECT_EQ(form->width(), width);
    }
}

TEST_F(MainWindowTest, descriptionsAndNamesAreShownAsPlainText) {
    // A name and a description with markup, and a description of spaces only.
    add({QStringLiteral("<b>Bold</b> name"), QStringLiteral("Windows"),
         QStringLiteral("<i>first</i> line_aCapo_second line  ")});
    add({QStringLiteral("Quiet"), QStringLiteral("Dosbox"), QStringLiteral("   ")});
    open();
    clickRow(0);
    auto *text = child<QPlainTextEdit>(form.get(), QStringLiteral("gameDescriptionText"));
    auto *area = child<QStackedWidget>(form.get(), QStringLiteral("gameDescriptionArea"));
    // Tags stay as text, _aCapo_ becomes a line break and the trailing spaces are dropped.
    EXPECT_EQ(text->toPlainText(), QStringLiteral("<i>first</i> line\nsecond line"));
    EXPECT_EQ(area->currentWidget(), text);
    auto *name = child<QLabel>(form.get(), QStringLiteral("gameStatusBarPanel2"));
    // The name label shows plain text, so the tags in the name are not rendered.
    EXPECT_EQ(name->textFormat(), Qt::PlainText);
    EXPECT_EQ(name->text(), QStringLiteral("<b>Bold</b> name"));
    // A Windows game shows no availability word.
    EXPECT_EQ(panel("gamePropertiesStatusBarPanel3"),
              messageText(Message::Emulator) + QStringLiteral(": Windows"));

    clickRow(1);
    // A description of only spaces counts as none, and its placeholder shows.
    EXPECT_EQ(area->currentWidget()->objectName(), QStringLiteral("noDescriptionPictureBox"));
    // A DOSBox game adds its availability in brackets after the emulator's name.
    EXPECT_TRUE(panel("gamePropertiesStatusBarPanel3")
                    .startsWith(messageText(Message::Emulator) + QStringLiteral(": Dosbox (")));
}

TEST_F(MainWindowTest, closingWritesTheConfigurationAndDeletesOnlyUnusedSnapshots) {
    // Two games with snapshots, a stray snapshot, a subfolder in Snaps and a file in Temp.
    const GameHandle first = add({QStringLiteral("Kept One"), QStringLiteral("Dosbox"),
                                  QStringLiteral("x"), QColor(Qt::red)});
    const GameHandle second = add({QStringLiteral("Kept Two"), QStringLiteral("Dosbox"),
                                   QStringLiteral("x"), QColor(Qt::green)});
    m_main.write(QStringLiteral("Snaps/Old Game.jpg"), "old");
    m_main.write(QStringLiteral("Snaps/notes/inside.txt"), "a folder is not a snapshot");
    m_main.write(QStringLiteral("Temp/work.tmp"), "x");
    open();
    ASSERT_FALSE(first->getSnapFileName().isEmpty());
    ASSERT_TRUE(QFileInfo::exists(snaps(first->getSnapFileName())));

    EXPECT_TRUE(form->close());
    EXPECT_TRUE(form->hasClosed());
    // Closing deletes only snapshot files no game uses, and leaves the subfolder and the file
    // inside it.
    EXPECT_FALSE(QFileInfo::exists(snaps(QStringLiteral("Old Game.jpg"))));
    EXPECT_TRUE(QFileInfo::exists(snaps(first->getSnapFileName())));
    EXPECT_TRUE(QFileInfo::exists(snaps(second->getSnapFileName())));
    EXPECT_TRUE(QFileInfo::exists(snaps(QStringLiteral("notes/inside.txt"))));
    EXPECT_FALSE(QFileInfo::exists(m_main.file(QStringLiteral("Temp"))));
    // The fixture finds two configuration files after closing.
    EXPECT_EQ(configFiles().size(), 2);
    // The marker stored in SetUp has been cleared.
    EXPECT_TRUE(SettingsStore()
                    .value(QStringLiteral("Pelmaro"), QStringLiteral("PelmaroExecutable"))
                    .trimmed()
                    .isEmpty());

    // The configuration file holds both games and the window's size.
    Settings::instance().resetForTests();
    // Settings and geometry are cleared so the games and width read back come from the file; 1024
    // is open's default width.
    mainWindowGeometry().reset();
    useMainFolder(m_main);
    MainConfigFile reread;
    reread.setConfigFilePath(m_main.file(QStringLiteral("Config/Pelmaro.cfg")));
    ASSERT_TRUE(reread.readConfigFile());
    EXPECT_EQ(reread.getGames().getList().size(), 2);
    EXPECT_EQ(mainWindowGeometry().getPelmaroFormWidth(), 1024 * 15);
}

TEST_F(MainWindowTest, emptyingTheListWithAFilterOnOffersTheVisibleGames) {
    // Two DOSBox games and one ScummVM game, opened with the DOSBox filter on so two are shown.
    add({QStringLiteral("Dos One")});
    add({QStringLiteral("Scumm One"), QStringLiteral("ScummVM")});
    add({QStringLiteral("Dos Two")});
    Settings::instance().setDosboxFilterOn(true);
    open();
    EXPECT_EQ(rows().size(), 2);
    // With a filter on, emptying the list offers a choice; the scripted answer removes only the
    // shown games.
    m_ui.options.enqueue(messageText(Message::RemoveShownGames));
    action("emptyListMenu")->trigger();
    settle();
    ASSERT_EQ(catalogue().getList().size(), 1);
    EXPECT_EQ(catalogue().getList().first()->getName(), QStringLiteral("Scumm One"));
    // The ScummVM game is left but hidden by the filter, so the list is empty while emptying stays
    // possible.
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_TRUE(action("emptyListMenu")->isEnabled());

    // Every game visible: the yes/no question, then everything goes.
    QTest::mouseClick(button("filterForDosboxButton"), Qt::LeftButton);
    settle();
    // With the filter off the last game shows and every game is visible, so a yes or no question
    // follows instead of the choice.
    EXPECT_EQ(rows().size(), 1);
    m_ui.answers.enqueue(UserAnswer::Yes);
    action("emptyListMenu")->trigger();
    settle();
    EXPECT_TRUE(catalogue().getList().isEmpty());
    // With the catalogue empty the command turns off, and no configuration file is left.
    EXPECT_FALSE(action("emptyListMenu")->isEnabled());
    EXPECT_TRUE(configFiles().isEmpty());
}

TEST_F(MainWindowTest, theLanguageMenuOffersSevenLanguagesAndSwitchesTheCaptions) {
    // Eight language files plus the built-in language make nine names, more than the seven menu
    // slots.
    const QString folder = m_main.file(QStringLiteral("Languages/"));
    QDir().mkpath(folder);
    for (int i = 1; i <= 8; ++i) {
        Language language;
        const QString name = QStringLiteral("Lingua %1").arg(i);
        language.setLanguageString(name);
        language.setMsg(Message::FileMenu, QStringLiteral("Archivio %1").arg(i));
        ASSERT_TRUE(language.writeFile(folder + name + QStringLiteral(".lan")));
    }
    // The languages are read from this folder, replacing the fixture's default set.
    languages = std::make_shared<AvailableLanguages>(folder);
    ASSERT_EQ(languages->getNames().size(), 9);
    // The first name is the built-in language, chosen at start.
    languages->setCurrentLanguageString(languages->getNames().first());
    Settings::instance().setLanguageString(languages->getNames().first());
    MainWindowDialogs openers;
    int editors = 0;
    // Counts editor openings instead of opening one; it is set before open so the window receives
    // it.
    openers.languageEditor = [&editors](AvailableLanguages &, bool) { ++editors; };
    dialogs = openers;
    add({QStringLiteral("Some Game")});
    open();

    QStringList shown;
    for (int i = 1; i <= 7; ++i) {
        // The temporary byte array lives until the end of the statement, so the pointer stays
        // valid during the call.
        QAction *item = action(QStringLiteral("languageMenu%1").arg(i).toLatin1().constData());
        EXPECT_TRUE(item->isVisible());
        shown.append(item->text());
    }
    // The seven slots show the first seven names in order.
    EXPECT_EQ(shown, languages->getNames().mid(0, 7));
    EXPECT_TRUE(action("languageMenu1")->isChecked());
    EXPECT_FALSE(action("modifyLanguageMenu")->isEnabled()) << "the built-in language is fixed";
    EXPECT_TRUE(action("createNewLanguageMenu")->isEnabled());

    // The third slot holds Lingua 2. Choosing it stores the name, checks only that slot, allows
    // editing and renames the menus.
    action("languageMenu3")->trigger();
    EXPECT_EQ(Settings::instance().getLanguageString(), QStringLiteral("Lingua 2"));
    EXPECT_TRUE(action("languageMenu3")->isChecked());
    EXPECT_FALSE(action("languageMenu1")->isChecked());
    EXPECT_TRUE(action("modifyLanguageMenu")->isEnabled());
    // The file menu's title is the language's text with the shortcut '&' put in front.
    EXPECT_EQ(child<QMenu>(form.get(), QStringLiteral("fileMenu"))->title(),
              QStringLiteral("&Archivio 2"));
    action("modifyLanguageMenu")->trigger();
    EXPECT_EQ(editors, 1);

    // Back on the built-in language, editing is off and the built-in caption returns.
    action("languageMenu1")->trigger();
    EXPECT_FALSE(action("modifyLanguageMenu")->isEnabled());
    EXPECT_EQ(child<QMenu>(form.get(), QStringLiteral("fileMenu"))->title(),
              QLatin1Char('&') + messageText(Message::FileMenu));
}

// Collects the class name of each interactive widget without an object name and the text of each
// unnamed action, then reports them all in one failure message.
TEST_F(MainWindowTest, everyInteractiveWidgetAndCommandHasAName) {
    add({QStringLiteral("Named")});
    open();
    QStringList unnamed;
    const QList<QWidget *> widgets = form->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        const bool interactive =
            qobject_cast<QAbstractButton *>(widget) || qobject_cast<QLineEdit *>(widget) ||
            qobject_cast<QAbstractItemView *>(widget) || qobject_cast<QPlainTextEdit *>(widget) ||
            qobject_cast<QMenu *>(widget) || qobject_cast<QToolBar *>(widget);
        // Parts Qt builds inside a named control: a line edit's clear
        // button, the menu bar's overflow menu (untitled; every menu of the
        // window has a title but the named pop-up menu).
        const auto *menu = qobject_cast<QMenu *>(widget);
        // Skips children of a line edit and untitled menus, which Qt builds itself.
        if (qobject_cast<QLineEdit *>(widget->parent()) || (menu && menu->title().isEmpty()))
            continue;
        const QString name = widget->objectName();
        if (interactive && name.isEmpty())
            unnamed.append(QString::fromLatin1(widget->metaObject()->className()));
    }
    const QList<QAction *> actions =
        form->findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly);
    for (QAction *item : actions)
        if (!item->isSeparator() && item->objectName().isEmpty() && !item->text().isEmpty())
            unnamed.append(item->text());
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QStringLiteral(", ")).toStdString();
}

// Records when the window is hidden and shown.
class VisibilityLog : public QObject {
public:
    // The hide and show events seen, in order.
    QStringList events;
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Hide)
            events.append(QStringLiteral("hide"));
        else if (event->type() == QEvent::Show)
            events.append(QStringLiteral("show"));
        // Returning false lets each event go on to the window.
        return false;
    }
};

TEST_F(MainWindowTest, playingHidesTheWindowUntilTheGameEndsAndSetupMessagesShowTheirText) {
    // A Windows game whose command is a shell script in its install folder that writes ran.txt
    // when it runs.
    const GameHandle game = add({QStringLiteral("Native"), QStringLiteral("Windows")});
    const QString folder = m_main.file(QStringLiteral("Data/InstalledGames/Native/"));
    // The game plays in the sandbox: it writes only inside its own folder.
    const QString ran = folder + QStringLiteral("ran.txt");
    const QString script = m_main.write(QStringLiteral("Data/InstalledGames/Native/run.sh"),
                                        "#!/bin/sh\necho ran > '" + ran.toUtf8() + "'\n");
    // The script must be executable by its owner to run.
    QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
    game->setInstallFolder(folder);
    game->setInstallStatus(true);
    open();
    // The start-up check has read the game's configuration file.
    game->setGameCommandLine(QStringLiteral("run.sh"));
    ASSERT_EQ(selectedName(), QStringLiteral("Native"));
    ASSERT_TRUE(button("playGameButton")->isEnabled());

    VisibilityLog log;
    // The log records the window hiding while the game runs and showing again after it ends.
    form->installEventFilter(&log);
    QTest::mouseClick(button("playGameButton"), Qt::LeftButton);
    settle();
    form->removeEventFilter(&log);
    // On failure, the texts of the boxes shown help tell why the game did not run.
    EXPECT_TRUE(QFileInfo::exists(ran)) << m_ui.texts().join(QLatin1Char('|')).toStdString();
    // Exactly one hide, then one show.
    EXPECT_EQ(log.events, (QStringList{QStringLiteral("hide"), QStringLiteral("show")}));
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->isEnabled());
    EXPECT_FALSE(button("playGameButton")->isChecked());
    EXPECT_TRUE(configFile->exists()) << "saved before the launch";

    // A setup that is only a message shows the message instead.
    const struct {
        const char *setup;
        QString shown;
    } setups[] = {{"__msgbox__", messageText(Message::NoSetupAvailable)},
                  {"__MSGBOX__ Insert the second disk", QStringLiteral("Insert the second disk")}};
    // A setup command that starts with the message marker, in either case, shows a box instead of
    // running. The bare marker shows the no-setup message; text after the marker and a space is
    // shown as it is.
    for (const auto &c : setups) {
        game->setSetupCommandLine(QString::fromLatin1(c.setup));
        QTest::mouseClick(button("setupGameButton"), Qt::LeftButton);
        settle();
        ASSERT_FALSE(m_ui.shown.isEmpty());
        EXPECT_EQ(m_ui.shown.last().text, c.shown) << c.setup;
    }
}

TEST_F(MainWindowTest, thePressedInstallButtonUninstallsAfterTheQuestion) {
    // Two games; To Remove is installed for real before the window opens.
    const GameHandle game = add({QStringLiteral("To Remove")});
    add({QStringLiteral("Other")});
    const QString folder = m_main.file(QStringLiteral("Data/InstalledGames/To Remove/"));
    game->setInstallFolder(folder);
    // The shown list is alphabetical, so index 1 is To Remove, after Other.
    catalogue().shown().setCurrentGameIndex(1);
    ASSERT_TRUE(catalogue().installCurrentGame());
    // The install unpacked the game's files into its folder.
    ASSERT_TRUE(QFileInfo::exists(folder + QStringLiteral("GAME.EXE")));
    open();
    clickRow(1);
    ASSERT_EQ(selectedName(), QStringLiteral("To Remove"));
    ASSERT_TRUE(button("installGameButton")->isChecked());

    // "No" keeps everything.
    m_ui.answers.enqueue(UserAnswer::No);
    // The pressed install button asks before deleting the folder.
    QTest::mouseClick(button("installGameButton"), Qt::LeftButton);
    settle();
    EXPECT_TRUE(game->isInstalled());
    EXPECT_TRUE(button("installGameButton")->isChecked());
    ASSERT_FALSE(m_ui.shown.isEmpty());
    EXPECT_EQ(m_ui.shown.last().title, messageText(Message::DeleteFolderTitle));
    // The question names the folder without its trailing separator.
    EXPECT_EQ(m_ui.shown.last().text, messageText(Message::ConfirmDeleteFolder) + QLatin1Char(' ') +
                                          folder.chopped(1) + QStringLiteral(" ?"));

    m_ui.answers.enqueue(UserAnswer::Yes);
    QTest::mouseClick(button("installGameButton"), Qt::LeftButton);
    settle();
    EXPECT_FALSE(game->isInstalled());
    // Yes uninstalls the game and deletes its folder, and the game stays selected.
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(selectedName(), QStringLiteral("To Remove"));
    EXPECT_FALSE(button("installGameButton")->isChecked());
    // No installed game is left, so uninstalling all turns off.
    EXPECT_FALSE(action("uninstallAllMenu")->isEnabled());
    EXPECT_EQ(panel("gamePropertiesStatusBarPanel2"),
              messageText(Message::Installed) + QStringLiteral(": ") + messageText(Message::No));
}

TEST_F(MainWindowTest, screenshotsOfAFilledWindow) {
    // Six games over three loaders, most with snapshots and two of them favourites, for
    // screenshots in list and grid view.
    add({QStringLiteral("Another World"), QStringLiteral("Dosbox"),
         QStringLiteral("A physicist is thrown into an alien world._aCapo_Run, jump and "
                        "shoot your way out."),
         QColor(0x2a, 0x4d, 0x69)});
    add({QStringLiteral("Beneath a Steel Sky"), QStringLiteral("ScummVM"),
         QStringLiteral("A cyberpunk adventure."), QColor(0x55, 0x55, 0x40)});
    add({QStringLiteral("Commander Keen"), QStringLiteral("Dosbox"), QStringLiteral("Platforms."),
         QColor(0x90, 0x30, 0x30)});
    add({QStringLiteral("Day of the Tentacle"), QStringLiteral("ScummVM"),
         QStringLiteral("Time travel with a hamster."), QColor(0x60, 0x20, 0x80)});
    add({QStringLiteral("Duke Nukem"), QStringLiteral("Dosbox"), QString(), QColor()});
    add({QStringLiteral("SimCity 2000"), QStringLiteral("Windows"), QStringLiteral("Build."),
         QColor(0x20, 0x80, 0x40)});
    // Favourites at catalogue positions 1 and 3, which the favourite filter leaves as the two
    // shown rows.
    catalogue().getList().at(1)->setFavouriteStatus(true);
    catalogue().getList().at(3)->setFavouriteStatus(true);
    open(QSize(1024, 768));
    clickRow(0);
    saveScreenshot(form.get(), QStringLiteral("mainWindow-1024x768-selected"));
    form->resize(1280, 1000);
    QApplication::processEvents();
    clickRow(3);
    saveScreenshot(form.get(), QStringLiteral("mainWindow-1280x1000-selected"));
    QTest::mouseClick(button("filterForFavouriteButton"), Qt::LeftButton);
    settle();
    EXPECT_EQ(rows().size(), 2);
    saveScreenshot(form.get(), QStringLiteral("mainWindow-favouritesFilter"));
    QTest::mouseClick(button("filterForFavouriteButton"), Qt::LeftButton);
    settle();
    action("gridViewMenu")->trigger();
    settle();
    saveScreenshot(form.get(), QStringLiteral("mainWindow-1280x1000-grid"));
    // Switches back to the list, since the view mode is remembered for the next window.
    action("gridViewMenu")->trigger();
}

} // namespace
