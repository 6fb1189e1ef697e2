/*
 * Tests the game record: its defaults, how text choices and reserved names are normalised, and how
 * refresh, refreshConfigFile and the snapshot methods name, write, move or refuse files under
 * Config/Games/ and Snaps/. Each test points the settings' main folder at a fresh TestFolder and
 * resets the Settings singleton afterwards. Configuration file names are kept distinct through a
 * caller's list or the run-wide list from producedConfigFileNames, and a file already on disk also
 * counts as taken. Stored paths are taken as given unless the CD-ROM profile or an automatic-info
 * flag from runFlags is on, in which case a missing package or install folder is moved under
 * Data/. Non-plain configuration or snapshot names are cleared so no file outside those folders is
 * read or written.
 */
#include "catalogue/Game.h"
#include "catalogue/PackageInfoFile.h"
#include "catalogue/ProducedConfigFiles.h"
#include "catalogue/RunFlags.h"
#include "settings/Settings.h"
#include "storage/FileScrambler.h"
#include "storage/GameConfigFile.h"
#include "support/TestFolder.h"
#include "support/TestSettings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include <sys/stat.h>
#include <vector>

namespace {

class GameTest : public ::testing::Test {
protected:
    // Every path the record builds, such as Config/Games/ and Snaps/, is resolved against this
    // temporary main folder.
    void SetUp() override { useMainFolder(m_main); }
    void TearDown() override { Settings::instance().resetForTests(); }

    QString gamesFolder() const { return m_main.file(QStringLiteral("Config/Games/")); }
    QString snaps() const { return m_main.file(QStringLiteral("Snaps/")); }
    // The temporary picture that refresh and takeTemporarySnapshot move into Snaps/.
    QString tmpSnap() const { return m_main.file(QStringLiteral("Temp/tmpsnap.jpg")); }

