// The main configuration file: layout, round trip, repair of damaged files
// and the safe save.
#include "catalogue/MainConfigFile.h"

#include "catalogue/Catalogue.h"
#include "catalogue/Game.h"
#include "catalogue/InstallFolderGuard.h"
#include "catalogue/MainWindowGeometry.h"
#include "catalogue/RunFlags.h"
#include "language/Language.h"
#include "platform/Windows1252.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"
#include "storage/FileScrambler.h"
#include "storage/StoredFormat.h"
#include "support/CatalogueListEditor.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestFolder.h"
#include "util/FilesUtils.h"
#include "util/FoldersUtils.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

// Counts calls to the end handler installed in SetUp. A failed save can then be checked for
// "ending the program" while the test process carries on. SetUp resets the count to 0.
int programEnds = 0;
void countProgramEnd() {
    ++programEnds;
}

// A plain copy of every field a game stores, with the three choices kept as their text. Games read
// back can then be compared with those written, field by field.
struct GameData {
    QString id;
    QString name;
    bool installed = false;
    QString description;
    QString installFolder;
    QString inputFile;
    QString fullScreen;
    QString sound;
    QString notes;
    bool favourite = false;
    QString configFileName;
    QString snapFileName;
    bool setupExecuted = false;
};

GameData dataOf(Game &game) {
    return {game.getId(),
            game.getName(),
            game.isInstalled(),
            game.getDescription(),
            game.getInstallFolder(),
            game.getInputFile(),
            choiceText(game.getFullScreenStatus()),
            choiceText(game.getSoundStatus()),
            choiceText(game.getShowGameNotesStatus()),
            game.isFavourite(),
            game.getConfigFileName(),
            game.getSnapFileName(),
            game.wasSetupExecuted()};
}

// All thirteen fields must match. A field added to GameData must also be added here, or the
// round-trip tests will not compare it.
bool operator==(const GameData &a, const GameData &b) {
    return a.id == b.id && a.name == b.name && a.installed == b.installed &&
           a.description == b.description && a.installFolder == b.installFolder &&
           a.inputFile == b.inputFile && a.fullScreen == b.fullScreen && a.sound == b.sound &&
           a.notes == b.notes && a.favourite == b.favourite &&
           a.configFileName == b.configFileName && a.snapFileName == b.snapFileName &&
           a.setupExecuted == b.setupExecuted;
}

// Only id and name are printed on failure. Two of the games share the id "Doom" and are told apart
// by their names.
void PrintTo(const GameData &g, std::ostream *os) {
    *os << g.id.toStdString() << "/" << g.name.toStdString();
}

// Returns the ids in list order, which shows which games a damaged file kept.
QStringList gameIds(Catalogue &games) {
    QStringList ids;
    for (const GameHandle &game : games.getList())
        ids.append(game->getId());
    return ids;
}

class MainConfigFileTest : public ::testing::Test {
protected:
    // Settings are reset before the folders are set, because the folder paths are themselves
    // settings. The previous end handler is kept so TearDown can put it back.
    void SetUp() override {
        Settings::instance().resetForTests();
        SetUpFolders();
        m_previousEnd = MainConfigFile::setProgramEndHandler(countProgramEnd);
        programEnds = 0;
    }
    // Puts the previous handler back so the counter does not reach other tests, and resets the
    // shared settings once more.
    void TearDown() override {
        MainConfigFile::setProgramEndHandler(m_previousEnd);
        Settings::instance().resetForTests();
    }

    QString cfgPath() const { return m_folder.file(QStringLiteral("Config/Pelmaro.cfg")); }

    // Only id and name are set; every other field keeps the default of a new Game.
    static GameHandle makeGame(const QString &id, const QString &name) {
        auto game = std::make_shared<Game>();
        game->setId(id);
        game->setName(name);
        return game;
    }

