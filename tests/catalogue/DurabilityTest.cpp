// Saves that survive a kill (and a start killed after its snapshot pass
// renamed the pictures, further down). A child process (this same test program, asked
// through an environment variable) saves every kind of file in a loop, each
// round alternating between two versions, archives a game into its package
// and installs another; the parent kills it with SIGKILL at random moments
// and checks after each kill that every file is the old or the new version,
// whole, that no package is lost or broken, and that the next start finds
// the catalogue.
#include "archive/ZipFixtures.h"
#include "catalogue/Catalogue.h"
#include "catalogue/Game.h"
#include "catalogue/GameArchiving.h"
#include "catalogue/GameInstallation.h"
#include "catalogue/GameLaunch.h"
#include "catalogue/MainConfigFile.h"
#include "language/Language.h"
#include "settings/Settings.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>

#include <iostream>
#include <vector>

namespace {

constexpr int killCount = 100;
constexpr const char *childFolderVariable = "PELMARO_DURABILITY_FOLDER";
constexpr const char *seedVariable = "PELMARO_DURABILITY_SEED";
constexpr const char *snapshotFolderVariable = "PELMARO_SNAPSHOT_PASS_FOLDER";

// The files of one main folder that the rounds write.
struct SavedFiles {
    explicit SavedFiles(const QString &mainFolder) : main(mainFolder) {}
    QString main;
    QString cfg() const { return main + QStringLiteral("Config/Pelmaro.cfg"); }
    QString gameConfig() const { return main + QStringLiteral("Config/Games/Archived.pmr"); }
    QString language() const { return main + QStringLiteral("Languages/Durevole.lan"); }
    QString archivedFolder() const {
        return main + QStringLiteral("Data/InstalledGames/Archived/");
    }
    QString dosboxFile() const { return archivedFolder() + QStringLiteral("Dosbox_cfg.txt"); }
    QString archivedPackage() const { return main + QStringLiteral("Data/ZipGames/Archived.zip"); }
    QString installedFolder() const {
        return main + QStringLiteral("Data/InstalledGames/Installed/");
    }
    QString installedPackage() const {
        return main + QStringLiteral("Data/ZipGames/Installed.zip");
    }
};

void useFolder(const QString &main) {
    Settings &config = Settings::instance();
    config.resetForTests();
    config.setHardDiskPelmaroPath(main);
    config.setHardDiskPelmaroConfigPath(main + QStringLiteral("Config/"));
    config.setTempPath(main + QStringLiteral("Temp/"));
    // The default lies in the home folder, which is not the same in the child.
    config.setLastGameSourcePath(main);
}

QString versionText(int version) {
    return QStringLiteral("versione %1").arg(version);
}

GameHandle archivedGame(const SavedFiles &files, int version) {
    auto game = std::make_shared<Game>();
    game->setId(QStringLiteral("Archived"));
    game->setName(QStringLiteral("Archived"));
    game->setDescription(versionText(version));
    game->setLoader(LoaderKind::dosbox);
    game->setGameCommandLine(QStringLiteral("GAME%1.EXE").arg(version));
    game->setFullScreenStatus(version == 0 ? GameChoice::off : GameChoice::on);
    game->setInstallFolder(files.archivedFolder());
    game->setInstallStatus(true);
    game->setInputFile(files.archivedPackage());
    game->setConfigFileName(QStringLiteral("Archived.pmr"));
    game->configFile()->setPath(files.gameConfig());
    return game;
}

GameHandle installedGame(const SavedFiles &files) {
    auto game = std::make_shared<Game>();
    game->setId(QStringLiteral("Installed"));
    game->setName(QStringLiteral("Installed"));
    game->setLoader(LoaderKind::dosbox);
    game->setInstallFolder(files.installedFolder());
    game->setInputFile(files.installedPackage());
    return game;
}

void writeFile(const QString &path, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

QByteArray saveText(int version) {
    return "save " + QByteArray::number(version);
}

// One round of saves at a version. Returns false at the first failure.
bool saveEverything(const SavedFiles &files, int version) {
    const GameHandle archived = archivedGame(files, version);
    MainConfigFile catalogue;
    catalogue.setConfigFilePath(files.cfg());
    catalogue.getGames().addGame(archived);
    catalogue.getGames().addGame(installedGame(files));
    if (!catalogue.save())
        return false;
    if (!archived->dumpConfigFile())
        return false;

    Language language;
    language.setLanguageString(QStringLiteral("Durevole"));
    language.setMsg(1, Language::languageFileHeader());
    language.setMsg(2, QStringLiteral("Durevole"));
    language.setMsg(3, versionText(version));
    if (!language.writeFile(files.language()))
        return false;

    if (!GameLaunch(*archived).createOrUpdateDosboxFile(files.archivedFolder()))
        return false;

    // The saved game changes, and the game goes back into its package.
    writeFile(files.archivedFolder() + QStringLiteral("SAVES/1.SAV"), saveText(version));
    if (!GameArchiving(*archived).zipInstallFolder(QString()))
        return false;

    const GameHandle installed = installedGame(files);
    installed->setInstallStatus(true);
    if (!GameInstallation(*installed).uninstall())
        return false;
    installed->setInstallFolder(files.installedFolder());
    return GameInstallation(*installed).install();
}

// The first state: both games' files and packages.
bool prepareMainFolder(const SavedFiles &files) {
    for (const char *folder : {"Config/Games", "Temp", "Languages", "Data/ZipGames"})
        QDir().mkpath(files.main + QLatin1String(folder));
    writeFile(files.archivedFolder() + QStringLiteral("GAME.EXE"), QByteArray(3000, 'g'));
    writeFile(files.archivedFolder() + QStringLiteral("SAVES/1.SAV"), saveText(0));
    const GameHandle archived = archivedGame(files, 0);
    if (!GameArchiving(*archived).zipInstallFolderInto(files.archivedPackage()))
        return false;

    const QString source = files.main + QStringLiteral("source/");
    writeFile(source + QStringLiteral("PLAY.EXE"), QByteArray(20000, 'p'));
    writeFile(source + QStringLiteral("DATA/LEVEL.DAT"), QByteArray(50000, 'l'));
    GameHandle installed = installedGame(files);
    installed->setInstallFolder(source);
    installed->setInstallStatus(true);
    return GameArchiving(*installed).zipInstallFolderInto(files.installedPackage());
}

// The whole bytes of each file after a round at each version.
struct Versions {
    QByteArray cfg[2];
    QByteArray gameConfig[2];
    QByteArray language[2];
    QByteArray dosboxFile[2];
};

// The saved game inside a package, after Python's own check of every entry;
// "broken" when the package does not pass.
QByteArray savedGameIn(const QString &package) {
    const zipFixtures::ToolResult read =
        zipFixtures::runTool(zipFixtures::python(),
                             {QStringLiteral("-c"),
                              QStringLiteral("import sys, zipfile\n"
                                             "z = zipfile.ZipFile(sys.argv[1])\n"
                                             "assert z.testzip() is None\n"
                                             "assert z.read('GAME.EXE') == b'g' * 3000\n"
                                             "sys.stdout.write(z.read('SAVES/1.SAV').decode())\n"),
                              package});
    return read.exitCode == 0 ? read.output : QByteArray("broken");
}

void expectOneOf(const QString &path, const QByteArray (&known)[2], int kill) {
    const QByteArray bytes = TestFolder::read(path);
    EXPECT_TRUE(bytes == known[0] || bytes == known[1])
        << "kill " << kill << ": " << path.toStdString() << " is neither version (" << bytes.size()
        << " bytes)";
}

// The child: saves until it is killed. Skipped in a normal run.
TEST(DurabilityChild, savesUntilKilled) {
    const QString main = QFile::decodeName(qgetenv(childFolderVariable));
    if (main.isEmpty())
        GTEST_SKIP() << "started by durability.everyFileIsWholeAfterAKill";
    useFolder(main);
    ScriptedUserInterface ui;
    const SavedFiles files(main);
    std::cout << "ready" << std::endl;
    for (int round = 1;; ++round)
        ASSERT_TRUE(saveEverything(files, round % 2));
}

TEST(Durability, everyFileIsWholeAfterAKill) {
    TestFolder folder;
    const SavedFiles files(folder.path());
    useFolder(files.main);
    ScriptedUserInterface ui;
    ASSERT_TRUE(prepareMainFolder(files));

    Versions known;
    for (int version : {1, 0}) {
        ASSERT_TRUE(saveEverything(files, version));
        known.cfg[version] = TestFolder::read(files.cfg());
        known.gameConfig[version] = TestFolder::read(files.gameConfig());
        known.language[version] = TestFolder::read(files.language());
        known.dosboxFile[version] = TestFolder::read(files.dosboxFile());
    }
    const QByteArray installedPackage = TestFolder::read(files.installedPackage());

    const quint32 seed = qEnvironmentVariableIsSet(seedVariable)
                             ? quint32(qEnvironmentVariableIntValue(seedVariable))
                             : QRandomGenerator::global()->generate();
    std::cout << "durability seed " << seed << " (replay with " << seedVariable << "=" << seed
              << ")" << std::endl;
    RecordProperty("seed", std::to_string(seed));
    QRandomGenerator random(seed);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(childFolderVariable), files.main);
    // A killed child cannot remove its temporary home: keep it in the test folder.
    QDir().mkpath(folder.file(QStringLiteral("childTemp")));
    environment.insert(QStringLiteral("TMPDIR"), folder.file(QStringLiteral("childTemp")));
    for (int kill = 1; kill <= killCount; ++kill) {
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=DurabilityChild.savesUntilKilled")});
        ASSERT_TRUE(child.waitForStarted(30000));
        // Google Test's own lines come first.
        QByteArray said;
        bool ready = false;
        while (!ready && child.state() == QProcess::Running) {
            if (!child.canReadLine() && !child.waitForReadyRead(30000))
                break;
            while (!ready && child.canReadLine()) {
                const QByteArray line = child.readLine();
                said += line;
                ready = line.trimmed() == "ready";
            }
        }
        ASSERT_TRUE(ready) << said.toStdString() << child.readAll().toStdString();
        QThread::msleep(random.bounded(5, 250));
        ASSERT_EQ(child.state(), QProcess::Running)
            << "the child stopped by itself: " << child.readAll().toStdString();
        child.kill();
        ASSERT_TRUE(child.waitForFinished(30000));

        expectOneOf(files.cfg(), known.cfg, kill);
        expectOneOf(files.gameConfig(), known.gameConfig, kill);
        expectOneOf(files.language(), known.language, kill);
        expectOneOf(files.dosboxFile(), known.dosboxFile, kill);
        const QByteArray saved = savedGameIn(files.archivedPackage());
        EXPECT_TRUE(saved == saveText(0) || saved == saveText(1))
            << "kill " << kill << ": the archived package holds " << saved.toStdString();
        EXPECT_EQ(TestFolder::read(files.installedPackage()), installedPackage)
            << "kill " << kill << ": installing changed the package";

        // The next start reads the catalogue back.
        useFolder(files.main);
        MainConfigFile next(files.cfg());
        EXPECT_TRUE(next.isLoaded());
        EXPECT_FALSE(next.isCorrupt()) << "kill " << kill;
        EXPECT_EQ(next.getGames().getList().size(), 2) << "kill " << kill;
        if (HasFailure())
            break;
    }
}

// --- A kill after the snapshot pass ---

// Games whose pictures carry names not of the program's own form ("snap<n>"):
// the first start with the package check renames every one of them.
constexpr int renamedGames = 40;

QString pictureName(int i) {
    return QStringLiteral("snap%1.jpg").arg(i);
}

QByteArray pictureBytes(int i) {
    return "picture " + QByteArray::number(i);
}

void prepareRenamedPictures(const QString &main) {
    for (const char *folder : {"Config/Games", "Temp", "Snaps", "Packages"})
        QDir().mkpath(main + QLatin1String(folder));
    MainConfigFile catalogue;
    catalogue.setConfigFilePath(main + QStringLiteral("Config/Pelmaro.cfg"));
    Catalogue &games = catalogue.getGames();
    for (int i = 0; i < renamedGames; ++i) {
        auto game = std::make_shared<Game>();
        // Every fourth game shares its name with the one before.
        const QString name = QStringLiteral("Game %1").arg(i - (i % 4 == 3 ? 1 : 0));
        game->setId(QStringLiteral("id %1").arg(i));
        game->setName(name);
        game->setLoader(LoaderKind::dosbox);
        game->setInputFile(main + QStringLiteral("Packages/%1.zip").arg(i));
        writeFile(game->getInputFile(), "package");
        game->setSnapFileName(pictureName(i));
        writeFile(main + QStringLiteral("Snaps/") + pictureName(i), pictureBytes(i));
        games.addGame(game);
        game->refreshConfigFile();
        ASSERT_TRUE(game->dumpConfigFile());
    }
    Settings::instance().setCheckForZipPresenceOnStart(true);
    ASSERT_TRUE(catalogue.save());
}

// The child: a start whose check renames the pictures, then waits to be
// killed. Skipped in a normal run.
TEST(DurabilityChild, startsAndWaitsToBeKilled) {
    const QString main = QFile::decodeName(qgetenv(snapshotFolderVariable));
    if (main.isEmpty())
        GTEST_SKIP() << "started by durability.picturesRenamedByAStartSurviveAKill";
    useFolder(main);
    ScriptedUserInterface ui;
    MainConfigFile catalogue(main + QStringLiteral("Config/Pelmaro.cfg"));
    ASSERT_TRUE(Settings::instance().getCheckForZipPresenceOnStart());
    ASSERT_TRUE(catalogue.checkGamesFiles());
    std::cout << "checked" << std::endl;
    for (;;)
        QThread::sleep(1);
}

TEST(Durability, picturesRenamedByAStartSurviveAKill) {
    TestFolder folder;
    const QString main = folder.path();
    useFolder(main);
    ScriptedUserInterface ui;
    ASSERT_NO_FATAL_FAILURE(prepareRenamedPictures(main));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(snapshotFolderVariable), main);
    QDir().mkpath(folder.file(QStringLiteral("childTemp")));
    environment.insert(QStringLiteral("TMPDIR"), folder.file(QStringLiteral("childTemp")));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=DurabilityChild.startsAndWaitsToBeKilled")});
    ASSERT_TRUE(child.waitForStarted(30000));
    QByteArray said;
    bool checked = false;
    while (!checked && child.state() == QProcess::Running) {
        if (!child.canReadLine() && !child.waitForReadyRead(60000))
            break;
        while (!checked && child.canReadLine()) {
            const QByteArray line = child.readLine();
            said += line;
            checked = line.trimmed() == "checked";
        }
    }
    ASSERT_TRUE(checked) << said.toStdString() << child.readAll().toStdString();
    child.kill();
    ASSERT_TRUE(child.waitForFinished(30000));

