/*
 * Exercises the writing of Dosbox_cfg.txt by GameLaunch::createOrUpdateDosboxFile, together with
 * the shared settings template and dosboxSettingsLines. The settings part comes from the file
 * already in the folder, or else from the game's own settings lines, which for a new game equal
 * the template. Everything from a line DOSBox reads as an [autoexec] header onward is dropped, and
 * a freshly built [autoexec] block follows. The result is Windows-1252 text with CR LF line ends
 * and even length, written by replacing the file, and a refused or failed write leaves the old
 * file untouched.
 */
#include "launch/DosboxConfigFile.h"
#include "catalogue/Game.h"
#include "catalogue/GameLaunch.h"
#include "platform/LogCategories.h"
#include "platform/Windows1252.h"
#include "settings/Settings.h"
#include "storage/DosboxTemplate.h"
#include "support/TestFolder.h"
#include "support/TestSettings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

const QString crLf = QStringLiteral("\r\n");

// The [autoexec] block for a game installed in installFolder, with the CD-ROM
// lines given; a bootable game boots just before secure mode.
QStringList autoexecBlock(const QString &installFolder, const QStringList &cdLines = {},
                          bool bootable = false) {
    // The order matters to every comparison: variables, the optional boot variable, the CD-ROM
    // lines, the C: mount, the writeconf line naming the install folder, the optional boot
    // command, secure mode, then the game's batch file and exit.
    QStringList lines = {
        QStringLiteral("[autoexec]"),
        QStringLiteral("# Lines in this section will be run at startup."),
        QStringLiteral("Set forced_setup_command_line = "),
        QStringLiteral("Set command_line = "),
        QStringLiteral("Set game_folder = "),
        QStringLiteral("set nosound="),
        QStringLiteral("set fullscreen="),
    };
    if (bootable)
        lines += QStringLiteral("Set boot_command = ");
    lines += cdLines;
    lines += {
        QStringLiteral("mount c %game_folder%"),
        QStringLiteral("c:"),
        QStringLiteral("config -writeconf \"") + installFolder + QStringLiteral("Dosbox_cfg.txt\""),
    };
    if (bootable)
        lines += QStringLiteral("%boot_command%");
    lines += QStringLiteral("config -securemode");
    lines += {
        QStringLiteral("call dosboxgo.bat %forced_setup_command_line% %command_line%"),
        QStringLiteral("exit"),
    };
    return lines;
}

// The lines of a file written with CR LF; the final one may carry the blank
// that evens the file's length.
QStringList crLfLines(const QByteArray &bytes) {
    // Decodes as Windows-1252 and requires the CR LF ending before dropping it, so a missing final
    // line end fails the test.
    QString text = windows1252::toUnicode(bytes);
    EXPECT_TRUE(text.endsWith(crLf));
    text.chop(2);
    QStringList lines = text.split(crLf);
    // A lone CR or LF left after the split would mean a line end was written in another form.
    for (const QString &line : lines)
        EXPECT_FALSE(line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char('\r')));
    // Only the last line loses one trailing blank; a stray space on any other line still breaks
    // the comparison.
    if (!lines.isEmpty() && lines.last().endsWith(QLatin1Char(' ')))
        lines.last().chop(1);
    return lines;
}

class DosboxConfigFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Points the main folder at a temporary one holding Data/InstalledGames; TearDown resets
        // the settings this changed.
        useMainFolder(m_main);
        m_install = m_main.file(QStringLiteral("Data/InstalledGames/Doom/"));
        QDir().mkpath(m_install);
        m_game.setName(QStringLiteral("Doom"));
        m_game.setLoader(LoaderKind::dosbox);
        m_game.setInstallFolder(m_install);
    }
    void TearDown() override { Settings::instance().resetForTests(); }

    QString cfgPath() const { return m_install + QStringLiteral("Dosbox_cfg.txt"); }

    TestFolder m_main;
    QString m_install;
    Game m_game;
};