    // Every setting away from its default, three games with every field set.
    void fillSettingsAndGames(MainConfigFile &file) {
        Settings &config = Settings::instance();
        config.setDefaultFullScreen(true);
        config.setDefaultSound(false);
        config.setDefaultShowGameNotes(false);
        config.setLanguageString(QStringLiteral("English"));
        config.setDosboxFilterOn(true);
        config.setScummvmFilterOn(true);
        config.setWindowsFilterOn(true);
        config.setFavouriteFilterOn(true);
        config.setCdFilterOn(true);
        config.setInstalledFilterOn(true);
        config.setAlphabeticalOrderOn(false);
        config.setLastImportedPath(QStringLiteral("/srv/packages/"));
        config.setLastInstallPath(QStringLiteral("/srv/games/newGame/"));
        config.setLastGameSourcePath(QStringLiteral("/home/me/Desktop/"));
        config.setLastGameOutputPath(QStringLiteral("/srv/out/"));
        // The list index 7 is checked later in the file text and after reading back.
        config.setLastSelectedListIndex(7);
        mainWindowGeometry().setPelmaroFormLeft(1500);
        mainWindowGeometry().setPelmaroFormTop(1200);
        mainWindowGeometry().setPelmaroFormWidth(12000);
        mainWindowGeometry().setPelmaroFormHeight(9000);
        mainWindowGeometry().setPelmaroFormWindowState(2);
        config.setDontAskAnyMoreStatus(false);
        config.setCheckForZipPresenceOnStart(true);
        config.setDontAskAnyMoreAnswer(true);
        config.setDosboxPath(QStringLiteral("/usr/games/"));
        config.setDosboxVersion(QStringLiteral("0.74"));
        config.setScummVMPath(QStringLiteral("/opt/scummvm/"));
        config.setScummVMVersion(QStringLiteral("2.7"));

        Catalogue &games = file.getGames();
        // Doom sets every field away from its default. Its description holds "_aCapo_" and the
        // file's only character outside ASCII (U+00E8), which is stored as one Windows-1252 byte.
        const GameHandle doom = makeGame(QStringLiteral("Doom"), QStringLiteral("Doom"));
        doom->setInstallStatus(true);
        doom->setDescription(QStringLiteral("Demons_aCapo_on Mars (\xe8 vero)"));
        doom->setInstallFolder(m_folder.file(QStringLiteral("Data/InstalledGames/Doom/")));
        doom->setInputFile(m_folder.file(QStringLiteral("zips/doom.zip")));
        doom->setFullScreenStatus(GameChoice::on);
        doom->setSoundStatus(GameChoice::off);
        doom->setFavouriteStatus(true);
        doom->setConfigFileName(QStringLiteral("Doom.pmr"));
        doom->setSnapFileName(QStringLiteral("Doom.jpg"));
        doom->setSetupExecutedStatus(true);
        games.addGame(doom);

        // Monkey leaves most choices at their defaults and sets only notes off, so default values
        // also go through the file.
        const GameHandle monkey =
            makeGame(QStringLiteral("Monkey"), QStringLiteral("Monkey Island 2"));
        monkey->setInputFile(m_folder.file(QStringLiteral("zips/monkey.zip")));
        monkey->setShowGameNotesStatus(GameChoice::off);
        monkey->setConfigFileName(QStringLiteral("Monkey Island 2.pmr"));
        games.addGame(monkey);

        // This second game reuses the id "Doom". The saved file stores it as "Doom_1", so a save
        // makes ids unique.
        const GameHandle doom2 = makeGame(QStringLiteral("Doom"), QStringLiteral("Doom II"));
        doom2->setInputFile(m_folder.file(QStringLiteral("zips/doom2.zip")));
        doom2->setConfigFileName(QStringLiteral("Doom II.pmr"));
        games.addGame(doom2);
    }

    // Writes an unscrambled text as the stored file.
    void writePlain(const QByteArray &plain) {
        // The stored file is scrambled. Tests edit the plain text, and this writes it back
        // scrambled, so damage lands on the chosen line.
        m_folder.write(QStringLiteral("Config/Pelmaro.cfg"), scrambled(plain));
    }

    // The plain content of a saved file with three games.
    QByteArray savedPlainContent() {
        MainConfigFile file(cfgPath());
        fillSettingsAndGames(file);
        EXPECT_TRUE(file.save());
        // After the save, settings are reset and the folders set up again, so the file that is
        // read next starts from defaults rather than from the values just filled in.
        Settings::instance().resetForTests();
        SetUpFolders();
        return unscrambled(TestFolder::read(cfgPath()));
    }

    void SetUpFolders() {
        Settings &config = Settings::instance();
        config.setHardDiskPelmaroPath(m_folder.path());
        config.setHardDiskPelmaroConfigPath(m_folder.file(QStringLiteral("Config/")));
        config.setTempPath(m_folder.file(QStringLiteral("Temp/")));
    }

    TestFolder m_folder;
    MainConfigFile::ProgramEndHandler m_previousEnd = nullptr;
};

