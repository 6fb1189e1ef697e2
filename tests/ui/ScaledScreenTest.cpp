// A 1920 x 1080 screen as it comes (an Italian desktop) and scaled to 200 %
// (QT_SCALE_FACTOR=2 on an X server of that size, an English desktop): at
// twice the scale Qt's logical screen is 960 x 540, the screen still has its
// 1920 x 1080 pixels, and the program starts. A first start with the
// samples, as a new user meets it: the language question preselects the
// desktop's language and asks in it; the main window fits on the screen, its
// status bars show whole, and the pictures of the windows are written for a
// person to look at.
//
// The test re-runs its own program under xvfb-run; the child starts the
// program's own start-up and main window.
#include "UiTestSupport.h"
#include "platform/RunningInstance.h"
#include "settings/Settings.h"
#include "startup/Starter.h"
#include "support/TestFolder.h"
#include "ui/QtStartupWindows.h"
#include "ui/QtUserInterface.h"
#include "ui/main_window/MainWindow.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTest>
#include <QThread>

#include <unistd.h>

namespace {

// The scale the child runs at ("1" or "2"); none in the test's own run.
const char *const childVariable = "PELMARO_SCALED_SCREEN";

TEST(ScaledScreen, theProgramStartsAndItsWindowFits) {
    const int scale = qEnvironmentVariableIntValue(childVariable);
    if (scale != 1 && scale != 2)
        GTEST_SKIP() << "run by scaledScreenTest";
    const QString prefix = QStringLiteral("scaled-%1x-").arg(scale);
    const bool english = scale == 2;
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->geometry().size(), QSize(1920 / scale, 1080 / scale));
    ASSERT_EQ(screen->devicePixelRatio(), double(scale));

    TestFolder root;
    const QString app = root.file(QStringLiteral("app/"));
    QDir().mkpath(app + QStringLiteral("Data/ZipGames"));
    QDir().mkpath(app + QStringLiteral("Config/Languages"));
    const QDir samples(QStringLiteral(PELMARO_BUILD_DIR "/Data/ZipGames"));
    for (const QString &name : samples.entryList({QStringLiteral("*.zip")}, QDir::Files)) {
        const QString to = app + QStringLiteral("Data/ZipGames/") + name;
        ASSERT_TRUE(sameFile(samples.filePath(name), to));
    }
    ASSERT_TRUE(QFile::copy(QStringLiteral(PELMARO_BUILD_DIR "/Config/Languages/English.lan"),
                            app + QStringLiteral("Config/Languages/English.lan")));
    Settings::setExecutableFolderForTests(app);
    Settings::instance().resetForTests();

