// Launches for real: DOSBox running a DOS program built here, and small
// recording programs standing in for ScummVM, Windows games, wine and Daemon
// Tools. Every launch has a wait limit, so that a test can never hang.
#include "DosboxLaunchFixture.h"
#include "catalogue/Catalogue.h"
#include "catalogue/GameLaunch.h"
#include "language/CurrentMessage.h"
#include "language/Message.h"
#include "launch/DosboxEmulator.h"
#include "platform/ProcessTable.h"
#include "support/ScriptedNotesWindow.h"
#include "support/TestSettings.h"

#include <QProcess>
#include <QStandardPaths>
#include <QThread>

namespace {

// The wait limit in milliseconds that the LaunchFixture tests set themselves. It equals the two
// minutes SetUp already gives, so a program that never exits is ended instead of hanging the
// suite.
constexpr int launchLimit = 120000;

} // namespace

TEST_F(DosboxLaunch, TheGameRunsInDosboxAndAgainFromTheWrittenBackFile) {
    // Each GameLaunch is built on the fixture's game and used for one run. The game record keeps
    // its state across runs, so the second launch below sees what the first wrote back, both into
    // the record and into the install folder.
    GameLaunch(game).run();
    EXPECT_TRUE(user.shown.isEmpty()) << user.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(log(), QByteArray("play\r\n"));
    expectWrittenBack();
    // Only the shell launch script is expected to remain in the install folder after the run; a
    // file named dosboxgo.bat must not be there.
    EXPECT_FALSE(QFileInfo::exists(installFolder + QStringLiteral("dosboxgo.bat")));
    EXPECT_TRUE(QFileInfo::exists(installFolder + QStringLiteral("Pelmaro_go.sh")));
    // No setup was forced, so the record must not count a setup as executed.
    EXPECT_FALSE(game.wasSetupExecuted());

    // The second launch starts from the file DOSBox wrote (LF lines).
    GameLaunch(game).run();
    EXPECT_TRUE(user.shown.isEmpty());
    // log() accumulates across runs. Two plays give two CRLF lines, which shows the first run's
    // line was kept rather than overwritten.
    EXPECT_EQ(log(), QByteArray("play\r\nplay\r\n"));
    expectWrittenBack();
}

