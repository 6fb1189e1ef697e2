// A walk through the real program as a new user takes it, on an X server of
// its own (xvfb-run) and from a fresh home: the first start with its
// language choice and the offer of the sample games, installing the DOS
// sample, changing its options and making its desktop shortcut, playing it
// in the real DOSBox with its notes beside it, archiving
// it, building a new package with the wizard, uninstalling, removing and
// closing; then a second start that finds everything as it was left and
// plays the game for a shortcut's second program, and the program playing
// the game from the command line.
//
// The test re-runs its own program under xvfb-run; the child drives the
// program's own start-up, main window and dialogs by object name, the way
// the program's main() puts them together.
#include "UiTestSupport.h"
#include "catalogue/Catalogue.h"
#include "catalogue/MainConfigFile.h"
#include "launch/LaunchScripts.h"
#include "platform/RunningInstance.h"
#include "settings/Settings.h"
#include "startup/Starter.h"
#include "support/DesktopEntryWords.h"
#include "support/RealDosbox.h"
#include "support/TestFolder.h"
#include "ui/QtStartupWindows.h"
#include "ui/QtUserInterface.h"
#include "ui/main_window/MainWindow.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <QWizard>

#include <deque>

#include <unistd.h>

namespace {

const char *const childVariable = "PELMARO_WALK_THROUGH";

// A few words about a window, for a failure message.
QString describe(QWidget *window) {
    QString text = QString::fromLatin1(window->metaObject()->className()) + QLatin1Char(' ') +
                   window->objectName() + QStringLiteral(" \"") + window->windowTitle() +
                   QLatin1Char('"');
    for (QLabel *label : window->findChildren<QLabel *>())
        if (label->isVisible() && !label->text().isEmpty())
            text += QStringLiteral(" | ") + label->text();
    return text;
}

// The button of a window that shows this caption (without its & mark).
QPushButton *buttonCalled(QWidget *window, const QString &caption) {
    for (QPushButton *button : window->findChildren<QPushButton *>())
        if (button->isVisible() && button->text().remove(QLatin1Char('&')) == caption)
            return button;
    ADD_FAILURE() << "no button " << caption.toStdString() << " in "
                  << describe(window).toStdString();
    return nullptr;
}

void click(QAbstractButton *button) {
    if (button != nullptr)
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

void type(QWidget *window, const char *name, const QString &text) {
    if (auto *box = child<QLineEdit>(window, QString::fromLatin1(name))) {
        box->clear();
        QTest::keyClicks(box, text);
    }
}

// The user's side of every modal window, in the order they open. Each
// window is answered once, from a fresh turn of the event loop, so that a
// window opened by an answer (a question after OK) is answered too. Windows
// that only show progress are let be; a window nobody expected is written
// down and closed, so that the walk never hangs on it.
class ModalScript {
public:
    using Action = std::function<void(QWidget *)>;

    ModalScript() {
        m_poll.setInterval(50);
        QObject::connect(&m_poll, &QTimer::timeout, [this] { look(); });
        m_poll.start();
    }

    void expect(const QString &name, Action answer) { m_steps.push_back({name, answer}); }
    // Presses the button with this caption.
    void answer(const QString &name, const QString &caption) {
        expect(name, [caption](QWidget *window) { click(buttonCalled(window, caption)); });
    }
    bool done() const { return m_steps.empty(); }
    QStringList unexpected() const { return m_unexpected; }
    // The windows answered so far, for a failure message.
    std::string seen() const { return m_seen.join(QLatin1Char('\n')).toStdString(); }

private:
    struct Step {
        QString name;
        Action answer;
    };

    void look() {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal->property("walkThroughAnswered").toBool())
            return;
        const QString name = modal->objectName();
        if (name == QStringLiteral("progressBarForm") || name == QStringLiteral("pleaseWaitForm"))
            return;
        modal->setProperty("walkThroughAnswered", true);
        QPointer<QWidget> window(modal);
        if (m_steps.empty() || m_steps.front().name != name) {
            m_unexpected.append(describe(modal) + QStringLiteral(" (expected: ") +
                                (m_steps.empty() ? QStringLiteral("none") : m_steps.front().name) +
                                QLatin1Char(')'));
            QTimer::singleShot(0, modal, [window] {
                if (window)
                    window->close();
            });
            return;
        }
        m_seen.append(describe(modal));
        const Action answer = m_steps.front().answer;
        m_steps.pop_front();
        QTimer::singleShot(0, modal, [window, answer] {
            if (window)
                answer(window);
        });
    }

    QTimer m_poll;
    std::deque<Step> m_steps;
    QStringList m_unexpected;
    QStringList m_seen;
};

// The program as main() makes it.
struct RunningProgram {
    QtUserInterface user;
    InstanceLock lock;
    QtStartupWindows windows;
    Starter starter{windows, lock};

