/*
 * Checks the launch scripts and Dosbox_cfg.txt that a game launch writes, and the helpers they
 * rely on. A table of ScriptCase values drives one parameterized test. Each case sets up the
 * fixture's game, the Settings defaults, fake CD-ROM drives and a recording Daemon Tools program.
 * It then runs createOrUpdateDosboxFile, launchInfo and writeLaunchScripts, and compares the files
 * with expected texts after fill replaces their placeholders. The other tests cover the forced
 * setup over two launches, a missing Daemon Tools, values holding line breaks, how a Windows
 * command line resolves inside the install folder, sh quoting, and an empty install folder.
 */
#include "LaunchFixture.h"
#include "catalogue/GameLaunch.h"
#include "launch/ShellQuote.h"
#include "launch/WindowsCommand.h"
#include "platform/DriveProvider.h"
#include "support/FakeDriveProvider.h"
#include "support/TestSettings.h"

#include <QProcess>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

// One launch script case. Texts use placeholders: {F} install folder (with
// its '/'), {G} the same without it, {X} emulator, {D} Daemon Tools,
// {INI} ScummVM settings file, {T} temporary folder.
struct ScriptCase {
    // Used as the test name by the instantiation's name generator and by PrintTo, so each entry
    // must be unique and a valid gtest name.
    const char *name;
    // Passed to loaderFromText. Only the exact text "Windows" switches the game and setup command
    // lines to start.sh and setup.sh, so the lowercase "scummvm" case keeps GAME.COM and
    // SETUP.COM.
    const char *loader;
    // Otherwise the expected lines show 1 mounting the physical drive, 2 the image {F}cd/game.iso,
    // and 3 the drive that Daemon Tools mounts.
    int cdromType; // 0: no CD-ROM
    // The play request; with false only the setup is written, and the setup then counts as
    // executed.
    bool play;
    // Text for choiceFromText: "default" takes defaultSound, while "True" or "False" override it.
    // Dosbox_cfg.txt holds the inverse as nosound, so dosboxPlayDefaultsShell (default sound,
    // defaultSound false) expects nosound=True.
    const char *sound;
    // Same rule without inversion: dosboxSetupWithImage's "True" gives fullscreen=True although
    // defaultFullScreen is false.
    const char *fullScreen;
    // Written to Settings before the game is set up; they matter only where the matching text is
    // "default".
    bool defaultSound;
    bool defaultFullScreen;
    // Forces the setup before the game. With Dosbox it fills forced_setup_command_line and empties
    // command_line and boot_command; with Windows the script calls the setup before the game.
    bool setupAtFirstLaunch;
    // The test then uses DISK.IMG as game command line and writes a disk image into the game
    // folder.
    bool bootable;
    // Chooses CRLF batch text or LF sh text, and the script's file name through scriptFileName.
    ScriptForm form;
    QStringList script;      // the launch script, line by line
    // Each is looked up as a whole line after splitting the file on CRLF, so order and other lines
    // are free.
    QStringList dosboxLines; // lines Dosbox_cfg.txt must hold
    // Expected info.setupExecuted; in this table it is true exactly where play is false or the
    // setup is forced.
    bool setupExecutedAfter;
};

// Base of the expected Dosbox batch script: it writes the two arguments into dosboxgo.bat, runs
// the loader on Dosbox_cfg.txt, then deletes dosboxgo.bat. The final empty entry makes the file
// end with an empty line, because the test joins the lines and then adds one more line end.
const QStringList dosboxBatch = {
    QStringLiteral("@echo off"),
    QStringLiteral("set cdromUnmountCommand="),
    QStringLiteral("set file=\"{F}dosboxgo.bat\""),
    QStringLiteral("if exist %file% del %file%"),
    QStringLiteral("echo %%1 > %file%"),
    QStringLiteral("echo %%2 >> %file%"),
    QStringLiteral("set config_file=\"{F}Dosbox_cfg.txt\""),
    QStringLiteral("set loader_filename=\"{X}\""),
    QStringLiteral("%cdromMountCommand%"),
    QStringLiteral("%loader_filename% -noconsole -conf %config_file%"),
    QStringLiteral("%cdromUnmountCommand%"),
    QStringLiteral("del %file%"),
    QStringLiteral("exit"),
    QString(),
};

// Shell form of the same script: values are single-quoted, and the loader's exit status is kept in
// status across the unmount and cleanup and returned by exit. The unmount runs through eval only
// when its variable is not empty.
const QStringList dosboxShell = {
    QStringLiteral("#!/bin/sh"),
    QStringLiteral("cdromUnmountCommand="),
    QStringLiteral("file='{F}dosboxgo.bat'"),
    QStringLiteral("if [ -e \"$file\" ]; then rm -f -- \"$file\"; fi"),
    QStringLiteral("printf '%%1 \\r\\n' > \"$file\""),
    QStringLiteral("printf '%%2 \\r\\n' >> \"$file\""),
    QStringLiteral("config_file='{F}Dosbox_cfg.txt'"),
    QStringLiteral("loader_filename='{X}'"),
    QStringLiteral("\"$loader_filename\" -conf \"$config_file\""),
    QStringLiteral("status=$?"),
    QStringLiteral("if [ -n \"$cdromUnmountCommand\" ]; then eval \"$cdromUnmountCommand\"; fi"),
    QStringLiteral("rm -f -- \"$file\""),
    QStringLiteral("exit \"$status\""),
    QString(),
};

