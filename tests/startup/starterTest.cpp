// The start-up from the launch to the hand-over to the main window: the
// running-instance marker and the lock, the language, the machine checks,
// the repair of a damaged configuration and the CD/DVD starts.
#include "startup/Starter.h"

#include "catalogue/RunFlags.h"
#include "catalogue/catalogueFixture.h"
#include "catalogue/gamesClass.h"
#include "language/Message.h"
#include "language/currentMessage.h"
#include "language/languagesClass.h"
#include "launch/scummVMClass.h"
#include "platform/runningInstance.h"
#include "startup/playRequest.h"
#include "startup/starterWindows.h"
#include "startupFixture.h"
#include "support/fakeProcessTable.h"
#include "support/testSettings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QLocale>
#include <QProcess>
#include <QTimer>

namespace {

// The splash and the main window as the start-up sees them.
class fakeStarterWindows : public starterWindows {
public:
    void setSplashVisible(bool visible) override { splashVisible = visible; }
    // Keeps the language and configuration handlers the start-up hands over. Once the Starter has
    // released its own copies, this fake holds the only reference, which freshStart checks through
    // use_count.
    void setHandlers(std::shared_ptr<languagesClass> newLanguages,
                     std::shared_ptr<configFileClass> newConfigFile) override {
        languages = std::move(newLanguages);
        configFile = std::move(newConfigFile);
    }
    // Records whether the window opened and returns showSucceeds. A test sets showSucceeds to
    // false to take the failure path: a message, the window unloaded, and exit code 1.
    bool showMainWindow() override {
        shown = showSucceeds;
        return showSucceeds;
    }
    void unloadMainWindow() override { unloaded = true; }
    // Appends rather than overwrites, so a check against a one-element list proves the program was
    // ended exactly once; a second end would appear as a second entry.
    void endProgram(int exitCode) override { endCodes.append(exitCode); }

    bool splashVisible = false;
    // True by default so that most tests reach an open main window.
    bool showSucceeds = true;
    bool shown = false;
    bool unloaded = false;
    QList<int> endCodes;
    std::shared_ptr<languagesClass> languages;
    std::shared_ptr<configFileClass> configFile;
};

// Each test gets fresh fake windows, a lock on a file in the temporary root, and a Starter built
// on both. starter is declared after windows and lock because its constructor takes them, and
// members are constructed in declaration order.
class starterTest : public startupFixture {
protected:
    void TearDown() override {
        // Clears the current language before the base TearDown resets the settings, so a language
        // chosen in one test is not current in the next.
        setCurrentLanguage(nullptr);
        startupFixture::TearDown();
    }

    // Both phases, the second at once instead of 2.5 s later.
    void start() {
        // load() is the first phase. When it leaves timer1 enabled, calling timer1Timer here runs
        // the second phase synchronously. When load already ended the program, as with a held
        // lock, the timer is off and nothing more runs.
        starter.load();
        if (starter.isTimer1Enabled())
            starter.timer1Timer();
    }

    // The executable name the start-up stores in the settings; empty means no marker is set.
    QString marker() const { return readValue(QStringLiteral("PelmaroExecutable")).trimmed(); }

    void writeLanguageFile(const QString &name) {
        // A file with nothing but its name is enough for the start-up to offer it as a choice. A
        // failed ASSERT returns only from this helper, and the calling test keeps running.
        languageClass language;
        language.setLanguageString(name);
        ASSERT_TRUE(language.writeFile(app() + QStringLiteral("Config/Languages/") + name +
                                       QStringLiteral(".lan")));
    }

    // Ended without opening the main window.
    void expectEndedWithout(int exitCode) {
        // Both the fake and the Starter must agree that the window never opened, the end came once
        // with exitCode, and the splash was hidden again.
        EXPECT_FALSE(windows.shown);
        EXPECT_FALSE(starter.isMainWindowShown());
        EXPECT_EQ(windows.endCodes, QList<int>{exitCode});
        EXPECT_FALSE(windows.splashVisible);
    }