TEST_F(MainConfigFileTest, writtenFileHasTheStoredLayout) {
    MainConfigFile file(cfgPath());
    fillSettingsAndGames(file);
    ASSERT_TRUE(file.save());
    EXPECT_TRUE(file.exists());

    const QByteArray plain = unscrambled(TestFolder::read(cfgPath()));
    const QStringList lines = windows1252::toUnicode(plain).split(QStringLiteral("\r\n"));
    // Header and empty line, 1 + 27 global, 1 + 4 emulator, 3 x (1 + 13)
    // games, 2 end, and the empty text after the last CR LF.
    ASSERT_EQ(lines.size(), 2 + 28 + 5 + 3 * 14 + 2 + 1);
    // The header is followed by two empty lines, so the first global setting is at index 3 of
    // lines.
    EXPECT_TRUE(plain.startsWith("Pelmaro 1.1 Main Config File\r\n\r\n\r\n"));
    EXPECT_EQ(lines.at(3), QStringLiteral("defaultFullScreen = True"));
    EXPECT_EQ(lines.at(18).trimmed(), QStringLiteral("lastSelectedListIndex = 7"));
    EXPECT_EQ(lines.at(19).trimmed(), QStringLiteral("lastXResolution = 1280"));
    EXPECT_EQ(lines.at(20).trimmed(), QStringLiteral("lastYResolution = 1024"));
    EXPECT_EQ(lines.at(26).trimmed(), QStringLiteral("cdromProfile = False"));
    // Each section opens with an empty line. Index 2 opens the 27 global settings (3 to 29), and
    // index 30 opens the four emulator lines (31 to 34).
    EXPECT_EQ(lines.at(30), QString());
    EXPECT_EQ(lines.at(31).trimmed(), QStringLiteral("dosboxPath = /usr/games/"));
    // Each game takes 14 entries: an empty line, the id, the name and 11 keyed lines. The three
    // games open at indexes 35, 49 and 63.
    EXPECT_EQ(lines.at(35), QString());
    EXPECT_EQ(lines.at(36), QStringLiteral("Doom"));
    EXPECT_EQ(lines.at(37), QStringLiteral("Doom"));
    EXPECT_EQ(lines.at(38).trimmed(), QStringLiteral("isInstalled = True"));
    EXPECT_EQ(lines.at(39).trimmed(),
              QStringLiteral("description = Demons_aCapo_on Mars (\xe8 vero)"));
    EXPECT_EQ(lines.at(49), QString());
    EXPECT_EQ(lines.at(50), QStringLiteral("Monkey"));
    // The game whose stored id was "Doom" a second time is written as "Doom_1".
    EXPECT_EQ(lines.at(64), QStringLiteral("Doom_1"));
    // The end is an empty line and then the end text, at indexes 77 and 78. The final CR LF leaves
    // one empty string at index 79, which makes the 80 entries.
    EXPECT_EQ(lines.at(77), QString());
    EXPECT_EQ(lines.at(78), QStringLiteral("End of config file"));
    // Stored text is Windows-1252, one byte per character.
    EXPECT_TRUE(plain.contains("(\xe8 vero)"));
    // Every piece is even, so scrambling the pieces one by one equals
    // scrambling the whole file at once.
    EXPECT_EQ(TestFolder::read(cfgPath()), scrambled(plain));
}

TEST_F(MainConfigFileTest, roundTripKeepsSettingsGamesAndBytes) {
    QByteArray firstBytes;
    QList<GameData> written;
    {
        MainConfigFile file(cfgPath());
        fillSettingsAndGames(file);
        ASSERT_TRUE(file.save());
        firstBytes = TestFolder::read(cfgPath());
        for (const GameHandle &game : file.getGames().getList())
            written.append(dataOf(*game));
    }
    const Settings &config = Settings::instance();
    const int left = mainWindowGeometry().getPelmaroFormLeft();
    const int width = mainWindowGeometry().getPelmaroFormWidth();
    // As the next run starts: settings and geometry at their defaults.
    Settings::instance().resetForTests();
    mainWindowGeometry().reset();
    SetUpFolders();
    // This makes sure the reset really changed the width; otherwise an equal width after reading
    // would prove nothing.
    ASSERT_NE(mainWindowGeometry().getPelmaroFormWidth(), width);

    MainConfigFile file(cfgPath());
    // Building a MainConfigFile on an existing path reads it straight away, with no separate read
    // call.
    EXPECT_TRUE(file.isLoaded());
    EXPECT_FALSE(file.isCorrupt());
    EXPECT_TRUE(config.getDefaultFullScreen());
    EXPECT_FALSE(config.getDefaultSound());
    EXPECT_FALSE(config.getDefaultShowGameNotes());
    EXPECT_EQ(config.getLanguageString(), QStringLiteral("English"));
    EXPECT_TRUE(config.isDosboxFilterOn());
    EXPECT_TRUE(config.isScummvmFilterOn());
    EXPECT_TRUE(config.isWindowsFilterOn());
    EXPECT_TRUE(config.isFavouriteFilterOn());
    EXPECT_TRUE(config.isCdFilterOn());
    EXPECT_TRUE(config.isInstalledFilterOn());
    EXPECT_FALSE(config.isAlphabeticalOrderOn());
    EXPECT_EQ(config.getLastImportedPath(), QStringLiteral("/srv/packages/"));
    EXPECT_EQ(config.getLastInstallPath(), QStringLiteral("/srv/games/newGame/"));
    EXPECT_EQ(config.getLastGameSourcePath(), QStringLiteral("/home/me/Desktop/"));
    EXPECT_EQ(config.getLastGameOutputPath(), QStringLiteral("/srv/out/"));
    EXPECT_EQ(config.getLastSelectedListIndex(), 7);
    EXPECT_EQ(mainWindowGeometry().getPelmaroFormLeft(), left);
    EXPECT_EQ(mainWindowGeometry().getPelmaroFormWidth(), width);
    EXPECT_EQ(mainWindowGeometry().getPelmaroFormWindowState(), 2);
    EXPECT_FALSE(config.getDontAskAnyMoreStatus());
    EXPECT_TRUE(config.getCheckForZipPresenceOnStart());
    // Quick mode is derived when reading, as the opposite of checkForZipPresenceOnStart. True here
    // gives false; False in readingAppliesTheScreenAndProfileRules gives true.
    EXPECT_FALSE(config.getLaunchedWithQuickModeCheck());
    EXPECT_TRUE(config.getDontAskAnyMoreAnswer());
    EXPECT_EQ(config.getDosboxPath(), QStringLiteral("/usr/games/"));
    EXPECT_EQ(config.getDosboxVersion(), QStringLiteral("0.74"));
    EXPECT_EQ(config.getScummVMPath(), QStringLiteral("/opt/scummvm/"));
    EXPECT_EQ(config.getScummVMVersion(), QStringLiteral("2.7"));

    QList<GameData> read;
    for (const GameHandle &game : file.getGames().getList())
        read.append(dataOf(*game));
    EXPECT_EQ(read, written);

    // A second save of what was read must give the very same bytes, so nothing was lost or changed
    // in reading.
    ASSERT_TRUE(file.save());
    EXPECT_EQ(TestFolder::read(cfgPath()), firstBytes);
}