// Takes the list by value so the shared base stays unchanged. It is used with index 1, the empty
// cdromUnmountCommand line, to put in a Daemon Tools unmount.
QStringList withLine(QStringList lines, int index, const QString &line) {
    lines[index] = line;
    return lines;
}

// Expected ScummVM batch script with the sound and full screen options filled in. The two spaces
// after %loader_ini% and the trailing space are part of the compared text.
QStringList scummBatch(const QString &sound, const QString &fullScreen) {
    return {
        QStringLiteral("@echo off"),
        QStringLiteral("set cdromUnmountCommand="),
        QStringLiteral("set loader_ini=\"{INI}\""),
        QStringLiteral("set loader_filename=\"{X}\""),
        QStringLiteral("set game_folder=\"{G}\""),
        QStringLiteral("set sound=") + sound,
        QStringLiteral("set fullscreen=") + fullScreen,
        QStringLiteral("set game_id=\"monkey-it\""),
        QStringLiteral("%cdromMountCommand%"),
        QStringLiteral("%loader_filename% -p%game_folder% --aspect-ratio -c%loader_ini%  "
                       "--savepath=%game_folder% %fullscreen% %sound% -n %game_id% "),
        QStringLiteral("%cdromUnmountCommand%"),
        QString(),
    };
}

// $fullscreen and $sound stay unquoted so sh splits them into separate options. That is why a
// sound value of several options is itself single-quoted, while an empty value is written bare
// rather than as ''.
QStringList scummShell(const QString &sound, const QString &fullScreen) {
    return {
        QStringLiteral("#!/bin/sh"),
        QStringLiteral("cdromUnmountCommand="),
        QStringLiteral("loader_ini='{INI}'"),
        QStringLiteral("loader_filename='{X}'"),
        QStringLiteral("game_folder='{G}'"),
        QStringLiteral("sound=") + sound,
        QStringLiteral("fullscreen=") + fullScreen,
        QStringLiteral("game_id='monkey-it'"),
        QStringLiteral("\"$loader_filename\" -p\"$game_folder\" --aspect-ratio -c\"$loader_ini\" "
                       "--savepath=\"$game_folder\" $fullscreen $sound -n \"$game_id\""),
        QStringLiteral("status=$?"),
        QStringLiteral(
            "if [ -n \"$cdromUnmountCommand\" ]; then eval \"$cdromUnmountCommand\"; fi"),
        QStringLiteral("exit \"$status\""),
        QString(),
    };
}

// Takes the place of the empty unmount line when Daemon Tools handles the CD-ROM in a batch
// script.
const QString batchUnmount = QStringLiteral("set cdromUnmountCommand=\"{D}\" -unmount 0");
// Quoted twice: the tool path is single-quoted inside the command, and the whole command is quoted
// again to be stored in the variable and later run by eval. Each inner quote therefore becomes the
// close, escaped quote, reopen sequence.
const QString shellUnmount = QStringLiteral("cdromUnmountCommand=''\\''{D}'\\'' -unmount 0'");

// Test names and failure output show the case's name.
void PrintTo(const ScriptCase &c, std::ostream *out) {
    *out << c.name;
}