    fakeStarterWindows windows;
    // The lock file sits in the temporary root. A second instanceLock on the same path that locks
    // first makes the start-up meet a held lock.
    instanceLock lock{root.file(QStringLiteral("Pelmaro.lock"))};
    Starter starter{windows, lock};
};

TEST_F(starterTest, freshStartOpensTheMainWindowWithASavedConfiguration) {
    // Only the first phase runs here. It writes the marker, takes the lock, picks the built-in
    // language, creates the emulator settings files and hands the handlers to the windows. The
    // main configuration itself is written only by timer1Timer.
    starter.load();
    EXPECT_TRUE(starter.isStarted());
    EXPECT_TRUE(starter.isReady());
    EXPECT_TRUE(starter.isTimer1Enabled());
    EXPECT_TRUE(windows.splashVisible);
    EXPECT_EQ(marker(), ownExecutableFileName());
    EXPECT_TRUE(lock.isLocked());
    ASSERT_TRUE(windows.configFile);
    ASSERT_TRUE(windows.languages);
    EXPECT_EQ(globalConfig::instance().getLanguageString(), QStringLiteral("Italiano (Default)"));
    EXPECT_EQ(currentLanguage(), windows.languages->getCurrentLanguageHndl());
    EXPECT_TRUE(exists(scummVMClass::settingsFilePath()));
    EXPECT_TRUE(exists(scummVMClass::addedGamesFilePath()));
    EXPECT_FALSE(exists(configOf(app()))) << "nothing is saved before the second phase";

    starter.timer1Timer();
    EXPECT_FALSE(starter.isTimer1Enabled());
    EXPECT_TRUE(windows.shown);
    EXPECT_TRUE(starter.isMainWindowShown());
    EXPECT_TRUE(windows.endCodes.isEmpty());
    EXPECT_FALSE(windows.splashVisible);
    // No configuration file existed before the second phase saved one, so the flag stays false.
    EXPECT_FALSE(runFlags().getConfigFileWasPresent()) << "first start";
    EXPECT_EQ(markOf(configOf(app())), QStringLiteral("Italiano (Default)"));
    for (const char *folder : {"Data/ZipGames", "Data/Emulators/Dosbox", "Data/Emulators/ScummVM"})
        EXPECT_TRUE(exists(app() + QLatin1String(folder))) << folder;
    // The start-up lets go of its objects; the main window keeps them.
    EXPECT_FALSE(starter.getConfigFile());
    // One reference left means the Starter dropped its shared pointer when it handed over.
    EXPECT_EQ(windows.configFile.use_count(), 1);
    EXPECT_TRUE(ui.shown.isEmpty());
}

TEST_F(starterTest, secondStartKnowsTheFileWasPresent) {
    // A configuration saved in advance is what turns the was-present flag true on this start.
    writeConfig(app(), QStringLiteral("Italiano (Default)"));
    start();
    EXPECT_TRUE(windows.shown);
    EXPECT_TRUE(runFlags().getConfigFileWasPresent());
}

// Counts how often the start-up looks at the running processes.
class countingProcessTable : public fakeProcessTable {
public:
    QList<processEntry> processes() override {
        // Counts each call before delegating, so a test can tell a single look from a polling
        // wait.
        ++lookups;
        return fakeProcessTable::processes();
    }
    int lookups = 0;
};

TEST_F(starterTest, markerOfThisProgramWithOnlyThisProcessGoesOn) {
    countingProcessTable processes;
    // The table's only process runs this program's own executable name, so the marker matches this
    // copy itself. The start goes on after one lookup.
    processes.add({QStringLiteral("/opt/Pelmaro/") + ownExecutableFileName()});
    writeValue(QStringLiteral("PelmaroExecutable"), ownExecutableFileName());
    start();
    EXPECT_TRUE(windows.shown);
    EXPECT_EQ(processes.lookups, 1) << "counted once, never waited";
}

TEST_F(starterTest, emptyMarkerAndAnotherInstanceEndsAtOnceWithoutAMessage) {
    // The lock is already held and no marker was written. load ends at once with code 0, shows
    // nothing, writes no marker and does not hold the lock.
    instanceLock other(lock.filePath());
    ASSERT_TRUE(other.tryLock());
    start();
    expectEndedWithout(0);
    EXPECT_FALSE(starter.isStarted());
    EXPECT_TRUE(ui.shown.isEmpty());
    EXPECT_TRUE(marker().isEmpty()) << "the marker is left as it was";
    EXPECT_FALSE(lock.isLocked());
}

TEST_F(starterTest, markerOfAProgramThatIsGoneStillMeetsTheLock) {
    // No process in the table runs under the marked name, yet the held lock alone still ends the
    // start with code 0 and no message.
    writeValue(QStringLiteral("PelmaroExecutable"), QStringLiteral("pelmaro-old-copy"));
    instanceLock other(lock.filePath());
    ASSERT_TRUE(other.tryLock());
    start();
    expectEndedWithout(0);
    EXPECT_TRUE(ui.shown.isEmpty());
}

TEST_F(starterTest, anotherCopyThatEndsWithinTheWaitLetsThisOneGoOn) {
    countingProcessTable processes;
    const qint64 copy = processes.add({QStringLiteral("/opt/Other/pelmaro-copy")});
    writeValue(QStringLiteral("PelmaroExecutable"), QStringLiteral("pelmaro-copy"));
    // The other copy ends after a little more than one tick.
    QTimer::singleShot(1300, [&processes, copy] { processes.terminate(copy); });
    start();
    EXPECT_GT(processes.lookups, 1) << "it waited";
    EXPECT_TRUE(windows.shown);
    EXPECT_TRUE(windows.endCodes.isEmpty());
    EXPECT_EQ(marker(), ownExecutableFileName());
}

TEST_F(starterTest, anotherCopyStillRunningAfterFourTicksEndsThisOneSilently) {
    // The other copy never ends, so after the wait the start-up gives up. It ends with 0, shows no
    // message and does not overwrite the marker.
    fakeProcessTable processes;
    processes.add({QStringLiteral("/opt/Other/pelmaro-copy")});
    writeValue(QStringLiteral("PelmaroExecutable"), QStringLiteral("pelmaro-copy"));
    QElapsedTimer clock;
    clock.start();
    start();
    expectEndedWithout(0);
    // Four ticks of about a second each (a coarse timer may fire a little
    // early, never a whole tick).
    EXPECT_GE(clock.elapsed(), 3 * Starter::otherInstanceInterval) << "it waited";
    EXPECT_TRUE(ui.shown.isEmpty());
    EXPECT_EQ(marker(), QStringLiteral("pelmaro-copy")) << "the other copy's marker stays";
}

TEST_F(starterTest, storedLanguageThatIsGoneAsksForOne) {
    // The stored language has no file, so the start-up asks. The captions list the built-in
    // language first, then English. The queued answer picks English, which becomes current and is
    // saved into the configuration.
    writeLanguageFile(QStringLiteral("English"));
    writeConfig(app(), QStringLiteral("Deutsch"));
    ui.chosenLanguages.enqueue(QStringLiteral("English"));
    start();

    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown[0].kind, QStringLiteral("language"));
    EXPECT_EQ(ui.shown[0].captions,
              (QStringList{QStringLiteral("Italiano (Default)"), QStringLiteral("English")}));
    EXPECT_TRUE(windows.shown);
    ASSERT_NE(currentLanguage(), nullptr);
    EXPECT_EQ(currentLanguage()->getLanguageString(), QStringLiteral("English"));
    EXPECT_EQ(markOf(configOf(app())), QStringLiteral("English"));
}

