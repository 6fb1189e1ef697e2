// Archiving a game back into its package: the whole install folder, or only
// the package information; what stays out of the package, and what a failure
// leaves behind.
#include "ArchiveFixture.h"
#include "catalogue/GameArchiving.h"
#include "catalogue/PackageInfoFile.h"

#include <QJsonArray>

#include <csignal>
#include <sys/resource.h>

namespace {

using namespace zipFixtures;

// Limits the size of every file this process writes for its lifetime: a
// write past it fails (EFBIG) as on a full disk, also for root.
class FileSizeLimit {
public:
    // Lowers only the soft limit and keeps the hard one, so the destructor can raise it back; the
    // old limit is read first so that restore has something to return to.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        // Exceeding the limit raises SIGXFSZ, whose default action ends the process; ignoring it
        // turns the oversized write into a plain failed write that the code under test must
        // handle.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the limit before the handler, so no write between the two steps can raise the
    // signal with its default action back in place.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    // Copying is forbidden: two copies would each restore the saved limit and handler, the second
    // one after the first had already been undone.
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    // The soft and hard limits in force before the constructor ran.
    rlimit m_old{};
    // The SIGXFSZ handler in force before the constructor ran, returned by std::signal.
    void (*m_oldHandler)(int) = nullptr;
};

// What the install folder must hold after any archive, in sorted order; a test that appends to it
// sorts it again before comparing.
const QStringList launchFilesAndGame = {
    QStringLiteral("Dosbox_cfg.txt"), QStringLiteral("GAME.EXE"), QStringLiteral("Pelmaro_go.bat"),
    QStringLiteral("Pelmaro_go.sh"),  QStringLiteral("SAVES"),    QStringLiteral("SAVES/1.SAV"),
};

class GameArchiveTest : public ArchiveFixture {
protected:
    // The game archived once: its package exists.
    void archiveOnce() {
        writeInstalledFiles();
        ASSERT_TRUE(GameArchiving(*game).zipInstallFolder(QString()));
        user.shown.clear();
    }

    // A package written by another tool from a folder holding an old
    // record's information file (and the DOSBox settings it writes) plus
    // the given files.
    QString packageOf(const QString &oldName, const QList<QPair<QString, QByteArray>> &files,
                      const QString &infoName = QStringLiteral("Pelmaro.dat")) {
        // A fresh source folder on every call, because a looping test builds a package more than
        // once.
        const QString source = main.file(QStringLiteral("source/"));
        QDir(source).removeRecursively();
        QDir().mkpath(source);
        Game old;
        setUpGame(old, oldName, source, package);
        EXPECT_TRUE(writePackageInfoFile(old, source));
        // Gives the information file another spelling, so updates must recognise it whatever its
        // case.
        if (infoName != QLatin1String("Pelmaro.dat"))
            QFile::rename(source + QStringLiteral("Pelmaro.dat"), source + infoName);
        for (const auto &file : files) {
            QDir().mkpath(QFileInfo(source + file.first).absolutePath());
            QFile out(source + file.first);
            EXPECT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(file.second);
        }
        // Removing the old package first keeps any entry of an earlier call out of the new one.
        QFile::remove(package);
        zipWithTool(source, package);
        return package;
    }
};

TEST_F(GameArchiveTest, theLaunchFilesStayInTheFolderAndOutOfThePackage) {
    writeInstalledFiles();
    ASSERT_TRUE(GameArchiving(*game).zipInstallFolder(QString()));
    EXPECT_TRUE(user.shown.isEmpty()) << user.texts().join(QLatin1Char('|')).toStdString();

    // The information file comes first, the launch files (Dosbox_cfg.txt and both Pelmaro_go
    // scripts) are left out, and SAVES appears only through its file.
    EXPECT_EQ(entryNames(package),
              QStringList({QStringLiteral("Pelmaro.dat"), QStringLiteral("GAME.EXE"),
                           QStringLiteral("SAVES/1.SAV")}));
    EXPECT_TRUE(passesUnzipTest(package));
    EXPECT_EQ(entryBytes(package, QStringLiteral("SAVES/1.SAV")), "first save");
    const std::shared_ptr<Game> read = readBack(package);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->getName(), QStringLiteral("Archived Game"));
    EXPECT_EQ(read->getLoader(), LoaderKind::dosbox);
    // The DOSBox settings travel inside the information file.
    EXPECT_TRUE(read->configFile()->getAdditionalInfo().contains(QStringLiteral("cycles=3000")));

    // Everything is back where it was, and no information file is left.
    EXPECT_EQ(installedPaths(), launchFilesAndGame);
    // Only the package remains in the place leftovers() lists: no temporary file survives the
    // archive.
    EXPECT_EQ(leftovers(), QStringList({QStringLiteral("Game.zip")}));
}