// Built once in a function-local static and returned by reference, so ValuesIn reads a list that
// lives for the whole run.
const QList<ScriptCase> &scriptCases() {
    // Fields follow ScriptCase's order. In scummvmSoundOffWindowBatch, default sound with
    // defaultSound false gives -m0 -s0 -r0, and full screen "False" gives -F. In
    // scummvmSoundOnFullScreenShell, sound "True" gives no option, and full screen defaulting to
    // true gives -f.
    static const QList<ScriptCase> cases = {
        {"dosboxPlayDefaultsBatch",
         "Dosbox",
         0,
         true,
         "default",
         "default",
         true,
         false,
         false,
         false,
         ScriptForm::batch,
         dosboxBatch,
         {QStringLiteral("Set forced_setup_command_line = "),
          QStringLiteral("set command_line=\"GAME.COM play\""),
          QStringLiteral("set game_folder=\"{G}\""), QStringLiteral("nosound=False"),
          QStringLiteral("fullscreen=False"), QStringLiteral("set nosound="),
          QStringLiteral("set fullscreen=")},
         false},
        {"dosboxPlayDefaultsShell",
         "Dosbox",
         0,
         true,
         "default",
         "default",
         false,
         true,
         false,
         false,
         ScriptForm::shell,
         dosboxShell,
         {QStringLiteral("set command_line=\"GAME.COM play\""), QStringLiteral("nosound=True"),
          QStringLiteral("fullscreen=True")},
         false},
        {"dosboxSetupWithImage",
         "Dosbox",
         2,
         false,
         "False",
         "True",
         true,
         false,
         false,
         false,
         ScriptForm::shell,
         dosboxShell,
         {QStringLiteral("set cdromImageCommand=\"{F}cd/game.iso\" -t iso"),
          QStringLiteral("set cdromPhysicalCommand="),
          QStringLiteral("imgmount d %cdromImageCommand%"),
          QStringLiteral("set command_line=\"SETUP.COM setup\""), QStringLiteral("nosound=True"),
          QStringLiteral("fullscreen=True")},
         true},
        {"dosboxBootableWithForcedSetupAndDrive",
         "Dosbox",
         1,
         true,
         "True",
         "False",
         false,
         true,
         true,
         true,
         ScriptForm::batch,
         dosboxBatch,
         {QStringLiteral("set cdromPhysicalCommand=\"/media/u/GAME/\" -usecd 0 -t cdrom -ioctl"),
          QStringLiteral("set cdromImageCommand="),
          QStringLiteral("mount d %cdromPhysicalCommand%"),
          QStringLiteral("set forced_setup_command_line=\"SETUP.COM setup\""),
          // The setup runs in secure mode, where nothing boots.
          QStringLiteral("set command_line=\"\""), QStringLiteral("set boot_command="),
          QStringLiteral("nosound=False"), QStringLiteral("fullscreen=False")},
         true},
        {"dosboxBootableBootsItsImage",
         "Dosbox",
         0,
         true,
         "default",
         "default",
         true,
         false,
         false,
         true,
         ScriptForm::shell,
         dosboxShell,
         {QStringLiteral("set boot_command=boot DISK.IMG"), QStringLiteral("%boot_command%"),
          QStringLiteral("config -securemode"), QStringLiteral("set command_line=\"\"")},
         false},
        {"dosboxDaemonToolsBatch",
         "Dosbox",
         3,
         true,
         "default",
         "default",
         true,
         false,
         false,
         false,
         ScriptForm::batch,
         withLine(dosboxBatch, 1, batchUnmount),
         {QStringLiteral("set cdromPhysicalCommand=\"/media/u/GAME/\" -usecd 0 -t cdrom -ioctl"),
          QStringLiteral("set cdromImageCommand=")},
         false},
        {"dosboxDaemonToolsShell",
         "Dosbox",
         3,
         true,
         "default",
         "default",
         true,
         false,
         false,
         false,
         ScriptForm::shell,
         withLine(dosboxShell, 1, shellUnmount),
         {QStringLiteral("set cdromPhysicalCommand=\"/media/u/GAME/\" -usecd 0 -t cdrom -ioctl")},
         false},
        {"scummvmSoundOffWindowBatch",
         "ScummVM",
         0,
         true,
         "default",
         "False",
         false,
         true,
         false,
         false,
         ScriptForm::batch,
         scummBatch(QStringLiteral("-m0 -s0 -r0"), QStringLiteral("-F")),
         {},
         false},
        {"scummvmSoundOnFullScreenShell",
         "scummvm",
         0,
         true,
         "True",
         "default",
         false,
         true,
         false,
         false,
         ScriptForm::shell,
         scummShell(QString(), QStringLiteral("-f")),
         {},
         false},
        {"scummvmSoundOffShell",
         "ScummVM",
         0,
         true,
         "default",
         "False",
         false,
         true,
         false,
         false,
         ScriptForm::shell,
         scummShell(QStringLiteral("'-m0 -s0 -r0'"), QStringLiteral("-F")),
         {},
         false},
        {"scummvmDaemonToolsShell",
         "ScummVM",
         3,
         true,
         "default",
         "default",
         true,
         false,
         false,
         false,
         ScriptForm::shell,
         withLine(scummShell(QString(), QStringLiteral("-F")), 1, shellUnmount),
         {},
         false},
        {"windowsForcedSetupWithDaemonToolsBatch",
         "Windows",
         3,
         true,
         "default",
         "default",
         true,
         false,
         true,
         false,
         ScriptForm::batch,
         {QStringLiteral("@echo off"), QStringLiteral("cd \"{F}\""), QStringLiteral("{F2}"),
          QStringLiteral("\"{D}\" -mount 0,\"{F}cd/game.iso\""),
          QStringLiteral("call \"setup.sh -s\""), QStringLiteral("\"start.sh --level 3\""),
          QStringLiteral("\"{D}\" -unmount 0")},
         {},
         true},
        {"windowsForcedSetupWithDaemonToolsShell",
         "Windows",
         3,
         true,
         "default",
         "default",
         true,
         false,
         true,
         false,
         ScriptForm::shell,
         {QStringLiteral("#!/bin/sh"), QStringLiteral("cd '{F}' || exit 1"),
          QStringLiteral("'{D}' -mount 0,'{F}cd/game.iso'"), QStringLiteral("'{F}setup.sh' '-s'"),
          QStringLiteral("'{F}start.sh' '--level' '3'"), QStringLiteral("status=$?"),
          QStringLiteral("'{D}' -unmount 0"), QStringLiteral("exit \"$status\"")},
         {},
         true},
        {"windowsSetupOnlyShell",
         "Windows",
         1,
         false,
         "default",
         "default",
         true,
         false,
         true,
         false,
         ScriptForm::shell,
         {QStringLiteral("#!/bin/sh"), QStringLiteral("cd '{F}' || exit 1"),
          QStringLiteral("'{F}setup.sh' '-s'"), QStringLiteral("status=$?"),
          QStringLiteral("exit \"$status\"")},
         {},
         true},
        {"windowsSetupOnlyBatch",
         "Windows",
         2,
         false,
         "default",
         "default",
         true,
         false,
         false,
         false,
         ScriptForm::batch,
         {QStringLiteral("@echo off"), QStringLiteral("cd \"{F}\""), QStringLiteral("{F2}"),
          QStringLiteral("\"setup.sh -s\"")},
         {},
         true},
    };
    return cases;
}