    TestFolder m_main;
};

TEST_F(GameTest, NewRecordHasItsDefaults) {
    Game game;
    EXPECT_TRUE(game.getId().isEmpty());
    EXPECT_TRUE(game.getName().isEmpty());
    EXPECT_FALSE(game.isInstalled());
    EXPECT_TRUE(game.getInstallFolder().isEmpty());
    EXPECT_EQ(game.getFullScreenStatus(), GameChoice::byDefault);
    EXPECT_EQ(game.getSoundStatus(), GameChoice::byDefault);
    EXPECT_EQ(game.getShowGameNotesStatus(), GameChoice::byDefault);
    // A new record always has a configuration object, so configFile() can be used without a null
    // check.
    ASSERT_NE(game.configFile(), nullptr);
    EXPECT_EQ(game.getLoader(), LoaderKind::windows);

    // The configuration object is handed over, not copied.
    auto shared = std::make_shared<GameConfigFile>();
    game.setConfigFile(shared);
    game.setLoader(LoaderKind::scummVM);
    // The loader is kept in the configuration object: after setConfigFile the record and the
    // caller share one object, so setLoader on the game is visible through shared.
    EXPECT_EQ(shared->getLoader(), LoaderKind::scummVM);
    game.setConfigFile(nullptr);
    // Passing null does not leave the record without a configuration object.
    EXPECT_NE(game.configFile(), nullptr);
}

TEST_F(GameTest, ChoiceSettersNormalise) {
    const struct {
        const char *given;
        const char *stored;
    } cases[] = {
        {"true ", "True"},  {" TRUE", "True"},  {"True", "True"},
        {"FALSE", "False"}, {"false", "False"}, {"false ", "default"},
        {"yes", "default"}, {"", "default"},    {"Default", "default"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.given);
        Game game;
        // The same text goes through all three choice setters, and each must store the same value.
        game.setSoundStatus(choiceFromText(QString::fromLatin1(c.given)));
        game.setFullScreenStatus(choiceFromText(QString::fromLatin1(c.given)));
        game.setShowGameNotesStatus(choiceFromText(QString::fromLatin1(c.given)));
        EXPECT_EQ(choiceText(game.getSoundStatus()), QString::fromLatin1(c.stored));
        EXPECT_EQ(choiceText(game.getFullScreenStatus()), QString::fromLatin1(c.stored));
        EXPECT_EQ(choiceText(game.getShowGameNotesStatus()), QString::fromLatin1(c.stored));
    }
}

TEST_F(GameTest, NamesThatWouldEndTheCatalogueGetASuffix) {
    const struct {
        const char *given;
        const char *stored;
    } cases[] = {
        {"", "_1"},
        {"  ", "  _1"},
        {"End of config file", "End of config file_1"},
        {" End of config file ", " End of config file _1"},
        {"End of config file 2", "End of config file 2"},
        {"Doom", "Doom"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.given);
        Game game;
        game.setId(QString::fromLatin1(c.given));
        game.setName(QString::fromLatin1(c.given));
        EXPECT_EQ(game.getId(), QString::fromLatin1(c.stored));
        EXPECT_EQ(game.getName(), QString::fromLatin1(c.stored));
    }
}

TEST_F(GameTest, RefreshNamesFilesAfterTheGame) {
    m_main.write(QStringLiteral("Temp/tmpsnap.jpg"), "picture");
    Game game;
    game.setName(QStringLiteral("Monkey: Island\\2"));
    game.setLoader(LoaderKind::dosbox);
    // refresh writes the configuration file and moves the temporary picture into Snaps/, both
    // named after the game; ':' and '\\' each become '_'.
    EXPECT_TRUE(game.refresh());

    EXPECT_EQ(game.getConfigFileName(), QStringLiteral("Monkey_ Island_2.pmr"));
    EXPECT_EQ(game.getSnapFileName(), QStringLiteral("Monkey_ Island_2.jpg"));
    EXPECT_EQ(TestFolder::read(snaps() + QStringLiteral("Monkey_ Island_2.jpg")),
              QByteArray("picture"));
    // The temporary picture is moved, not copied: Temp/tmpsnap.jpg is gone afterwards.
    EXPECT_FALSE(QFileInfo::exists(tmpSnap()));
    EXPECT_FALSE(game.isNoSnapFileSet());

    // The file was written and reads back.
    GameConfigFile read;
    read.setPath(gamesFolder() + QStringLiteral("Monkey_ Island_2.pmr"));
    ASSERT_TRUE(read.isValid());
    EXPECT_EQ(read.getLoader(), LoaderKind::dosbox);
    // The written name is recorded in the run's produced list, so later records of the same name
    // avoid it.
    EXPECT_TRUE(producedConfigFileNames().contains(QStringLiteral("Monkey_ Island_2.pmr")));

    // A second refresh replaces the file: the old one is deleted first.
    EXPECT_TRUE(game.refresh());
    // A second refresh deletes the earlier file before writing, so Config/Games/ still holds one
    // file rather than a "_1" copy.
    EXPECT_EQ(QDir(gamesFolder()).entryList(QDir::Files).size(), 1);
}

TEST_F(GameTest, RefreshWithoutTemporaryPictureLeavesNoSnapshot) {
    Game game;
    game.setName(QStringLiteral("Doom"));
    game.setSnapFileName(QStringLiteral("Doom.jpg"));
    // With no temporary picture, refresh clears the snapshot name and sets the no-snapshot flag
    // instead of keeping a name with no file behind it.
    EXPECT_TRUE(game.refresh());
    EXPECT_TRUE(game.getSnapFileName().isEmpty());
    EXPECT_TRUE(game.isNoSnapFileSet());

    // The next naming pass keeps the name empty, and clears the flag.
    game.chooseSnapshotName();
    EXPECT_TRUE(game.getSnapFileName().isEmpty());
    EXPECT_FALSE(game.isNoSnapFileSet());
    game.chooseSnapshotName();
    EXPECT_EQ(game.getSnapFileName(), QStringLiteral("Doom.jpg"));
}

TEST_F(GameTest, SnapshotNamesAreFree) {
    m_main.write(QStringLiteral("Snaps/Doom.jpg"), "a");
    m_main.write(QStringLiteral("Snaps/Doom_1.jpg"), "b");
    Game game;
    game.setName(QStringLiteral("Doom"));
    game.chooseSnapshotName();
    // Doom.jpg and Doom_1.jpg are taken on disk, so the counter goes up to the first free name,
    // Doom_2.jpg.
    EXPECT_EQ(game.getSnapFileName(), QStringLiteral("Doom_2.jpg"));

    game.setName(QStringLiteral("AC/DC?"));
    game.chooseSnapshotName();
    // '/' and '?' are replaced by '_', so the name cannot reach another folder.
    EXPECT_EQ(game.getSnapFileName(), QStringLiteral("AC_DC_.jpg"));
}

TEST_F(GameTest, GamesNamedAlikeGetDistinctConfigurationFilesBeforeAnyIsWritten) {
    QStringList used;
    Game first, second, third;
    for (Game *game : {&first, &second, &third}) {
        game->setName(QStringLiteral("Doom"));
        // Names are reserved in the caller's list without writing anything, so records named alike
        // get distinct files before any is saved.
        game->refreshConfigFile(&used);
    }
    EXPECT_EQ(first.getConfigFileName(), QStringLiteral("Doom.pmr"));
    EXPECT_EQ(second.getConfigFileName(), QStringLiteral("Doom_1.pmr"));
    // Each clash appends "_1" to the previous candidate instead of counting up: Doom.pmr is taken,
    // so Doom_1.pmr; both taken, so Doom_1_1.pmr.
    EXPECT_EQ(third.getConfigFileName(), QStringLiteral("Doom_1_1.pmr"));
    EXPECT_EQ(used, QStringList({QStringLiteral("Doom.pmr"), QStringLiteral("Doom_1.pmr"),
                                 QStringLiteral("Doom_1_1.pmr")}));
    EXPECT_TRUE(QDir(gamesFolder()).entryList(QDir::Files).isEmpty());

    // Without a list the run's produced list is used.
    Game fourth;
    fourth.setName(QStringLiteral("Doom"));
    // Without a list the run-wide producedConfigFileNames list is used, and it keeps its entries
    // across records: fourth takes Doom.pmr, fifth then gets Doom_1.pmr.
    fourth.refreshConfigFile();
    EXPECT_EQ(fourth.getConfigFileName(), QStringLiteral("Doom.pmr"));
    Game fifth;
    fifth.setName(QStringLiteral("Doom"));
    fifth.refreshConfigFile();
    EXPECT_EQ(fifth.getConfigFileName(), QStringLiteral("Doom_1.pmr"));
}

TEST_F(GameTest, RefreshConfigFileSkipsNamesTakenOnDisk) {
    m_main.write(QStringLiteral("Config/Games/Doom.pmr"), "someone else's");
    Game game;
    game.setName(QStringLiteral("Doom"));
    QStringList used;
    // A file already in Config/Games/ counts as taken even though the list is empty, and it is
    // left untouched.
    game.refreshConfigFile(&used);
    EXPECT_EQ(game.getConfigFileName(), QStringLiteral("Doom_1.pmr"));
    EXPECT_EQ(TestFolder::read(gamesFolder() + QStringLiteral("Doom.pmr")),
              QByteArray("someone else's"));
}

TEST_F(GameTest, SetConfigFileNamePointsIntoConfigGames) {
    Game game;
    game.setConfigFileName(QStringLiteral("Doom_3.pmr"));
    EXPECT_EQ(game.getConfigFileName(), QStringLiteral("Doom_3.pmr"));
    // A plain name is joined onto Config/Games/ to form the configuration file's path.
    EXPECT_EQ(game.configFile()->getPath(), gamesFolder() + QStringLiteral("Doom_3.pmr"));

    // A stored name that is not a plain name leaves the game without a file:
    // nothing is written outside Config/Games/.
    for (const QString &name :
         {QStringLiteral("../../outside/evil.pmr"), m_main.file(QStringLiteral("outside/x.pmr")),
          QStringLiteral(".."), QStringLiteral("a\\..\\..\\x.pmr")}) {
        SCOPED_TRACE(name.toStdString());
        Game hostile;
        // A relative path climbing out, an absolute path, ".." and a backslash path climbing out
        // are all rejected: name and path become empty and dumpConfigFile refuses to write.
        hostile.setConfigFileName(name);
        EXPECT_TRUE(hostile.getConfigFileName().isEmpty());
        EXPECT_TRUE(hostile.configFile()->getPath().isEmpty());
        EXPECT_FALSE(hostile.dumpConfigFile());
    }
    // None of the rejected names created anything under outside/.
    EXPECT_FALSE(QFileInfo::exists(m_main.file(QStringLiteral("outside"))));
}

// A snapshot name from Pelmaro.cfg or a package that is not a plain name is
// taken as missing: no picture from elsewhere goes into a package, nothing
// elsewhere is moved into Snaps/ or overwritten.
TEST_F(GameTest, SnapshotNamesThatLeaveSnapsAreTakenAsMissing) {
    const QString secret = m_main.write(QStringLiteral("outside/secret.txt"), "secret");
    const QString picture = m_main.write(QStringLiteral("outside/x.jpg"), "outside picture");
    const QString pack = m_main.file(QStringLiteral("Temp/pack/"));
    QDir().mkpath(pack);
    const QStringList names = {QStringLiteral("../outside/secret.txt"),
                               QStringLiteral("../outside/x.jpg"), secret,
                               QStringLiteral("..\\outside\\x.jpg"), QStringLiteral("..")};
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        Game game;
        game.setName(QStringLiteral("Doom"));
        game.setLoader(LoaderKind::windows);
        game.setSnapFileName(name);
        // A non-plain snapshot name gives an empty snapshot path, so nothing resolves to a file
        // outside Snaps/.
        EXPECT_TRUE(game.getSnapFilePath().isEmpty());

        ASSERT_TRUE(writePackageInfoFile(game, pack));
        EXPECT_FALSE(
            unscrambled(TestFolder::read(pack + QStringLiteral("Pelmaro.dat"))).contains("secret"));

        EXPECT_TRUE(game.refreshSnapshotFile());
        // refreshSnapshotFile treats the picture as missing: it succeeds but does not bring the
        // outside file into Snaps/.
        EXPECT_FALSE(QFileInfo::exists(snaps() + QStringLiteral("Doom.jpg")));

        m_main.write(QStringLiteral("Temp/tmpsnap.jpg"), "new picture");
        game.setSnapFileName(name);
        // Even with a temporary picture waiting, a non-plain name must not lead to writing over
        // the outside files.
        game.takeTemporarySnapshot();

        EXPECT_EQ(TestFolder::read(secret), QByteArray("secret"));
        EXPECT_EQ(TestFolder::read(picture), QByteArray("outside picture"));
    }
}