// The first start preselects the desktop's language and asks in each
// language's own words.
struct desktopLanguage {
    // Locale name set as the QLocale default before the start.
    const char *locale;
    // Index into the captions (built-in, Deutsch, English) that the question should preselect.
    int preselected;
};

class starterLanguageTest : public starterTest,
                            public ::testing::WithParamInterface<desktopLanguage> {
protected:
    void TearDown() override {
        QLocale::setDefault(m_before);
        starterTest::TearDown();
    }
    // Default-constructed, so it holds the default locale in force before the test, which TearDown
    // restores.
    QLocale m_before;
};

TEST_P(starterLanguageTest, theLanguageQuestionPreselectsTheDesktopsLanguage) {
    for (const auto &[name, word] :
         {std::pair{QStringLiteral("English"), QStringLiteral("Language")},
          std::pair{QStringLiteral("Deutsch"), QStringLiteral("Sprache")}}) {
        languageClass language;
        language.setLanguageString(name);
        // Each file carries its own word for the language menu. The expected question list
        // therefore reads the built-in word, then these words, in caption order.
        language.setMsg(Message::LanguageMenu, word);
        ASSERT_TRUE(language.writeFile(app() + QStringLiteral("Config/Languages/") + name +
                                       QStringLiteral(".lan")));
    }
    // de_DE must preselect 1 (Deutsch), it_IT 0 (the built-in Italian), and en_US 2. fr_FR, with
    // no French file, also expects 2.
    QLocale::setDefault(QLocale(QString::fromLatin1(GetParam().locale)));
    ui.chosenLanguages.enqueue(QStringLiteral("English"));
    start();
    ASSERT_FALSE(ui.shown.isEmpty());
    EXPECT_EQ(ui.shown[0].kind, QStringLiteral("language"));
    EXPECT_EQ(ui.shown[0].captions,
              (QStringList{QStringLiteral("Italiano (Default)"), QStringLiteral("Deutsch"),
                           QStringLiteral("English")}));
    EXPECT_EQ(ui.preselectedLanguage, GetParam().preselected);
    EXPECT_EQ(ui.languageQuestions,
              (QStringList{QStringLiteral("Lingua"), QStringLiteral("Sprache"),
                           QStringLiteral("Language")}));
    EXPECT_EQ(globalConfig::instance().getLanguageString(), QStringLiteral("English"));
}