// A catalogue of several megabytes is read a block at a time: lines, CR LF
// pairs, scrambled pairs and UTF-8 characters that straddle the blocks come
// back whole, in the reading the whole file takes (Windows-1252, or UTF-8
// when one name needs it, even one near the end).
TEST_F(MainConfigFileTest, largeFileReadsBackInBothReadings) {
    for (const bool utf8 : {false, true}) {
        SCOPED_TRACE(utf8 ? "UTF-8" : "Windows-1252");
        QList<GameData> written;
        QByteArray bytes;
        {
            MainConfigFile file(cfgPath());
            Catalogue &games = file.getGames();
            for (int i = 0; i < 6000; ++i) {
                // Descriptions of varying length move every boundary around.
                const QString name = QStringLiteral("Gioco %1 \u00e8").arg(i);
                const GameHandle game = makeGame(name, name);
                game->setDescription(QString(100 + i % 317, QChar(u'\u00e0')) +
                                     QStringLiteral("_aCapo_fine"));
                game->setInputFile(m_folder.file(QStringLiteral("zips/%1.zip").arg(i)));
                games.addGame(game);
            }
            // Ω and the two CJK characters have no Windows-1252 byte. This one name, on game 5990
            // of 6000, makes the save choose UTF-8 for the whole file.
            if (utf8)
                games.getList().at(5990)->setName(QStringLiteral("\u03a9 \u4e16\u754c"));
            ASSERT_TRUE(file.save());
            bytes = TestFolder::read(cfgPath());
            // 3 << 20 is 3 MiB, so the file is well past a few reads' worth of data.
            ASSERT_GT(bytes.size(), 3 << 20);
            for (const GameHandle &game : games.getList())
                written.append(dataOf(*game));
        }
        // Confirms which reading the save chose before testing how it reads back.
        ASSERT_EQ(windows1252::isUtf8Text(unscrambled(bytes)), utf8);
        Settings::instance().resetForTests();
        SetUpFolders();
        MainConfigFile file(cfgPath());
        EXPECT_FALSE(file.isCorrupt());
        QList<GameData> read;
        for (const GameHandle &game : file.getGames().getList())
            read.append(dataOf(*game));
        EXPECT_EQ(read, written);
        ASSERT_TRUE(file.save());
        // The unchanged catalogue must save to the very same bytes in either reading.
        EXPECT_EQ(TestFolder::read(cfgPath()), bytes);
    }
}