TEST_F(GameTest, RefreshSnapshotFileRenamesAfterTheCurrentName) {
    m_main.write(QStringLiteral("Snaps/Old name.jpg"), "picture");
    Game game;
    game.setName(QStringLiteral("New: name"));
    game.setSnapFileName(QStringLiteral("Old name.jpg"));
    EXPECT_TRUE(game.refreshSnapshotFile());
    // The picture is renamed after the current name, "New: name" giving "New_ name.jpg", and the
    // old file is gone.
    EXPECT_EQ(game.getSnapFileName(), QStringLiteral("New_ name.jpg"));
    EXPECT_EQ(TestFolder::read(snaps() + QStringLiteral("New_ name.jpg")), QByteArray("picture"));
    EXPECT_FALSE(QFileInfo::exists(snaps() + QStringLiteral("Old name.jpg")));
    // The Snaps/tmp work folder used during the move is removed afterwards.
    EXPECT_FALSE(QFileInfo::exists(snaps() + QStringLiteral("tmp")));

    // Already named after the game: the name stays.
    EXPECT_TRUE(game.refreshSnapshotFile());
    EXPECT_EQ(game.getSnapFileName(), QStringLiteral("New_ name.jpg"));

    // A game whose picture is missing keeps its name and nothing is made.
    Game missing;
    missing.setName(QStringLiteral("Other"));
    missing.setSnapFileName(QStringLiteral("Gone.jpg"));
    // A missing picture is not an error: the stored name is kept and no file is created under the
    // new name.
    EXPECT_TRUE(missing.refreshSnapshotFile());
    EXPECT_EQ(missing.getSnapFileName(), QStringLiteral("Gone.jpg"));
    EXPECT_FALSE(QFileInfo::exists(snaps() + QStringLiteral("Other.jpg")));
}