// Fixture of the table test; the test sets emulator and daemonTools before calling fill.
class LaunchScriptText : public LaunchFixture, public ::testing::WithParamInterface<ScriptCase> {
protected:
    // Turns placeholder text into concrete text. {F2} becomes the first two characters of the
    // install folder and {INI} the ScummVM settings file under mainFolder. An unset emulator or
    // daemonTools leaves its placeholder replaced by an empty string.
    QString fill(QString text) const {
        text.replace(QStringLiteral("{F2}"), installFolder.left(2));
        text.replace(QStringLiteral("{F}"), installFolder);
        text.replace(QStringLiteral("{G}"), gameFolder());
        text.replace(QStringLiteral("{X}"), emulator);
        text.replace(QStringLiteral("{D}"), daemonTools);
        text.replace(QStringLiteral("{INI}"),
                     mainFolder + QStringLiteral("Config/Emulators/ScummVM/ScummVM.ini"));
        return text;
    }

    // Loader path named after the case's loader; it reaches the scripts as {X}.
    QString emulator;
    // The recording program registered as Daemon Tools; its calls are read back from daemon.txt.
    QString daemonTools;
};

} // namespace

// Runs one table case end to end, then checks the script, the Dosbox file, the setup flag, the
// shown messages and the Daemon Tools traces.
TEST_P(LaunchScriptText, ScriptAndDosboxFileAfterTheReplacements) {
    const ScriptCase &c = GetParam();
    Settings &config = Settings::instance();
    config.setDefaultSound(c.defaultSound);
    config.setDefaultFullScreen(c.defaultFullScreen);

    emulator = dir.file(QStringLiteral("emulators/") + QLatin1String(c.loader));
    daemonTools =
        makeRecorder(QStringLiteral("tools/daemon"), dir.file(QStringLiteral("daemon.txt")));
    // Registered for every case, but only cdromType 3 with an emulator loader may call it; the
    // other cases must leave no daemon.txt.
    registerDaemonTools(daemonTools);
    // Owner-executable scripts for the Windows loader's command lines, which resolve only to
    // programs inside the install folder.
    for (const char *program : {"games/My Game/setup.sh", "games/My Game/start.sh"})
        QFile::setPermissions(dir.write(QLatin1String(program), "#!/bin/sh\n"),
                              QFileDevice::ReadOwner | QFileDevice::ExeOwner);

    // The CD-ROM drives: the Daemon Tools drive gets its label with the mount.
    FakeDriveProvider drives;
    const CdromDriveInfo data{QStringLiteral("/dev/sr0"), QStringLiteral("/media/u/DATA/"),
                              QStringLiteral("DATA")};
    // For Daemon Tools the provider hands out one queued listing per call. Before the mount,
    // /dev/sr1 has no mount point; after it, sr1 is mounted as GAME. The expected lines use
    // /media/u/GAME/, never the DATA mount present in both listings.
    if (c.cdromType == 3) {
        drives.upcoming.enqueue({data, {QStringLiteral("/dev/sr1"), {}, {}}});
        drives.upcoming.enqueue({data,
                                 {QStringLiteral("/dev/sr1"), QStringLiteral("/media/u/GAME/"),
                                  QStringLiteral("GAME")}});
    } else {
        // The other kinds see one fixed listing with the game disc already mounted.
        drives.drives = {
            {QStringLiteral("/dev/sr1"), QStringLiteral("/media/u/GAME/"), QStringLiteral("GAME")}};
    }

    game.setLoader(loaderFromText(QLatin1String(c.loader)));
    game.setLoaderExecutablePath(emulator);
    // Exact-text comparison, so only "Windows" takes the shell programs.
    game.setGameCommandLine(QLatin1String(c.loader) == QLatin1String("Windows")
                                ? QStringLiteral("start.sh --level 3")
                                : QStringLiteral("GAME.COM play"));
    game.setSetupCommandLine(QLatin1String(c.loader) == QLatin1String("Windows")
                                 ? QStringLiteral("setup.sh -s")
                                 : QStringLiteral("SETUP.COM setup"));
    game.setScummVMGameId(QStringLiteral("monkey-it"));
    game.setCdromStatus(c.cdromType != 0);
    // With no CD-ROM the status is off and kind 1 is set, so 0 is never cast to CdromKind.
    game.setCdromType(static_cast<CdromKind>(c.cdromType == 0 ? 1 : c.cdromType));
    // Relative to the install folder; the scripts show it as {F}cd/game.iso.
    game.setCdromImageFile(QStringLiteral("cd/game.iso"));
    game.setSoundStatus(choiceFromText(QLatin1String(c.sound)));
    game.setFullScreenStatus(choiceFromText(QLatin1String(c.fullScreen)));
    game.setRunSetupAtFirstLaunch(c.setupAtFirstLaunch);
    game.setBootableStatus(c.bootable);
    game.setPlayRequestStatus(c.play);
    // A bootable game boots a disk image of its folder.
    if (c.bootable) {
        // The boot command keeps this text as written: boot DISK.IMG.
        game.setGameCommandLine(QStringLiteral("DISK.IMG"));
        dir.write(QStringLiteral("games/My Game/disk.img"), "image");
    }

    // A script left by an older launch is replaced, not appended to.
    const QString scriptName = scriptFileName(QStringLiteral("Pelmaro_go"), c.form);
    // CRLF text including a set file line; the whole-file comparison below fails if any of it
    // remains.
    dir.write(QStringLiteral("games/My Game/") + scriptName, "old script\r\nset file=old\r\n");

    // For non-Dosbox loaders this must still return true while writing no Dosbox_cfg.txt.
    ASSERT_TRUE(GameLaunch(game).createOrUpdateDosboxFile(installFolder));
    GameLaunchInfo info = GameLaunch(game).launchInfo();
    GameLauncher launcher(info, c.form);
    ASSERT_TRUE(launcher.writeLaunchScripts());
    // The script lies directly in the install folder, under the name scriptFileName gives for the
    // form.
    EXPECT_EQ(launcher.launchScriptPath(), installFolder + scriptName);

    // Batch scripts end lines with CRLF, shell scripts with LF.
    const QString lineEnd =
        c.form == ScriptForm::batch ? QStringLiteral("\r\n") : QStringLiteral("\n");
    // {"a", "b", ""} joined with LF, plus one LF, gives a LF b LF LF; the Windows lists have no
    // empty entry and end after a single line end.
    const QString expected = fill(c.script.join(lineEnd) + lineEnd);
    EXPECT_EQ(QString::fromUtf8(TestFolder::read(installFolder + scriptName)), expected);

    // Split on CRLF, so a line ending in LF alone, or with extra trailing text, would not match.
    const QStringList dosboxFile =
        QString::fromUtf8(TestFolder::read(installFolder + QStringLiteral("Dosbox_cfg.txt")))
            .split(QStringLiteral("\r\n"));
    for (const QString &line : c.dosboxLines)
        EXPECT_TRUE(dosboxFile.contains(fill(line))) << fill(line).toStdString();
    // Only the Dosbox loader may leave a Dosbox_cfg.txt.
    if (QLatin1String(c.loader) != QLatin1String("Dosbox")) {
        EXPECT_FALSE(QFileInfo::exists(installFolder + QStringLiteral("Dosbox_cfg.txt")));
    }

    EXPECT_EQ(info.setupExecuted, c.setupExecutedAfter);
    // Nothing may be shown to the user; on failure every shown text is printed, joined by |.
    EXPECT_TRUE(user.shown.isEmpty()) << user.texts().join(QLatin1Char('|')).toStdString();

    // Daemon Tools: the emulators' launch unmounts and mounts at once (the
    // Windows launch mounts in its script); Windows leaves undaemon behind.
    const QString temp = Settings::instance().getTempPath();
    // Left in the temporary folder only by a Windows launch through Daemon Tools.
    const QString undaemon = temp + scriptFileName(QStringLiteral("undaemon"), c.form);
    // The emulator launches call Daemon Tools directly: the recorded lines must show the unmount
    // of drive 0 before the mount of the install folder's image. No mountImage script may be left
    // in the temporary folder.
    if (c.cdromType == 3 && QLatin1String(c.loader) != QLatin1String("Windows")) {
        EXPECT_EQ(recordedLines(dir.file(QStringLiteral("daemon.txt"))),
                  QStringList({QStringLiteral("-unmount"), QStringLiteral("0"),
                               QStringLiteral("--"), QStringLiteral("-mount"),
                               QStringLiteral("0,") + installFolder + QStringLiteral("cd/game.iso"),
                               QStringLiteral("--")}));
        EXPECT_FALSE(
            QFileInfo::exists(temp + scriptFileName(QStringLiteral("mountImage"), c.form)));
    } else {
        EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("daemon.txt"))));
    }
    // The undaemon file holds just the unmount command, quoted for its form and with no line end.
    if (c.cdromType == 3 && QLatin1String(c.loader) == QLatin1String("Windows"))
        EXPECT_EQ(QString::fromUtf8(TestFolder::read(undaemon)),
                  fill(c.form == ScriptForm::batch ? QStringLiteral("\"{D}\" -unmount 0")
                                                   : QStringLiteral("'{D}' -unmount 0")));
    else
        EXPECT_FALSE(QFileInfo::exists(undaemon));
}