// A file written by the Windows program: "\\" separators everywhere, and
// drive-lettered paths that name nothing here, not even below the current
// folder.
TEST_F(MainConfigFileTest, windowsPathsAreTurnedAndDriveLettersCountAsMissing) {
    QByteArray plain = savedPlainContent();
    const QString folder = m_folder.path();
    QString windowsFolder = folder;
    windowsFolder.replace(QLatin1Char('/'), QLatin1Char('\\'));
    // Backslash separators must be turned into '/' when read, as the check on getLastImportedPath
    // shows.
    plain.replace("/srv/packages/", "\\srv\\packages\\");
    // Monkey's input file is the same full path with backslashes. Its zip is created, so after
    // turning the path the file is found.
    plain.replace((folder + QStringLiteral("zips/monkey.zip")).toUtf8(),
                  (windowsFolder + QStringLiteral("zips\\monkey.zip")).toUtf8());
    // Doom's input file and install folder get a drive letter. They are read back with '/'
    // separators but still count as missing.
    plain.replace((folder + QStringLiteral("zips/doom.zip")).toUtf8(), "C:\\Giochi\\doom.zip");
    plain.replace((folder + QStringLiteral("Data/InstalledGames/Doom/")).toUtf8(),
                  "C:\\Giochi\\Doom\\");
    writePlain(plain);
    m_folder.write(QStringLiteral("zips/monkey.zip"), "zip");
    // What a careless join would find: the same paths below the current folder.
    m_folder.write(QStringLiteral("C:/Giochi/doom.zip"), "zip");
    QDir().mkpath(m_folder.file(QStringLiteral("C:/Giochi/Doom")));
    const QString previous = QDir::currentPath();
    // With the current folder set to the test folder, reading "C:/Giochi/..." as a relative path
    // would find the files just made. The checks below show it does not.
    ASSERT_TRUE(QDir::setCurrent(folder));

    MainConfigFile file(cfgPath());
    ASSERT_TRUE(file.isLoaded());
    EXPECT_EQ(Settings::instance().getLastImportedPath(), QStringLiteral("/srv/packages/"));
    const QList<GameHandle> games = file.getGames().getList();
    ASSERT_EQ(games.size(), 3);
    const GameHandle doom = games.at(0);
    const GameHandle monkey = games.at(1);
    EXPECT_EQ(monkey->getInputFile(), folder + QStringLiteral("zips/monkey.zip"));
    EXPECT_TRUE(fileExists(monkey->getInputFile()));
    EXPECT_EQ(doom->getInputFile(), QStringLiteral("C:/Giochi/doom.zip"));
    EXPECT_FALSE(fileExists(doom->getInputFile()));
    EXPECT_EQ(doom->getInstallFolder(), QStringLiteral("C:/Giochi/Doom/"));
    EXPECT_FALSE(folderExists(doom->getInstallFolder()));
    EXPECT_TRUE(isKeptInstallFolder(doom->getInstallFolder(), doom->getInputFile()))
        << "never uninstalled";

    QDir::setCurrent(previous);
}

TEST_F(MainConfigFileTest, fileDamagedInTheThirdGameKeepsTwoGames) {
    QByteArray plain = savedPlainContent();
    // The sound line of the third game loses its key.
    const qsizetype third = plain.indexOf("\r\nDoom_1\r\n");
    ASSERT_GT(third, 0);
    const qsizetype sound = plain.indexOf("sound = ", third);
    // The five bytes of "sound" become "sonic". The key is unknown, so reading stops inside the
    // third game.
    plain.replace(sound, 5, "sonic");
    writePlain(plain);

    {
        MainConfigFile file(cfgPath());
        EXPECT_TRUE(file.isCorrupt());
        EXPECT_TRUE(file.isLoaded());
        EXPECT_EQ(gameIds(file.getGames()),
                  (QStringList{QStringLiteral("Doom"), QStringLiteral("Monkey")}));
        // Settings were all read before the bad line.
        EXPECT_EQ(Settings::instance().getDosboxVersion(), QStringLiteral("0.74"));
        ASSERT_TRUE(file.save());
        EXPECT_TRUE(file.isCorrupt()); // never cleared
    }
    // The save wrote only the two games that were read, so the next read finds a whole file.
    MainConfigFile repaired(cfgPath());
    EXPECT_FALSE(repaired.isCorrupt());
    EXPECT_EQ(repaired.getGames().getList().size(), 2);
}

// Damaged files: what is kept and whether the file is reported corrupt.
struct DamageCase {
    const char *name;
    const char *search;  // first occurrence is replaced
    const char *replace; // by this
    bool corrupt;
    // How many games the catalogue holds after reading the damaged file.
    int games;
};

class ConfigFileDamageTest : public MainConfigFileTest,
                             public ::testing::WithParamInterface<DamageCase> {};

TEST_P(ConfigFileDamageTest, keepsWhatWasReadBeforeTheBadLine) {
    const DamageCase &c = GetParam();
    QByteArray plain = savedPlainContent();
    // Only the first occurrence is replaced, so the damage lands in a single, known place.
    const qsizetype at = plain.indexOf(c.search);
    ASSERT_GE(at, 0) << c.search;
    plain.replace(at, qsizetype(qstrlen(c.search)), c.replace);
    writePlain(plain);

    MainConfigFile file(cfgPath());
    EXPECT_EQ(file.isCorrupt(), c.corrupt);
    EXPECT_EQ(file.getGames().getList().size(), c.games);
}