TEST_F(DosboxLaunch, TheForcedSetupRunsFirstAtTheFirstLaunchOnly) {
    // With the forced setup on and no setup done yet, one launch is expected to run the setup and
    // then the game, in that order, as the log's two lines show.
    game.setRunSetupAtFirstLaunch(true);
    GameLaunch(game).run();
    EXPECT_EQ(log(), QByteArray("setup\r\nplay\r\n"));
    EXPECT_TRUE(game.wasSetupExecuted());
    expectWrittenBack();

    // wasSetupExecuted is now true, so this launch must play only, and the log gains a single play
    // line.
    GameLaunch(game).run();
    EXPECT_EQ(log(), QByteArray("setup\r\nplay\r\nplay\r\n"));

    // Running the setup on request.
    game.setPlayRequestStatus(false);
    GameLaunch(game).run();
    EXPECT_EQ(log(), QByteArray("setup\r\nplay\r\nplay\r\nsetup\r\n"));
    EXPECT_TRUE(user.shown.isEmpty()) << user.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(DosboxLaunch, AnInstallFolderWithAccentsMountsInDosbox) {
    // The program's path is taken before setInstallFolder moves both the fixture and the game to
    // the accented folder, because installFolder changes with that call.
    const QString program = installFolder + QStringLiteral("GAME.COM");
    setInstallFolder(QStringLiteral("games/Citt\u00e0 d'\u00e9t\u00e9/"));
    ASSERT_TRUE(QFile::copy(program, installFolder + QStringLiteral("GAME.COM")));
    GameLaunch(game).run();
    EXPECT_TRUE(user.shown.isEmpty()) << user.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(log(), QByteArray("play\r\n"));
    expectWrittenBack();
}

// A package's own [autoexec], here in the Dosbox_cfg.txt it brings along,
// would run its lines before the program's: DOSBox takes any of these
// headers for one, and so the launch drops everything from there on.
TEST_F(DosboxLaunch, APackagesOwnAutoexecLinesNeverRun) {
    // The outside folder is the target the package's lines would mount and write into. The loop
    // runs three cases that differ in letter case, leading spaces or tab, and trailing text after
    // the bracket.
    const QString outside = dir.file(QStringLiteral("outside/"));
    QDir().mkpath(outside);
    for (const char *header : {"[autoexec]#", "  [AUTOEXEC] own", "\t[AutoExec]]"}) {
        SCOPED_TRACE(header);
        // The log is removed before each case, so log() holds only this run's line and an earlier
        // case cannot hide a missing play.
        QFile::remove(installFolder + QStringLiteral("PELMARO.LOG"));
        // The package file uses CRLF line endings like a DOS file. After the header it mounts the
        // outside folder as E: and writes REACHED.TXT there, so any run of those lines leaves a
        // file behind.
        dir.write(QStringLiteral("games/My Game/Dosbox_cfg.txt"),
                  QByteArray("[cpu]\r\ncycles=3000\r\n") + header + "\r\nmount e \"" +
                      QFile::encodeName(outside) + "\"\r\necho x> e:\\REACHED.TXT\r\n");
        GameLaunch(game).run();
        EXPECT_TRUE(user.shown.isEmpty()) << user.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(log(), QByteArray("play\r\n"));
        // Hidden entries are counted too, so even a dot-file written into the outside folder fails
        // the case.
        EXPECT_TRUE(QDir(outside).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    }
}

// The game's and the setup's command lines run in DOSBox's secure mode:
// MOUNT, IMGMOUNT and CONFIG -writeconf no longer reach the host's folders.
TEST_F(DosboxLaunch, TheGamesCommandsCannotReachOutsideItsDrives) {
    const QString outside = dir.file(QStringLiteral("outside/"));
    QDir().mkpath(outside);
    // cd.iso only holds text. The final check demands it stays the only entry, so neither a file
    // written through a drive letter nor a written config may appear.
    dir.write(QStringLiteral("outside/cd.iso"), "not a CD");
    // Each case pairs a setup command line with a game command line. An empty setup means no
    // forced setup. The first and third cases mount in the setup and write in the game, while the
    // second writes a config file from the game line alone.
    const struct {
        QString setup;
        QString command;
    } cases[] = {
        {QStringLiteral("mount e ") + outside, QStringLiteral("echo x> E:\\REACHED.TXT")},
        {QString(),
         QStringLiteral("config -writeconf ") + outside + QStringLiteral("written.conf")},
        {QStringLiteral("imgmount e ") + outside + QStringLiteral("cd.iso -t iso"),
         QStringLiteral("echo x> E:\\REACHED.TXT")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command.toStdString());
        game.setRunSetupAtFirstLaunch(!c.setup.isEmpty());
        // The setup flag is cleared in every case, so a non-empty setup runs again; otherwise the
        // third case's imgmount would be skipped after the first case's setup.
        game.setSetupExecutedStatus(false);
        game.setSetupCommandLine(c.setup);
        game.setGameCommandLine(c.command);
        GameLaunch(game).run();
        EXPECT_TRUE(user.shown.isEmpty()) << user.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{QStringLiteral("cd.iso")});
        // The program's own write-back still happened before secure mode.
        expectWrittenBack();
    }
}

// The CD image is mounted by the program's own lines, before secure mode.
TEST_F(DosboxLaunch, ACdImageStillMountsAndItsProgramRuns) {
    // The test is skipped, not failed, when bsdtar is missing from PATH, because the ISO 9660
    // image is built at run time.
    if (QStandardPaths::findExecutable(QStringLiteral("bsdtar")).isEmpty())
        GTEST_SKIP() << "bsdtar is needed to build the CD image (scripts/setup.sh installs it)";
    const QString source = dir.file(QStringLiteral("cdsource/"));
    QDir().mkpath(source);
    // The CD's program is a copy of the fixture's GAME.COM under another name, so the line it logs
    // comes from its argument, fromcd.
    ASSERT_TRUE(QFile::copy(installFolder + QStringLiteral("GAME.COM"),
                            source + QStringLiteral("CDGAME.COM")));
    QDir().mkpath(installFolder + QStringLiteral("cd"));
    QProcess bsdtar;
    // bsdtar writes an ISO 9660 image of the source folder's contents ("-C source .") into the cd
    // subfolder of the install folder. The game then names that image by a path relative to the
    // install folder.
    bsdtar.start(QStringLiteral("bsdtar"),
                 {QStringLiteral("--format"), QStringLiteral("iso9660"), QStringLiteral("-cf"),
                  installFolder + QStringLiteral("cd/game.iso"), QStringLiteral("-C"), source,
                  QStringLiteral(".")});
    // The image must be complete before the launch. A timeout or a non-zero exit stops the test
    // and shows bsdtar's error text.
    ASSERT_TRUE(bsdtar.waitForFinished(60000));
    ASSERT_EQ(bsdtar.exitCode(), 0) << bsdtar.readAllStandardError().toStdString();

    game.setCdromStatus(true);
    game.setCdromType(CdromKind::dosboxImage);
    game.setCdromImageFile(QStringLiteral("cd/game.iso"));
    // Run from C:, so that the program logs into the install folder.
    game.setGameCommandLine(QStringLiteral("D:\\CDGAME.COM fromcd"));
    GameLaunch(game).run();
    EXPECT_TRUE(user.shown.isEmpty()) << user.texts().join(QLatin1Char('|')).toStdString();
    // fromcd as the only log line shows that the program on drive D: ran, so the image was
    // mounted.
    EXPECT_EQ(log(), QByteArray("fromcd\r\n"));
    expectWrittenBack();
}

// Without bubblewrap the user is told why and asked; playing unconfined is
// the second button, never the default.
TEST_F(DosboxLaunch, WithoutTheSandboxTheUserIsAskedFirst) {
    // PATH is replaced by a single folder under the test tree, so the sandbox program cannot be
    // found and the launch has to ask.
    ScopedEnvironment path{"PATH", dir.file(QStringLiteral("no-bwrap"))};
    // One answer is enqueued per run. The buttons are captioned No and then Yes, so only
    // UserAnswer::No plays; Yes and a closed dialog both leave the log empty.
    for (const UserAnswer answer : {UserAnswer::Yes, UserAnswer::Closed, UserAnswer::No}) {
        SCOPED_TRACE(int(answer));
        user.shown.clear();
        user.answers.enqueue(answer);
        GameLaunch(game).run();
        // Exactly one question is expected per run. shown is cleared at the top of each pass, so
        // the count does not carry over from the previous answer.
        ASSERT_EQ(user.shown.size(), 1);
        EXPECT_EQ(user.shown.first().kind, QStringLiteral("ask"));
        EXPECT_TRUE(
            user.shown.first().text.startsWith(currentMessage(Message::SandboxCannotStart)));
        EXPECT_TRUE(user.shown.first().text.contains(currentMessage(Message::PlayWithoutSandbox)));
        EXPECT_EQ(user.shown.first().captions,
                  (QStringList{currentMessage(Message::No), currentMessage(Message::Yes)}));
        // The second button, captioned "Yes", plays.
        EXPECT_EQ(log(), answer == UserAnswer::No ? QByteArray("play\r\n") : QByteArray());
    }
}

TEST_F(DosboxLaunch, TheCatalogueRunsItsCurrentGameOnly) {
    // The catalogue is filled by hand. other has only a name, while played copies the fixture
    // game's install folder, DOSBox path and command, with sound off and the play request set.
    Catalogue games;
    const auto other = std::make_shared<Game>();
    other->setName(QStringLiteral("Other"));
    const auto played = std::make_shared<Game>();
    played->setName(QStringLiteral("Played"));
    played->setInstallFolder(installFolder);
    played->setLoader(LoaderKind::dosbox);
    played->setLoaderExecutablePath(game.getLoaderExecutablePath());
    played->setGameCommandLine(QStringLiteral("GAME.COM play"));
    played->setSoundStatus(GameChoice::off);
    played->setPlayRequestStatus(true);
    games.addGame(other);
    games.addGame(played);

    // With index 0 current, runCurrentGame must start nothing that writes to the log.
    games.shown().setCurrentGameIndex(0);
    games.runCurrentGame();
    EXPECT_TRUE(log().isEmpty());

    // Index 2 is expected to select played. Its run writes exactly one play line and shows no
    // message.
    games.shown().setCurrentGameIndex(2);
    games.runCurrentGame();
    EXPECT_TRUE(user.shown.isEmpty()) << user.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(log(), QByteArray("play\r\n"));
    expectWrittenBack();
}

TEST_F(LaunchFixture, ScummVMGetsExactlyItsArgumentsWhateverThePathsHold) {
    setLaunchWaitLimit(launchLimit);
    // One record file serves both cases. It is removed before each case, so recordedLines holds
    // only that run's arguments.
    const QString record = dir.file(QStringLiteral("scummvm.txt"));
    struct ScummCase {
        QString installFolder;
        QString emulatorFolder;
        QString gameId;
        const char *sound;
        const char *fullScreen;
        QStringList switches;
    };
    // The second case puts quotes, $, backticks, ; and & into the install and emulator folders,
    // and uses a colon, hyphen and underscore in the ID. Its sound False and full screen True give
    // four switches, against the single -F of the default case.
    const QList<ScummCase> cases = {
        {QStringLiteral("main/Data/InstalledGames/Monkey/"),
         QStringLiteral("main/Data/Emulators/ScummVM/"),
         QStringLiteral("monkey-it"),
         "default",
         "default",
         {QStringLiteral("-F")}},
        {QStringLiteral("games/it's $(touch pwned); `touch pwned` & \"x\"/"),
         QStringLiteral("emu $HOME;'q'/"),
         QStringLiteral("Monkey2:it-_x"),
         "False",
         "True",
         {QStringLiteral("-f"), QStringLiteral("-m0"), QStringLiteral("-s0"),
          QStringLiteral("-r0")}},
    };
    for (const ScummCase &c : cases) {
        QFile::remove(record);
        // setInstallFolder also updates installFolder, so gameFolder() in the expectation below
        // follows each case's folder.
        setInstallFolder(c.installFolder);
        game.setLoader(LoaderKind::scummVM);
        game.setLoaderExecutablePath(
            makeRecorder(c.emulatorFolder + QStringLiteral("scummvm"), record));
        game.setScummVMGameId(c.gameId);
        game.setSoundStatus(choiceFromText(QLatin1String(c.sound)));
        game.setFullScreenStatus(choiceFromText(QLatin1String(c.fullScreen)));
        game.setPlayRequestStatus(true);
        GameLaunch(game).run();
        EXPECT_TRUE(user.shown.isEmpty()) << user.texts().join(QLatin1Char('|')).toStdString();
        // The settings path is derived from the Config path SetUp gives: mainFolder, then
        // Config/Emulators/ScummVM/ScummVM.ini.
        const QString settings =
            mainFolder + QStringLiteral("Config/Emulators/ScummVM/ScummVM.ini");
        // The exact list pins both order and splitting. -p and --savepath carry the folder without
        // its final slash, each switch is its own argument, and the ID follows -n. The recorder's
        // -- closes the call, so any extra line means an argument was split.
        EXPECT_EQ(recordedLines(record),
                  QStringList({QStringLiteral("-p") + gameFolder(),
                               QStringLiteral("--aspect-ratio"), QStringLiteral("-c") + settings,
                               QStringLiteral("--savepath=") + gameFolder()}) +
                      c.switches +
                      QStringList({QStringLiteral("-n"), c.gameId, QStringLiteral("--")}));
    }
    // pwned is looked for in the test folder, the last install folder and the working directory,
    // the places a shell-run touch could write to.
    const QStringList folders = {dir.path(), installFolder, QDir::currentPath() + QLatin1Char('/')};
    for (const QString &folder : folders)
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("pwned"))) << folder.toStdString();
}