// Names each instance after the case's name field.
INSTANTIATE_TEST_SUITE_P(launchScripts, LaunchScriptText, ::testing::ValuesIn(scriptCases()),
                         [](const ::testing::TestParamInfo<ScriptCase> &caseInfo) {
                             return std::string(caseInfo.param.name);
                         });

// The same game goes through two launches with setup at first launch. The first writes the forced
// setup command and marks the setup executed. The second, seeing that flag, writes the empty form,
// the same line dosboxPlayDefaultsBatch expects.
TEST_F(LaunchFixture, TheSecondLaunchLeavesTheForcedSetupEmpty) {
    game.setLoader(LoaderKind::dosbox);
    game.setLoaderExecutablePath(dir.file(QStringLiteral("dosbox")));
    game.setGameCommandLine(QStringLiteral("GAME.COM"));
    game.setSetupCommandLine(QStringLiteral("SETUP.COM"));
    game.setRunSetupAtFirstLaunch(true);
    game.setPlayRequestStatus(true);
    const QString file = installFolder + QStringLiteral("Dosbox_cfg.txt");
    for (const char *expected :
         {"set forced_setup_command_line=\"SETUP.COM\"", "Set forced_setup_command_line = "}) {
        // The Dosbox file is rebuilt before each script write, so the second pass reads the flag
        // set by the first.
        ASSERT_TRUE(GameLaunch(game).createOrUpdateDosboxFile(installFolder));
        ASSERT_TRUE(GameLaunch(game).writeLaunchScripts());
        EXPECT_TRUE(QString::fromUtf8(TestFolder::read(file))
                        .split(QStringLiteral("\r\n"))
                        .contains(QLatin1String(expected)))
            << expected;
        // Still true after the second pass: the flag stays set once the forced setup has run.
        EXPECT_TRUE(game.wasSetupExecuted());
    }
}