// A different version number is accepted. A changed or shortened header keeps nothing. A bad
// global or emulator line, or a non-number index, stops reading before any game. Keys are matched
// ignoring case and trailing blanks. An empty name drops that game and every game after it,
// leaving only Doom. An empty description is valid. A file cut before its end line keeps three
// games but is corrupt. An end line placed before the third game ends the list cleanly with two.
INSTANTIATE_TEST_SUITE_P(
    damagedFiles, ConfigFileDamageTest,
    ::testing::Values(
        DamageCase{"otherVersion", "Pelmaro 1.1", "Pelmaro 2.0", false, 3},
        DamageCase{"otherHeader", "Main Config", "Game Config", true, 0},
        DamageCase{"shortHeader", "Pelmaro 1.1 Main Config File", "Pelmaro 1.1 Main Config", true,
                   0},
        DamageCase{"badGlobalLine", "sortForCD", "sortForXX", true, 0},
        DamageCase{"notANumber", "lastSelectedListIndex = 7", "lastSelectedListIndex = x", true, 0},
        DamageCase{"badEmulatorLine", "scummVMPath", "scummPath", true, 0},
        DamageCase{"keyInCapitals", "defaultFullScreen = True", "DEFAULTFULLSCREEN = true ", false,
                   3},
        DamageCase{"emptyName", "\r\nMonkey\r\nMonkey Island 2\r\n", "\r\nMonkey\r\n\r\n", true, 1},
        DamageCase{"emptyDescription", "description = Demons_aCapo_on Mars (\xe8 vero)",
                   "description = ", false, 3},
        DamageCase{"cutAfterLastGame", "\r\nEnd of config file\r\n", "", true, 3},
        DamageCase{"endLineEarly", "\r\nDoom_1\r\n", "\r\nEnd of config file\r\n", false, 2}),
    [](const ::testing::TestParamInfo<DamageCase> &caseInfo) {
        return std::string(caseInfo.param.name);
    });

// Keyed lines as a hand-edited file may hold them, in either reading: the
// key in any case (letters outside ASCII folding to it), no value, and
// characters outside ASCII right after the key.
struct KeyedLineCase {
    const char *name;
    bool utf8;
    const char *search;
    const char *replace;
    bool corrupt;
    // field reads the checked value from Doom, and expected is its expected text in UTF-16.
    QString (*field)(const Game &doom);
    const char16_t *expected;
};

class KeyedLineTest : public MainConfigFileTest,
                      public ::testing::WithParamInterface<KeyedLineCase> {};

TEST_P(KeyedLineTest, readsAsTheTextOfTheLineSays) {
    const KeyedLineCase &c = GetParam();
    QByteArray plain = savedPlainContent();
    // Doom's description holds the file's only character outside ASCII.
    if (c.utf8)
        plain.replace("(\xe8 vero)", "(\xc3\xa8 vero)");
    const qsizetype at = plain.indexOf(c.search);
    ASSERT_GE(at, 0) << c.search;
    plain.replace(at, qsizetype(qstrlen(c.search)), c.replace);
    // Makes sure the edited bytes still take the reading this case names, so each case is really
    // tested in that reading.
    ASSERT_EQ(windows1252::isUtf8Text(plain), c.utf8);
    writePlain(plain);

    MainConfigFile file(cfgPath());
    EXPECT_EQ(file.isCorrupt(), c.corrupt);
    ASSERT_FALSE(file.getGames().getList().isEmpty());
    const Game &doom = *file.getGames().getList().constFirst();
    EXPECT_EQ(doom.getDescription(), QStringLiteral("Demons_aCapo_on Mars (\u00e8 vero)"));
    EXPECT_EQ(c.field(doom), QString::fromUtf16(c.expected));
}

// Plain functions, so they fit the function-pointer field of KeyedLineCase.
QString soundOf(const Game &game) {
    return choiceText(game.getSoundStatus());
}
QString snapOf(const Game &game) {
    return game.getSnapFileName();
}
QString configOf(const Game &game) {
    return game.getConfigFileName();
}