// Given a folder for the information, the archiver writes the information and DOSBox settings
// there, so the install folder's own Dosbox_cfg.txt keeps its bytes.
TEST_F(GameArchiveTest, theInformationFolderGivesTheFirstEntryAndLeavesTheInstallFolderAlone) {
    writeInstalledFiles();
    const QByteArray dosboxFile =
        TestFolder::read(installFolder + QStringLiteral("Dosbox_cfg.txt"));
    const QString info = main.file(QStringLiteral("Temp/info/"));
    QDir().mkpath(info);
    ASSERT_TRUE(GameArchiving(*game).zipInstallFolder(info));

    EXPECT_EQ(entryNames(package).value(0), QStringLiteral("Pelmaro.dat"));
    // Three entries: the information file, GAME.EXE and SAVES/1.SAV, as when no folder is given.
    EXPECT_EQ(entryNames(package).size(), 3);
    EXPECT_EQ(installedPaths(), launchFilesAndGame);
    EXPECT_EQ(TestFolder::read(installFolder + QStringLiteral("Dosbox_cfg.txt")), dosboxFile);
    EXPECT_TRUE(QFileInfo::exists(info + QStringLiteral("Dosbox_cfg.txt")));
}

TEST_F(GameArchiveTest, anOldInformationFileUnderAnotherSpellingDoesNotGoIn) {
    writeInstalledFiles();
    write(QStringLiteral("PELMARO.DAT"), "stale information");
    ASSERT_TRUE(GameArchiving(*game).zipInstallFolder(QString()));
    // A case-blind filter over the entry names finds exactly one information file, spelt as the
    // archiver writes it; the stale capitalised one stayed out.
    EXPECT_EQ(entryNames(package).filter(QStringLiteral("pelmaro.dat"), Qt::CaseInsensitive),
              QStringList({QStringLiteral("Pelmaro.dat")}));
    ASSERT_TRUE(readBack(package));
    EXPECT_EQ(readBack(package)->getName(), QStringLiteral("Archived Game"));
}

// The old package must come out byte for byte the same, so the new one cannot be written over it
// in place.
TEST_F(GameArchiveTest, aFailureInTheMiddleOfPackingLeavesTheOldPackageWhole) {
    archiveOnce();
    const QByteArray before = TestFolder::read(package);
    // A save that does not compress, larger than what may now be written.
    write(QStringLiteral("SAVES/2.SAV"), noise(400 * 1024));
    {
        // 400 KiB of noise cannot compress below the 128 KiB limit, so writing the new package
        // must fail; the block lifts the limit before the checks read files.
        const FileSizeLimit limit(128 * 1024);
        EXPECT_FALSE(GameArchiving(*game).zipInstallFolder(QString()));
    }
    EXPECT_TRUE(user.sawText(QStringLiteral("Impossibile scrivere il file zip")));
    EXPECT_EQ(TestFolder::read(package), before);
    EXPECT_TRUE(passesUnzipTest(package));
    QStringList expected = launchFilesAndGame;
    expected.append(QStringLiteral("SAVES/2.SAV"));
    // The added save stays in the folder; sorting keeps the comparison in the order
    // launchFilesAndGame already has.
    expected.sort();
    EXPECT_EQ(installedPaths(), expected);
    EXPECT_EQ(leftovers(), QStringList({QStringLiteral("Game.zip")}));
}