// An identifier that ScummVM could read as an option (or as anything but a
// game) is refused with message 263 before anything is written or run.
TEST_F(LaunchFixture, AScummVMIdentifierThatIsNoneIsRefused) {
    setLaunchWaitLimit(launchLimit);
    const QString record = dir.file(QStringLiteral("scummvm.txt"));
    // victim holds "keep". The first refused ID is shaped as a ScummVM option naming this file as
    // a log, and the final check confirms the content is unchanged.
    const QString victim = dir.write(QStringLiteral("home/user/x"), "keep");
    game.setLoader(LoaderKind::scummVM);
    game.setLoaderExecutablePath(makeRecorder(QStringLiteral("emu/scummvm"), record));
    game.setPlayRequestStatus(true);
    // The list covers an option-like ID, a bare option, a lone hyphen, the empty ID, a space,
    // shell characters, a slash, a non-ASCII letter and a tab. Each one must get the same message,
    // ending with the ID in parentheses.
    const QStringList refused = {
        QStringLiteral("--logfile=../../../../") + victim,
        QStringLiteral("-n"),
        QStringLiteral("-"),
        QString(),
        QStringLiteral("monkey it"),
        QStringLiteral("a'b; touch pwned #"),
        QStringLiteral("monkey/it"),
        QStringLiteral("citt\u00e0"),
        QStringLiteral("id\tx"),
    };
    for (const QString &id : refused) {
        SCOPED_TRACE(id.toStdString());
        user.shown.clear();
        game.setScummVMGameId(id);
        GameLaunch(game).run();
        // Exactly one message per ID; shown is cleared at the top of each pass.
        ASSERT_EQ(user.shown.size(), 1);
        EXPECT_EQ(
            user.shown.first().text,
            QStringLiteral("ScummVM ID del gioco non valido: pu\u00f2 contenere solo lettere, "
                           "cifre e i caratteri _ - : e non pu\u00f2 iniziare con -. (") +
                id + QLatin1Char(')'));
        // Refusal must come before both the emulator call and the writing of the launch script.
        EXPECT_FALSE(QFileInfo::exists(record));
        EXPECT_FALSE(QFileInfo::exists(installFolder + QStringLiteral("Pelmaro_go.sh")));
    }
    EXPECT_EQ(TestFolder::read(victim), QByteArray("keep"));
    EXPECT_FALSE(QFileInfo::exists(installFolder + QStringLiteral("pwned")));
}