// A picture already named as the refresh would name it stays as it is: not
// copied aside and back (the same file, no work folder), also for the second
// of two games of the same name.
TEST_F(GameTest, RefreshSnapshotFileLeavesAPictureThatHasItsNameAlready) {
    m_main.write(QStringLiteral("Snaps/Doom.jpg"), "first");
    m_main.write(QStringLiteral("Snaps/Doom_1.jpg"), "second");
    m_main.write(QStringLiteral("Snaps/Doom_3.jpg"), "third");
    // Compares inode numbers: a picture copied aside and written back would get a new inode, so an
    // unchanged one shows it was left in place.
    const auto inode = [this](const QString &name) {
        struct stat status {};
        EXPECT_EQ(::stat(QFile::encodeName(snaps() + name).constData(), &status), 0);
        return status.st_ino;
    };
    const auto before =
        std::vector{inode(QStringLiteral("Doom.jpg")), inode(QStringLiteral("Doom_1.jpg"))};
    for (const QString &name : {QStringLiteral("Doom.jpg"), QStringLiteral("Doom_1.jpg")}) {
        Game game;
        game.setName(QStringLiteral("Doom"));
        game.setSnapFileName(name);
        EXPECT_TRUE(game.refreshSnapshotFile());
        // Doom_1.jpg is kept for the second game of the name even though Doom.jpg exists, so
        // neither picture moves.
        EXPECT_EQ(game.getSnapFileName(), name);
    }
    EXPECT_EQ(inode(QStringLiteral("Doom.jpg")), before[0]);
    EXPECT_EQ(inode(QStringLiteral("Doom_1.jpg")), before[1]);
    EXPECT_FALSE(QFileInfo::exists(snaps() + QStringLiteral("tmp")));

    // A third game of that name takes the first free name after them.
    Game third;
    third.setName(QStringLiteral("Doom"));
    third.setSnapFileName(QStringLiteral("Doom_3.jpg"));
    EXPECT_TRUE(third.refreshSnapshotFile());
    // Doom_3.jpg is not taken as already named: it moves to Doom_2.jpg, the first name not held by
    // the two pictures above.
    EXPECT_EQ(third.getSnapFileName(), QStringLiteral("Doom_2.jpg"));
    EXPECT_EQ(TestFolder::read(snaps() + QStringLiteral("Doom_2.jpg")), QByteArray("third"));
}