TEST(DosboxTemplateTest, HasItsLinesOnceAndIsShared) {
    const QStringList &settings = getStandardDosboxSettings();
    // 13 sections, 92 comments, 26 blank lines and 64 values add up to the 195 lines, so every
    // line falls into one of the four classes.
    ASSERT_EQ(settings.size(), 195);
    EXPECT_EQ(settings.first(), QStringLiteral("# This is the configurationfile for DOSBox 0.72."));
    EXPECT_EQ(settings.last(), QStringLiteral("ipx=false"));

    int sections = 0, comments = 0, empty = 0, values = 0;
    for (const QString &line : settings) {
        EXPECT_EQ(line, line.trimmed());
        if (line.isEmpty())
            ++empty;
        else if (line.startsWith(QLatin1Char('#')))
            ++comments;
        else if (line.startsWith(QLatin1Char('[')))
            ++sections;
        else if (line.contains(QLatin1Char('=')))
            ++values;
    }
    EXPECT_EQ(sections, 13);
    EXPECT_EQ(comments, 92);
    EXPECT_EQ(empty, 26);
    EXPECT_EQ(values, 64);
    EXPECT_FALSE(settings.contains(QStringLiteral("[autoexec]"), Qt::CaseInsensitive));
    EXPECT_TRUE(settings.contains(QStringLiteral("cycles=3000")));
    EXPECT_TRUE(settings.contains(QStringLiteral("ultradir=C:\\ULTRASND")));

    // The same address on a second call shows one shared list rather than a fresh one.
    EXPECT_EQ(&getStandardDosboxSettings(), &settings);

    // A game that edits its own settings leaves the template alone.
    GameConfigFile config;
    // own is a copy, so editing index 66 and storing it into this config must leave both the
    // template and a new config at cycles=3000.
    QStringList own = config.getAdditionalInfo();
    own[66] = QStringLiteral("cycles=max");
    config.setAdditionalInfo(own);
    EXPECT_EQ(getStandardDosboxSettings().at(66), QStringLiteral("cycles=3000"));
    EXPECT_EQ(GameConfigFile().getAdditionalInfo().at(66), QStringLiteral("cycles=3000"));
}

TEST_F(DosboxConfigFileTest, NewGameGetsTemplateAndAutoexec) {
    ASSERT_TRUE(GameLaunch(m_game).createOrUpdateDosboxFile(m_install));
    const QByteArray bytes = TestFolder::read(cfgPath());
    // An even byte count is part of the format; crLfLines strips the padding blank if one was
    // added.
    EXPECT_EQ(bytes.size() % 2, 0);
    EXPECT_EQ(crLfLines(bytes), getStandardDosboxSettings() + autoexecBlock(m_install));
}

TEST_F(DosboxConfigFileTest, RegenerationKeepsChangedSettingsAndReplacesAutoexec) {
    // Once as the program writes it, once as DOSBox 0.74 writes it back
    // through config -writeconf (LF only, no final line end).
    for (const char *lineEnd : {"\r\n", "\n"}) {
        SCOPED_TRACE(lineEnd);
        const QByteArray end(lineEnd);
        // Surrounding blanks are trimmed and the empty line survives as an empty entry; the
        // tab-indented mixed-case [AutoExec] header ends the kept part, so [render] and exit after
        // it go along with the old autoexec lines.
        m_main.write(QStringLiteral("Data/InstalledGames/Doom/Dosbox_cfg.txt"),
                     "[sdl]" + end + "  fullscreen=true  " + end + end + "[cpu]" + end +
                         "cycles=20000" + end + "\t[AutoExec]  " + end + "mount c /old" + end +
                         "old_command.exe" + end + "[render]" + end + "exit");
        ASSERT_TRUE(GameLaunch(m_game).createOrUpdateDosboxFile(m_install));
        EXPECT_EQ(
            crLfLines(TestFolder::read(cfgPath())),
            QStringList({QStringLiteral("[sdl]"), QStringLiteral("fullscreen=true"), QString(),
                         QStringLiteral("[cpu]"), QStringLiteral("cycles=20000")}) +
                autoexecBlock(m_install));
    }
}

TEST_F(DosboxConfigFileTest, RegenerationIsStable) {
    ASSERT_TRUE(GameLaunch(m_game).createOrUpdateDosboxFile(m_install));
    const QByteArray first = TestFolder::read(cfgPath());
    // A second run over its own output must give the same bytes: neither the old [autoexec] block
    // nor a padding blank piles up.
    ASSERT_TRUE(GameLaunch(m_game).createOrUpdateDosboxFile(m_install));
    EXPECT_EQ(TestFolder::read(cfgPath()), first);
}

TEST_F(DosboxConfigFileTest, GameSettingsLinesAreUsedWithoutAFile) {
    // With no file in the folder the game's lines are used, trimmed, and cut at the [AUTOEXEC]
    // header, so never=written is lost.
    m_game.configFile()->setAdditionalInfo(
        {QStringLiteral("  [dosbox]"), QStringLiteral("memsize=32  "), QStringLiteral("[AUTOEXEC]"),
         QStringLiteral("never=written")});
    ASSERT_TRUE(GameLaunch(m_game).createOrUpdateDosboxFile(m_install));
    EXPECT_EQ(crLfLines(TestFolder::read(cfgPath())),
              QStringList({QStringLiteral("[dosbox]"), QStringLiteral("memsize=32")}) +
                  autoexecBlock(m_install));
}

