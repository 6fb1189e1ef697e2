/*
 * Tests GameConfigFile, the per-game record stored under Config/Games/ as scrambled text with CRLF
 * lines: a header line, nine "key = value" lines in a fixed order, then for DOSBox games the
 * settings lines up to any [autoexec] header. A config gets its file either from setPath, which
 * reads it and sets isValid, or from findAndSetFreeFile, which picks an unused name; dumpFile then
 * writes it. buildFileText gives the plain text and buildStoredBytes the bytes to store, and
 * isStoredAt compares those bytes with a file, which lets files that already hold them be left as
 * they are. The fixture points the main folder at a temporary one and resets settings after each
 * test.
 */
#include "storage/GameConfigFile.h"
#include "platform/Windows1252.h"
#include "settings/Settings.h"
#include "storage/DosboxTemplate.h"
#include "storage/FileScrambler.h"
#include "support/TestFolder.h"
#include "support/TestSettings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

class GameConfigFileTest : public ::testing::Test {
protected:
    // useMainFolder makes Config/Games/ resolve inside the temporary folder, so every path the
    // class builds lands there; TearDown resets Settings so the next test starts from defaults.
    void SetUp() override { useMainFolder(m_main); }
    void TearDown() override { Settings::instance().resetForTests(); }

    QString gamesFolder() const { return m_main.file(QStringLiteral("Config/Games/")); }

    // Stores plain text scrambled, as the program stores the file.
    QString writeScrambled(const QString &name, const QString &text) const {
        return m_main.write(QStringLiteral("Config/Games/") + name,
                            scrambled(windows1252::fromUnicode(text)));
    }

    // The reverse of writeScrambled: unscramble, then decode as Windows-1252.
    QString plainText(const QString &path) const {
        return windows1252::toUnicode(unscrambled(TestFolder::read(path)));
    }

    TestFolder m_main;
};