TEST_F(LaunchFixture, AWindowsGameRunsFromItsFolderWithTheForcedSetupFirst) {
    setLaunchWaitLimit(launchLimit);
    const QString record = dir.file(QStringLiteral("windows.txt"));
    const QString daemonRecord = dir.file(QStringLiteral("daemon.txt"));
    // setup.sh and start.sh each first echo a label and their working directory into the shared
    // record, then their arguments. The record therefore shows the order of the two runs and the
    // folder each ran in.
    makeRecorder(QStringLiteral("games/My Game/setup.sh"), record,
                 QStringLiteral("echo setup \"$PWD\" >> '") + record + QStringLiteral("'\n"));
    makeRecorder(QStringLiteral("games/My Game/start.sh"), record,
                 QStringLiteral("echo game \"$PWD\" >> '") + record + QStringLiteral("'\n"));
    // The daemon recorder's path goes into the registry store as a quoted command with -autorun.
    // The mount and unmount calls checked below are expected to reach that program.
    registerDaemonTools(makeRecorder(QStringLiteral("tools/daemon"), daemonRecord));
    game.setLoader(LoaderKind::windows);
    game.setGameCommandLine(QStringLiteral("start.sh --level \"3 hard\""));
    game.setSetupCommandLine(QStringLiteral("setup.sh -s"));
    game.setRunSetupAtFirstLaunch(true);
    game.setCdromStatus(true);
    game.setCdromType(static_cast<CdromKind>(3));
    game.setCdromImageFile(QStringLiteral("cd.iso"));
    game.setPlayRequestStatus(true);
    GameLaunch(game).run();

    EXPECT_TRUE(user.shown.isEmpty()) << user.texts().join(QLatin1Char('|')).toStdString();
    // "3 hard" stays one argument: the command line's quotes group it, and the recorder prints it
    // on a single line.
    EXPECT_EQ(
        recordedLines(record),
        QStringList({QStringLiteral("setup ") + gameFolder(), QStringLiteral("-s"),
                     QStringLiteral("--"), QStringLiteral("game ") + gameFolder(),
                     QStringLiteral("--level"), QStringLiteral("3 hard"), QStringLiteral("--")}));
    // Mounted before, unmounted by the script and once more by undaemon.
    EXPECT_EQ(recordedLines(daemonRecord),
              QStringList({QStringLiteral("-mount"),
                           QStringLiteral("0,") + installFolder + QStringLiteral("cd.iso"),
                           QStringLiteral("--"), QStringLiteral("-unmount"), QStringLiteral("0"),
                           QStringLiteral("--"), QStringLiteral("-unmount"), QStringLiteral("0"),
                           QStringLiteral("--")}));
    // undaemon.sh in Temp must be gone after the launch, even though its unmount call was
    // recorded.
    EXPECT_FALSE(QFileInfo::exists(mainFolder + QStringLiteral("Temp/undaemon.sh")));
    EXPECT_TRUE(game.wasSetupExecuted());
}

