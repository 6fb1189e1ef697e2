// The files a catalogue is saved to stay the same, byte for byte: a small
// catalogue with every loader kind, written by an earlier version of the
// program and kept in tests/data/catalogue/SavedFiles/, is written again
// the same way, and read back, checked at start-up and saved again gives the
// same bytes. With PELMARO_WRITE_SAVED_FILES set the fixture is written
// instead (only ever from a version whose files are known good).
#include "catalogue/CatalogueFixture.h"
#include "catalogue/MainConfigFile.h"
#include "catalogue/MainWindowGeometry.h"
#include "storage/DosboxTemplate.h"

#include <QDirIterator>

#include <functional>

#include <sys/stat.h>

namespace {

using namespace catalogueFixture;

QString fixtureFolder() {
    return QStringLiteral(PELMARO_TEST_DATA "/catalogue/savedFiles/");
}

struct GameSpec {
    const char *name;
    LoaderKind loader;
    int settings; // 0 standard, 1 one value changed, 2 settings of its own
    bool installed;
    bool favourite;
    bool cdrom;
    CdromKind cdromType;
    GameChoice choice;
    bool snapshot;
};

// Every loader kind, the three kinds of DOSBox settings, the three CD-ROM
// kinds and choices, a name used twice (identifiers Doom and Doom_1), a name
// with characters a file name cannot hold and one outside ASCII.
const GameSpec specs[] = {
    {"Doom", LoaderKind::dosbox, 0, true, true, false, CdromKind::physicalDrive,
     GameChoice::byDefault, true},
    {"Doom", LoaderKind::dosbox, 1, false, false, true, CdromKind::dosboxImage, GameChoice::on,
     false},
    {"Monkey: Island\\2", LoaderKind::scummVM, 0, true, false, false, CdromKind::physicalDrive,
     GameChoice::off, true},
    {"Caf\u00e9 Racer", LoaderKind::windows, 0, false, true, true, CdromKind::daemonToolsImage,
     GameChoice::byDefault, true},
    {"Own Settings", LoaderKind::dosbox, 2, true, false, true, CdromKind::physicalDrive,
     GameChoice::on, false},
    {"No Loader", LoaderKind::none, 0, false, false, false, CdromKind::physicalDrive,
     GameChoice::off, false},
};

QStringList settingsOf(int kind) {
    QStringList settings = getStandardDosboxSettings();
    if (kind == 1)
        settings.replace(66, QStringLiteral("cycles=max"));
    if (kind == 2)
        settings = {QStringLiteral("[cpu]"), QString(), QStringLiteral("cycles=12000 "),
                    QStringLiteral("[dos]"), QStringLiteral("ems=false")};
    return settings;
}

// Every setting the main file holds, set to values that do not depend on the
// test's folders.
void fixSettings() {
    Settings &config = Settings::instance();
    config.setLastImportedPath(QStringLiteral("/games/packages/"));
    config.setLastInstallPath(QStringLiteral("/games/installed/newGame/"));
    config.setLastGameSourcePath(QStringLiteral("/home/player/Desktop/"));
    config.setLastGameOutputPath(QStringLiteral("/games/packages/"));
    config.setDosboxPath(QStringLiteral("/usr/bin/"));
    config.setScummVMPath(QStringLiteral("/usr/games/"));
    config.setLanguageString(QStringLiteral("Italiano"));
    config.setLastSelectedListIndex(2);
    mainWindowGeometry().setPelmaroFormLeft(262 * 15);
    mainWindowGeometry().setPelmaroFormTop(308 * 15);
    mainWindowGeometry().setPelmaroFormWidth(756 * 15);
    mainWindowGeometry().setPelmaroFormHeight(408 * 15);
}

class SavedFilesKeptTest : public CatalogueTest {
protected:
    QString mainFile() const { return m_main.file(QStringLiteral("Config/Pelmaro.cfg")); }

