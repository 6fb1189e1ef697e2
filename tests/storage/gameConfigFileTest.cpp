/*
 * Checks gameConfigFileClass, which keeps a game's settings in memory, writes them with dumpFile
 * as a scrambled Windows-1252 file under Config/Games/ and loads them back when isValid is called
 * on a set path. The file is a header line, nine key lines in a fixed order and, for the Dosbox
 * loader only, settings lines that stop at an [autoexec] header. findAndSetFreeFile picks an
 * unused file name from a game's name. Each test points the global configuration at its own
 * temporary folder and resets it afterwards.
 */
#include "platform/windows1252.h"
#include "startup/globalConfig.h"
#include "storage/dosboxTemplate.h"
#include "storage/fileScrambler.h"
#include "storage/gameConfigFileClass.h"
#include "support/testFolder.h"
#include "support/testSettings.h"

#include <gtest/gtest.h>

#include <QFileInfo>

namespace {

// Every test runs against m_main, so written files land in a temporary Config/Games/.
class gameConfigFileTest : public ::testing::Test {
protected:
    // TearDown resets the global configuration singleton so no later test sees this test's
    // temporary folder.
    void SetUp() override { useMainFolder(m_main); }
    void TearDown() override { globalConfig::instance().resetForTests(); }

    // Ends with a slash so a file name can be appended directly.
    QString gamesFolder() const { return m_main.file(QStringLiteral("Config/Games/")); }

    // Stores plain text scrambled, as the program stores the file.
    QString writeScrambled(const QString &name, const QString &text) const {
        return m_main.write(QStringLiteral("Config/Games/") + name,
                            scrambled(windows1252::fromUnicode(text)));
    }

    // Undoes writeScrambled, so assertions can look at the text a dumpFile call produced.
    QString plainText(const QString &path) const {
        return windows1252::toUnicode(unscrambled(testFolder::read(path)));
    }