TEST_F(LaunchFixture, AWindowsExeRunsThroughWine) {
    setLaunchWaitLimit(launchLimit);
    const QString record = dir.file(QStringLiteral("wine.txt"));
    makeRecorder(QStringLiteral("bin/wine"), record,
                 QStringLiteral("echo \"$PWD\" >> '") + record + QStringLiteral("'\n"));
    // The folder holding the wine recorder comes first in PATH, so the launch finds it before any
    // real wine.
    ScopedEnvironment path("PATH", QFile::encodeName(dir.file(QStringLiteral("bin"))) + ":" +
                                       qgetenv("PATH"));
    // The file on disk is Game.exe while the command says GAME.EXE. The expected argument shows
    // the launch passing the name as found in the folder, as a full path.
    dir.write(QStringLiteral("games/My Game/Game.exe"), "MZ");
    game.setLoader(loaderFromText(QStringLiteral("windows")));
    game.setGameCommandLine(QStringLiteral("GAME.EXE /nosound"));
    game.setPlayRequestStatus(true);
    GameLaunch(game).run();
    EXPECT_TRUE(user.shown.isEmpty()) << user.texts().join(QLatin1Char('|')).toStdString();
    // Wine is expected to run with the game folder as working directory, receive the exe's
    // absolute path, and then the rest of the command unchanged.
    EXPECT_EQ(recordedLines(record),
              QStringList({gameFolder(), installFolder + QStringLiteral("Game.exe"),
                           QStringLiteral("/nosound"), QStringLiteral("--")}));
}