INSTANTIATE_TEST_SUITE_P(desktops, starterLanguageTest,
                         ::testing::Values(desktopLanguage{"en_US", 2}, desktopLanguage{"it_IT", 0},
                                           desktopLanguage{"de_DE", 1},
                                           desktopLanguage{"fr_FR", 2}),
                         [](const ::testing::TestParamInfo<desktopLanguage> &item) {
                             // Each instance is named after its locale, for example de_DE, so a
                             // failure shows which desktop language broke.
                             return std::string(item.param.locale);
                         });

TEST_F(starterTest, languageDialogClosedEndsTheProgramAfterTheSecondPhase) {
    writeLanguageFile(QStringLiteral("English"));
    // English exists and no configuration does, so the question is shown. No chosen language is
    // queued, so the dialog counts as closed. The start-up is started but not ready, and ends only
    // in the second phase, with code 0, no language and no file written.
    starter.load();
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_TRUE(starter.isStarted());
    EXPECT_FALSE(starter.isReady());
    EXPECT_TRUE(windows.endCodes.isEmpty()) << "the program ends with the second phase";
    starter.timer1Timer();
    expectEndedWithout(0);
    EXPECT_TRUE(globalConfig::instance().getLanguageString().isEmpty());
    EXPECT_FALSE(exists(configOf(app())));
}

TEST_F(starterTest, onlyTheBuiltInLanguageIsTakenWithoutAsking) {
    // The stored English has no file and the built-in is the only language, so it is taken without
    // a question.
    writeConfig(app(), QStringLiteral("English"));
    start();
    EXPECT_TRUE(ui.shown.isEmpty());
    EXPECT_EQ(globalConfig::instance().getLanguageString(), QStringLiteral("Italiano (Default)"));
    EXPECT_TRUE(windows.shown);
}

TEST_F(starterTest, networkDriveIsRefusedWithMessage4) {
    // Any path under app/ now reports a network drive. The start shows one message and ends with
    // code 1 before any configuration is saved.
    drives.setKind(app(), driveKind::network);
    start();
    ASSERT_EQ(ui.texts(), QStringList{currentMessage(Message::CannotRunFromNetworkDrive)});
    expectEndedWithout(1);
    EXPECT_FALSE(exists(configOf(app())));
}

TEST(starterChecks, screenOfAtLeast1024x768) {
    // Drive value 2 gives the network-drive message even at 1920x1080, so that check wins over the
    // screen check. Otherwise a width below 1024 or a height below 768 is refused, and exactly
    // 1024x768 passes.
    const struct {
        int drive, width, height;
        std::optional<Message::Id> message;
    } cases[] = {{1, 1024, 768, std::nullopt},
                 {1, 1024, 767, Message::MinimumScreenResolution},
                 {1, 1023, 768, Message::MinimumScreenResolution},
                 {1, 1920, 1080, std::nullopt},
                 {2, 1920, 1080, Message::CannotRunFromNetworkDrive},
                 {2, 800, 600, Message::CannotRunFromNetworkDrive},
                 {3, 1280, 1024, std::nullopt}};
    for (const auto &c : cases)
        EXPECT_EQ(Starter::refusalMessage(c.drive, c.width, c.height), c.message)
            << c.drive << " " << c.width << "x" << c.height;
}