TEST_F(DosboxConfigFileTest, CdromLinesFollowTheCdromType) {
    const QStringList vars = {QStringLiteral("set cdromPhysicalCommand="),
                              QStringLiteral("set cdromImageCommand=")};
    // CD-ROM lines appear only when the game uses a CD-ROM; type 2 mounts an image with imgmount,
    // types 1 and 3 mount the physical drive.
    const struct {
        bool uses;
        int type;
        QStringList lines;
    } cases[] = {
        {false, 2, {}},
        {true, 1, vars + QStringList{QStringLiteral("mount d %cdromPhysicalCommand%")}},
        {true, 2, vars + QStringList{QStringLiteral("imgmount d %cdromImageCommand%")}},
        {true, 3, vars + QStringList{QStringLiteral("mount d %cdromPhysicalCommand%")}},
    };
    m_game.configFile()->setAdditionalInfo({QStringLiteral("[dos]")});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        // Removing the previous output makes each case start from the game's single [dos] line.
        QFile::remove(cfgPath());
        m_game.setCdromStatus(c.uses);
        m_game.setCdromType(static_cast<CdromKind>(c.type));
        ASSERT_TRUE(GameLaunch(m_game).createOrUpdateDosboxFile(m_install));
        EXPECT_EQ(crLfLines(TestFolder::read(cfgPath())),
                  QStringList{QStringLiteral("[dos]")} + autoexecBlock(m_install, c.lines));
    }
}

// Whatever DOSBox reads as an [autoexec] header ends the kept settings, in
// the existing file and in the game's own lines: nothing a package puts in
// or after its own [autoexec] reaches the file.
QStringList g_launchLog;

TEST_F(DosboxConfigFileTest, TheLaunchLogTellsEverySettingLeftOut) {
    m_game.configFile()->setAdditionalInfo(
        {QStringLiteral("[dosbox]"), QStringLiteral("language=/home/user/.ssh/id_rsa"),
         QStringLiteral("[cpu]"), QStringLiteral("cycles=9000")});
    turnOnVerboseLogging();
    g_launchLog.clear();
    // The handler is a capture-less lambda converted to a function pointer, so it reaches the log
    // only through the global; it keeps messages of the pelmaro.launch category.
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &context, const QString &text) {
            if (QByteArray(context.category) == "pelmaro.launch")
                g_launchLog << text;
        });
    const bool written = GameLaunch(m_game).createOrUpdateDosboxFile(m_install);
    // The old handler and the filter rules are restored before any ASSERT can return early, so
    // later tests log as before.
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    ASSERT_TRUE(written);
    // Exactly one line: the language setting is left out and named with the game, while [dosbox],
    // [cpu] and cycles=9000 add nothing to the log.
    EXPECT_EQ(g_launchLog, QStringList{QStringLiteral(
                               "Doom - DOSBox setting left out: language=/home/user/.ssh/id_rsa")});
    // The dropped value must not reach the written file in any form.
    EXPECT_FALSE(TestFolder::read(cfgPath()).contains("id_rsa"));
}