// A command whose program is not one of the install folder runs nothing: not
// a host command, not a program elsewhere, not one reached through a link
// that leads out of the folder.
TEST_F(LaunchFixture, AWindowsCommandRunsNoProgramFromOutsideTheInstallFolder) {
    setLaunchWaitLimit(launchLimit);
    const QString pwned = dir.file(QStringLiteral("pwned"));
    // A recorder outside the install folder, reached from inside through a symlink. Its record
    // file tool.txt must never appear.
    const QString outside =
        makeRecorder(QStringLiteral("elsewhere/tool.sh"), dir.file(QStringLiteral("tool.txt")));
    ASSERT_TRUE(QFile::link(outside, installFolder + QStringLiteral("tool.sh")));
    game.setLoader(LoaderKind::windows);
    game.setPlayRequestStatus(true);
    // Each case gives the command and the program name the refusal is expected to quote: a shell
    // by name or by path, a PATH command, a relative path climbing out, an absolute outside path,
    // and the in-folder link to an outside file.
    const struct {
        QString command;
        QString program;
    } cases[] = {
        {QStringLiteral("sh -c 'touch ") + pwned + QLatin1Char('\''), QStringLiteral("sh")},
        {QStringLiteral("/bin/sh -c 'touch ") + pwned + QLatin1Char('\''),
         QStringLiteral("/bin/sh")},
        {QStringLiteral("touch ") + pwned, QStringLiteral("touch")},
        {QStringLiteral("../../elsewhere/tool.sh"), QStringLiteral("../../elsewhere/tool.sh")},
        {outside, outside},
        {QStringLiteral("tool.sh"), QStringLiteral("tool.sh")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command.toStdString());
        user.shown.clear();
        game.setGameCommandLine(c.command);
        GameLaunch(game).run();
        EXPECT_EQ(user.texts(),
                  QStringList{QStringLiteral("La riga di comando non avvia un programma presente "
                                             "nella cartella di installazione del gioco. (") +
                              c.program + QLatin1Char(')')});
        // The refusal comes before the launch script is written.
        EXPECT_FALSE(QFileInfo::exists(installFolder + QStringLiteral("Pelmaro_go.sh")));
    }
    // A forced setup that names no program of the folder stops the launch too.
    makeRecorder(QStringLiteral("games/My Game/start.sh"), dir.file(QStringLiteral("game.txt")));
    game.setGameCommandLine(QStringLiteral("start.sh"));
    game.setSetupCommandLine(QStringLiteral("sh -c 'touch ") + pwned + QLatin1Char('\''));
    game.setRunSetupAtFirstLaunch(true);
    user.shown.clear();
    GameLaunch(game).run();
    EXPECT_EQ(user.shown.size(), 1);
    // The refused setup must not be counted as executed, so a later launch would still try it.
    EXPECT_FALSE(game.wasSetupExecuted());
    // No command at all.
    game.setRunSetupAtFirstLaunch(false);
    // A command of spaces only counts as no command and gets its own message, not the
    // outside-program one.
    game.setGameCommandLine(QStringLiteral("  "));
    user.shown.clear();
    GameLaunch(game).run();
    EXPECT_EQ(user.texts(),
              QStringList{QStringLiteral("Specificare il comando per avviare il gioco.")});

    // Final checks over all runs: nothing was touched, the outside tool never ran, and start.sh
    // never ran.
    EXPECT_FALSE(QFileInfo::exists(pwned));
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("tool.txt"))));
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("game.txt"))));
}