// Daemon Tools is never registered, so the kind 3 CD-ROM cannot be mounted. The scripts are still
// written, the physical command stays empty, and the forced setup is written although
// setupExecuted is already true.
TEST_F(LaunchFixture, WithoutDaemonToolsTheScriptsAreWrittenAndTheSetupIsForcedAgain) {
    game.setLoader(LoaderKind::dosbox);
    game.setLoaderExecutablePath(dir.file(QStringLiteral("dosbox")));
    game.setGameCommandLine(QStringLiteral("GAME.COM"));
    game.setSetupCommandLine(QStringLiteral("SETUP.COM"));
    game.setCdromStatus(true);
    game.setCdromType(static_cast<CdromKind>(3));
    game.setCdromImageFile(QStringLiteral("cd.iso"));
    game.setRunSetupAtFirstLaunch(true);
    game.setSetupExecutedStatus(true);
    game.setPlayRequestStatus(true);
    // Built with no drives; only its call count is checked.
    FakeDriveProvider drives;
    ASSERT_TRUE(GameLaunch(game).createOrUpdateDosboxFile(installFolder));
    ASSERT_TRUE(GameLaunch(game).writeLaunchScripts());
    // Message 225 only: no drive is looked for, so no message 224.
    EXPECT_EQ(user.texts(), QStringList{QStringLiteral("Daemon Tools non trovato.")});
    EXPECT_EQ(drives.calls, 1); // the list before the mount, nothing more
    const QString dosbox =
        QString::fromUtf8(TestFolder::read(installFolder + QStringLiteral("Dosbox_cfg.txt")));
    EXPECT_TRUE(dosbox.contains(QStringLiteral("\r\nset cdromPhysicalCommand=\r\n")));
    EXPECT_TRUE(
        dosbox.contains(QStringLiteral("\r\nset forced_setup_command_line=\"SETUP.COM\"\r\n")));
    // With no Daemon Tools path, the shell unmount keeps its double quoting around an empty
    // string.
    EXPECT_TRUE(QString::fromUtf8(TestFolder::read(installFolder + QStringLiteral("Pelmaro_go.sh")))
                    .contains(QStringLiteral("\ncdromUnmountCommand=''\\'''\\'' -unmount 0'\n")));
}