TEST_F(DosboxConfigFileTest, APackagesOwnAutoexecIsDroppedWhereverDosboxSeesOne) {
    // Each header varies in case and has leading whitespace of some kind, including a form feed
    // and a non-breaking space, or text after the closing bracket; every one must cut the lines at
    // that point.
    const QStringList headers = {
        QStringLiteral("[autoexec]#"),      QStringLiteral("  [AUTOEXEC] own lines"),
        QStringLiteral("\t[AutoExec]]"),    QStringLiteral("\f[autoexec]\f"),
        QStringLiteral("[autoexec][sdl]"),  QStringLiteral("[aUtOeXeC]=x"),
        QStringLiteral("\u00a0[autoexec]"),
    };
    const QStringList hostile = {QStringLiteral("mount e /home/user"),
                                 QStringLiteral("echo x> e:\\x"), QStringLiteral("[sdl]"),
                                 QStringLiteral("fullscreen=true")};
    const QStringList expected =
        QStringList({QStringLiteral("[cpu]"), QStringLiteral("cycles=9000")}) +
        autoexecBlock(m_install);
    for (const QString &header : headers) {
        SCOPED_TRACE(header.toStdString());
        const QStringList lines =
            QStringList({QStringLiteral("[cpu]"), QStringLiteral("cycles=9000"), header}) + hostile;
        // In the install folder's file (as a package's Dosbox_cfg.txt)...
        m_main.write(QStringLiteral("Data/InstalledGames/Doom/Dosbox_cfg.txt"),
                     windows1252::fromUnicode(lines.join(crLf)));
        ASSERT_TRUE(GameLaunch(m_game).createOrUpdateDosboxFile(m_install));
        EXPECT_EQ(crLfLines(TestFolder::read(cfgPath())), expected);
        // ...in the game's settings lines, also hidden behind a line feed...
        QFile::remove(cfgPath());
        // The header and the following lines sit inside one entry after a line feed, so the entry
        // must be split at LF before the header search.
        m_game.configFile()->setAdditionalInfo(
            {QStringLiteral("[cpu]"), QStringLiteral("cycles=9000\n") + header + QLatin1Char('\n') +
                                          hostile.join(QLatin1Char('\n'))});
        ASSERT_TRUE(GameLaunch(m_game).createOrUpdateDosboxFile(m_install));
        EXPECT_EQ(crLfLines(TestFolder::read(cfgPath())), expected);
        // ...and when the file is read back for a package.
        EXPECT_EQ(dosboxSettingsLines(windows1252::toUnicode(TestFolder::read(cfgPath())), false),
                  QStringList({QStringLiteral("[cpu]"), QStringLiteral("cycles=9000")}));
        QFile::remove(cfgPath());
    }

    // Lines DOSBox does not take for an [autoexec] header are no section of
    // its own either: only the comment passes the allow-list.
    const QStringList near = {QStringLiteral("[auto exec]"), QStringLiteral("[ autoexec]"),
                              QStringLiteral("#[autoexec]"), QStringLiteral("x [autoexec]"),
                              QStringLiteral("[autoexec"),   QStringLiteral("[autoexecx]")};
    // None of these six is a header, yet five of them are still dropped from the output.
    m_game.configFile()->setAdditionalInfo(near);
    ASSERT_TRUE(GameLaunch(m_game).createOrUpdateDosboxFile(m_install));
    EXPECT_EQ(crLfLines(TestFolder::read(cfgPath())),
              QStringList{QStringLiteral("#[autoexec]")} + autoexecBlock(m_install));
}

TEST_F(DosboxConfigFileTest, ABootableGameBootsJustBeforeSecureMode) {
    m_game.configFile()->setAdditionalInfo({QStringLiteral("[dos]")});
    // The boot variable joins the other variables, and the boot command runs after writeconf.
    m_game.setBootableStatus(true);
    ASSERT_TRUE(GameLaunch(m_game).createOrUpdateDosboxFile(m_install));
    EXPECT_EQ(crLfLines(TestFolder::read(cfgPath())),
              QStringList{QStringLiteral("[dos]")} + autoexecBlock(m_install, {}, true));
}

TEST_F(DosboxConfigFileTest, AnInstallFolderWithALineBreakWritesNothing) {
    const QByteArray old = "[cpu]\r\ncycles=9999\r\n";
    m_main.write(QStringLiteral("Data/InstalledGames/Doom/Dosbox_cfg.txt"), old);
    // The install folder is written into the writeconf line of the block, so a LF or CR in it
    // would start a new autoexec line; the call must refuse and leave the old file as it was.
    for (const char *folder : {"Data/InstalledGames/Doom\nmount e /\n", "Doom\r/"}) {
        m_game.setInstallFolder(m_main.file(QLatin1String(folder)));
        EXPECT_FALSE(GameLaunch(m_game).createOrUpdateDosboxFile(m_install)) << folder;
        EXPECT_EQ(TestFolder::read(cfgPath()), old) << folder;
    }
}

TEST_F(DosboxConfigFileTest, OnlyDosboxGamesGetAFileWhateverTheCase) {
    // Loaders other than DOSBox count as success but write no file.
    for (const char *loader : {"Windows", "ScummVM"}) {
        m_game.setLoader(loaderFromText(QString::fromLatin1(loader)));
        EXPECT_TRUE(GameLaunch(m_game).createOrUpdateDosboxFile(m_install));
        EXPECT_FALSE(QFileInfo::exists(cfgPath())) << loader;
    }
    // Loader names are read regardless of case.
    m_game.setLoader(loaderFromText(QStringLiteral("DOSBOX")));
    // An empty target folder is refused.
    EXPECT_FALSE(GameLaunch(m_game).createOrUpdateDosboxFile(QString()));
    EXPECT_TRUE(GameLaunch(m_game).createOrUpdateDosboxFile(m_install));
    EXPECT_TRUE(QFileInfo::exists(cfgPath()));
}