TEST_F(LaunchFixture, TheNotesShowBesideTheGameAndWhatIsSavedThereStays) {
    ScriptedNotesWindow notes;
    const QString played = dir.file(QStringLiteral("game.txt"));
    makeRecorder(QStringLiteral("games/My Game/start.sh"), played);
    game.setLoader(LoaderKind::windows);
    // The name holds :, /, <, " and >. Each becomes _ in the notes file name, while the space
    // stays, as the expected path shows.
    game.setName(QStringLiteral("Monkey: Island/2 <\"x\">"));
    // _aCapo_ is the description's line break. It is shown as \n in the window, written as CRLF to
    // the file, and left unchanged in the record.
    game.setDescription(QStringLiteral("First line_aCapo_Second line"));
    game.setGameCommandLine(QStringLiteral("start.sh"));
    game.setPlayRequestStatus(true);
    // byDefault defers to the global setting, which is turned on here, so the notes show.
    game.setShowGameNotesStatus(GameChoice::byDefault);
    Settings::instance().setDefaultShowGameNotes(true);
    const QString file = mainFolder + QStringLiteral("Temp/Monkey_ Island_2 __x__.txt");
    GameLaunch(game).run();
    EXPECT_EQ(notes.shownFiles, QStringList{file});
    EXPECT_EQ(notes.shownGames, QStringList{game.getName()});
    EXPECT_EQ(notes.shownTexts, QStringList{QStringLiteral("First line\nSecond line")});
    // One window was closed, the one shown for this launch.
    EXPECT_EQ(notes.closed, 1);
    EXPECT_EQ(TestFolder::read(file), QByteArray("First line\r\nSecond line"));
    EXPECT_EQ(game.getDescription(), QStringLiteral("First line_aCapo_Second line"));
    EXPECT_FALSE(QFileInfo::exists(installFolder + QStringLiteral("pelmaroGameNotes.sh")));
    // A single -- line means start.sh ran exactly once in this launch, beside the notes.
    EXPECT_EQ(recordedLines(played).count(QStringLiteral("--")), 1);

    // Saved beside the game: the description from now on, so the notes of
    // the next launch too.
    notes.edit = QStringLiteral("First line\nSecond line\nCode: 4711\n");
    GameLaunch(game).run();
    EXPECT_EQ(game.getDescription(),
              QStringLiteral("First line_aCapo_Second line_aCapo_Code: 4711"));
    notes.edit.reset();
    GameLaunch(game).run();
    // With the edit cleared, the third launch shows the saved description, so shownTexts at index
    // 2 holds the three lines.
    EXPECT_EQ(notes.shownTexts.value(2), QStringLiteral("First line\nSecond line\nCode: 4711"));
    EXPECT_EQ(notes.closed, 3);

    // Notes turned off, or no description: no notes file, no window.
    QFile::remove(file);
    game.setShowGameNotesStatus(GameChoice::off);
    GameLaunch(game).run();
    game.setShowGameNotesStatus(GameChoice::on);
    game.setDescription(QStringLiteral("   "));
    GameLaunch(game).run();
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(notes.shownFiles.size(), 3);

    // No window to show them in (no screen): the game plays, nothing is said.
    NotesWindow *mine = setNotesWindow(nullptr);
    game.setDescription(QStringLiteral("Notes"));
    GameLaunch(game).run();
    setNotesWindow(mine);
    // Six -- lines, one per launch so far, so every launch played, including the last one that had
    // no window.
    EXPECT_EQ(recordedLines(played).count(QStringLiteral("--")), 6);
    EXPECT_TRUE(user.shown.isEmpty()) << user.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(LaunchFixture, NothingRunsWithoutTheInstallFolderOrTheEmulator) {
    const QString record = dir.file(QStringLiteral("emu.txt"));
    game.setLoader(LoaderKind::scummVM);
    game.setLoaderExecutablePath(makeRecorder(QStringLiteral("emu/scummvm"), record));
    // The folder is never created. The message's title is the folder without its final slash.
    game.setInstallFolder(dir.file(QStringLiteral("missing/Game/")));
    GameLaunch(game).run();
    ASSERT_EQ(user.shown.size(), 1);
    EXPECT_EQ(user.shown.at(0).text,
              QStringLiteral("La cartella di installazione del gioco non esiste!!"));
    EXPECT_EQ(user.shown.at(0).title, dir.file(QStringLiteral("missing/Game")));

    game.setInstallFolder(installFolder);
    game.setLoader(LoaderKind::dosbox);
    // emu/dosbox is never written, so DOSBox is reported unavailable with that path in
    // parentheses.
    game.setLoaderExecutablePath(dir.file(QStringLiteral("emu/dosbox")));
    GameLaunch(game).run();
    ASSERT_EQ(user.shown.size(), 2);
    EXPECT_EQ(user.shown.at(1).text, QStringLiteral("Dosbox non disponibile (") +
                                         dir.file(QStringLiteral("emu/dosbox")) + QLatin1Char(')'));
    // Neither failure runs the ScummVM recorder or writes the launch script or a DOSBox config.
    EXPECT_FALSE(QFileInfo::exists(record));
    EXPECT_FALSE(QFileInfo::exists(installFolder + QStringLiteral("Pelmaro_go.sh")));
    EXPECT_FALSE(QFileInfo::exists(installFolder + QStringLiteral("Dosbox_cfg.txt")));
}

// An emulator or a game's program that ends with an error status or a
// signal right after its start is told, with the last lines it wrote (the
// game's log keeps them all); one that ends well, or that the wait limit
// ends, is not.
TEST_F(LaunchFixture, AnEmulatorThatFailsAtOnceIsToldWithItsLastLines) {
    QStringList many;
    for (int i = 1; i <= 20; ++i)
        many.append(QStringLiteral("line %1").arg(i));
    // Each body becomes the script of the program under test. The expected outcome and quoted
    // lines differ per case, and two cases expect ran with no message: a clean exit, and a 500 ms
    // limit ending a 60-second sleep.
    const struct {
        const char *label;
        LoaderKind loader;
        QString body;
        int waitLimit;
        LaunchOutcome outcome;
        QStringList lines;
    } cases[] = {
        {"no sound device",
         LoaderKind::scummVM,
         QStringLiteral("echo 'ScummVM 2.7.0'\n"
                        "printf '\\n  \\nERROR: Could not open audio device!\\r\\n' >&2\nexit 1\n"),
         launchLimit,
         LaunchOutcome::failedAtOnce,
         {QStringLiteral("ScummVM 2.7.0"), QStringLiteral("ERROR: Could not open audio device!")}},
        {"killed by a signal",
         LoaderKind::scummVM,
         QStringLiteral("echo 'Segmentation fault ahead'\nkill -SEGV $$\n"),
         launchLimit,
         LaunchOutcome::failedAtOnce,
         // The second line is the launch script's, about its emulator.
         {QStringLiteral("Segmentation fault ahead"), QStringLiteral("Segmentation fault")}},
        {"no output",
         LoaderKind::dosbox,
         QStringLiteral("exit 2\n"),
         launchLimit,
         LaunchOutcome::failedAtOnce,
         {}},
        {"the last lines of many", LoaderKind::windows,
         QStringLiteral(
             "i=1\nwhile [ $i -le 20 ]; do echo \"line $i\"; i=$((i+1)); done\nexit 3\n"),
         launchLimit, LaunchOutcome::failedAtOnce, many.mid(8)},
        {"ends well",
         LoaderKind::scummVM,
         QStringLiteral("echo 'Bye'\nexit 0\n"),
         launchLimit,
         LaunchOutcome::ran,
         {}},
        {"ended by the wait limit",
         LoaderKind::scummVM,
         QStringLiteral("sleep 60\nexit 1\n"),
         500,
         LaunchOutcome::ran,
         {}},
    };
    game.setName(QStringLiteral("Monkey"));
    game.setScummVMGameId(QStringLiteral("monkey"));
    game.setGameCommandLine(QStringLiteral("start.sh"));
    game.setPlayRequestStatus(true);
    // The log path is Temp plus the game's name and .log, using the name set just above.
    const QString log = mainFolder + QStringLiteral("Temp/Monkey.log");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        user.shown.clear();
        setLaunchWaitLimit(c.waitLimit);
        const QString program = c.loader == LoaderKind::windows
                                    ? QStringLiteral("games/My Game/start.sh")
                                    : QStringLiteral("emu/stand-in");
        const QString path =
            dir.write(program, QFile::encodeName(QStringLiteral("#!/bin/sh\n") + c.body));
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ExeOwner);
        game.setLoader(c.loader);
        game.setLoaderExecutablePath(c.loader == LoaderKind::windows ? QString() : path);

        EXPECT_EQ(GameLaunch(game).run(), c.outcome);
        if (c.outcome == LaunchOutcome::ran) {
            EXPECT_TRUE(user.shown.isEmpty()) << user.texts().join(QLatin1Char('|')).toStdString();
            continue;
        }
        // Without quoted lines the message is only the failure text. Otherwise it adds a blank
        // line, the heading with the log path in parentheses and a colon, then the lines joined by
        // newlines.
        QString expected = currentMessage(Message::GameFailedAtOnce);
        if (!c.lines.isEmpty())
            expected += QStringLiteral("\n\n") + currentMessage(Message::LastLinesOfOutput) +
                        QStringLiteral(" (") + log + QStringLiteral("):\n") +
                        c.lines.join(QLatin1Char('\n'));
        ASSERT_EQ(user.shown.size(), 1) << user.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(user.shown.at(0).text, expected) << user.shown.at(0).text.toStdString();
        // The message's title is the game's name.
        EXPECT_EQ(user.shown.at(0).title, QStringLiteral("Monkey"));
    }
}