// Each case puts a line break into a value that reaches the script or Dosbox_cfg.txt: the game
// command, the ScummVM game id or the install folder. run must refuse before writing anything or
// starting the loader.
TEST_F(LaunchFixture, ValuesWithLineBreaksAreRefused) {
    struct BreakCase {
        const char *loader;
        QString gameCommand;
        QString gameId;
        QString installFolder;
    };
    const QList<BreakCase> cases = {
        {"Dosbox", QStringLiteral("GAME.COM\r\nmount e /"), QStringLiteral("x"),
         QStringLiteral("a/")},
        {"ScummVM", QStringLiteral("x"), QStringLiteral("id\nloader_filename=/bin/rm"),
         QStringLiteral("b/")},
        {"ScummVM", QStringLiteral("x"), QStringLiteral("id"), QStringLiteral("c\nd/")},
        {"Windows", QStringLiteral("start.sh\ntouch pwned"), QStringLiteral("id"),
         QStringLiteral("e/")},
        {"Dosbox", QStringLiteral("GAME.COM"), QStringLiteral("x"),
         QStringLiteral("f\n[autoexec]\nmount e x/")},
    };
    for (const BreakCase &c : cases) {
        // A different install folder per case, so the emptiness check below sees only this case's
        // writes.
        setInstallFolder(c.installFolder);
        game.setLoader(loaderFromText(QLatin1String(c.loader)));
        // The recorder leaves emu.txt only if the loader is actually started.
        game.setLoaderExecutablePath(
            makeRecorder(QStringLiteral("emu"), dir.file(QStringLiteral("emu.txt"))));
        game.setGameCommandLine(c.gameCommand);
        game.setScummVMGameId(c.gameId);
        game.setPlayRequestStatus(true);
        // Cleared so that last() is this case's message.
        user.shown.clear();
        GameLaunch(game).run();
        // Message 171 and the advice, and nothing ran.
        ASSERT_FALSE(user.shown.isEmpty()) << c.loader;
        EXPECT_TRUE(user.shown.last().text.startsWith(
            QStringLiteral("Impossibile aggiornare i file necessari all'esecuzione del gioco.\r\n"
                           "Provare a ricaricare le informazioni dal file zip e riprovare ad "
                           "avviare il gioco.\r\n\r\nConfigurazione->Configura gioco->Parametri->"
                           "Ricarica dal file zip")))
            << user.shown.last().text.toStdString();
        EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("emu.txt"))));
        // Refused before the first write: not even Dosbox_cfg.txt is there.
        EXPECT_TRUE(QDir(installFolder)
                        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                        .isEmpty())
            << c.loader;
    }
}

// Only a program of the install folder runs: Windows programs through wine,
// native ones directly, by their path inside the folder.
TEST(LaunchScriptsTest, WindowsCommandsRunOnlyProgramsOfTheInstallFolder) {
    // Builds an install folder holding executable scripts, a Windows program, a batch file, a
    // plain text file, and symbolic links pointing inside and outside it.
    TestFolder dir;
    const auto executable = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
    const QString folder = dir.file(QStringLiteral("game/"));
    QFile::setPermissions(dir.write(QStringLiteral("game/start.sh"), "#!/bin/sh\n"), executable);
    QFile::setPermissions(dir.write(QStringLiteral("game/bin/Run.sh"), "#!/bin/sh\n"), executable);
    dir.write(QStringLiteral("game/GAME.EXE"), "MZ");
    dir.write(QStringLiteral("game/Install.bat"), "@echo off");
    dir.write(QStringLiteral("game/readme.txt"), "text");
    QFile::setPermissions(dir.write(QStringLiteral("outside.sh"), "#!/bin/sh\n"), executable);
    dir.write(QStringLiteral("OUT.EXE"), "MZ");
    QDir().mkpath(dir.file(QStringLiteral("game/links")));
    // Links whose own path is inside the folder but whose target is outside must be refused; the
    // link to start.sh is accepted under its link path.
    ASSERT_TRUE(QFile::link(dir.file(QStringLiteral("outside.sh")), folder + u"links/out.sh"_s));
    ASSERT_TRUE(QFile::link(QStringLiteral("/bin/sh"), folder + u"links/sh"_s));
    ASSERT_TRUE(QFile::link(dir.file(QStringLiteral("OUT.EXE")), folder + u"links/out.exe"_s));
    ASSERT_TRUE(QFile::link(folder + u"start.sh"_s, folder + u"links/start.sh"_s));

    const QString wine = dir.write(QStringLiteral("bin/wine"), "#!/bin/sh\n");
    QFile::setPermissions(wine, executable);
    // While path lives, PATH holds only this bin folder, so the stub is the wine that Windows
    // programs resolve to.
    ScopedEnvironment path("PATH", QFile::encodeName(dir.file(QStringLiteral("bin"))));

    using Refusal = WindowsCommand::Refusal;
    // Quoting keeps "a b" one word. Backslashes and letter case are matched to the real file, so
    // bin\run.SH gives bin/Run.sh. GAME without extension finds GAME.EXE, and .exe or .bat
    // programs get the wine path as first word. Refused commands have no words.
    const struct {
        QString command;
        Refusal refused;
        QStringList words;
    } cases[] = {
        {u"start.sh \"a b\" c"_s, Refusal::none, {folder + u"start.sh"_s, u"a b"_s, u"c"_s}},
        {u"bin\\run.SH -x"_s, Refusal::none, {folder + u"bin/Run.sh"_s, u"-x"_s}},
        {folder + u"start.sh"_s, Refusal::none, {folder + u"start.sh"_s}},
        {u"links/start.sh"_s, Refusal::none, {folder + u"links/start.sh"_s}},
        {u"game.exe /s"_s, Refusal::none, {wine, folder + u"GAME.EXE"_s, u"/s"_s}},
        {u"GAME /s"_s, Refusal::none, {wine, folder + u"GAME.EXE"_s, u"/s"_s}},
        {u"install.BAT"_s, Refusal::none, {wine, folder + u"Install.bat"_s}},
        {QString(), Refusal::empty, {}},
        {u"   "_s, Refusal::empty, {}},
        {u"sh -c 'touch pwned'"_s, Refusal::notInInstallFolder, {}},
        {u"/bin/sh -c x"_s, Refusal::notInInstallFolder, {}},
        {u"../outside.sh"_s, Refusal::notInInstallFolder, {}},
        {dir.file(QStringLiteral("outside.sh")), Refusal::notInInstallFolder, {}},
        {u"links/out.sh"_s, Refusal::notInInstallFolder, {}},
        {u"links/sh -c x"_s, Refusal::notInInstallFolder, {}},
        {u"links/out.exe"_s, Refusal::notInInstallFolder, {}},
        {u"readme.txt"_s, Refusal::notInInstallFolder, {}},
        {u"bin"_s, Refusal::notInInstallFolder, {}},
        {u"missing.exe"_s, Refusal::notInInstallFolder, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command.toStdString());
        const WindowsCommand command = resolveWindowsCommand(c.command, folder);
        EXPECT_EQ(command.refused, c.refused);
        EXPECT_EQ(command.words, c.words);
    }
    // A refused command still reports its first word as program.
    EXPECT_EQ(resolveWindowsCommand(u"sh -c x"_s, folder).program, u"sh"_s);

    // Without wine a Windows program does not run at all; native ones still do.
    QFile::remove(wine);
    EXPECT_EQ(resolveWindowsCommand(u"GAME.EXE"_s, folder).refused, Refusal::noWine);
    EXPECT_EQ(resolveWindowsCommand(u"start.sh"_s, folder).refused, Refusal::none);
}