    MainWindow *form() const { return windows.mainWindow(); }
};

class WalkThrough : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariable(childVariable) != QStringLiteral("1"))
            GTEST_SKIP() << "run by WalkThroughTest.aNewUserFromTheFirstStartToTheSecond";
        app = root.file(QStringLiteral("app/"));
        QDir().mkpath(app + QStringLiteral("Data/ZipGames"));
        QDir().mkpath(app + QStringLiteral("Config/Languages"));
        // The program folder as the build makes it: the samples and English.
        const QDir samples(QStringLiteral(PELMARO_BUILD_DIR "/Data/ZipGames"));
        // Large ones are linked; Biscia is archived into, so it is a copy.
        for (const QString &name : samples.entryList({QStringLiteral("*.zip")}, QDir::Files))
            ASSERT_TRUE(name == QStringLiteral("Biscia.zip")
                            ? QFile::copy(samples.filePath(name),
                                          app + QStringLiteral("Data/ZipGames/") + name)
                            : sameFile(samples.filePath(name),
                                       app + QStringLiteral("Data/ZipGames/") + name));
        ASSERT_TRUE(QFile::copy(QStringLiteral(PELMARO_BUILD_DIR "/Config/Languages/English.lan"),
                                app + QStringLiteral("Config/Languages/English.lan")));
        Settings::setExecutableFolderForTests(app);
        Settings::instance().resetForTests();
        setLaunchWaitLimit(120000);
    }
    void TearDown() override {
        setLaunchWaitLimit(0);
        Settings::setExecutableFolderForTests(QString());
    }

    // Starts the program and waits for its main window.
    void start(RunningProgram &program) {
        Settings::instance().resetForTests();
        program.starter.load();
        ASSERT_TRUE(waitUntil([&] { return program.starter.isMainWindowShown(); }, 60000))
            << script.unexpected().join(QLatin1Char('\n')).toStdString();
        ASSERT_NE(program.form(), nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(program.form()));
    }

    QAction *command(RunningProgram &program, const char *name) {
        auto *found = program.form()->findChild<QAction *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Runs a command of the main window: a click on its toolbar button, or
    // the menu item's action.
    void run(RunningProgram &program, const char *name) {
        QAction *action = command(program, name);
        ASSERT_NE(action, nullptr);
        // The commands follow the selection a moment later.
        ASSERT_TRUE(waitUntil([action] { return action->isEnabled(); }, 5000)) << name;
        auto *button = program.form()->findChild<QToolButton *>(QString::fromLatin1(name));
        if (button != nullptr)
            QTest::mouseClick(button, Qt::LeftButton);
        else
            action->trigger();
        QApplication::processEvents();
    }

    QStringList listed(RunningProgram &program) {
        auto *list = child<QAbstractItemView>(program.form(), QStringLiteral("gamesListBox"));
        QStringList names;
        for (int row = 0; list != nullptr && row < list->model()->rowCount(); ++row)
            names.append(list->model()->index(row, 0).data().toString());
        return names;
    }
    void select(RunningProgram &program, const QString &name) {
        auto *list = child<QAbstractItemView>(program.form(), QStringLiteral("gamesListBox"));
        ASSERT_NE(list, nullptr);
        // After a command the window selects a line itself; a person clicks after that.
        ASSERT_TRUE(waitUntil([&] { return !program.form()->isReselectPending(); }, 5000));
        const int row = int(listed(program).indexOf(name));
        ASSERT_GE(row, 0) << name.toStdString();
        list->setCurrentIndex(list->model()->index(row, 0));
        QApplication::processEvents();
        ASSERT_EQ(list->currentIndex().data().toString(), name);
    }

    void expectNoSurprise() {
        EXPECT_TRUE(script.done());
        EXPECT_TRUE(script.unexpected().isEmpty())
            << script.unexpected().join(QLatin1Char('\n')).toStdString();
    }

    TestFolder root;
    QString app;
    ModalScript script;
};