TEST_F(GameTest, RefreshSnapshotFileRemovesALinkedWorkFolderButNotItsTarget) {
    // Snaps/tmp is a link to a folder of the user's: the link goes, the
    // user's files stay.
    const QString outside = m_main.write(QStringLiteral("Mine/keep.txt"), "mine");
    QDir().mkpath(snaps());
    // Snaps/tmp is created as a symbolic link to Mine, so removing the work folder must remove
    // only the link.
    ASSERT_TRUE(QFile::link(m_main.file(QStringLiteral("Mine")), snaps() + QStringLiteral("tmp")));
    m_main.write(QStringLiteral("Snaps/Doom.jpg"), "picture");
    Game game;
    game.setName(QStringLiteral("Doom"));
    game.setSnapFileName(QStringLiteral("Doom.jpg"));
    EXPECT_TRUE(game.refreshSnapshotFile());
    EXPECT_EQ(TestFolder::read(snaps() + QStringLiteral("Doom.jpg")), QByteArray("picture"));
    EXPECT_EQ(TestFolder::read(outside), QByteArray("mine"));
    // QFileInfo follows links, so this fails if either the link or a real folder remains at
    // Snaps/tmp.
    EXPECT_FALSE(QFileInfo(snaps() + QStringLiteral("tmp")).exists());
}