// Runs on a screen of the size the parent test gave.
TEST_F(starterTest, screenOfTheSizeAskedFor) {
    const QByteArray expected = qgetenv("PELMARO_EXPECTED_SCREEN_MESSAGE");
    // Set only by the parent test for its child process. "0" expects an open window, and any other
    // value expects the resolution refusal. In an ordinary run the test is skipped.
    if (expected.isEmpty())
        GTEST_SKIP() << "started by smallScreenIsRefusedWithMessage5";
    start();
    if (expected == "0") {
        EXPECT_TRUE(ui.texts().isEmpty());
        EXPECT_TRUE(windows.shown);
    } else {
        // The refusal text gets the minimum size appended after the message.
        EXPECT_EQ(ui.texts(), QStringList{currentMessage(Message::MinimumScreenResolution) +
                                          QStringLiteral(" 1024x768.")});
        expectEndedWithout(1);
    }
}

// The screen is fixed when the program starts: each size runs in a test
// program of its own on an offscreen screen of that size.
TEST(starterScreen, smallScreenIsRefusedWithMessage5) {
    const struct {
        // Each case writes an offscreen screen of that size, restarts this test program filtered
        // to screenOfTheSizeAskedFor, and requires exit code 0 plus exactly one passed test. A
        // child that skipped would also exit 0 but would not report a pass.
        int width, height;
        const char *message;
    } cases[] = {{1024, 768, "0"}, {1024, 767, "5"}, {800, 600, "5"}};
    for (const auto &c : cases) {
        testFolder folder;
        const QString screenFile = folder.write(
            QStringLiteral("screen.json"),
            QStringLiteral(R"({"screens":[{"name":"s0","x":0,"y":0,"width":%1,"height":%2,)"
                           R"("logicalDpi":96}]})")
                .arg(c.width)
                .arg(c.height)
                .toUtf8());
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                           QStringLiteral("offscreen:configfile=") + screenFile);
        environment.insert(QStringLiteral("PELMARO_EXPECTED_SCREEN_MESSAGE"),
                           QLatin1String(c.message));
        child.setProcessEnvironment(environment);
        // Stdout and stderr are merged so that a failure shows the child's whole output.
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=starterTest.screenOfTheSizeAskedFor")});
        // waitForFinished returns false once the 120 s bound passes, so a child that hangs fails
        // the test instead of blocking it.
        ASSERT_TRUE(child.waitForFinished(120000));
        const QByteArray output = child.readAll();
        EXPECT_EQ(child.exitCode(), 0) << c.width << "x" << c.height << "\n"
                                       << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    }
}

TEST_F(starterTest, damagedConfigurationIsReportedOnceAndRepaired) {
    // The header line is intact but the body is unreadable. The start reports this once, still
    // opens the window, and its save leaves a file that reads back.
    root.write(QStringLiteral("app/Config/Pelmaro.cfg"), "Pelmaro 1.1 Main Config File\r\n!!");
    start();
    EXPECT_EQ(ui.texts(), QStringList{currentMessage(Message::ConfigFileDamagedReset)});
    EXPECT_TRUE(windows.shown);
    configFileClass reread;
    reread.setConfigFilePath(configOf(app()));
    EXPECT_TRUE(reread.readConfigFile()) << "the save of the start-up rewrote the file";
}

TEST_F(starterTest, damagedConfigurationOnADiscIsReportedBeforeTheFolderQuestion) {
    // On a disc start, the damage message comes before the hard-disk folder question. The queued
    // folder then receives a readable new configuration.
    drives.setKind(app(), driveKind::cdRom);
    root.write(QStringLiteral("app/Config/Pelmaro.cfg"), "damaged");
    ui.hardDiskFolders.enqueue(hard());
    start();
    ASSERT_EQ(ui.shown.size(), 2);
    EXPECT_EQ(ui.shown[0].text, currentMessage(Message::ConfigFileDamagedReset));
    EXPECT_EQ(ui.shown[1].kind, QStringLiteral("hardDisk"));
    EXPECT_TRUE(windows.shown);
    EXPECT_NE(markOf(configOf(hard())), QStringLiteral("<unreadable>"));
}