TEST_F(WalkThrough, aNewUserFromTheFirstStartToTheSecond) {
    // The walk goes all the way: without the tools it fails, it never skips.
    ASSERT_TRUE(RealDosbox::isAvailable()) << RealDosbox::missingTools;
    const QString installed = app + QStringLiteral("Data/InstalledGames/Biscia/");
    const QString biscia = app + QStringLiteral("Data/ZipGames/Biscia.zip");
    auto first = std::make_unique<RunningProgram>();

    // The first start asks for the language, then offers the samples.
    script.expect(QStringLiteral("languageSelectionForm"), [](QWidget *window) {
        auto *languages = child<QComboBox>(window, QStringLiteral("filesCombo"));
        languages->setCurrentIndex(languages->findText(QStringLiteral("English")));
        click(child<QPushButton>(window, QStringLiteral("okCommand")));
    });
    script.answer(QStringLiteral("messageBoxForm"), QStringLiteral("Yes"));
    start(*first);
    expectNoSurprise();
    const QStringList samples = listed(*first);
    EXPECT_EQ(samples.size(), QDir(app + QStringLiteral("Data/ZipGames"))
                                  .entryList({QStringLiteral("*.zip")}, QDir::Files)
                                  .size())
        << script.seen();
    // A person makes the window larger; the second start keeps its size.
    first->form()->resize(1000, 640);
    select(*first, QStringLiteral("Biscia"));
    saveScreenshot(first->form(), QStringLiteral("walk-main-window"));

    // Finding as one types: Ctrl+F, a few letters, and the list holds the
    // games with them; Escape brings every game back.
    {
        auto *list = child<QAbstractItemView>(first->form(), QStringLiteral("gamesListBox"));
        // Keys reach the window a person is looking at: without a window
        // manager nothing gives the window the keyboard after the first
        // start's questions, as a person's click would.
        first->form()->activateWindow();
        if (!waitUntil([&] { return first->form()->isActiveWindow(); }, 2000))
            QApplication::setActiveWindow(first->form());
        ASSERT_TRUE(first->form()->isActiveWindow());
        QTest::keyClick(list, Qt::Key_F, Qt::ControlModifier);
        auto *find = child<QLineEdit>(first->form(), QStringLiteral("findGameText"));
        ASSERT_TRUE(waitUntil([find] { return find->hasFocus(); }, 5000));
        QTest::keyClicks(find, QStringLiteral("BISC"));
        const QStringList found = listed(*first);
        ASSERT_FALSE(found.isEmpty());
        EXPECT_EQ(found.first(), QStringLiteral("Biscia"));
        EXPECT_LT(found.size(), samples.size());
        EXPECT_EQ(child<QLabel>(first->form(), QStringLiteral("gameStatusBarPanel1"))->text(),
                  QStringLiteral("%1 of %2 games").arg(found.size()).arg(samples.size()));
        saveScreenshot(first->form(), QStringLiteral("walk-find"));
        QTest::keyClick(find, Qt::Key_Escape);
        EXPECT_EQ(listed(*first), samples);
        EXPECT_TRUE(first->form()->isVisible());
        select(*first, QStringLiteral("Biscia"));
    }

    // Install into the folder the dialog proposes.
    script.expect(QStringLiteral("installGameForm"), [](QWidget *window) {
        saveScreenshot(window, QStringLiteral("walk-install-dialog"));
        click(child<QPushButton>(window, QStringLiteral("installCommand")));
    });
    run(*first, "installGameButton");
    ASSERT_TRUE(waitUntil(
        [&] { return QFileInfo::exists(installed + QStringLiteral("BISCIA.COM")); }, 30000))
        << script.seen();
    expectNoSurprise();

    // Biscia has no setup program: the setup command says so.
    script.expect(QStringLiteral("messageBox"), [](QWidget *window) {
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Biscia"));
        EXPECT_TRUE(describe(window).contains(QStringLiteral("No setup available")))
            << describe(window).toStdString();
        click(buttonCalled(window, QStringLiteral("OK")));
    });
    run(*first, "setupGameButton");
    ASSERT_TRUE(waitUntil([&] { return script.done(); }, 30000));
    expectNoSurprise();

    // Options: the game plays its demo, with sound off; its notes show in
    // their own window beside it. A shortcut on the desktop's menu plays it.
    script.expect(QStringLiteral("gameOptionsForm"), [this](QWidget *window) {
        EXPECT_EQ(child<QLineEdit>(window, QStringLiteral("gameIdText"))->text(),
                  QStringLiteral("Biscia"));
        script.expect(QStringLiteral("messageBox"), [](QWidget *box) {
            EXPECT_TRUE(describe(box).contains(QStringLiteral("Shortcut created:")))
                << describe(box).toStdString();
            saveScreenshot(box, QStringLiteral("walk-shortcut-created"));
            click(buttonCalled(box, QStringLiteral("OK")));
        });
        click(child<QPushButton>(window, QStringLiteral("createShortcutCommand")));
        saveScreenshot(window, QStringLiteral("walk-options-general"));
        auto *tabs = child<QTabWidget>(window, QStringLiteral("tabStrip"));
        click(child<QRadioButton>(window, QStringLiteral("soundRadioOption(1)")));
        tabs->setCurrentIndex(2);
        type(window, "gameCommandLineText", QStringLiteral("BISCIA.COM demo"));
        saveScreenshot(window, QStringLiteral("walk-options-parameters"));
        click(child<QPushButton>(window, QStringLiteral("okCommand")));
    });
    run(*first, "configureGameButton");
    ASSERT_TRUE(waitUntil([&] { return script.done(); }, 30000));
    expectNoSurprise();
    const QString shortcut = qEnvironmentVariable("XDG_DATA_HOME") +
                             QStringLiteral("/applications/pelmaro-game-Biscia.desktop");
    const QStringList entry =
        QString::fromUtf8(TestFolder::read(shortcut)).split(QLatin1Char('\n'));
    EXPECT_TRUE(entry.contains(QStringLiteral("Name=Biscia"))) << shortcut.toStdString();
    const QString exec = entry.filter(QRegularExpression(QStringLiteral("^Exec="))).value(0).mid(5);
    EXPECT_EQ(execWords(exec), QStringList({QCoreApplication::applicationFilePath(),
                                            QStringLiteral("--play"), QStringLiteral("Biscia")}));

    // Play: the window steps aside while DOSBox runs the demo, which writes
    // its score, and comes back when it ends.
    run(*first, "playGameButton");
    ASSERT_TRUE(waitUntil(
        [&] {
            return first->form()->isVisible() &&
                   QFileInfo::exists(installed + QStringLiteral("BISCIA.SAV"));
        },
        120000));
    EXPECT_EQ(TestFolder::read(installed + QStringLiteral("BISCIA.SAV")), "5\r\n");
    expectNoSurprise();

    // Archive the game into its own package, which is there already.
    script.expect(QStringLiteral("archiveGameForm"), [](QWidget *window) {
        click(child<QPushButton>(window, QStringLiteral("okCommand")));
    });
    script.answer(QStringLiteral("messageBoxForm"), QStringLiteral("Yes"));
    const QDateTime before = QFileInfo(biscia).lastModified();
    run(*first, "archiveGameButton");
    ASSERT_TRUE(waitUntil([&] { return script.done() && first->form()->isEnabled(); }, 60000));
    EXPECT_NE(QFileInfo(biscia).lastModified(), before);
    expectNoSurprise();

    // A new package from a folder holding a DOS program, through the wizard.
    const QString source = root.file(QStringLiteral("home/Log Runner/"));
    QDir().mkpath(source);
    ASSERT_EQ(RealDosbox::assemble("logrun.asm", source + QStringLiteral("GAME.COM")), QString());
    const QString newPackage = root.file(QStringLiteral("home/Log Runner.zip"));
    script.expect(QStringLiteral("createGameForm"), [source, newPackage](QWidget *window) {
        auto *wizard = qobject_cast<QWizard *>(window);
        click(child<QRadioButton>(window, QStringLiteral("folderOption")));
        type(window, "inputPathText", source);
        type(window, "outputPathText", newPackage);
        saveScreenshot(window, QStringLiteral("walk-wizard-source"));
        click(child<QPushButton>(window, QStringLiteral("nextCommand")));
        type(window, "gameNameText", QStringLiteral("Log Runner"));
        saveScreenshot(window, QStringLiteral("walk-wizard-general"));
        click(child<QPushButton>(window, QStringLiteral("nextCommand")));
        click(child<QPushButton>(window, QStringLiteral("nextCommand")));
        auto *emulators = child<QComboBox>(window, QStringLiteral("emulatorCombo"));
        emulators->setCurrentIndex(emulators->findText(QStringLiteral("Dosbox")));
        type(window, "gameCommandLineText", QStringLiteral("GAME.COM play"));
        saveScreenshot(window, QStringLiteral("walk-wizard-parameters"));
        EXPECT_EQ(wizard->currentId(), 3);
        click(child<QPushButton>(window, QStringLiteral("okCommand")));
    });
    run(*first, "createGameButton");
    ASSERT_TRUE(
        waitUntil([&] { return listed(*first).contains(QStringLiteral("Log Runner")); }, 60000))
        << script.seen();
    EXPECT_TRUE(QFileInfo::exists(newPackage));
    expectNoSurprise();

    // Uninstall Biscia (it was just archived: no archive now), remove the new game.
    select(*first, QStringLiteral("Biscia"));
    script.answer(QStringLiteral("messageBoxForm"), QStringLiteral("Yes"));
    run(*first, "uninstallGameMenu");
    ASSERT_TRUE(waitUntil([&] { return !QFileInfo::exists(installed); }, 30000)) << script.seen();
    select(*first, QStringLiteral("Log Runner"));
    script.answer(QStringLiteral("messageBoxForm"), QStringLiteral("Yes"));
    run(*first, "removeGameButton");
    ASSERT_TRUE(
        waitUntil([&] { return !listed(*first).contains(QStringLiteral("Log Runner")); }, 30000))
        << script.seen();
    expectNoSurprise();

    // Close, as the window's close button does.
    first->form()->close();
    ASSERT_TRUE(
        waitUntil([&] { return first->form() == nullptr || first->form()->hasClosed(); }, 30000));
    first.reset();
    // The first program ended the application's event loop; a second run
    // of the loop lets the second start open windows again, as a new
    // process would.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();

    // The second start asks nothing and finds everything as it was left:
    // English, the samples without the removed game, Biscia not installed,
    // and its score back when it is installed again.
    auto second = std::make_unique<RunningProgram>();
    start(*second);
    expectNoSurprise();
    EXPECT_EQ(listed(*second), samples);
    EXPECT_EQ(second->form()->size(), QSize(1000, 640));
    EXPECT_EQ(second->form()->findChild<QMenu *>(QStringLiteral("actionsMenu"))->title(),
              QStringLiteral("&Actions"));
    select(*second, QStringLiteral("Biscia"));
    script.expect(QStringLiteral("installGameForm"), [](QWidget *window) {
        click(child<QPushButton>(window, QStringLiteral("installCommand")));
    });
    run(*second, "installGameButton");
    ASSERT_TRUE(waitUntil(
        [&] { return QFileInfo::exists(installed + QStringLiteral("BISCIA.COM")); }, 30000))
        << script.seen();
    ASSERT_TRUE(waitUntil(
        [&] { return QFileInfo::exists(installed + QStringLiteral("BISCIA.SAV")); }, 30000));
    EXPECT_EQ(TestFolder::read(installed + QStringLiteral("BISCIA.SAV")), "5\r\n");
    expectNoSurprise();

    // The shortcut's command while the window is open: the window plays the
    // game, and the second program ends with how that went.
    const QString program = app + QStringLiteral("pelmaro");
    ASSERT_TRUE(QFile::copy(QStringLiteral(PELMARO_BUILD_DIR "/pelmaro"), program));
    ASSERT_TRUE(QFile::remove(installed + QStringLiteral("BISCIA.SAV")));
    ASSERT_TRUE(waitUntil([&] { return !second->form()->isReselectPending(); }, 5000));
    QProcess handed;
    handed.start(program, {QStringLiteral("--play"), QStringLiteral("Biscia")});
    ASSERT_TRUE(waitUntil([&] { return handed.state() == QProcess::NotRunning; }, 120000));
    const std::string handedSaid = handed.readAllStandardError().toStdString();
    EXPECT_EQ(handed.exitCode(), 0) << handedSaid;
    EXPECT_NE(handedSaid.find("played by the Pelmaro that was already running"), std::string::npos)
        << handedSaid;
    EXPECT_EQ(TestFolder::read(installed + QStringLiteral("BISCIA.SAV")), "5\r\n");
    expectNoSurprise();
    second->form()->close();
    ASSERT_TRUE(
        waitUntil([&] { return second->form() == nullptr || second->form()->hasClosed(); }, 30000));
    second.reset();

    // From the command line, as a desktop shortcut plays it: the program in
    // its folder plays Biscia in the real DOSBox as the window did (its
    // options too: the demo writes the score) and says so by its status.
    // With --verbose it tells how the game was started, for a report.
    ASSERT_TRUE(QFile::remove(installed + QStringLiteral("BISCIA.SAV")));
    QProcess play;
    play.start(program,
               {QStringLiteral("--verbose"), QStringLiteral("--play"), QStringLiteral("Biscia")});
    ASSERT_TRUE(play.waitForFinished(120000)) << play.readAllStandardError().toStdString();
    const std::string said = play.readAllStandardError().toStdString();
    EXPECT_EQ(play.exitStatus(), QProcess::NormalExit) << said;
    EXPECT_EQ(play.exitCode(), 0) << said;
    EXPECT_EQ(TestFolder::read(installed + QStringLiteral("BISCIA.SAV")), "5\r\n") << said;
    for (const char *told : {"pelmaro.launch: playing Biscia with ",
                             "pelmaro.launch: sandbox: only the game's folder is writable",
                             "pelmaro.launch: Biscia ended after "})
        EXPECT_NE(said.find(told), std::string::npos) << told << "\n" << said;

    // Without a display nothing waits for a person: the program ends with
    // its status and says why on standard error.
    const struct {
        const char *id;
        int status;
        const char *said;
    } refused[] = {
        {"Nope", 2, "pelmaro: No game in the list has this identifier: Nope\n"},
        {"Flight of the Amazon Queen", 3,
         "pelmaro: Flight of the Amazon Queen: The game is not installed: install it from the "
         "list of games, then play it.\n"},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.id);
        QProcess terminal;
        terminal.setProcessEnvironment(terminalEnvironment());
        terminal.start(program, {QStringLiteral("--play"), QString::fromUtf8(c.id)});
        ASSERT_TRUE(terminal.waitForFinished(60000));
        const QByteArray error = terminal.readAllStandardError();
        EXPECT_EQ(terminal.exitCode(), c.status) << error.toStdString();
        EXPECT_TRUE(error.contains(c.said)) << error.toStdString();
    }
}

// Runs the walk under xvfb-run, in a program of its own.
TEST(WalkThroughTest, aNewUserFromTheFirstStartToTheSecond) {
    if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty())
        GTEST_SKIP() << "xvfb-run comes with scripts/setup.sh";
    QProcessEnvironment environment = xServerEnvironment();
    environment.insert(QString::fromLatin1(childVariable), QStringLiteral("1"));
    environment.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    QProcess walk;
    startOnXServer(
        walk, environment, 140,
        {QCoreApplication::applicationFilePath(),
         QStringLiteral("--gtest_filter=WalkThrough.aNewUserFromTheFirstStartToTheSecond")});
    ASSERT_TRUE(walk.waitForFinished(280000));
    const QByteArray output = walk.readAll();
    EXPECT_EQ(walk.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

} // namespace