    QtUserInterface user;
    InstanceLock lock;
    QtStartupWindows windows;
    Starter starter(windows, lock);
    // The language, asked in the desktop's, then the offer of the samples.
    QStringList asked;
    whenModalOpens([&asked, &prefix, english](QWidget *window) {
        asked.append(window->objectName());
        auto *languages = child<QComboBox>(window, QStringLiteral("filesCombo"));
        EXPECT_EQ(languages->currentText(),
                  english ? QStringLiteral("English") : QStringLiteral("Italiano (Default)"));
        EXPECT_EQ(child<QLabel>(window, QStringLiteral("langLabel"))->text(),
                  english ? QStringLiteral("Language") : QStringLiteral("Lingua"));
        saveScreenshot(window, prefix + QStringLiteral("language-question"));
        languages->setCurrentIndex(languages->findText(QStringLiteral("English")));
        child<QPushButton>(window, QStringLiteral("okCommand"))->click();
        whenModalOpens([&asked, &prefix](QWidget *question) {
            asked.append(question->objectName());
            saveScreenshot(question, prefix + QStringLiteral("samples-question"));
            for (QPushButton *button : question->findChildren<QPushButton *>())
                if (button->text().remove(QLatin1Char('&')) == QStringLiteral("Yes"))
                    button->click();
        });
    });
    starter.load();
    ASSERT_TRUE(
        waitUntil([&] { return starter.isMainWindowShown() || starter.hasEndedProgram(); }, 60000));
    ASSERT_TRUE(starter.isMainWindowShown()) << asked.join(QLatin1Char(' ')).toStdString();
    MainWindow *form = windows.mainWindow();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    ASSERT_TRUE(waitUntil(
        [&] { return asked.size() == 2 && QApplication::activeModalWidget() == nullptr; }, 30000))
        << asked.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(asked, QStringList({QStringLiteral("languageSelectionForm"),
                                  QStringLiteral("messageBoxForm")}));
    ASSERT_TRUE(waitUntil([&] { return !form->isReselectPending(); }, 5000));
    auto *list = child<QAbstractItemView>(form, QStringLiteral("gamesListBox"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->model()->rowCount(), samples.entryList({QStringLiteral("*.zip")}).size());
    list->setCurrentIndex(list->model()->index(0, 0));

    // Nothing is cut off: the window lies on the screen and its status bar
    // inside the window.
    const QRect available = screen->availableGeometry();
    EXPECT_TRUE(available.contains(form->frameGeometry()))
        << "window " << form->frameGeometry().width() << "x" << form->frameGeometry().height()
        << "+" << form->frameGeometry().x() << "+" << form->frameGeometry().y() << " on "
        << available.width() << "x" << available.height();
    for (const char *name : {"gameStatusBar", "gamePropertiesStatusBar"}) {
        auto *statusBar = child<QStatusBar>(form, QString::fromLatin1(name));
        ASSERT_NE(statusBar, nullptr);
        EXPECT_TRUE(statusBar->isVisible());
        EXPECT_TRUE(
            form->rect().contains(QRect(statusBar->mapTo(form, QPoint(0, 0)), statusBar->size())))
            << name;
        for (QLabel *panel : statusBar->findChildren<QLabel *>()) {
            if (!panel->isVisible())
                continue;
            EXPECT_LE(panel->fontMetrics().horizontalAdvance(panel->text()),
                      panel->contentsRect().width())
                << panel->objectName().toStdString() << ": " << panel->text().toStdString();
        }
    }
    const QPixmap picture = form->grab();
    EXPECT_EQ(picture.devicePixelRatio(), double(scale)) << "drawn in the screen's own pixels";
    saveScreenshot(form, prefix + QStringLiteral("main-window"));
    // The grid of picture tiles at the same scale, then the list again.
    auto *grid = form->findChild<QAction *>(QStringLiteral("gridViewMenu"));
    ASSERT_NE(grid, nullptr);
    grid->trigger();
    QApplication::processEvents();
    saveScreenshot(form, prefix + QStringLiteral("main-window-grid"));
    grid->trigger();
    QApplication::processEvents();

    // The about box, opened by the help key.
    bool aboutShown = false;
    whenModalOpens([&aboutShown, &prefix](QWidget *about) {
        aboutShown = true;
        saveScreenshot(about, prefix + QStringLiteral("about-box"));
    });
    form->activateWindow();
    QTest::keyClick(form, Qt::Key_F1);
    EXPECT_TRUE(waitUntil([&] { return aboutShown; }, 10000));
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeModalWidget() == nullptr; }, 10000));

    form->close();
    ASSERT_TRUE(waitUntil([&] { return form->hasClosed(); }, 30000));
    Settings::setExecutableFolderForTests(QString());
}

// Runs the start under xvfb-run on a 1920 x 1080 screen: as it comes on an
// Italian desktop, and at twice the scale on an English one.
void startOnA1080pScreen(int scale, const QString &locale) {
    if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty())
        GTEST_SKIP() << "xvfb-run comes with scripts/setup.sh";
    QProcessEnvironment environment = xServerEnvironment();
    environment.insert(QString::fromLatin1(childVariable), QString::number(scale));
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
    for (const char *name : {"LANG", "LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        environment.insert(QString::fromLatin1(name), locale);
    QProcess run;
    startOnXServer(run, environment, 180 + 10 * scale,
                   {QCoreApplication::applicationFilePath(),
                    QStringLiteral("--gtest_filter=ScaledScreen.theProgramStartsAndItsWindowFits")},
                   QStringLiteral("1920x1080"));
    ASSERT_TRUE(run.waitForFinished(240000));
    const QByteArray output = run.readAll();
    EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

TEST(ScaledScreenTest, anItalianDesktopOnA1080pScreen) {
    startOnA1080pScreen(1, QStringLiteral("it_IT.UTF-8"));
}

TEST(ScaledScreenTest, anEnglishDesktopAt200PercentOnA1080pScreen) {
    startOnA1080pScreen(2, QStringLiteral("en_US.UTF-8"));
}

} // namespace