// The ten lines of a valid file for a Windows game.
QStringList windowsGameLines() {
    // Order matters: the reader expects the keys in exactly this sequence, as the swapped-keys
    // case below shows.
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

QString joinCrLf(const QStringList &lines) {
    // Every line, the last included, ends in CRLF, as the writer's files do; a file without a
    // final line end is read but not taken as written.
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

TEST_F(GameConfigFileTest, NewObjectHasTheDefaults) {
    GameConfigFile config;
    EXPECT_EQ(config.getLoader(), LoaderKind::windows);
    EXPECT_EQ(config.getGameCommandLine(), QStringLiteral("gameCommandLine.exe"));
    EXPECT_EQ(config.getSetupCommandLine(), QStringLiteral("setupCommandLine.exe"));
    EXPECT_TRUE(config.getScummVMGameId().isEmpty());
    EXPECT_FALSE(config.isBootable());
    EXPECT_FALSE(config.isCdromUsed());
    // A new object's CD-ROM type is kind 1.
    EXPECT_EQ(config.getCdromType(), static_cast<CdromKind>(1));
    EXPECT_TRUE(config.getCdromImageFile().isEmpty());
    EXPECT_FALSE(config.isSetupRequestedAtFirstLaunch());
    EXPECT_EQ(config.getAdditionalInfo(), getStandardDosboxSettings());
    EXPECT_TRUE(config.getName().isEmpty());

    config.setPath(gamesFolder() + QStringLiteral("Doom.pmr"));
    config.setLoader(LoaderKind::dosbox);
    config.setAdditionalInfo({QStringLiteral("x=1")});
    // reset restores every field, the settings included, but keeps the path, so the name stays
    // Doom.pmr.
    config.reset();
    EXPECT_EQ(config.getLoader(), LoaderKind::windows);
    EXPECT_EQ(config.getAdditionalInfo(), getStandardDosboxSettings());
    EXPECT_EQ(config.getName(), QStringLiteral("Doom.pmr"));
}

TEST_F(GameConfigFileTest, DosboxGameRoundTripIsStableByteForByte) {
    GameConfigFile written;
    // The games folder is empty, so the free name is Doom.pmr with no counter.
    written.findAndSetFreeFile(QStringLiteral("Doom"));
    written.setLoader(LoaderKind::dosbox);
    written.setGameCommandLine(QStringLiteral("DOOM.EXE -nomonsters"));
    // A non-ASCII letter that Windows-1252 can hold, so the file stays in that code page.
    written.setSetupCommandLine(QStringLiteral("__msgbox__ Nessun setup: è già configurato"));
    written.setScummVMGameId(QStringLiteral("none"));
    written.setBootableStatus(true);
    written.setCdromStatus(true);
    written.setCdromType(static_cast<CdromKind>(2));
    written.setCdromImageFile(QStringLiteral("cd/doom.iso"));
    written.setRunSetupAtFirstLaunch(true);
    // Blanks around a header, an empty line and an autoexec section; reading back trims the
    // header, keeps the empty line and stops at [Autoexec].
    written.setAdditionalInfo({QStringLiteral("  [cpu]  "), QString(), QStringLiteral("cycles=max"),
                               QStringLiteral("[Autoexec]"), QStringLiteral("mount c .")});
    ASSERT_TRUE(written.dumpFile());
    EXPECT_EQ(written.getName(), QStringLiteral("Doom.pmr"));

    const QByteArray bytes = TestFolder::read(written.getPath());
    // The stored size is always even: when the text has odd length the writer adds one space
    // before the last line end, as the later tests build by hand.
    EXPECT_EQ(bytes.size() % 2, 0);
    EXPECT_TRUE(plainText(written.getPath())
                    .startsWith(QStringLiteral("Pelmaro 1.1 game config file\r\nloader = Dosbox\r\n"
                                               "gameCommandLine = DOOM.EXE -nomonsters\r\n")));
    // Lines from the autoexec header on are not written, so the mount line never reaches the file.
    EXPECT_FALSE(plainText(written.getPath()).contains(QStringLiteral("mount c")));

    GameConfigFile read;
    read.setPath(written.getPath());
    ASSERT_TRUE(read.isValid());
    EXPECT_EQ(read.getLoader(), written.getLoader());
    EXPECT_EQ(read.getGameCommandLine(), written.getGameCommandLine());
    EXPECT_EQ(read.getSetupCommandLine(), written.getSetupCommandLine());
    EXPECT_EQ(read.getScummVMGameId(), written.getScummVMGameId());
    EXPECT_TRUE(read.isBootable());
    EXPECT_TRUE(read.isCdromUsed());
    EXPECT_EQ(read.getCdromType(), static_cast<CdromKind>(2));
    EXPECT_EQ(read.getCdromImageFile(), written.getCdromImageFile());
    EXPECT_TRUE(read.isSetupRequestedAtFirstLaunch());
    // "  [cpu]  " comes back as "[cpu]", the empty line stays, and nothing from [Autoexec] on is
    // kept.
    EXPECT_EQ(read.getAdditionalInfo(),
              QStringList({QStringLiteral("[cpu]"), QString(), QStringLiteral("cycles=max")}));

    // Written again under a second name, the file has the same bytes.
    read.findAndSetFreeFile(QStringLiteral("Doom"));
    // Doom.pmr now exists, so the counter starts at 1.
    EXPECT_EQ(read.getName(), QStringLiteral("Doom_1.pmr"));
    ASSERT_TRUE(read.dumpFile());
    // Same bytes under another name: the file name is not part of what is stored.
    EXPECT_EQ(TestFolder::read(read.getPath()), bytes);
}

TEST_F(GameConfigFileTest, LoaderIsComparedIgnoringCaseWhenWriting) {
    GameConfigFile config;
    config.setPath(gamesFolder() + QStringLiteral("Loud.pmr"));
    // "DOSBOX" in capitals still yields the dosbox kind, so the settings are written and read back
    // in full.
    config.setLoader(loaderFromText(QStringLiteral("DOSBOX")));
    config.setAdditionalInfo({QStringLiteral("[dos]"), QStringLiteral("xms=false")});
    ASSERT_TRUE(config.dumpFile());

    GameConfigFile read;
    read.setPath(config.getPath());
    ASSERT_TRUE(read.isValid());
    EXPECT_EQ(read.getAdditionalInfo(), config.getAdditionalInfo());
}

TEST_F(GameConfigFileTest, WindowsGameFileHasTenLinesAndKeepsTheDefaultSettings) {
    GameConfigFile config;
    config.setPath(gamesFolder() + QStringLiteral("Win.pmr"));
    // A Windows game writes no settings, so the file is the header and nine keys: exactly ten
    // CRLF.
    config.setAdditionalInfo({QStringLiteral("never=written")});
    ASSERT_TRUE(config.dumpFile());
    EXPECT_EQ(plainText(config.getPath()).count(QStringLiteral("\r\n")), 10);

    GameConfigFile read;
    read.setPath(writeScrambled(QStringLiteral("Ten.pmr"), joinCrLf(windowsGameLines())));
    ASSERT_TRUE(read.isValid());
    EXPECT_EQ(read.getGameCommandLine(), QStringLiteral("game.exe"));
    EXPECT_TRUE(read.isCdromUsed());
    EXPECT_EQ(read.getCdromType(), static_cast<CdromKind>(3));
    EXPECT_EQ(read.getCdromImageFile(), QStringLiteral("cd/image.iso"));
    EXPECT_TRUE(read.isSetupRequestedAtFirstLaunch());
    // A ten-line file leaves the settings at the template.
    EXPECT_EQ(read.getAdditionalInfo(), getStandardDosboxSettings());
}

TEST_F(GameConfigFileTest, ReaderChecksHeaderAndKeyLines) {
    // The cases show key names match in any case and the header's version is not checked, while a
    // key with a leading blank, keys out of order, a header with a wrong word or missing a word,
    // and a non-numeric cdromType each make the file invalid.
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
        // -1 leaves the ten lines untouched.
        if (c.line >= 0)
            lines[c.line] = QString::fromLatin1(c.text);
        GameConfigFile config;
        // Each case overwrites the same Case.pmr before it is read.
        config.setPath(writeScrambled(QStringLiteral("Case.pmr"), joinCrLf(lines)));
        EXPECT_EQ(config.isValid(), c.valid);
    }
}

// Refused: a file that does not exist, a file with only nine lines, the extension in capitals, and
// text stored without scrambling.
TEST_F(GameConfigFileTest, ReaderRefusesMissingShortAndMisnamedFiles) {
    GameConfigFile missing;
    missing.setPath(gamesFolder() + QStringLiteral("Missing.pmr"));
    EXPECT_FALSE(missing.isValid());

    GameConfigFile shortFile;
    shortFile.setPath(
        writeScrambled(QStringLiteral("Short.pmr"), joinCrLf(windowsGameLines().mid(0, 9))));
    EXPECT_FALSE(shortFile.isValid());

    GameConfigFile upperExtension;
    upperExtension.setPath(
        writeScrambled(QStringLiteral("Upper.PMR"), joinCrLf(windowsGameLines())));
    EXPECT_FALSE(upperExtension.isValid());

    GameConfigFile plain;
    plain.setPath(m_main.write(QStringLiteral("Config/Games/Plain.pmr"),
                               windows1252::fromUnicode(joinCrLf(windowsGameLines()))));
    EXPECT_FALSE(plain.isValid());
}

TEST_F(GameConfigFileTest, KeyWithoutValueKeepsTheField) {
    QStringList lines = windowsGameLines();
    // A key with nothing after "=" and a key with no "=" at all keep the values already in the
    // object, while the following keys are still read, as setup.exe shows.
    lines[2] = QStringLiteral("gameCommandLine =");
    lines[7] = QStringLiteral("cdromType");
    GameConfigFile config;
    config.setGameCommandLine(QStringLiteral("kept.exe"));
    config.setCdromType(static_cast<CdromKind>(2));
    // The setters run before setPath, so the kept values are the ones from just above, not the
    // defaults.
    config.setPath(writeScrambled(QStringLiteral("NoValue.pmr"), joinCrLf(lines)));
    ASSERT_TRUE(config.isValid());
    EXPECT_EQ(config.getGameCommandLine(), QStringLiteral("kept.exe"));
    EXPECT_EQ(config.getCdromType(), static_cast<CdromKind>(2));
    EXPECT_EQ(config.getSetupCommandLine(), QStringLiteral("setup.exe"));
}

// The settings lines end where DOSBox would see an [autoexec] header: blanks
// around it, any case, anything after the ']'; a line that only looks like
// one stays.
TEST_F(GameConfigFileTest, SettingsLinesStopAtAutoexec) {
    // Each form must end the settings: blanks before, any case, and any text after the closing
    // bracket.
    for (const char *header : {"  [AUTOEXEC]  ", "\t[AutoExec]# own lines", "[autoexec]]x"}) {
        SCOPED_TRACE(header);
        QStringList lines = windowsGameLines();
        lines[1] = QStringLiteral("loader = Dosbox");
        lines +=
            {QStringLiteral("  [sdl] "), QStringLiteral("fullscreen=true"),
             QStringLiteral(" [ AutoExec ]x"), QLatin1String(header), QStringLiteral("mount c .")};
        GameConfigFile config;
        config.setPath(writeScrambled(QStringLiteral("Auto.pmr"), joinCrLf(lines)));
        ASSERT_TRUE(config.isValid());
        EXPECT_EQ(config.getLoader(), LoaderKind::dosbox);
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

// A file read back as the program wrote it is known to hold its bytes (the
// start-up check leaves it alone), whatever the loader, the settings, the
// encoding, and the parity that decides the evening space.
TEST_F(GameConfigFileTest, FilesAsWrittenAreKnownToHoldTheirBytes) {
    // A copy of the template with index 66 changed, so the settings differ from the standard by
    // one value.
    QStringList changed = getStandardDosboxSettings();
    changed.replace(66, QStringLiteral("cycles=max"));
    const QStringList own = {QStringLiteral("[cpu]"), QStringLiteral("cycles=12000"), QString(),
                             QStringLiteral("[sblaster]"), QStringLiteral("sbtype=sb16")};
    const QStringList ownNonAscii = {QStringLiteral("[sdl]"), QStringLiteral("# à la carte")};
    const struct {
        const char *what;
        LoaderKind loader;
        QString commandLine;
        QStringList settings; // empty: the standard ones
    } cases[] = {
        {"DOSBox, standard", LoaderKind::dosbox, QStringLiteral("GAME.EXE"), {}},
        {"DOSBox, value changed", LoaderKind::dosbox, QStringLiteral("GAME.EXE"), changed},
        {"DOSBox, own settings", LoaderKind::dosbox, QStringLiteral("GAME.EXE"), own},
        {"DOSBox, own settings beyond ASCII", LoaderKind::dosbox, QStringLiteral("GAME.EXE"),
         ownNonAscii},
        {"DOSBox, command line in the code page", LoaderKind::dosbox, QStringLiteral("JEU.EXE é"),
         changed},
        {"DOSBox, command line beyond the code page",
         LoaderKind::dosbox,
         QStringLiteral("ゲーム.EXE"),
         {}},
        {"ScummVM", LoaderKind::scummVM, QStringLiteral("monkey"), {}},
        {"Windows, settings that are not written", LoaderKind::windows, QStringLiteral("game.exe"),
         own},
    };
    for (const auto &c : cases) {
        // Both parities of the text: one character more in the command line.
        for (const QString &extra : {QString(), QStringLiteral("x")}) {
            SCOPED_TRACE(std::string(c.what) + (extra.isEmpty() ? "" : ", one more"));
            GameConfigFile written;
            written.findAndSetFreeFile(QStringLiteral("Game"));
            written.setLoader(c.loader);
            written.setGameCommandLine(c.commandLine + extra);
            // An empty list leaves the standard settings in the object.
            if (!c.settings.isEmpty())
                written.setAdditionalInfo(c.settings);
            ASSERT_TRUE(written.dumpFile());
            const QByteArray bytes = TestFolder::read(written.getPath());

            GameConfigFile read;
            read.setPath(written.getPath());
            ASSERT_TRUE(read.isValid());
            // isStoredAt true is what lets the start-up check leave the file alone.
            EXPECT_TRUE(read.isStoredAt(written.getPath()));
            EXPECT_EQ(read.getLoader(), c.loader);
            EXPECT_EQ(read.getGameCommandLine(), c.commandLine + extra);
            if (c.loader == LoaderKind::dosbox) {
                EXPECT_EQ(read.getAdditionalInfo(),
                          c.settings.isEmpty() ? getStandardDosboxSettings() : c.settings);
            }
            // Rebuilding from what was read must give the bytes on disk exactly, padding and
            // encoding included.
            EXPECT_EQ(read.buildStoredBytes(), bytes);
            // Confirms both objects use the same path before rewriting over the file.
            ASSERT_TRUE(written.getPath() == read.getPath() && read.dumpFile());
            EXPECT_EQ(TestFolder::read(read.getPath()), bytes);
            // Removing the file lets findAndSetFreeFile pick Game.pmr again in the next round.
            QFile::remove(written.getPath());
        }
    }
}

// A file that differs in any byte from what the program would write is not
// taken as holding its bytes (the start-up check writes it again), and its
// settings are read as the text says.
TEST_F(GameConfigFileTest, FilesNotAsWrittenAreNotTakenAsHoldingTheirBytes) {
    // The same ten lines as a DOSBox game with runSetupAtFirstLaunch False, which the reference
    // object below must reproduce from its setters.
    QStringList keyed = windowsGameLines();
    keyed[1] = QStringLiteral("loader = Dosbox");
    keyed[9] = QStringLiteral("runSetupAtFirstLaunch = False");
    const QStringList standard = getStandardDosboxSettings();
    const QString standardText = joinCrLf(standard);
    const QString keyedText = joinCrLf(keyed);
    const QStringList own = {QStringLiteral("[cpu]"), QStringLiteral("cycles=max")};
    const QString ownText = keyedText + joinCrLf(own);
    const QString standardFile = keyedText + standardText;
    // Turns a text ending "...\r\n" into "... \r\n": the one padding space that makes an odd text
    // even.
    const auto withSpaceBeforeEnd = [](const QString &text) -> QString {
        return text.chopped(2) + QStringLiteral(" \r\n");
    };
    // The file as the program writes it, to build the faults from.
    GameConfigFile reference;
    reference.setLoader(LoaderKind::dosbox);
    reference.setGameCommandLine(QStringLiteral("game.exe"));
    reference.setSetupCommandLine(QStringLiteral("setup.exe"));
    reference.setCdromStatus(true);
    reference.setCdromType(static_cast<CdromKind>(3));
    reference.setCdromImageFile(QStringLiteral("cd/image.iso"));
    reference.setAdditionalInfo(own);
    // The plain text carries no padding; only the stored bytes get the space.
    ASSERT_EQ(reference.buildFileText(), ownText);
    // The parities pick which variant of each text is the padded one and which is wrong.
    const bool ownIsOdd = ownText.size() % 2 != 0;
    const bool standardIsOdd = standardFile.size() % 2 != 0;

    const struct {
        const char *what;
        QString text;
        bool utf8;
        QStringList settings;
        bool stored;
    } cases[] = {
        {"as written, own settings", ownIsOdd ? withSpaceBeforeEnd(ownText) : ownText, false, own,
         true},
        {"evening space missing or too many", ownIsOdd ? ownText : withSpaceBeforeEnd(ownText),
         false, own, false},
        {"standard settings, evening space missing or too many",
         standardIsOdd ? standardFile : withSpaceBeforeEnd(standardFile), false, standard, false},
        {"blanks around a settings line", keyedText + QStringLiteral("[cpu]\r\n  cycles=max\t\r\n"),
         false, own, false},
        {"a lone line feed in a settings line", keyedText + QStringLiteral("[cpu]\ncycles=max\r\n"),
         false, own, false},
        {"lines after an [autoexec] header",
         keyedText + QStringLiteral("[cpu]\r\ncycles=max\r\n[autoexec]\r\nmount c .\r\n"), false,
         own, false},
        {"no line end after the last line", keyedText + QStringLiteral("[cpu]\r\ncycles=max"),
         false, own, false},
        {"settings for a Windows game",
         QString(keyedText).replace(QStringLiteral("= Dosbox"), QStringLiteral("= Windows")) +
             joinCrLf(own),
         false, own, false},
        {"stored in UTF-8 though the code page holds it",
         QString(keyedText).replace(QStringLiteral("game.exe"), QStringLiteral("jeu é.exe")) +
             joinCrLf(own),
         true, own, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // utf8 picks the encoding of the stored text before scrambling.
        const QByteArray plain = c.utf8 ? c.text.toUtf8() : windows1252::fromUnicode(c.text);
        const QString path =
            m_main.write(QStringLiteral("Config/Games/Case.pmr"), scrambled(plain));
        GameConfigFile config;
        config.setPath(path);
        ASSERT_TRUE(config.isValid());
        EXPECT_EQ(config.getAdditionalInfo(), c.settings);
        EXPECT_EQ(config.isStoredAt(path), c.stored);
        // The object's answer is the comparison itself.
        EXPECT_EQ(config.isStoredAt(path), config.buildStoredBytes() == TestFolder::read(path));
    }
}

// A folder or a link under a configuration's name: a folder is not a
// configuration, a link to one reads as the file it leads to.
TEST_F(GameConfigFileTest, ReaderTakesALinkToAFileButNotAFolder) {
    // A folder carrying a configuration's name must read as invalid rather than as an empty file.
    ASSERT_TRUE(QDir().mkpath(gamesFolder() + QStringLiteral("Folder.pmr")));
    GameConfigFile folder;
    folder.setPath(gamesFolder() + QStringLiteral("Folder.pmr"));
    EXPECT_FALSE(folder.isValid());

    const QString target =
        writeScrambled(QStringLiteral("Target.pmr"), joinCrLf(windowsGameLines()));
    const QString link = gamesFolder() + QStringLiteral("Link.pmr");
    // The symbolic link must be followed to the target file.
    ASSERT_TRUE(QFile::link(target, link));
    GameConfigFile linked;
    linked.setPath(link);
    ASSERT_TRUE(linked.isValid());
    EXPECT_EQ(linked.getCdromImageFile(), QStringLiteral("cd/image.iso"));
}

TEST_F(GameConfigFileTest, FreeFileNamesReplaceForbiddenCharactersAndCount) {
    GameConfigFile config;
    // '?' cannot stand in a file name, so it becomes '_'.
    config.findAndSetFreeFile(QStringLiteral("What?"));
    EXPECT_EQ(config.getPath(), gamesFolder() + QStringLiteral("What_.pmr"));
    EXPECT_EQ(config.getName(), QStringLiteral("What_.pmr"));
    ASSERT_TRUE(config.dumpFile());

    config.findAndSetFreeFile(QStringLiteral("What?"));
    // What_.pmr exists, so the counter is appended after another underscore: What__1, then
    // What__2.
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