    // The next start: every game names its picture, under its new name.
    useFolder(main);
    MainConfigFile next(main + QStringLiteral("Config/Pelmaro.cfg"));
    ASSERT_FALSE(next.isCorrupt());
    const QList<GameHandle> games = next.getGames().getList();
    ASSERT_EQ(games.size(), renamedGames);
    std::vector<QString> names;
    for (const GameHandle &game : games) {
        const int i = game->getId().mid(3).toInt();
        EXPECT_EQ(TestFolder::read(game->getSnapFilePath()), pictureBytes(i))
            << game->getId().toStdString() << " names " << game->getSnapFileName().toStdString();
        names.push_back(game->getSnapFileName());
    }
    EXPECT_EQ(names.at(0), QStringLiteral("Game 0.jpg"));
    EXPECT_EQ(names.at(2), QStringLiteral("Game 2.jpg"));
    EXPECT_EQ(names.at(3), QStringLiteral("Game 2_1.jpg"));
    EXPECT_EQ(QDir(main + QStringLiteral("Snaps")).entryList(QDir::Files).size(), renamedGames);

    // Its check finds nothing to rename and keeps every picture.
    EXPECT_TRUE(next.checkGamesFiles());
    for (const GameHandle &game : next.getGames().getList())
        EXPECT_EQ(TestFolder::read(game->getSnapFilePath()),
                  pictureBytes(game->getId().mid(3).toInt()));
    EXPECT_EQ(QDir(main + QStringLiteral("Snaps")).entryList(QDir::Files).size(), renamedGames);
}

} // namespace