    testFolder m_main;
};

// The ten lines of a valid file for a Windows game.
QStringList windowsGameLines() {
    // The reader refuses a file when a key line is missing or out of order, so tests change one
    // line of this list at a time.
    return {
        QStringLiteral("Pelmaro 1.1 game config file"),
        QStringLiteral("loader = Windows"),
        QStringLiteral("gameCommandLine = game.exe"),
        QStringLiteral("setupCommandLine = setup.exe"),
        QStringLiteral("scummVMGameId = "),
        QStringLiteral("isBootable = False"),
        QStringLiteral("usesCdrom = True"),
        QStringLiteral("cdromType = 3"),
        QStringLiteral("cdromImageFile = cd/image.iso"),
        QStringLiteral("runSetupAtFirstLaunch = true"),
    };
}

// Every line, the last one included, ends in CRLF: {"a","b"} gives "a\r\nb\r\n".
QString joinCrLf(const QStringList &lines) {
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// reset restores every default but keeps the path, so the name still comes from "Doom.pmr".
TEST_F(gameConfigFileTest, NewObjectHasTheDefaults) {
    gameConfigFileClass config;
    EXPECT_EQ(config.getLoader(), loaderKind::windows);
    EXPECT_EQ(config.getGameCommandLine(), QStringLiteral("gameCommandLine.exe"));
    EXPECT_EQ(config.getSetupCommandLine(), QStringLiteral("setupCommandLine.exe"));
    EXPECT_TRUE(config.getScummVMGameId().isEmpty());
    EXPECT_FALSE(config.isBootable());
    EXPECT_FALSE(config.isCdromUsed());
    EXPECT_EQ(config.getCdromType(), static_cast<cdromKind>(1));
    EXPECT_TRUE(config.getCdromImageFile().isEmpty());
    EXPECT_FALSE(config.isSetupRequestedAtFirstLaunch());
    EXPECT_EQ(config.getAdditionalInfo(), getStandardDosboxSettings());
    EXPECT_TRUE(config.getName().isEmpty());

    config.setPath(gamesFolder() + QStringLiteral("Doom.pmr"));
    config.setLoader(loaderKind::dosbox);
    config.setAdditionalInfo({QStringLiteral("x=1")});
    config.reset();
    EXPECT_EQ(config.getLoader(), loaderKind::windows);
    EXPECT_EQ(config.getAdditionalInfo(), getStandardDosboxSettings());
    EXPECT_EQ(config.getName(), QStringLiteral("Doom.pmr"));
}

TEST_F(gameConfigFileTest, DosboxGameRoundTripIsStableByteForByte) {
    gameConfigFileClass written;
    // The games folder is still empty here, so the name needs no suffix.
    written.findAndSetFreeFile(QStringLiteral("Doom"));
    written.setLoader(loaderKind::dosbox);
    written.setGameCommandLine(QStringLiteral("DOOM.EXE -nomonsters"));
    written.setSetupCommandLine(QStringLiteral("__msgbox__ Nessun setup: è già configurato"));
    written.setScummVMGameId(QStringLiteral("none"));
    written.setBootableStatus(true);
    written.setCdromStatus(true);
    written.setCdromType(static_cast<cdromKind>(2));
    written.setCdromImageFile(QStringLiteral("cd/doom.iso"));
    written.setRunSetupAtFirstLaunch(true);
    written.setAdditionalInfo({QStringLiteral("  [cpu]  "), QString(), QStringLiteral("cycles=max"),
                               QStringLiteral("[Autoexec]"), QStringLiteral("mount c .")});
    ASSERT_TRUE(written.dumpFile());
    EXPECT_EQ(written.getName(), QStringLiteral("Doom.pmr"));

    const QByteArray bytes = testFolder::read(written.getPath());
    // The file must have an even length, matching the space padding of odd text.
    EXPECT_EQ(bytes.size() % 2, 0);
    EXPECT_TRUE(plainText(written.getPath())
                    .startsWith(QStringLiteral("Pelmaro 1.1 game config file\r\nloader = Dosbox\r\n"
                                               "gameCommandLine = DOOM.EXE -nomonsters\r\n")));
    // Lines after the [Autoexec] header are never written.
    EXPECT_FALSE(plainText(written.getPath()).contains(QStringLiteral("mount c")));

    gameConfigFileClass read;
    read.setPath(written.getPath());
    ASSERT_TRUE(read.isValid());
    EXPECT_EQ(read.getLoader(), written.getLoader());
    EXPECT_EQ(read.getGameCommandLine(), written.getGameCommandLine());
    EXPECT_EQ(read.getSetupCommandLine(), written.getSetupCommandLine());
    EXPECT_EQ(read.getScummVMGameId(), written.getScummVMGameId());
    EXPECT_TRUE(read.isBootable());
    EXPECT_TRUE(read.isCdromUsed());
    EXPECT_EQ(read.getCdromType(), static_cast<cdromKind>(2));
    EXPECT_EQ(read.getCdromImageFile(), written.getCdromImageFile());
    EXPECT_TRUE(read.isSetupRequestedAtFirstLaunch());
    // Settings read back trimmed and cut before [Autoexec]; the empty line between them is kept.
    EXPECT_EQ(read.getAdditionalInfo(),
              QStringList({QStringLiteral("[cpu]"), QString(), QStringLiteral("cycles=max")}));

    // Written again under a second name, the file has the same bytes.
    read.findAndSetFreeFile(QStringLiteral("Doom"));
    EXPECT_EQ(read.getName(), QStringLiteral("Doom_1.pmr"));
    ASSERT_TRUE(read.dumpFile());
    // Identical bytes under a different name require that nothing in the content depends on the
    // file name.
    EXPECT_EQ(testFolder::read(read.getPath()), bytes);
}

TEST_F(gameConfigFileTest, LoaderIsComparedIgnoringCaseWhenWriting) {
    gameConfigFileClass config;
    config.setPath(gamesFolder() + QStringLiteral("Loud.pmr"));
    // The loader text differs in case, and settings are still written and read back, so the loader
    // decides the same way as for "Dosbox".
    config.setLoader(loaderFromText(QStringLiteral("DOSBOX")));
    config.setAdditionalInfo({QStringLiteral("[dos]"), QStringLiteral("xms=false")});
    ASSERT_TRUE(config.dumpFile());

    gameConfigFileClass read;
    read.setPath(config.getPath());
    ASSERT_TRUE(read.isValid());
    EXPECT_EQ(read.getAdditionalInfo(), config.getAdditionalInfo());
}

// A Windows game writes only the header and nine key lines, ten CRLFs, leaving out its settings,
// and a read file keeps the standard settings.
TEST_F(gameConfigFileTest, WindowsGameFileHasTenLinesAndKeepsTheDefaultSettings) {
    gameConfigFileClass config;
    config.setPath(gamesFolder() + QStringLiteral("Win.pmr"));
    config.setAdditionalInfo({QStringLiteral("never=written")});
    ASSERT_TRUE(config.dumpFile());
    EXPECT_EQ(plainText(config.getPath()).count(QStringLiteral("\r\n")), 10);

    gameConfigFileClass read;
    read.setPath(writeScrambled(QStringLiteral("Ten.pmr"), joinCrLf(windowsGameLines())));
    ASSERT_TRUE(read.isValid());
    EXPECT_EQ(read.getGameCommandLine(), QStringLiteral("game.exe"));
    EXPECT_TRUE(read.isCdromUsed());
    EXPECT_EQ(read.getCdromType(), static_cast<cdromKind>(3));
    EXPECT_EQ(read.getCdromImageFile(), QStringLiteral("cd/image.iso"));
    EXPECT_TRUE(read.isSetupRequestedAtFirstLaunch());
    EXPECT_EQ(read.getAdditionalInfo(), getStandardDosboxSettings());
}

// Keys match in any case but must start their line and keep their order; the header needs its
// fixed words but accepts another version; cdromType must be a number.
TEST_F(gameConfigFileTest, ReaderChecksHeaderAndKeyLines) {
    const struct {
        const char *what;
        int line; // 0-based line to replace, -1 for none
        const char *text;
        bool valid;
    } cases[] = {
        {"unchanged", -1, "", true},
        {"key in capitals", 3, "SETUPCOMMANDLINE = x", true},
        {"other version", 0, "Pelmaro 2.0 game config file", true},
        {"key after a blank", 3, " setupCommandLine = x", false},
        {"keys swapped", 2, "setupCommandLine = x", false},
        {"wrong header word", 0, "Pelmaro 1.1 main config file", false},
        {"short header", 0, "Pelmaro 1.1 game config", false},
        {"cdromType not a number", 7, "cdromType = two", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QStringList lines = windowsGameLines();
        // Replaces a single line so each case breaks exactly one rule.
        if (c.line >= 0)
            lines[c.line] = QString::fromLatin1(c.text);
        gameConfigFileClass config;
        // Each pass rewrites Case.pmr and uses a new object, so no case reads what an earlier one
        // left.
        config.setPath(writeScrambled(QStringLiteral("Case.pmr"), joinCrLf(lines)));
        EXPECT_EQ(config.isValid(), c.valid);
    }
}

// A missing file, one key short, an upper-case extension and an unscrambled file are all refused.
TEST_F(gameConfigFileTest, ReaderRefusesMissingShortAndMisnamedFiles) {
    gameConfigFileClass missing;
    missing.setPath(gamesFolder() + QStringLiteral("Missing.pmr"));
    EXPECT_FALSE(missing.isValid());

    gameConfigFileClass shortFile;
    shortFile.setPath(
        writeScrambled(QStringLiteral("Short.pmr"), joinCrLf(windowsGameLines().mid(0, 9))));
    EXPECT_FALSE(shortFile.isValid());

    gameConfigFileClass upperExtension;
    upperExtension.setPath(
        writeScrambled(QStringLiteral("Upper.PMR"), joinCrLf(windowsGameLines())));
    EXPECT_FALSE(upperExtension.isValid());

    gameConfigFileClass plain;
    plain.setPath(m_main.write(QStringLiteral("Config/Games/Plain.pmr"),
                               windows1252::fromUnicode(joinCrLf(windowsGameLines()))));
    EXPECT_FALSE(plain.isValid());
}

// A key with no value, with or without "=", leaves the field as it was before reading, while later
// keys are still read.
TEST_F(gameConfigFileTest, KeyWithoutValueKeepsTheField) {
    QStringList lines = windowsGameLines();
    lines[2] = QStringLiteral("gameCommandLine =");
    lines[7] = QStringLiteral("cdromType");
    gameConfigFileClass config;
    // Set before reading so the kept values can be told apart from the file's.
    config.setGameCommandLine(QStringLiteral("kept.exe"));
    config.setCdromType(static_cast<cdromKind>(2));
    config.setPath(writeScrambled(QStringLiteral("NoValue.pmr"), joinCrLf(lines)));
    ASSERT_TRUE(config.isValid());
    EXPECT_EQ(config.getGameCommandLine(), QStringLiteral("kept.exe"));
    EXPECT_EQ(config.getCdromType(), static_cast<cdromKind>(2));
    EXPECT_EQ(config.getSetupCommandLine(), QStringLiteral("setup.exe"));
}

// The settings lines end where DOSBox would see an [autoexec] header: blanks
// around it, any case, anything after the ']'; a line that only looks like
// one stays.
TEST_F(gameConfigFileTest, SettingsLinesStopAtAutoexec) {
    // " [ AutoExec ]x" has a blank inside the brackets, so it counts as an ordinary settings line.
    for (const char *header : {"  [AUTOEXEC]  ", "\t[AutoExec]# own lines", "[autoexec]]x"}) {
        SCOPED_TRACE(header);
        QStringList lines = windowsGameLines();
        lines[1] = QStringLiteral("loader = Dosbox");
        lines +=
            {QStringLiteral("  [sdl] "), QStringLiteral("fullscreen=true"),
             QStringLiteral(" [ AutoExec ]x"), QLatin1String(header), QStringLiteral("mount c .")};
        gameConfigFileClass config;
        config.setPath(writeScrambled(QStringLiteral("Auto.pmr"), joinCrLf(lines)));
        ASSERT_TRUE(config.isValid());
        EXPECT_EQ(config.getLoader(), loaderKind::dosbox);
        const QStringList kept = {QStringLiteral("[sdl]"), QStringLiteral("fullscreen=true"),
                                  QStringLiteral("[ AutoExec ]x")};
        EXPECT_EQ(config.getAdditionalInfo(), kept);

        // Written back, also when the header hides behind a line feed.
        config.setAdditionalInfo(kept +
                                 QStringList{QStringLiteral("x=1\n") + QLatin1String(header) +
                                             QStringLiteral("\nmount e /")});
        EXPECT_FALSE(config.buildFileText().contains(QStringLiteral("mount")));
        EXPECT_TRUE(
            config.buildFileText().endsWith(QStringLiteral("\r\n[ AutoExec ]x\r\nx=1\r\n")));
    }
}

// The forbidden "?" becomes "_", and each further name for the same game adds _1, _2 after it.
TEST_F(gameConfigFileTest, FreeFileNamesReplaceForbiddenCharactersAndCount) {
    gameConfigFileClass config;
    config.findAndSetFreeFile(QStringLiteral("What?"));
    EXPECT_EQ(config.getPath(), gamesFolder() + QStringLiteral("What_.pmr"));
    EXPECT_EQ(config.getName(), QStringLiteral("What_.pmr"));
    // The file must be written for the next search to find the name taken.
    ASSERT_TRUE(config.dumpFile());

    config.findAndSetFreeFile(QStringLiteral("What?"));
    EXPECT_EQ(config.getName(), QStringLiteral("What__1.pmr"));
    ASSERT_TRUE(config.dumpFile());
    config.findAndSetFreeFile(QStringLiteral("What?"));
    EXPECT_EQ(config.getName(), QStringLiteral("What__2.pmr"));

    // A separator in a game's name never leads out of Config/Games/.
    config.findAndSetFreeFile(QStringLiteral("../../AC/DC"));
    EXPECT_EQ(QFileInfo(config.getPath()).absolutePath() + QLatin1Char('/'), gamesFolder());
    EXPECT_EQ(config.getName(), QStringLiteral(".._.._AC_DC.pmr"));
}

} // namespace