    // The catalogue as imports build it, saved.
    void buildAndSave() {
        fixSettings();
        MainConfigFile file;
        file.setConfigFilePath(mainFile());
        Catalogue &games = file.getGames();
        int number = 0;
        for (const GameSpec &spec : specs) {
            auto game = std::make_shared<Game>();
            const QString name = QString::fromUtf8(spec.name);
            game->setId(name);
            game->setName(name);
            game->setDescription(QStringLiteral("First line_aCapo_second line of ") + name);
            // A "\\" in a stored path is read as a separator: none here.
            game->setInputFile(QStringLiteral("/games/packages/") +
                               QString(name).replace(QLatin1Char('\\'), QLatin1Char('_')) +
                               QStringLiteral(".zip"));
            game->setLoader(spec.loader);
            game->setGameCommandLine(QStringLiteral("GAME%1.EXE").arg(number));
            game->setSetupCommandLine(number % 2 ? QStringLiteral("__msgbox__ No setup")
                                                 : QStringLiteral("SETUP.EXE"));
            if (spec.loader == LoaderKind::scummVM)
                game->setScummVMGameId(QStringLiteral("monkey2"));
            if (spec.loader == LoaderKind::dosbox)
                game->configFile()->setAdditionalInfo(settingsOf(spec.settings));
            game->setBootableStatus(number == 4);
            game->setCdromStatus(spec.cdrom);
            game->setCdromType(spec.cdromType);
            if (spec.cdromType != CdromKind::physicalDrive)
                game->setCdromImageFile(QStringLiteral("/games/images/disc%1.iso").arg(number));
            game->setRunSetupAtFirstLaunch(number == 1);
            game->setFavouriteStatus(spec.favourite);
            if (spec.installed) {
                game->setInstallStatus(true);
                game->setInstallFolder(QStringLiteral("/games/installed/game%1/").arg(number));
            }
            game->setFullScreenStatus(spec.choice);
            game->setSoundStatus(number % 3 == 0 ? GameChoice::on : GameChoice::byDefault);
            game->setShowGameNotesStatus(spec.choice);
            if (spec.snapshot)
                game->setSnapFileName(QStringLiteral("picture%1.jpg").arg(number));
            game->setSetupExecutedStatus(number == 2);
            games.addGame(game);
            game->refreshConfigFile();
            ASSERT_TRUE(game->dumpConfigFile());
            ++number;
        }
        ASSERT_TRUE(file.save());
    }

    // Config/ of the main folder: relative path -> bytes.
    QMap<QString, QByteArray> SavedFiles(const QString &folder) const {
        QMap<QString, QByteArray> files;
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files.insert(QDir(folder).relativeFilePath(path), TestFolder::read(path));
        }
        return files;
    }

    void expectSameAsFixture() {
        const auto written = SavedFiles(m_main.file(QStringLiteral("Config/")));
        const auto kept = SavedFiles(fixtureFolder());
        ASSERT_FALSE(kept.isEmpty()) << "no fixture in " << fixtureFolder().toStdString();
        EXPECT_EQ(written.keys(), kept.keys());
        for (auto it = kept.cbegin(); it != kept.cend(); ++it)
            EXPECT_TRUE(written.value(it.key()) == it.value()) << it.key().toStdString();
    }
};

TEST_F(SavedFilesKeptTest, aCatalogueIsWrittenAsBefore) {
    buildAndSave();
    if (qEnvironmentVariableIsSet("PELMARO_WRITE_SAVED_FILES")) {
        QDir(fixtureFolder()).removeRecursively();
        const auto written = SavedFiles(m_main.file(QStringLiteral("Config/")));
        for (auto it = written.cbegin(); it != written.cend(); ++it) {
            QDir().mkpath(QFileInfo(fixtureFolder() + it.key()).absolutePath());
            QFile out(fixtureFolder() + it.key());
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(it.value());
        }
    }
    expectSameAsFixture();
}

TEST_F(SavedFilesKeptTest, aCatalogueReadCheckedAndSavedKeepsItsBytes) {
    const auto kept = SavedFiles(fixtureFolder());
    ASSERT_FALSE(kept.isEmpty());
    for (auto it = kept.cbegin(); it != kept.cend(); ++it)
        m_main.write(QStringLiteral("Config/") + it.key(), it.value());

    fixSettings();
    MainConfigFile file(mainFile());
    ASSERT_FALSE(file.isCorrupt());
    ASSERT_EQ(file.getGames().getList().size(), std::size(specs));
    file.getGames().checkGamesFiles();
    EXPECT_TRUE(notices().isEmpty());
    ASSERT_TRUE(file.save());
    expectSameAsFixture();
}