// A folder named Pelmaro.dat takes the information file's place; both cases must fail with the
// same message and keep the package and install folder unchanged.
TEST_F(GameArchiveTest, anInformationFileThatCannotBeWrittenFailsTheArchive) {
    const struct {
        const char *label;
        bool intoInfoFolder;
    } cases[] = {{"into the install folder", false}, {"into an information folder", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // Each case archives once first; the blocking folder from the previous case is removed at
        // the end of the loop so that this call can succeed.
        archiveOnce();
        const QByteArray before = TestFolder::read(package);
        const QString info =
            c.intoInfoFolder ? main.file(QStringLiteral("Temp/info/")) : installFolder;
        // A folder in the way of the file: it cannot be replaced.
        QDir().mkpath(info + QStringLiteral("Pelmaro.dat/inside"));
        // An empty string sends the information file into the install folder, so only the second
        // case passes the other folder.
        EXPECT_FALSE(GameArchiving(*game).zipInstallFolder(c.intoInfoFolder ? info : QString()));
        EXPECT_TRUE(user.sawText(QStringLiteral("Impossibile scrivere il file zip")));
        EXPECT_EQ(TestFolder::read(package), before);
        for (const QString &file : launchFilesAndGame)
            EXPECT_TRUE(QFileInfo::exists(installFolder + file)) << file.toStdString();
        // Without this removal the next case's archiveOnce would meet the same blocking folder and
        // its ASSERT would stop the test.
        QDir(info + QStringLiteral("Pelmaro.dat")).removeRecursively();
    }
}

TEST_F(GameArchiveTest, aMissingInstallFolderIsToldAndPacksNothing) {
    game->setInstallFolder(main.file(QStringLiteral("Data/InstalledGames/Gone/")));
    // The game points at a folder that was never created, so nothing is packed and no package
    // appears.
    EXPECT_FALSE(GameArchiving(*game).zipInstallFolder(QString()));
    EXPECT_TRUE(user.sawText(QStringLiteral("La cartella di installazione del gioco non esiste")));
    EXPECT_FALSE(QFileInfo::exists(package));
}

// A game that replaced its own folder with a link to the home folder would
// have the user's files packed into its package.
TEST_F(GameArchiveTest, anInstallFolderThatIsALinkIsNotPacked) {
    main.write(QStringLiteral("home/.ssh/id_rsa"), "secret");
    QDir().mkpath(main.file(QStringLiteral("Data/InstalledGames")));
    // chopped(1) drops the trailing slash, so the link takes the install folder's own path and
    // points at the home folder.
    ASSERT_TRUE(QFile::link(main.file(QStringLiteral("home")), installFolder.chopped(1)));
    EXPECT_FALSE(GameArchiving(*game).zipInstallFolder(QString()));
    EXPECT_TRUE(user.sawText(QStringLiteral("La cartella di installazione è un collegamento")));
    EXPECT_FALSE(QFileInfo::exists(package));
    // Besides packing nothing, the archiver must not drop its information file through the link
    // into the home folder.
    EXPECT_FALSE(QFileInfo::exists(main.file(QStringLiteral("home/Pelmaro.dat"))));
}

TEST_F(GameArchiveTest, archivingIntoAnotherPackageLeavesTheGamesOwn) {
    archiveOnce();
    const QByteArray before = TestFolder::read(package);
    const QString copy = main.file(QStringLiteral("Backups/Game copy.zip"));
    write(QStringLiteral("SAVES/2.SAV"), "second save");
    // Packing into another path must leave the game's own package file as its input file, byte for
    // byte, while the copy holds the newer save.
    ASSERT_TRUE(GameArchiving(*game).zipInstallFolderInto(copy));
    EXPECT_EQ(game->getInputFile(), package);
    EXPECT_EQ(TestFolder::read(package), before);
    EXPECT_EQ(entryBytes(copy, QStringLiteral("SAVES/2.SAV")), "second save");
    EXPECT_TRUE(passesUnzipTest(copy));
}

// updateInputFile repacks the existing package with new information only; the old information
// file, under either spelling, is replaced, and the old package's Pelmaro_go.sh is dropped.
TEST_F(GameArchiveTest, updatingOnlyTheInformationKeepsTheGameFiles) {
    const struct {
        const char *label;
        QString oldInfoName;
    } cases[] = {{"information file as written", QStringLiteral("Pelmaro.dat")},
                 {"information file in capitals", QStringLiteral("PELMARO.DAT")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        packageOf(QStringLiteral("Old Name"),
                  {{QStringLiteral("A.EXE"), QByteArray(5000, 'a')},
                   {QStringLiteral("DATA/B.DAT"), "level data"},
                   {QStringLiteral("Pelmaro_go.sh"), "#!/bin/sh\n"}},
                  c.oldInfoName);
        // Not installed: the install folder plays no part.
        game->setInstallStatus(false);
        game->setInstallFolder(QString());
        game->setName(QStringLiteral("New Name"));
        ASSERT_TRUE(GameArchiving(*game).updateInputFile());
        EXPECT_TRUE(user.shown.isEmpty()) << user.texts().join(QLatin1Char('|')).toStdString();

        EXPECT_EQ(entryNames(package),
                  QStringList({QStringLiteral("Pelmaro.dat"), QStringLiteral("A.EXE"),
                               QStringLiteral("DATA/B.DAT")}));
        // 5000 equal bytes compress well, so their surviving intact shows the repacked entry was
        // written and read back correctly.
        EXPECT_EQ(entryBytes(package, QStringLiteral("A.EXE")), QByteArray(5000, 'a'));
        EXPECT_EQ(entryBytes(package, QStringLiteral("DATA/B.DAT")), "level data");
        EXPECT_TRUE(passesUnzipTest(package));
        const std::shared_ptr<Game> read = readBack(package);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->getName(), QStringLiteral("New Name"));
        EXPECT_EQ(leftovers(), QStringList({QStringLiteral("Game.zip")}));
    }
}

TEST_F(GameArchiveTest, aPackageThatCannotBeUnpackedIsNotUpdated) {
    // With no package at all the update fails without showing the user anything.
    EXPECT_FALSE(GameArchiving(*game).updateInputFile()) << "no package at all";
    EXPECT_TRUE(user.shown.isEmpty());

    // A package whose second entry climbs out of its folder with "../" must be refused before
    // anything is unpacked.
    makeZip(package,
            QJsonObject{{QStringLiteral("writer"), QStringLiteral("raw")},
                        {QStringLiteral("entries"),
                         QJsonArray{entry(QStringLiteral("Pelmaro.dat"), QStringLiteral("info")),
                                    entry(QStringLiteral("../escape.txt"), QStringLiteral("x"))}}});
    const QByteArray before = TestFolder::read(package);
    EXPECT_FALSE(GameArchiving(*game).updateInputFile());
    EXPECT_EQ(TestFolder::read(package), before);
    EXPECT_EQ(leftovers(), QStringList({QStringLiteral("Game.zip")}));
    // This is where the escaping entry would land if it were unpacked below Temp.
    EXPECT_FALSE(QFileInfo::exists(main.file(QStringLiteral("Temp/escape.txt"))));
}

} // namespace