TEST_F(starterTest, cdStartWithARegisteredFolderWorksThere) {
    // A registered hard-disk folder with a saved configuration means no question is asked. The
    // configuration and the emulator settings live there, nothing goes into app/Config, and
    // neither folder gets Data.
    drives.setKind(app(), driveKind::cdRom);
    writeConfig(hard(), QStringLiteral("Italiano (Default)"));
    writeValue(QStringLiteral("PelmaroPath"), hard());
    start();
    EXPECT_TRUE(ui.shown.isEmpty());
    EXPECT_TRUE(windows.shown);
    EXPECT_EQ(windows.configFile->getPath(), configOf(hard()));
    EXPECT_TRUE(exists(hard() + QStringLiteral("Config/Emulators/ScummVM/ScummVM.ini")));
    EXPECT_FALSE(exists(app() + QStringLiteral("Config")));
    for (const QString &folder : {app(), hard()})
        EXPECT_FALSE(exists(folder + QStringLiteral("Data"))) << "a CD/DVD start makes no Data";
}

TEST_F(starterTest, cdStartWithADamagedRegisteredConfigurationRepairsItThere) {
    // The registered folder's configuration is damaged while the disc's own is valid. The start
    // repairs the file in hard/ without asking for a folder, does not copy the disc's file over
    // it, keeps the user's other files, and leaves the registration as it was.
    drives.setKind(app(), driveKind::cdRom);
    writeConfig(app(), QStringLiteral("Disc"));
    root.write(QStringLiteral("hard/Config/Pelmaro.cfg"), "Pelmaro 1.1 Main Kaput\r\n");
    root.write(QStringLiteral("hard/Snaps/doom.jpg"), "the user's snapshot");
    writeValue(QStringLiteral("PelmaroPath"), hard());
    start();
    EXPECT_EQ(ui.texts(), QStringList{currentMessage(Message::ConfigFileDamagedReset)})
        << "no folder question";
    EXPECT_TRUE(windows.shown);
    EXPECT_EQ(windows.configFile->getPath(), configOf(hard()));
    const QString mark = markOf(configOf(hard()));
    EXPECT_NE(mark, QStringLiteral("<unreadable>")) << "the save of the start-up repaired it";
    EXPECT_NE(mark, QStringLiteral("Disc")) << "the disc's file was not copied over it";
    EXPECT_EQ(testFolder::read(hard() + QStringLiteral("Snaps/doom.jpg")), "the user's snapshot");
    EXPECT_EQ(readValue(QStringLiteral("PelmaroPath")), hard());
}

TEST_F(starterTest, cdStartWithoutARegisteredFolderAsksForOne) {
    // No registered folder, so the question is asked. The queued answer is registered and gets a
    // fresh configuration with the built-in language, but no Data folder.
    drives.setKind(app(), driveKind::cdRom);
    ui.hardDiskFolders.enqueue(hard());
    start();
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown[0].kind, QStringLiteral("hardDisk"));
    EXPECT_TRUE(windows.shown);
    EXPECT_EQ(readValue(QStringLiteral("PelmaroPath")), hard());
    EXPECT_EQ(markOf(configOf(hard())), QStringLiteral("Italiano (Default)"));
    EXPECT_FALSE(exists(hard() + QStringLiteral("Data")));
}

TEST_F(starterTest, cdStartWithoutAFolderChosenEndsAfterTheSecondPhase) {
    // Nothing is queued, so the folder question is closed unanswered. The start ends with code 1
    // after the second phase, and hard/ is never created.
    drives.setKind(app(), driveKind::cdRom);
    start();
    ASSERT_EQ(ui.shown.size(), 1);
    expectEndedWithout(1);
    EXPECT_FALSE(exists(hard()));
}