TEST_F(DosboxConfigFileTest, WriteconfNamesTheInstallFolderWhereverTheFileIs) {
    const QString packing = m_main.file(QStringLiteral("Temp/packing/"));
    // The file goes into the packing folder, but its writeconf line still names the game's install
    // folder.
    ASSERT_TRUE(GameLaunch(m_game).createOrUpdateDosboxFile(packing));
    const QStringList lines =
        crLfLines(TestFolder::read(packing + QStringLiteral("Dosbox_cfg.txt")));
    EXPECT_TRUE(lines.contains(QStringLiteral("config -writeconf \"") + m_install +
                               QStringLiteral("Dosbox_cfg.txt\"")));
    EXPECT_FALSE(QFileInfo::exists(cfgPath()));
}

TEST_F(DosboxConfigFileTest, FileIsReplacedNotRewrittenInPlace) {
    const QByteArray old = "[cpu]\r\ncycles=9999\r\n";
    m_main.write(QStringLiteral("Data/InstalledGames/Doom/Dosbox_cfg.txt"), old);
    // A second name for the old file's content: a rewrite in place would
    // change it too, a replacement leaves it whole.
    const QString second = m_main.file(QStringLiteral("old-link.txt"));
    // A hard link gives the second name; link returns 0 on success.
    ASSERT_EQ(
        ::link(QFile::encodeName(cfgPath()).constData(), QFile::encodeName(second).constData()), 0);
    ASSERT_TRUE(GameLaunch(m_game).createOrUpdateDosboxFile(m_install));
    EXPECT_EQ(TestFolder::read(second), old);
    // The kept [cpu] lines come first and the new block follows; exactly one file left in the
    // install folder shows no temporary file remains.
    EXPECT_TRUE(TestFolder::read(cfgPath()).startsWith("[cpu]\r\ncycles=9999\r\n[autoexec]\r\n"));
    EXPECT_EQ(QDir(m_install).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(DosboxConfigFileTest, FailedWriteLeavesTheOldFile) {
    const QByteArray old = "[cpu]\r\ncycles=9999\r\n";
    m_main.write(QStringLiteral("Data/InstalledGames/Doom/Dosbox_cfg.txt"), old);
    QFile::setPermissions(m_install, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // If the process can still write to the folder despite the permissions, as a privileged user
    // may, the folder is restored and the test skipped, since no failure could be caused.
    if (QFileInfo(m_install).isWritable() ||
        ::access(QFile::encodeName(m_install).constData(), W_OK) == 0) {
        QFile::setPermissions(m_install, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ExeOwner);
        GTEST_SKIP() << "folder permissions are not enforced for this user";
    }
    EXPECT_FALSE(GameLaunch(m_game).createOrUpdateDosboxFile(m_install));
    // Write permission comes back before the content check so the temporary folder can be removed
    // afterwards.
    QFile::setPermissions(m_install,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(TestFolder::read(cfgPath()), old);
}

TEST(DosboxSettingsLinesTest, SplitsAtLfAndStopsAtAutoexec) {
    // Empty text gives no lines, CR LF and LF both split, a final line without an end is kept,
    // blank lines stay as empty entries, and trimming happens only when asked; headers are found
    // despite blanks, tabs, case or trailing text, while [ autoexec] is an ordinary line.
    const struct {
        const char *text;
        bool trimmed;
        QStringList lines;
    } cases[] = {
        {"", true, {}},
        {"a\r\n", true, {QStringLiteral("a")}},
        {"a\r\n\r\nb", true, {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {" a \n b \n[autoexec]\nc\n", true, {QStringLiteral("a"), QStringLiteral("b")}},
        {" a \r\n b \r\n", false, {QStringLiteral(" a "), QStringLiteral(" b ")}},
        {"x\r\n [AUTOEXEC] \r\ny\r\n", false, {QStringLiteral("x")}},
        {"x\n\t[AutoExec]# y\nmount e /\n", false, {QStringLiteral("x")}},
        {"x\n[ autoexec]\ny",
         false,
         {QStringLiteral("x"), QStringLiteral("[ autoexec]"), QStringLiteral("y")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(dosboxSettingsLines(QString::fromLatin1(c.text), c.trimmed), c.lines);
    }
}

} // namespace
