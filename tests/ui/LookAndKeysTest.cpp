// How the windows look and answer the keyboard: the program's own icons on
// the toolbar and in the title bars, crisp at twice the scale; Tab through
// the list, the details and the toolbar; an Alt letter on every menu and
// every dialog button; F1 for the about box; the first start's size.
#include "ui/main_window/MainWindow.h"

#include "UiTestSupport.h"
#include "catalogue/CatalogueFixture.h"
#include "catalogue/MainConfigFile.h"
#include "catalogue/RunFlags.h"
#include "language/AvailableLanguages.h"
#include "platform/ScreenInfo.h"
#include "settings/SettingsStore.h"
#include "ui/QtUserInterface.h"
#include "ui/dialogs/AboutDialog.h"
#include "ui/dialogs/ArchiveGameDialog.h"
#include "ui/dialogs/CreateGameWizard.h"
#include "ui/dialogs/ImportFolderDialog.h"
#include "ui/dialogs/ImportGameDialog.h"
#include "ui/dialogs/LanguageSelectionDialog.h"
#include "ui/dialogs/ProgramOptionsDialog.h"
#include "ui/dialogs/RegistryKeySelectionDialog.h"
#include "ui/main_window/ToolbarIcons.h"

#include <QAbstractButton>
#include <QLabel>
#include <QListView>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

using catalogueFixture::gameEntries;
using catalogueFixture::writePackage;

// Renders the icon at size by size logical pixels for the given ratio and converts it to ARGB32,
// so images from different sources compare pixel by pixel; size 24 at ratio 2.0 gives 48 by 48.
QImage imageOf(const QIcon &icon, int size, qreal ratio = 1.0) {
    return icon.pixmap(QSize(size, size), ratio).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The icons on one sheet, at the toolbar's size and at twice the scale, for a
// person to look at.
void saveIconSheet(const QStringList &keys, qreal ratio, const QString &name) {
    // Each key gets a 40-pixel cell with its icon drawn 24 wide at an 8-pixel offset. The pixmap
    // is sized in device pixels and then told its ratio, so three keys at 2.0 make a 240 by 80
    // image, while painting still uses 40-pixel cells.
    const int cell = 40;
    QPixmap sheet(QSize(cell * keys.size(), cell) * ratio);
    sheet.setDevicePixelRatio(ratio);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QIcon icon = toolbarIcons::drawn(keys.at(i));
        painter.drawPixmap(int(i) * cell + 8, 8, icon.pixmap(QSize(24, 24), ratio));
    }
    painter.end();
    // Saved as a PNG in the screenshots folder under the build folder, which is created first if
    // missing.
    const QString folder = QStringLiteral(PELMARO_BUILD_DIR "/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(sheet.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

// Empties the theme search paths so the program's own icons are used, makes a config file and a
// languages object, and writes a settings value. TearDown destroys the window before restoring the
// theme paths and removing that value.
class LookAndKeysTest : public catalogueFixture::CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        // No desktop theme: the program's own icons show.
        m_themePaths = QIcon::themeSearchPaths();
        // The previous paths are kept in m_themePaths and put back in TearDown.
        QIcon::setThemeSearchPaths({});
        configFile = std::make_shared<MainConfigFile>();
        configFile->setConfigFilePath(m_main.file(QStringLiteral("Config/Pelmaro.cfg")));
        languages = std::make_shared<AvailableLanguages>();
        runFlags().setConfigFileWasPresent(true);
        QString marker = QStringLiteral("pelmaro");
        ASSERT_TRUE(SettingsStore().setValue(QStringLiteral("Pelmaro"),
                                             QStringLiteral("PelmaroExecutable"), marker));
    }
    void TearDown() override {
        // The window goes first, while the theme paths and settings it was built with still apply.
        form.reset();
        QIcon::setThemeSearchPaths(m_themePaths);
        // The result is dropped on purpose, since the key may already be gone.
        static_cast<void>(SettingsStore().remove(QStringLiteral("Pelmaro"))); // may be missing
        CatalogueTest::TearDown();
    }

    // Writes a zip package for the game under Packages, imports it and returns the last game in
    // the catalogue list as the one just added. A failed import is reported, but a handle is still
    // returned.
    GameHandle add(const QString &name, const QString &loader = QStringLiteral("Dosbox")) {
        const QString path =
            m_main.file(QStringLiteral("Packages/") + name + QStringLiteral(".zip"));
        writePackage(path, gameEntries(name, QStringLiteral("Pelmaro.dat"),
                                       QStringLiteral("A game to try."), QByteArray(), loader));
        OperationProgress cancel;
        EXPECT_TRUE(configFile->getGames().importGame(path, &cancel));
        return configFile->getGames().getList().last();
    }

    // Opens the window at the size the configuration holds.
    void open() {
        form = std::make_unique<MainWindow>();
        form->setHandlers(languages, configFile);
        form->setDialogs(dialogs);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        // Waits up to 10000 ms until the window is enabled and no reselection is pending, so focus
        // and selection checks start from a settled window.
        EXPECT_TRUE(QTest::qWaitFor(
            [this] { return !form->isReselectPending() && form->isEnabled(); }, 10000));
        QApplication::processEvents();
    }
    QListView *list() { return child<QListView>(form.get(), QStringLiteral("gamesListBox")); }
    // Processing events after setting the current index lets the toolbar and details follow the
    // new row before the next check.
    void selectRow(int row) {
        list()->setCurrentIndex(list()->model()->index(row, 0));
        QApplication::processEvents();
    }
    // Only actions shown as tool buttons are kept; any widget that is not a QToolButton, such as a
    // separator, is skipped.
    QList<QToolButton *> toolbarButtons() {
        QList<QToolButton *> buttons;
        auto *toolbar = child<QToolBar>(form.get(), QStringLiteral("Toolbar1"));
        for (QAction *action : toolbar->actions())
            if (auto *button = qobject_cast<QToolButton *>(toolbar->widgetForAction(action)))
                buttons.append(button);
        return buttons;
    }

    QStringList m_themePaths;
    std::shared_ptr<MainConfigFile> configFile;
    std::shared_ptr<AvailableLanguages> languages;
    // Hooks for the dialogs the window opens; tests replace entries such as installGame and about
    // to count calls or skip dialogs.
    MainWindowDialogs dialogs;
    std::unique_ptr<MainWindow> form;
};