// The cases are: the key written in another case; a blank value, which reads as default; a key
// spelt with U+017F, which folds to 's'; a byte outside ASCII straight after the key, which still
// ends the key in both readings; and a value outside ASCII, whose trailing blanks are cut and
// which reads the same whether stored as UTF-8 or as Windows-1252 bytes.
INSTANTIATE_TEST_SUITE_P(
    keyedLines, KeyedLineTest,
    ::testing::Values(
        KeyedLineCase{"asWritten", false, "sound = False", "sound = False", false, soundOf,
                      u"False"},
        KeyedLineCase{"keyInOtherCase", true, "sound = False", "SoUnD = False", false, soundOf,
                      u"False"},
        KeyedLineCase{"noValue", false, "sound = False", "sound =  ", false, soundOf, u"default"},
        KeyedLineCase{"longSInTheKey", true, "sound = False", "\xc5\xbfound = False", false,
                      soundOf, u"False"},
        KeyedLineCase{"wideCharacterAfterTheKeyUtf8", true, "snapFileName = Doom.jpg",
                      "snapFileName\xc3\xa8= Doom.jpg", false, snapOf, u"Doom.jpg"},
        KeyedLineCase{"wideCharacterAfterTheKey1252", false, "snapFileName = Doom.jpg",
                      "snapFileName\xe8= Doom.jpg", false, snapOf, u"Doom.jpg"},
        KeyedLineCase{"valueOutsideAsciiUtf8", true, "configFileName = Doom.pmr",
                      "configFileName = D\xc3\xb6\xe2\x82\xac.pmr  ", false, configOf,
                      u"D\u00f6\u20ac.pmr"},
        KeyedLineCase{"valueOutsideAscii1252", false, "configFileName = Doom.pmr",
                      "configFileName = D\xf6\x80.pmr  ", false, configOf, u"D\u00f6\u20ac.pmr"}),
    [](const ::testing::TestParamInfo<KeyedLineCase> &caseInfo) {
        return std::string(caseInfo.param.name);
    });

// Reading stops at the bad global line. Settings before it keep the file's values, and those after
// it keep their defaults.
TEST_F(MainConfigFileTest, settingsAfterABadGlobalLineKeepTheirDefaults) {
    QByteArray plain = savedPlainContent();
    plain.replace("sortForCD", "sortForXX");
    writePlain(plain);
    MainConfigFile file(cfgPath());
    const Settings &config = Settings::instance();
    EXPECT_TRUE(file.isCorrupt());
    EXPECT_TRUE(config.isFavouriteFilterOn());  // read before the bad line
    EXPECT_FALSE(config.isInstalledFilterOn()); // after it: default
    EXPECT_TRUE(config.isAlphabeticalOrderOn());
    EXPECT_EQ(config.getDosboxVersion(), QStringLiteral("0.65"));
}

TEST_F(MainConfigFileTest, readingAppliesTheScreenAndProfileRules) {
    QByteArray plain = savedPlainContent();
    // Saved on another screen: position and size are not applied, the
    // window state is; a stored CD-ROM profile has no effect.
    plain.replace("lastXResolution = 1280", "lastXResolution = 800");
    plain.replace("cdromProfile = False", "cdromProfile = True ");
    plain.replace("checkForZipPresenceOnStart = True", "checkForZipPresenceOnStart = False");
    writePlain(plain);

    Settings &config = Settings::instance();
    const int defaultWidth = mainWindowGeometry().getPelmaroFormWidth();
    const int defaultLeft = mainWindowGeometry().getPelmaroFormLeft();
    MainConfigFile file(cfgPath());
    EXPECT_FALSE(file.isCorrupt());
    EXPECT_EQ(mainWindowGeometry().getPelmaroFormWidth(), defaultWidth);
    EXPECT_EQ(mainWindowGeometry().getPelmaroFormLeft(), defaultLeft);
    EXPECT_EQ(mainWindowGeometry().getPelmaroFormWindowState(), 2);
    // Quick mode follows checkForZipPresenceOnStart; the profile needs a CD start too.
    EXPECT_TRUE(config.getLaunchedWithQuickModeCheck());
    EXPECT_FALSE(runFlags().isCdRomProfile());

    runFlags().setLaunchedFromCd(true);
    // readConfigFile can be called again on the same object. It reads the file once more and
    // reports success, this time under the CD start flag.
    EXPECT_TRUE(file.readConfigFile());
    EXPECT_TRUE(runFlags().isCdRomProfile());
}

TEST_F(MainConfigFileTest, gamesThatWouldEndTheListAreMended) {
    {
        MainConfigFile file(cfgPath());
        Catalogue &games = file.getGames();
        // An id equal to the end text would end the list when read, so the save stores it with the
        // suffix "_1".
        games.addGame(makeGame(QStringLiteral("End of config file"), QStringLiteral("A")));
        // An empty name is saved, and read back, as "_1".
        games.addGame(makeGame(QStringLiteral("B"), QString()));
        // A record put into the list directly, never given an identifier.
        auto bare = std::make_shared<Game>();
        // This record skips addGame and has neither id nor name. The save gives it both, as
        // checked just below.
        CatalogueListEditor::list(games).append(bare);
        const GameHandle last = makeGame(QStringLiteral("C"), QStringLiteral("C"));
        // CR LF and a bare LF are both stored as "_aCapo_", keeping the description on one line.
        last->setDescription(QStringLiteral("one\r\ntwo\nthree"));
        games.addGame(last);
        ASSERT_TRUE(file.save());
        EXPECT_FALSE(bare->getId().trimmed().isEmpty());
        EXPECT_FALSE(bare->getName().trimmed().isEmpty());
    }
    MainConfigFile file(cfgPath());
    EXPECT_FALSE(file.isCorrupt());
    const QStringList ids = gameIds(file.getGames());
    // All four games come back, so none was taken for the end of the list.
    ASSERT_EQ(ids.size(), 4);
    EXPECT_EQ(ids.at(0), QStringLiteral("End of config file_1"));
    EXPECT_EQ(file.getGames().getGame(2)->getName(), QStringLiteral("_1"));
    EXPECT_EQ(file.getGames().getGame(4)->getDescription(),
              QStringLiteral("one_aCapo_two_aCapo_three"));
}