TEST_F(starterTest, mainWindowThatCannotOpenShowsMessage250AndEnds) {
    // A window that cannot open leads to one message, unloadMainWindow, and a single end with code
    // 1.
    windows.showSucceeds = false;
    start();
    EXPECT_EQ(ui.texts(), QStringList{currentMessage(Message::NeedsAdministratorOnce)});
    EXPECT_TRUE(windows.unloaded);
    EXPECT_EQ(windows.endCodes, QList<int>{1});
}

// pelmaro --play ID: the start-up runs as always, then plays the game
// instead of opening the main window, and ends with the outcome's status.
TEST_F(starterTest, aPlayRequestEndsWithItsOutcomeInsteadOfOpeningTheMainWindow) {
    {
        // The block saves, in app/, a valid configuration with the built-in language and one game,
        // Doom, that is not installed. The scope ends before the start, so the file is complete
        // when it is read.
        globalConfig::instance().setLanguageString(QStringLiteral("Italiano (Default)"));
        configFileClass file;
        file.setConfigFilePath(configOf(app()));
        auto game = std::make_shared<gameClass>();
        game->setId(QStringLiteral("Doom"));
        game->setName(QStringLiteral("Doom"));
        file.getGames().addGame(game);
        ASSERT_TRUE(file.save());
    }
    const struct {
        const char *label;
        QString id;
        int status;
        QString text;
    } cases[] = {
        {"unknown identifier", QStringLiteral("Quake"), playRequest::unknownGameStatus,
         currentMessage(Message::PlayUnknownGame) + QStringLiteral(" Quake")},
        {"not installed", QStringLiteral("Doom"), playRequest::notInstalledStatus,
         currentMessage(Message::PlayNotInstalled)},
    };
    // Each case uses its own Starter, windows and lock file, so an earlier case's ended start
    // cannot affect the next. Each must leave the marker empty and the configuration in place.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        fakeStarterWindows playWindows;
        instanceLock playLock{root.file(QStringLiteral("Play.lock"))};
        Starter play{playWindows, playLock};
        ui.shown.clear();
        // The request is set before load, since the second phase decides between playing and
        // opening the window.
        play.setPlayRequest(c.id);
        play.load();
        ASSERT_TRUE(play.isTimer1Enabled());
        play.timer1Timer();
        EXPECT_FALSE(playWindows.shown);
        EXPECT_EQ(playWindows.endCodes, QList<int>{c.status});
        EXPECT_EQ(ui.texts(), QStringList{c.text});
        EXPECT_TRUE(marker().isEmpty()) << "ended as the main window ends";
        EXPECT_TRUE(exists(configOf(app())));
    }
}

// A shortcut's first start offers the packages beside the program first,
// as the main window's first start does: the game asked for is one of them.
TEST_F(starterTest, aPlayRequestOnTheFirstStartOffersTheSamplesFirst) {
    // A package lies in Data/ZipGames on the first start. The welcome offer is answered Yes, and
    // then the request still finds Doom not installed and ends with notInstalledStatus after
    // exactly these two messages.
    catalogueFixture::writePackage(app() + QStringLiteral("Data/ZipGames/Doom.zip"),
                                   catalogueFixture::gameEntries(QStringLiteral("Doom")));
    ui.answers.enqueue(UserAnswer::Yes);
    starter.setPlayRequest(QStringLiteral("Doom"));
    start();
    EXPECT_EQ(windows.endCodes, QList<int>{playRequest::notInstalledStatus});
    const QStringList texts = ui.texts();
    ASSERT_EQ(texts.size(), 2) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(texts.at(0).startsWith(currentMessage(Message::Welcome)));
    EXPECT_EQ(texts.at(1), currentMessage(Message::PlayNotInstalled));
}

TEST_F(starterTest, aPlayRequestGivesWayToAnotherInstanceWithStatus4) {
    // With the lock held, a play request ends with otherInstanceStatus rather than the 0 of a
    // plain start, and shows no message.
    instanceLock other(lock.filePath());
    ASSERT_TRUE(other.tryLock());
    starter.setPlayRequest(QStringLiteral("Doom"));
    start();
    expectEndedWithout(playRequest::otherInstanceStatus);
    EXPECT_TRUE(ui.shown.isEmpty());
}

} // namespace