TEST_F(LookAndKeysTest, everyToolbarIconIsTheProgramsOwnDistinctAndCrispAtTwiceTheScale) {
    // One game gets an install folder and is installed through the catalogue, and the other is
    // left alone, so the install button can show both of its faces.
    const GameHandle installed = add(QStringLiteral("Installed"));
    add(QStringLiteral("Not installed"));
    installed->setInstallFolder(m_main.file(QStringLiteral("Data/InstalledGames/Installed/")));
    configFile->getGames().shown().setCurrentGameIndex(1);
    ASSERT_TRUE(configFile->getGames().installCurrentGame());
    // A no-op, so no install dialog opens during the test.
    dialogs.installGame = [](const GameHandle &) {};
    open();
    selectRow(1);

    const QList<QToolButton *> buttons = toolbarButtons();
    ASSERT_EQ(buttons.size(), 18);
    QList<QImage> seen;
    QStringList keys;
    for (QToolButton *button : buttons) {
        const QString key = button->objectName();
        keys.append(key);
        const QIcon own = toolbarIcons::drawn(key);
        ASSERT_FALSE(own.isNull()) << key.toStdString();
        // Each button's 24-pixel icon must match the drawn icon for its object name and differ
        // from every icon seen before it.
        const QImage shown = imageOf(button->icon(), 24);
        EXPECT_EQ(shown, imageOf(own, 24)) << key.toStdString();
        EXPECT_FALSE(seen.contains(shown)) << key.toStdString() << " looks like another button";
        seen.append(shown);
        // Drawn for the screen's pixels, not a small picture blown up.
        const QPixmap twice = button->icon().pixmap(QSize(24, 24), 2.0);
        EXPECT_EQ(twice.size(), QSize(48, 48)) << key.toStdString();
        // The 24-pixel image scaled to 48 is what an enlarged small picture looks like. The real
        // 2.0 pixmap must differ from it, showing it was drawn at 48.
        const QImage blownUp = imageOf(own, 24).scaled(48, 48);
        EXPECT_NE(twice.toImage().convertToFormat(QImage::Format_ARGB32), blownUp)
            << key.toStdString();
    }
    // The two stars are not alike; install and uninstall differ.
    auto *install = child<QToolButton>(form.get(), QStringLiteral("installGameButton"));
    // Row 1 is selected at this point, so the install button shows the install face. After row 0
    // is selected, the button is checked and shows the uninstall face.
    EXPECT_NE(imageOf(install->icon(), 24),
              imageOf(toolbarIcons::drawn(QStringLiteral("uninstallGameButton")), 24));
    selectRow(0);
    ASSERT_TRUE(install->isChecked()) << "the installed game is selected";
    EXPECT_EQ(imageOf(install->icon(), 24),
              imageOf(toolbarIcons::drawn(QStringLiteral("uninstallGameButton")), 24));
    EXPECT_NE(imageOf(install->icon(), 24),
              imageOf(toolbarIcons::drawn(QStringLiteral("installGameButton")), 24));

    // The state icons of the rows: each its own, none a button's.
    const QStringList states = {
        QStringLiteral("stateInstalled"),  QStringLiteral("stateNotInstalled"),
        QStringLiteral("stateFavourite"),  QStringLiteral("stateDosbox"),
        QStringLiteral("stateScummvm"),    QStringLiteral("stateWindows"),
        QStringLiteral("stateUnavailable")};
    // State icons join the same seen list, so each must differ from all 18 button icons and from
    // the other states.
    for (const QString &key : states) {
        const QIcon icon = toolbarIcons::forState(key);
        ASSERT_FALSE(icon.isNull()) << key.toStdString();
        EXPECT_FALSE(seen.contains(imageOf(icon, 24))) << key.toStdString();
        seen.append(imageOf(icon, 24));
    }
    // Keys with no drawing, whether a state or a button, give null icons.
    EXPECT_TRUE(toolbarIcons::forState(QStringLiteral("stateNone")).isNull());
    EXPECT_TRUE(toolbarIcons::forButton(QStringLiteral("noSuchButton")).isNull());

    // uninstallGameButton has no button of its own, so it is put right after install on the sheets
    // to show both faces.
    keys.insert(keys.indexOf(QStringLiteral("installGameButton")) + 1,
                QStringLiteral("uninstallGameButton"));
    saveIconSheet(keys + states, 1.0, QStringLiteral("icons-1x"));
    saveIconSheet(keys + states, 2.0, QStringLiteral("icons-2x"));
    saveScreenshot(form.get(), QStringLiteral("mainWindow-icons"));
}