// Each hostile value goes through a real /bin/sh. printf reuses the format '%s' for every argument
// and adds no separator, so one shellQuote word plus two shellQuoteWords words must print the
// value exactly three times. Any split, expansion or extra word changes the output.
TEST(LaunchScriptsTest, QuotingForSh) {
    EXPECT_EQ(shellQuote(QString()), QStringLiteral("''"));
    EXPECT_EQ(shellQuote(QStringLiteral("it's")), QStringLiteral("'it'\\''s'"));
    // Whatever the value holds, sh gives back exactly the value as one word.
    const QStringList hostile = {
        QStringLiteral("a'b"),
        QStringLiteral("$(touch pwned)"),
        QStringLiteral("`touch pwned`"),
        QStringLiteral("x; touch pwned"),
        QStringLiteral("$HOME \"q\" \\ *"),
        QStringLiteral("line\nbreak"),
        QStringLiteral("''\\''"),
        QStringLiteral("-n"),
    };
    // The shell runs in this folder, so a command that escaped its quoting would create pwned
    // here, which is checked at the end.
    TestFolder dir;
    for (const QString &value : hostile) {
        QProcess sh;
        sh.setWorkingDirectory(dir.path());
        sh.start(QStringLiteral("/bin/sh"),
                 {QStringLiteral("-c"), QStringLiteral("printf '%s' ") + shellQuote(value) +
                                            QStringLiteral(" ") + shellQuoteWords({value, value})});
        ASSERT_TRUE(sh.waitForFinished(10000));
        EXPECT_EQ(QString::fromUtf8(sh.readAllStandardOutput()), value + value + value);
    }
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("pwned"))));
}

// The current directory becomes the test folder, which holds a Pelmaro_go.sh. A script written for
// an empty folder, relative to the current directory, would overwrite it. Every loader must return
// false and leave the file's text as kept.
TEST_F(LaunchFixture, AnEmptyInstallFolderWritesNothingAnywhere) {
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    dir.write(QStringLiteral("Pelmaro_go.sh"), "kept");
    game.setInstallFolder(QString());
    game.setLoaderExecutablePath(dir.file(QStringLiteral("emu")));
    for (const char *loader : {"Dosbox", "ScummVM", "Windows"}) {
        game.setLoader(loaderFromText(QLatin1String(loader)));
        EXPECT_FALSE(GameLaunch(game).writeLaunchScripts()) << loader;
    }
    EXPECT_EQ(TestFolder::read(dir.file(QStringLiteral("Pelmaro_go.sh"))), QByteArray("kept"));
    QDir::setCurrent(previous);
}