TEST_F(MainConfigFileTest, missingFileIsNotReadAndSaveCreatesItsFolder) {
    MainConfigFile file(cfgPath());
    // A missing file is neither read nor reported as corrupt.
    EXPECT_FALSE(file.exists());
    EXPECT_FALSE(file.isLoaded());
    EXPECT_FALSE(file.isCorrupt());
    // The save creates the missing Config folder before writing.
    ASSERT_TRUE(file.save());
    EXPECT_TRUE(file.exists());
    EXPECT_TRUE(QFileInfo(cfgPath()).isFile());
    // Nothing else is left beside it.
    EXPECT_EQ(QDir(m_folder.file(QStringLiteral("Config"))).entryList(QDir::Files),
              QStringList{QStringLiteral("Pelmaro.cfg")});
}

TEST_F(MainConfigFileTest, failedSaveShowsMessage131AndEndsTheProgram) {
    ScriptedUserInterface user;
    Language italian;
    QString marker = QStringLiteral("pelmaro");
    // Stores a value in the settings store. The failed save must leave it blank, as the check
    // below shows.
    ASSERT_TRUE(SettingsStore().setValue(QStringLiteral("Pelmaro"),
                                         QStringLiteral("PelmaroExecutable"), marker));

    // The folder of the file is a plain file: nothing can be created there.
    m_folder.write(QStringLiteral("blocker"), QByteArray("x"));
    // The file's folder would sit below a plain file, so neither the folder nor the file can be
    // created.
    const QString path = m_folder.file(QStringLiteral("blocker/Config/Pelmaro.cfg"));
    MainConfigFile file(path);
    // With a language set, the failure is shown in that language, with the file path as the title
    // and a critical icon.
    file.setLanguage(&italian);
    EXPECT_FALSE(file.save());
    // The end handler is counted once, and the test process itself keeps running.
    EXPECT_EQ(programEnds, 1);
    EXPECT_FALSE(file.exists());
    ASSERT_EQ(user.shown.size(), 1);
    EXPECT_EQ(user.shown.at(0).text, QStringLiteral("Impossibile creare il file."));
    EXPECT_EQ(user.shown.at(0).title, path);
    EXPECT_EQ(user.shown.at(0).icon, MessageIcon::critical);
    EXPECT_TRUE(SettingsStore()
                    .value(QStringLiteral("Pelmaro"), QStringLiteral("PelmaroExecutable"))
                    .trimmed()
                    .isEmpty());

    // Without a language the program still ends, silently.
    MainConfigFile silent(path);
    EXPECT_FALSE(silent.save());
    EXPECT_EQ(programEnds, 2);
    // No second message is shown, because no language was set.
    EXPECT_EQ(user.shown.size(), 1);
}

TEST_F(MainConfigFileTest, failedWriteLeavesTheOldFileWhole) {
    ScriptedUserInterface user;
    Language italian;
    MainConfigFile file(cfgPath());
    fillSettingsAndGames(file);
    ASSERT_TRUE(file.save());
    const QByteArray before = TestFolder::read(cfgPath());

    // Many more games than the file size limit below lets through.
    for (int i = 0; i < 200; ++i)
        file.getGames().addGame(makeGame(QStringLiteral("Extra"), QStringLiteral("Extra game")));
    file.setLanguage(&italian);

    // Writes past this size fail (also for root), as on a full disk.
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. Ignoring the
    // signal makes the write fail with an error instead.
    const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // The limit is the size of the current file, so the larger file with 200 more games cannot be
    // written in full.
    small.rlim_cur = rlim_t(before.size());
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = file.save();
    // The limit and the signal are restored right after the save, before any check, so a failed
    // expectation leaves neither one changed.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousSignal);

    EXPECT_FALSE(saved);
    EXPECT_EQ(programEnds, 1);
    EXPECT_TRUE(user.sawText(QStringLiteral("Impossibile creare il file.")));
    // The old file is byte for byte as before, so the failed save did not write over it.
    EXPECT_EQ(TestFolder::read(cfgPath()), before);
    EXPECT_TRUE(file.exists());
    // No temporary file is left behind.
    EXPECT_EQ(QDir(m_folder.file(QStringLiteral("Config"))).entryList(QDir::Files),
              QStringList{QStringLiteral("Pelmaro.cfg")});
}

} // namespace