TEST_F(LookAndKeysTest, everyWindowCarriesTheProgramsIcon) {
    QtUserInterface user;
    // The program icon at 32 is the reference for the main window, the about box and the language
    // dialog, and it must render at 64 by 64 at ratio 2.0.
    const QImage program = imageOf(toolbarIcons::programIcon(), 32);
    ASSERT_FALSE(program.isNull());
    open();
    EXPECT_EQ(imageOf(form->windowIcon(), 32), program);
    AboutDialog about(form.get());
    EXPECT_EQ(imageOf(about.windowIcon(), 32), program);
    LanguageSelectionDialog language;
    EXPECT_EQ(imageOf(language.windowIcon(), 32), program);
    // Crisp in a title bar at twice the scale.
    EXPECT_EQ(toolbarIcons::programIcon().pixmap(QSize(32, 32), 2.0).size(), QSize(64, 64));
}

TEST_F(LookAndKeysTest, tabGoesThroughTheListTheDetailsAndTheToolbarWithAVisibleMark) {
    add(QStringLiteral("Biscia"));
    add(QStringLiteral("Lure"), QStringLiteral("ScummVM"));
    open();
    selectRow(0);
    // Focus starts on the list. Tab is then pressed 40 times, recording the name of each newly
    // focused widget once, in order of arrival.
    list()->setFocus();
    QApplication::processEvents();
    QStringList reached;
    for (int i = 0; i < 40; ++i) {
        QWidget *focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        if (!reached.contains(focused->objectName()))
            reached.append(focused->objectName());
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    // Disabled buttons are passed by.
    for (const char *name : {"gamesListBox", "gameDescriptionText", "removeGameButton",
                             "addToFavouriteButton", "filterForAlphaButton"})
        EXPECT_TRUE(reached.contains(QString::fromLatin1(name)))
            << name << " not among " << reached.join(QLatin1Char(' ')).toStdString();

    // A focused toolbar button is marked.
    auto *play = child<QToolButton>(form.get(), QStringLiteral("removeGameButton"));
    // The button is grabbed without focus and again after getting focus from Tab; the two images
    // must differ.
    play->clearFocus();
    QApplication::processEvents();
    const QImage plain = play->grab().toImage();
    play->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(play->hasFocus());
    EXPECT_NE(play->grab().toImage(), plain);
    saveScreenshot(form.get(), QStringLiteral("mainWindow-toolbarFocus"));
}

TEST_F(LookAndKeysTest, f1OpensTheAboutBoxAndEveryMenuHasItsOwnAltLetter) {
    add(QStringLiteral("Biscia"));
    int abouts = 0;
    // Counts calls instead of opening the about box.
    dialogs.about = [&abouts] { ++abouts; };
    open();
    list()->setFocus();
    // F1 pressed on the list must open the about box exactly once.
    QTest::keyClick(list(), Qt::Key_F1);
    EXPECT_EQ(abouts, 1);

    QStringList letters;
    for (QAction *menu : form->menuBar()->actions()) {
        // mnemonic gives Alt plus the letter marked with & in the text, or an empty sequence when
        // there is none. Each menu must have one, and no two may share it.
        const QKeySequence letter = QKeySequence::mnemonic(menu->text());
        EXPECT_FALSE(letter.isEmpty()) << menu->text().toStdString();
        EXPECT_FALSE(letters.contains(letter.toString())) << menu->text().toStdString();
        letters.append(letter.toString());
    }
    // Five menu bar entries, each with its own letter.
    EXPECT_EQ(letters.size(), 5) << "four menus and the about box";
}

TEST_F(LookAndKeysTest, everyDialogButtonHasItsOwnAltLetter) {
    QtUserInterface user;
    // Each maker builds one dialog, which the unique_ptr below owns and which is closed at the end
    // of its pass.
    const QList<std::function<QDialog *()>> makers = {
        [] { return new AboutDialog; },
        [] { return new ArchiveGameDialog; },
        [] { return new CreateGameWizard; },
        [] { return new ProgramOptionsDialog; },
        [] { return new ImportFolderDialog; },
        [] { return new ImportGameDialog; },
        [] { return new LanguageSelectionDialog; },
        [] { return new RegistryKeySelectionDialog; },
    };
    for (const auto &make : makers) {
        std::unique_ptr<QDialog> dialog(make());
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        QStringList letters;
        // Hidden buttons, buttons without text and tool buttons are skipped. Every other button
        // needs a letter no other button in the same dialog uses; the first check reports a
        // missing letter, the second a missing or repeated one.
        for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
            if (!button->isVisible() || button->text().isEmpty() ||
                qobject_cast<QToolButton *>(button) != nullptr)
                continue;
            const QString letter = QKeySequence::mnemonic(button->text()).toString();
            EXPECT_FALSE(letter.isEmpty())
                << dialog->metaObject()->className() << ": " << button->text().toStdString();
            EXPECT_FALSE(letter.isEmpty() || letters.contains(letter))
                << dialog->metaObject()->className() << ": " << button->text().toStdString();
            letters.append(letter);
        }
        // Each dialog must have at least one button that was checked.
        EXPECT_FALSE(letters.isEmpty()) << dialog->metaObject()->className();
        dialog->close();
    }
}

