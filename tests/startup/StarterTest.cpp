// The start-up from the launch to the hand-over to the main window: the
// running-instance marker and the lock, the language, the machine checks,
// the repair of a damaged configuration and the CD/DVD starts.
#include "startup/Starter.h"

#include "StartupFixture.h"
#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueFixture.h"
#include "catalogue/RunFlags.h"
#include "language/AvailableLanguages.h"
#include "language/CurrentMessage.h"
#include "language/Message.h"
#include "launch/ScummvmEmulator.h"
#include "platform/RunningInstance.h"
#include "startup/PlayRequest.h"
#include "startup/StartupWindows.h"
#include "support/FakeProcessTable.h"
#include "support/TestSettings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QLocale>
#include <QProcess>
#include <QTimer>

namespace {

// The splash and the main window as the start-up sees them.
class FakeStartupWindows : public StartupWindows {
public:
    // Keeps only the last visibility asked for. expectEndedWithout requires it to be false, so the
    // splash must be hidden on every path that ends the program.
    void setSplashVisible(bool visible) override { splashVisible = visible; }
    // Holds the language list and configuration that the start-up hands over. A test reads their
    // use_count to see whether the start-up still holds references of its own.
    void setHandlers(std::shared_ptr<AvailableLanguages> newLanguages,
                     std::shared_ptr<MainConfigFile> newConfigFile) override {
        languages = std::move(newLanguages);
        configFile = std::move(newConfigFile);
    }
    // The test sets the outcome through showSucceeds. shown mirrors that outcome, so a failed open
    // leaves shown false, as if the window never appeared.
    bool showMainWindow() override {
        shown = showSucceeds;
        return showSucceeds;
    }
    // Only flags the call. The test of a main window that cannot open checks that this call was
    // made before the program ended.
    void unloadMainWindow() override { unloaded = true; }
    // Appends rather than overwrites, so a test expecting exactly one code also catches a program
    // that was ended twice.
    void endProgram(int exitCode) override { endCodes.append(exitCode); }

    bool splashVisible = false;
    // True by default, so every test opens the main window unless it sets this to false.
    bool showSucceeds = true;
    bool shown = false;
    bool unloaded = false;
    // Holds every exit code passed to endProgram, in call order. Empty means the program was not
    // ended.
    QList<int> endCodes;
    std::shared_ptr<AvailableLanguages> languages;
    std::shared_ptr<MainConfigFile> configFile;
};

// Builds on StartupFixture's folders (root, app(), hard()), its recorded dialogs in ui and its
// drive table. Each test gets its own fake windows, lock and Starter.
class StarterTest : public StartupFixture {
protected:
    void TearDown() override {
        // Clears the current language the start-up set, so a language chosen in one test cannot
        // carry into the next.
        setCurrentLanguage(nullptr);
        StartupFixture::TearDown();
    }

    // Both phases, the second at once instead of 2.5 s later.
    void start() {
        // When load ends the program itself (another instance, a refused drive), no second phase
        // is pending and finishStartup is skipped.
        starter.load();
        if (starter.isFinishPending())
            starter.finishStartup();
    }

    // Reads back the running-instance marker from the stored values, trimmed of surrounding
    // whitespace. An empty result means no marker is set.
    QString marker() const { return readValue(QStringLiteral("PelmaroExecutable")).trimmed(); }

    // Writes a minimal language file named after the language, so the start-up finds more than the
    // built-in language. An ASSERT failing here returns only from this helper, not from the
    // calling test.
    void writeLanguageFile(const QString &name) {
        Language language;
        language.setLanguageString(name);
        ASSERT_TRUE(language.writeFile(app() + QStringLiteral("Config/Languages/") + name +
                                       QStringLiteral(".lan")));
    }

    // Ended without opening the main window.
    void expectEndedWithout(int exitCode) {
        // Checked on both the fake and the Starter, so a Starter that believes it showed the
        // window while the fake never did still fails.
        EXPECT_FALSE(windows.shown);
        EXPECT_FALSE(starter.isMainWindowShown());
        EXPECT_EQ(windows.endCodes, QList<int>{exitCode});
        EXPECT_FALSE(windows.splashVisible);
    }