// When and what the start-up check writes: nothing when every file holds
// its bytes under its name; after a change, the changed file only (the
// others are linked into the new folder, not written).
TEST_F(SavedFilesKeptTest, theStartUpCheckWritesOnlyWhatChanged) {
    const auto kept = SavedFiles(fixtureFolder());
    ASSERT_FALSE(kept.isEmpty());
    for (auto it = kept.cbegin(); it != kept.cend(); ++it)
        m_main.write(QStringLiteral("Config/") + it.key(), it.value());
    const QString games = m_main.file(QStringLiteral("Config/Games/"));
    // The inode of every file: a file written again is a new file.
    const auto inodes = [&games]() {
        QMap<QString, ino_t> numbers;
        for (const QString &name : QDir(games).entryList(QDir::Files)) {
            struct stat info {};
            if (::stat(QFile::encodeName(games + name).constData(), &info) == 0)
                numbers.insert(name, info.st_ino);
        }
        return numbers;
    };
    const auto before = inodes();
    ASSERT_EQ(before.size(), std::size(specs));

    fixSettings();
    MainConfigFile file(mainFile());
    Catalogue &catalogue = file.getGames();
    catalogue.checkGamesFiles();
    EXPECT_EQ(inodes(), before);
    EXPECT_FALSE(QFileInfo::exists(m_main.file(QStringLiteral("Config/Games.new"))));

    // A file that is not a game's goes with the next rebuild; the games'
    // files stay as they are.
    m_main.write(QStringLiteral("Config/Games/Stray.pmr"), "stray");
    const GameHandle changed = catalogue.getGame(3);
    changed->setGameCommandLine(QStringLiteral("OTHER.EXE"));
    ASSERT_TRUE(catalogue.rebuildGamesConfigFolder());
    const auto after = inodes();
    EXPECT_EQ(after.keys(), before.keys());
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (it.key() == changed->getConfigFileName())
            EXPECT_NE(after.value(it.key()), it.value());
        else
            EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
    }
    GameConfigFile reread;
    reread.setPath(games + changed->getConfigFileName());
    ASSERT_TRUE(reread.isValid());
    EXPECT_EQ(reread.getGameCommandLine(), QStringLiteral("OTHER.EXE"));
    EXPECT_EQ(TestFolder::read(games + changed->getConfigFileName()),
              changed->configFile()->buildStoredBytes());
}

// Anything in Config/Games/ that is not a game's file, of whatever kind,
// makes the start-up check rebuild the folder without it; the games' files
// are linked into the new folder, not written again.
TEST_F(SavedFilesKeptTest, theStartUpCheckClearsWhatIsNotAGamesFile) {
    const auto kept = SavedFiles(fixtureFolder());
    const QString games = m_main.file(QStringLiteral("Config/Games/"));
    const auto inodes = [&games]() {
        QMap<QString, ino_t> numbers;
        for (const QString &name : QDir(games).entryList(QDir::Files)) {
            struct stat info {};
            if (::stat(QFile::encodeName(games + name).constData(), &info) == 0)
                numbers.insert(name, info.st_ino);
        }
        return numbers;
    };
    // Each makes its entry in the folder given (ending in '/').
    const struct {
        const char *what;
        std::function<bool(const QString &)> make;
    } strays[] = {
        {"a file",
         [](const QString &folder) {
             QFile file(folder + QStringLiteral("Stray.pmr"));
             return file.open(QIODevice::WriteOnly) && file.write("stray") == 5;
         }},
        {"a hidden file",
         [](const QString &folder) {
             QFile file(folder + QStringLiteral(".stray"));
             return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
         }},
        {"a folder",
         [](const QString &folder) { return QDir().mkpath(folder + QStringLiteral("Stray")); }},
        {"a dangling link",
         [](const QString &folder) {
             return QFile::link(folder + QStringLiteral("Gone.pmr"),
                                folder + QStringLiteral("Stray.pmr"));
         }},
    };
    for (const auto &stray : strays) {
        SCOPED_TRACE(stray.what);
        QDir(games).removeRecursively();
        for (auto it = kept.cbegin(); it != kept.cend(); ++it)
            m_main.write(QStringLiteral("Config/") + it.key(), it.value());
        const auto before = inodes();
        ASSERT_EQ(before.size(), std::size(specs));
        ASSERT_TRUE(stray.make(games));

        fixSettings();
        MainConfigFile file(mainFile());
        file.getGames().checkGamesFiles();
        EXPECT_EQ(QDir(games).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                        QDir::System),
                  QStringList(before.keys()));
        EXPECT_EQ(inodes(), before);
    }
}

} // namespace