// The first start takes a share of the screen and every panel of the status
// bars shows whole.
TEST_F(LookAndKeysTest, theFirstStartOpensAtAShareOfTheScreenWithTheStatusBarsWhole) {
    add(QStringLiteral("Another World"));
    add(QStringLiteral("Beneath a Steel Sky"), QStringLiteral("ScummVM"));
    // Settings are reset and the main folder set again, so no stored window size is left and the
    // first-start size applies.
    Settings::instance().resetForTests();
    useMainFolder(m_main);
    open();
    // 1000 x 768 on the test's 1280 x 1024 screen.
    ASSERT_EQ(QSize(screenInfo::widthPixels(), screenInfo::heightPixels()), QSize(1280, 1024));
    // On the 1280 by 1024 test screen asserted just above, the window opens at 1000 by 768.
    EXPECT_EQ(form->size(), QSize(1000, 768));
    // Selecting the second game fills both status bars before they are measured.
    selectRow(1);
    for (const char *bar : {"gameStatusBar", "gamePropertiesStatusBar"}) {
        auto *status = child<QStatusBar>(form.get(), QString::fromLatin1(bar));
        for (QLabel *panel : status->findChildren<QLabel *>()) {
            // Only visible panels with text are checked: the text's width in the panel's font must
            // fit its contents width.
            if (!panel->isVisible() || panel->text().isEmpty())
                continue;
            EXPECT_LE(panel->fontMetrics().horizontalAdvance(panel->text()),
                      panel->contentsRect().width())
                << panel->objectName().toStdString() << ": " << panel->text().toStdString();
        }
    }
    saveScreenshot(form.get(), QStringLiteral("mainWindow-firstStart-1x"));
}

} // namespace