    // windows and lock are declared before starter, so they are constructed before it and
    // destroyed after it.
    FakeStartupWindows windows;
    // The lock file sits in the test's root folder, so another InstanceLock on the same path acts
    // as a second running program.
    InstanceLock lock{root.file(QStringLiteral("Pelmaro.lock"))};
    Starter starter{windows, lock};
};

TEST_F(StarterTest, freshStartOpensTheMainWindowWithASavedConfiguration) {
    // Runs only the first phase. The marker, lock, language and ScummVM files already exist, but
    // the main window is not yet shown.
    starter.load();
    EXPECT_TRUE(starter.isStarted());
    EXPECT_TRUE(starter.isReady());
    EXPECT_TRUE(starter.isFinishPending());
    EXPECT_TRUE(windows.splashVisible);
    EXPECT_EQ(marker(), ownExecutableFileName());
    EXPECT_TRUE(lock.isLocked());
    ASSERT_TRUE(windows.configFile);
    ASSERT_TRUE(windows.languages);
    EXPECT_EQ(Settings::instance().getLanguageString(), QStringLiteral("Italiano (Default)"));
    EXPECT_EQ(currentLanguage(), windows.languages->current());
    EXPECT_TRUE(exists(ScummvmEmulator::settingsFilePath()));
    EXPECT_TRUE(exists(ScummvmEmulator::addedGamesFilePath()));
    EXPECT_FALSE(exists(configOf(app()))) << "nothing is saved before the second phase";

    starter.finishStartup();
    EXPECT_FALSE(starter.isFinishPending());
    EXPECT_TRUE(windows.shown);
    EXPECT_TRUE(starter.isMainWindowShown());
    EXPECT_TRUE(windows.endCodes.isEmpty());
    EXPECT_FALSE(windows.splashVisible);
    // runFlags records whether Pelmaro.cfg existed before this start; in a fresh folder it did
    // not.
    EXPECT_FALSE(runFlags().getConfigFileWasPresent()) << "first start";
    EXPECT_EQ(markOf(configOf(app())), QStringLiteral("Italiano (Default)"));
    for (const char *folder : {"Data/ZipGames", "Data/Emulators/Dosbox", "Data/Emulators/ScummVM"})
        EXPECT_TRUE(exists(app() + QLatin1String(folder))) << folder;
    // The start-up lets go of its objects; the main window keeps them.
    EXPECT_FALSE(starter.getConfigFile());
    // A use_count of 1 means the fake window now holds the only reference to the configuration.
    EXPECT_EQ(windows.configFile.use_count(), 1);
    EXPECT_TRUE(ui.shown.isEmpty());
}

TEST_F(StarterTest, secondStartKnowsTheFileWasPresent) {
    // A Pelmaro.cfg written in the app folder before the start makes the flag read true.
    writeConfig(app(), QStringLiteral("Italiano (Default)"));
    start();
    EXPECT_TRUE(windows.shown);
    EXPECT_TRUE(runFlags().getConfigFileWasPresent());
}

// Counts how often the start-up looks at the running processes.
class CountingProcessTable : public FakeProcessTable {
public:
    // Counts every call before handing on the fake table's list, so a test can tell a single check
    // from a wait that looks repeatedly.
    QList<ProcessEntry> processes() override {
        ++lookups;
        return FakeProcessTable::processes();
    }
    int lookups = 0;
};

TEST_F(StarterTest, markerOfThisProgramWithOnlyThisProcessGoesOn) {
    CountingProcessTable processes;
    // The only listed process carries this program's own file name, the same name the marker
    // holds.
    processes.add({QStringLiteral("/opt/Pelmaro/") + ownExecutableFileName()});
    writeValue(QStringLiteral("PelmaroExecutable"), ownExecutableFileName());
    start();
    EXPECT_TRUE(windows.shown);
    EXPECT_EQ(processes.lookups, 1) << "counted once, never waited";
}

TEST_F(StarterTest, emptyMarkerAndAnotherInstanceEndsAtOnceWithoutAMessage) {
    // A second lock on the same file, taken first, acts as the running instance.
    InstanceLock other(lock.filePath());
    ASSERT_TRUE(other.tryLock());
    start();
    expectEndedWithout(0);
    EXPECT_FALSE(starter.isStarted());
    EXPECT_TRUE(ui.shown.isEmpty());
    // With no marker to replace, the ended start leaves the marker empty and releases nothing it
    // never took.
    EXPECT_TRUE(marker().isEmpty()) << "the marker is left as it was";
    EXPECT_FALSE(lock.isLocked());
}

TEST_F(StarterTest, markerOfAProgramThatIsGoneStillMeetsTheLock) {
    // Even with a marker naming another program, the lock already held still ends this start
    // silently with code 0.
    writeValue(QStringLiteral("PelmaroExecutable"), QStringLiteral("pelmaro-old-copy"));
    InstanceLock other(lock.filePath());
    ASSERT_TRUE(other.tryLock());
    start();
    expectEndedWithout(0);
    EXPECT_TRUE(ui.shown.isEmpty());
}

TEST_F(StarterTest, anotherCopyThatEndsWithinTheWaitLetsThisOneGoOn) {
    CountingProcessTable processes;
    // The listed process and the marker carry the same file name, so the start-up waits and looks
    // again.
    const qint64 copy = processes.add({QStringLiteral("/opt/Other/pelmaro-copy")});
    writeValue(QStringLiteral("PelmaroExecutable"), QStringLiteral("pelmaro-copy"));
    // The other copy ends after a little more than one tick.
    QTimer::singleShot(1300, [&processes, copy] { processes.terminate(copy); });
    start();
    EXPECT_GT(processes.lookups, 1) << "it waited";
    EXPECT_TRUE(windows.shown);
    EXPECT_TRUE(windows.endCodes.isEmpty());
    // Once the other copy has ended, this start writes its own name into the marker.
    EXPECT_EQ(marker(), ownExecutableFileName());
}

TEST_F(StarterTest, anotherCopyStillRunningAfterFourTicksEndsThisOneSilently) {
    FakeProcessTable processes;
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

TEST_F(StarterTest, storedLanguageThatIsGoneAsksForOne) {
    // The stored language, Deutsch, has no file, so the start-up asks. It offers the built-in
    // language and English, then takes and saves the queued answer, English.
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
struct DesktopLanguage {
    const char *locale;
    // An index into the offered list, which the test expects in the order built-in, Deutsch,
    // English; 2 is English.
    int preselected;
};

class StarterLanguageTest : public StarterTest,
                            public ::testing::WithParamInterface<DesktopLanguage> {
protected:
    void TearDown() override {
        // QLocale::setDefault is process-wide. Restoring the locale captured at construction keeps
        // one desktop case from leaking into later tests.
        QLocale::setDefault(m_before);
        StarterTest::TearDown();
    }
    QLocale m_before;
};

TEST_P(StarterLanguageTest, theLanguageQuestionPreselectsTheDesktopsLanguage) {
    for (const auto &[name, word] :
         {std::pair{QStringLiteral("English"), QStringLiteral("Language")},
          std::pair{QStringLiteral("Deutsch"), QStringLiteral("Sprache")}}) {
        Language language;
        language.setLanguageString(name);
        // Each file gives the language-menu word in its own tongue. The expected question list is
        // these words, preceded by the built-in Lingua.
        language.setMsg(Message::LanguageMenu, word);
        ASSERT_TRUE(language.writeFile(app() + QStringLiteral("Config/Languages/") + name +
                                       QStringLiteral(".lan")));
    }
    QLocale::setDefault(QLocale(QString::fromLatin1(GetParam().locale)));
    ui.chosenLanguages.enqueue(QStringLiteral("English"));
    start();
    ASSERT_FALSE(ui.shown.isEmpty());
    EXPECT_EQ(ui.shown[0].kind, QStringLiteral("language"));
    EXPECT_EQ(ui.shown[0].captions,
              (QStringList{QStringLiteral("Italiano (Default)"), QStringLiteral("Deutsch"),
                           QStringLiteral("English")}));
    // From the instantiation: it_IT gives 0 (built-in), de_DE gives 1 (Deutsch), en_US gives 2
    // (English). fr_FR has no French file and also gets 2.
    EXPECT_EQ(ui.preselectedLanguage, GetParam().preselected);
    EXPECT_EQ(ui.languageQuestions,
              (QStringList{QStringLiteral("Lingua"), QStringLiteral("Sprache"),
                           QStringLiteral("Language")}));
    EXPECT_EQ(Settings::instance().getLanguageString(), QStringLiteral("English"));
}

INSTANTIATE_TEST_SUITE_P(desktops, StarterLanguageTest,
                         ::testing::Values(DesktopLanguage{"en_US", 2}, DesktopLanguage{"it_IT", 0},
                                           DesktopLanguage{"de_DE", 1},
                                           DesktopLanguage{"fr_FR", 2}),
                         [](const ::testing::TestParamInfo<DesktopLanguage> &item) {
                             // Each locale string names its test instance, so a failure reads as
                             // desktops/StarterLanguageTest.….theLanguageQuestionPreselectsTheDesktopsLanguage/de_DE.
                             return std::string(item.param.locale);
                         });

TEST_F(StarterTest, languageDialogClosedEndsTheProgramAfterTheSecondPhase) {
    writeLanguageFile(QStringLiteral("English"));
    // No answer is queued, so the language question goes unanswered. The first phase ends started
    // but not ready, with the program still running.
    starter.load();
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_TRUE(starter.isStarted());
    EXPECT_FALSE(starter.isReady());
    EXPECT_TRUE(windows.endCodes.isEmpty()) << "the program ends with the second phase";
    starter.finishStartup();
    expectEndedWithout(0);
    // Without a choice, neither a language nor a configuration file is saved.
    EXPECT_TRUE(Settings::instance().getLanguageString().isEmpty());
    EXPECT_FALSE(exists(configOf(app())));
}

TEST_F(StarterTest, onlyTheBuiltInLanguageIsTakenWithoutAsking) {
    // The stored English has no file and only the built-in language exists, so the built-in one is
    // taken without a question.
    writeConfig(app(), QStringLiteral("English"));
    start();
    EXPECT_TRUE(ui.shown.isEmpty());
    EXPECT_EQ(Settings::instance().getLanguageString(), QStringLiteral("Italiano (Default)"));
    EXPECT_TRUE(windows.shown);
}

TEST_F(StarterTest, networkDriveIsRefusedWithMessage4) {
    // Marks the app folder as a network drive. The start ends with code 1 before anything is
    // saved.
    drives.setKind(app(), DriveKind::network);
    start();
    ASSERT_EQ(ui.texts(), QStringList{currentMessage(Message::CannotRunFromNetworkDrive)});
    expectEndedWithout(1);
    EXPECT_FALSE(exists(configOf(app())));
}

TEST(StarterChecks, screenOfAtLeast1024x768) {
    const struct {
        int drive, width, height;
        // nullopt means the screen and drive are accepted.
        std::optional<Message::Id> message;
    } cases[] = {{1, 1024, 768, std::nullopt},
                 {1, 1024, 767, Message::MinimumScreenResolution},
                 {1, 1023, 768, Message::MinimumScreenResolution},
                 {1, 1920, 1080, std::nullopt},
                 {2, 1920, 1080, Message::CannotRunFromNetworkDrive},
                 {2, 800, 600, Message::CannotRunFromNetworkDrive},
                 {3, 1280, 1024, std::nullopt}};
    // Cases: 1024x768 passes and one pixel less in either dimension fails. Drive kind 2 gets the
    // network message even at 800x600, so the drive is checked before the screen. Kinds 1 and 3
    // pass at large sizes.
    for (const auto &c : cases)
        EXPECT_EQ(Starter::refusalMessage(c.drive, c.width, c.height), c.message)
            << c.drive << " " << c.width << "x" << c.height;
}

// Runs on a screen of the size the parent test gave.
TEST_F(StarterTest, screenOfTheSizeAskedFor) {
    // Set only by smallScreenIsRefusedWithMessage5 in its child process: "0" means accepted,
    // anything else refused.
    const QByteArray expected = qgetenv("PELMARO_EXPECTED_SCREEN_MESSAGE");
    if (expected.isEmpty())
        GTEST_SKIP() << "started by smallScreenIsRefusedWithMessage5";
    start();
    if (expected == "0") {
        EXPECT_TRUE(ui.texts().isEmpty());
        EXPECT_TRUE(windows.shown);
    } else {
        // The refusal text is the message followed by the required size, " 1024x768.".
        EXPECT_EQ(ui.texts(), QStringList{currentMessage(Message::MinimumScreenResolution) +
                                          QStringLiteral(" 1024x768.")});
        expectEndedWithout(1);
    }
}

// The screen is fixed when the program starts: each size runs in a test
// program of its own on an offscreen screen of that size.
TEST(StarterScreen, smallScreenIsRefusedWithMessage5) {
    const struct {
        int width, height;
        const char *message;
    } cases[] = {{1024, 768, "0"}, {1024, 767, "5"}, {800, 600, "5"}};
    for (const auto &c : cases) {
        TestFolder folder;
        // Describes one offscreen screen of the case's size, as JSON for the offscreen platform's
        // configfile option.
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
        child.setProcessChannelMode(QProcess::MergedChannels);
        // Runs this same test binary, filtered to screenOfTheSizeAskedFor, so the Qt application
        // there starts on that screen.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=StarterTest.screenOfTheSizeAskedFor")});
        // A child still running after two minutes fails the whole test, since the ASSERT returns
        // from the loop.
        ASSERT_TRUE(child.waitForFinished(120000));
        const QByteArray output = child.readAll();
        EXPECT_EQ(child.exitCode(), 0) << c.width << "x" << c.height << "\n"
                                       << output.toStdString();
        // A skipped child also exits with 0, so the output must also report exactly one passed
        // test.
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    }
}

TEST_F(StarterTest, damagedConfigurationIsReportedOnceAndRepaired) {
    // The first line is readable but the rest is not. One message is shown, then the second-phase
    // save writes a file that a fresh reader accepts.
    root.write(QStringLiteral("app/Config/Pelmaro.cfg"), "Pelmaro 1.1 Main Config File\r\n!!");
    start();
    EXPECT_EQ(ui.texts(), QStringList{currentMessage(Message::ConfigFileDamagedReset)});
    EXPECT_TRUE(windows.shown);
    MainConfigFile reread;
    reread.setConfigFilePath(configOf(app()));
    EXPECT_TRUE(reread.readConfigFile()) << "the save of the start-up rewrote the file";
}

TEST_F(StarterTest, damagedConfigurationOnADiscIsReportedBeforeTheFolderQuestion) {
    // On a disc the damage message comes first, then the hard-disk question, answered with hard().
    // The configuration saved there is then readable.
    drives.setKind(app(), DriveKind::cdRom);
    root.write(QStringLiteral("app/Config/Pelmaro.cfg"), "damaged");
    ui.hardDiskFolders.enqueue(hard());
    start();
    ASSERT_EQ(ui.shown.size(), 2);
    EXPECT_EQ(ui.shown[0].text, currentMessage(Message::ConfigFileDamagedReset));
    EXPECT_EQ(ui.shown[1].kind, QStringLiteral("hardDisk"));
    EXPECT_TRUE(windows.shown);
    EXPECT_NE(markOf(configOf(hard())), QStringLiteral("<unreadable>"));
}

TEST_F(StarterTest, cdStartWithARegisteredFolderWorksThere) {
    drives.setKind(app(), DriveKind::cdRom);
    writeConfig(hard(), QStringLiteral("Italiano (Default)"));
    // With a registered folder that holds a configuration, no question is asked. The configuration
    // and ScummVM settings live under hard(), and no Config is made on the disc side.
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

TEST_F(StarterTest, cdStartWithADamagedRegisteredConfigurationRepairsItThere) {
    drives.setKind(app(), DriveKind::cdRom);
    // The disc carries a readable configuration marked Disc, the registered folder a damaged one.
    // The repair happens in place under hard(), keeping the user's Snaps and the PelmaroPath
    // value.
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
    EXPECT_EQ(TestFolder::read(hard() + QStringLiteral("Snaps/doom.jpg")), "the user's snapshot");
    EXPECT_EQ(readValue(QStringLiteral("PelmaroPath")), hard());
}

TEST_F(StarterTest, cdStartWithoutARegisteredFolderAsksForOne) {
    drives.setKind(app(), DriveKind::cdRom);
    // The queued answer hard() is registered as PelmaroPath and gets a fresh configuration with
    // the built-in language.
    ui.hardDiskFolders.enqueue(hard());
    start();
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown[0].kind, QStringLiteral("hardDisk"));
    EXPECT_TRUE(windows.shown);
    EXPECT_EQ(readValue(QStringLiteral("PelmaroPath")), hard());
    EXPECT_EQ(markOf(configOf(hard())), QStringLiteral("Italiano (Default)"));
    EXPECT_FALSE(exists(hard() + QStringLiteral("Data")));
}

TEST_F(StarterTest, cdStartWithoutAFolderChosenEndsAfterTheSecondPhase) {
    drives.setKind(app(), DriveKind::cdRom);
    // No folder is queued, so the question goes unanswered: the program ends with code 1 and
    // hard() is never created.
    start();
    ASSERT_EQ(ui.shown.size(), 1);
    expectEndedWithout(1);
    EXPECT_FALSE(exists(hard()));
}

TEST_F(StarterTest, mainWindowThatCannotOpenShowsMessage250AndEnds) {
    // A main window that fails to open shows one message, is unloaded and ends the program with
    // code 1.
    windows.showSucceeds = false;
    start();
    EXPECT_EQ(ui.texts(), QStringList{currentMessage(Message::NeedsAdministratorOnce)});
    EXPECT_TRUE(windows.unloaded);
    EXPECT_EQ(windows.endCodes, QList<int>{1});
}

// pelmaro --play ID: the start-up runs as always, then plays the game
// instead of opening the main window, and ends with the outcome's status.
TEST_F(StarterTest, aPlayRequestEndsWithItsOutcomeInsteadOfOpeningTheMainWindow) {
    {
        // Saves a configuration with the built-in language and one game, Doom, that is never
        // installed, so each Starter below meets a second start.
        Settings::instance().setLanguageString(QStringLiteral("Italiano (Default)"));
        MainConfigFile file;
        file.setConfigFilePath(configOf(app()));
        auto game = std::make_shared<Game>();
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
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // Each case gets fresh windows, a Starter and its own Play.lock, so one run's state and
        // lock cannot reach the next.
        FakeStartupWindows playWindows;
        InstanceLock playLock{root.file(QStringLiteral("Play.lock"))};
        Starter play{playWindows, playLock};
        ui.shown.clear();
        play.setPlayRequest(c.id);
        play.load();
        // Even with a play request, load leaves the second phase pending. The game is played or
        // refused in finishStartup.
        ASSERT_TRUE(play.isFinishPending());
        play.finishStartup();
        EXPECT_FALSE(playWindows.shown);
        EXPECT_EQ(playWindows.endCodes, QList<int>{c.status});
        EXPECT_EQ(ui.texts(), QStringList{c.text});
        EXPECT_TRUE(marker().isEmpty()) << "ended as the main window ends";
        // The configuration saved before the loop is still present after each case.
        EXPECT_TRUE(exists(configOf(app())));
    }
}

// A shortcut's first start offers the packages beside the program first,
// as the main window's first start does: the game asked for is one of them.
TEST_F(StarterTest, aPlayRequestOnTheFirstStartOffersTheSamplesFirst) {
    // A package beside the program on the first start. The queued Yes accepts the offer that comes
    // with the Welcome text.
    catalogueFixture::writePackage(app() + QStringLiteral("Data/ZipGames/Doom.zip"),
                                   catalogueFixture::gameEntries(QStringLiteral("Doom")));
    ui.answers.enqueue(UserAnswer::Yes);
    starter.setPlayRequest(QStringLiteral("Doom"));
    start();
    // Accepting the offer does not install Doom, so the request still ends with the not-installed
    // status and its message.
    EXPECT_EQ(windows.endCodes, QList<int>{playRequest::notInstalledStatus});
    const QStringList texts = ui.texts();
    ASSERT_EQ(texts.size(), 2) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(texts.at(0).startsWith(currentMessage(Message::Welcome)));
    EXPECT_EQ(texts.at(1), currentMessage(Message::PlayNotInstalled));
}

TEST_F(StarterTest, aPlayRequestGivesWayToAnotherInstanceWithStatus4) {
    // The held lock ends a play request with otherInstanceStatus rather than 0, and without any
    // message.
    InstanceLock other(lock.filePath());
    ASSERT_TRUE(other.tryLock());
    starter.setPlayRequest(QStringLiteral("Doom"));
    start();
    expectEndedWithout(playRequest::otherInstanceStatus);
    EXPECT_TRUE(ui.shown.isEmpty());
}

} // namespace