TEST_F(GameTest, PackageIsRelocatedOnlyWithProfileOrFlag) {
    // The executable folder is the test program's: use a name of our own.
    const QString zipGames =
        Settings::instance().getPelmaroExecutablePath() + QStringLiteral("Data/ZipGames/");
    // A fresh UUID name avoids touching any real package in the test program's own Data/ZipGames/
    // folder.
    const QString name =
        QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".zip");
    ASSERT_TRUE(QDir().mkpath(zipGames));
    {
        QFile file(zipGames + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // A path in the Windows form: only its last backslash-separated component is used when the
    // package is relocated.
    const QString stored = QStringLiteral("C:\\Old\\Games\\") + name;

    Game game;
    game.setInputFile(stored);
    // With no profile or flag set, the stored path is returned even though it does not exist.
    EXPECT_EQ(game.getInputFile(), stored);

    runFlags().setCdRomProfile(true);
    // With the CD-ROM profile on, a package missing at its stored path is looked up by file name
    // under Data/ZipGames/ beside the executable.
    EXPECT_EQ(game.getInputFile(), zipGames + name);
    runFlags().setCdRomProfile(false);
    // Turning the profile off does not bring the old path back: the relocated path was stored.
    EXPECT_EQ(game.getInputFile(), zipGames + name) << "the replacement is for good";

    Game flagged;
    flagged.setInputFile(m_main.file(QStringLiteral("missing/")) + name);
    runFlags().setAutomaticZipFileInfo();
    // The automatic-zip-info flag relocates a missing package the same way without the profile.
    EXPECT_EQ(flagged.getInputFile(), zipGames + name);

    // A stored package that exists stays.
    Game present;
    const QString existing = m_main.write(name, "zip");
    present.setInputFile(existing);
    // A stored package that exists is returned as is, with the automatic flag still set.
    EXPECT_EQ(present.getInputFile(), existing);

    QFile::remove(zipGames + name);
    QDir().rmpath(zipGames);
}

TEST_F(GameTest, InstallFolderIsRelocatedOnlyWithProfileOrFlag) {
    const QString installed = m_main.file(QStringLiteral("Data/InstalledGames/"));
    ASSERT_TRUE(QDir().mkpath(installed + QStringLiteral("Doom")));

    Game game;
    game.setInstallFolder(QStringLiteral("/nowhere/Games/Doom/"));
    EXPECT_EQ(game.getInstallFolder(), QStringLiteral("/nowhere/Games/Doom/"));
    runFlags().setAutomaticInstallFolderInfo();
    // With the automatic-install flag on, a missing folder is replaced by its last component under
    // Data/InstalledGames/: "/nowhere/Games/Doom/" gives ".../InstalledGames/Doom/".
    EXPECT_EQ(game.getInstallFolder(), installed + QStringLiteral("Doom/"));

    // A folder stored by the Windows program splits at its backslashes too.
    Game windows;
    windows.setInstallFolder(QStringLiteral("D:\\Giochi\\Doom\\"));
    EXPECT_EQ(windows.getInstallFolder(), installed + QStringLiteral("Doom/"));

    // An empty install folder has an empty last component.
    Game empty;
    // An empty folder relocates to Data/InstalledGames/ itself, its last component being empty.
    EXPECT_EQ(empty.getInstallFolder(), installed);

    // An existing folder is kept.
    Game present;
    present.setInstallFolder(m_main.path());
    // An install folder that exists is kept even with the flag on.
    EXPECT_EQ(present.getInstallFolder(), m_main.path());
}

TEST_F(GameTest, InstallFolderIsKeptWithoutProfileOrFlag) {
    QDir().mkpath(m_main.file(QStringLiteral("Data/InstalledGames/Doom")));
    Game game;
    game.setInstallFolder(QStringLiteral("/nowhere/Doom/"));
    EXPECT_EQ(game.getInstallFolder(), QStringLiteral("/nowhere/Doom/"));
    Game empty;
    // Without profile or flag an empty folder stays empty instead of becoming
    // Data/InstalledGames/.
    EXPECT_TRUE(empty.getInstallFolder().isEmpty());
    runFlags().setCdRomProfile(true);
    // Turning on the CD-ROM profile later relocates the same record on the next read.
    EXPECT_EQ(game.getInstallFolder(), m_main.file(QStringLiteral("Data/InstalledGames/Doom/")));
}

TEST_F(GameTest, SetAndCreateRemainingDataResetsChoices) {
    Game game;
    game.setName(QStringLiteral("Quake"));
    game.setSoundStatus(GameChoice::on);
    game.setFullScreenStatus(GameChoice::off);
    game.setShowGameNotesStatus(GameChoice::on);
    // Besides writing Quake.pmr, this resets all three choices to default, whatever they were
    // before.
    EXPECT_TRUE(game.setAndCreateRemainingData());
    EXPECT_EQ(game.getSoundStatus(), GameChoice::byDefault);
    EXPECT_EQ(game.getFullScreenStatus(), GameChoice::byDefault);
    EXPECT_EQ(game.getShowGameNotesStatus(), GameChoice::byDefault);
    EXPECT_TRUE(QFileInfo::exists(gamesFolder() + QStringLiteral("Quake.pmr")));
}

} // namespace

TEST(ProducedConfigFileNames, isOneGrowingListForTheRun) {
    UsedNameList &list = producedConfigFileNames();
    // The list starts empty in this test, so earlier tests' names are not visible here.
    EXPECT_TRUE(list.isEmpty());
    list.append(QStringLiteral("Doom.pmr"));
    producedConfigFileNames().append(QStringLiteral("Doom_1.pmr"));
    // Every call returns the same object, so an append through any reference is seen by all
    // callers for the rest of the run.
    EXPECT_EQ(&producedConfigFileNames(), &list);
    EXPECT_EQ(producedConfigFileNames().names(),
              (QStringList{QStringLiteral("Doom.pmr"), QStringLiteral("Doom_1.pmr")}));
    EXPECT_TRUE(list.contains(QStringLiteral("Doom_1.pmr")));
}
