// Installing into missing, empty and non-empty folders (and failing in each),
// the folders a game is never installed into or uninstalled from, the
// information file's spellings, uninstalling all or the shown games, and
// removing games.
#include "catalogue/CatalogueFixture.h"

#include "catalogue/GameInstallation.h"
#include "language/Message.h"
#include "platform/DriveInfo.h"
#include "util/FoldersUtils.h"

#include <QFile>
#include <QProcess>

namespace {

using namespace catalogueFixture;
using zipFixtures::pathsUnder;

// Shared fixture for the install tests; its helpers import a package as the current game and check
// an installed copy.
class CatalogueInstallTest : public CatalogueTest {
protected:
    // Imports a package and makes its game current, to be installed into folder.
    GameHandle prepare(const QList<PackageEntry> &entries, const QString &folder,
                       const QString &zipName = QStringLiteral("Doom.zip")) {
        // import both builds the package from the entries and imports it, returning the new game's
        // handle.
        const GameHandle game = import(package(zipName, entries));
        game->setInstallFolder(folder);
        // getList indexes from 0 while the current game index counts from 1, hence the plus one;
        // the id is set as well, so both ways of naming the current game agree.
        m_games.shown().setCurrentGameIndex(static_cast<int>(m_games.getList().indexOf(game)) + 1);
        m_games.shown().setCurrentGameId(game->getId());
        // Dropping the dialogs the import recorded leaves a test counting only the questions and
        // notices of its own action.
        m_ui.shown.clear();
        return game;
    }

    // Checks the game's files in an install folder.
    static void expectGameFiles(const QString &folder) {
        // GAME.EXE is 3000 bytes of 'g', the size the free-space test compares against.
        EXPECT_EQ(TestFolder::read(folder + QStringLiteral("GAME.EXE")), QByteArray(3000, 'g'));
        EXPECT_EQ(TestFolder::read(folder + QStringLiteral("DATA/LEVEL.DAT")), "level one");
        // The empty save must exist as a file of size 0, not be skipped for having no data.
        const QFileInfo empty(folder + QStringLiteral("SAVES/EMPTY.SAV"));
        EXPECT_TRUE(empty.isFile()) << "an empty file is a file of the game";
        EXPECT_EQ(empty.size(), 0);
        // The package's information file is not a game file and must not be copied into the
        // install folder.
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("Pelmaro.dat")));
    }
};

// --- Into missing, empty and non-empty folders -------------------------------

enum class FolderState { missing, empty, holdsFiles };

// One case of the install-folder test.
struct InstallCase {
    const char *label;
    // Whether the install folder is absent, present and empty, or present and holding the user's
    // files.
    FolderState state;
    UserAnswer answer; // to the non-empty folder question
    // When true, an entry flagged as unreadable is appended, so the install must fail.
    bool broken;
};

class InstallFolderTest : public CatalogueInstallTest,
                          public ::testing::WithParamInterface<InstallCase> {};

TEST_P(InstallFolderTest, installsOrUndoesOnlyWhatItDid) {
    const InstallCase &c = GetParam();
    // The folder ends in a slash and lies under Data/InstalledGames, where the user files below
    // are written.
    const QString folder = installed(QStringLiteral("Doom"));
    if (c.state != FolderState::missing)
        QDir().mkpath(folder);
    if (c.state == FolderState::holdsFiles) {
        // Two user files, one of them in DATA, a sub-folder the game also writes into, so a
        // rollback must tell its own files from the user's.
        m_main.write(QStringLiteral("Data/InstalledGames/Doom/MINE.TXT"), "mine");
        m_main.write(QStringLiteral("Data/InstalledGames/Doom/DATA/MINE.DAT"), "mine too");
    }
    // Relative paths before installing, compared afterwards to prove the user's files were neither
    // lost nor joined by leftovers.
    const QStringList before = pathsUnder(folder);

    QList<PackageEntry> entries = gameEntries(QStringLiteral("Doom"));
    if (c.broken)
        entries.append({QStringLiteral("ZZ/BROKEN.DAT"), "cannot be read back", true});
    const GameHandle game = prepare(entries, folder);
    // The answer is queued in every case; only a folder that holds files asks, so elsewhere it
    // goes unused.
    m_ui.answers.enqueue(c.answer);

    const bool done = m_games.installCurrentGame();

    // Only a folder that already holds files prompts; missing and empty folders install without
    // asking.
    const bool asked = c.state == FolderState::holdsFiles;
    ASSERT_EQ(questions().size(), asked ? 1 : 0);
    if (asked) {
        EXPECT_EQ(questions().at(0).text, messageText(Message::InstallFolderNotEmpty) +
                                              QLatin1Char('\n') +
                                              messageText(Message::UninstallDeletesFolder));
        EXPECT_EQ(questions().at(0).title, messageText(Message::InstallHereAnyway));
    }
    EXPECT_GE(m_ui.progressUnloads, 1) << "the progress window is closed";
    // Any answer but Yes, closing the question included, aborts the install without touching the
    // folder.
    if (asked && c.answer != UserAnswer::Yes) {
        EXPECT_FALSE(done);
        EXPECT_EQ(pathsUnder(folder), before) << "a No changes nothing";
        EXPECT_FALSE(game->isInstalled());
        return;
    }
    if (!c.broken) {
        EXPECT_TRUE(done);
        EXPECT_TRUE(game->isInstalled());
        EXPECT_EQ(game->getInstallFolder(), folder);
        expectGameFiles(folder);
        // Each of the user's earlier files is still present beside the game's.
        for (const QString &path : before)
            EXPECT_TRUE(QFileInfo::exists(folder + path)) << path.toStdString();
        EXPECT_TRUE(notices().isEmpty());
        return;
    }

    // The unreadable entry fails the whole install: false is returned, the game stays uninstalled
    // and one notice asks the user to check space and rights.
    EXPECT_FALSE(done);
    EXPECT_FALSE(game->isInstalled());
    ASSERT_EQ(notices().size(), 1);
    EXPECT_EQ(notices().at(0).text, messageText(Message::CannotInstallThere) + QLatin1Char('\n') +
                                        messageText(Message::CheckFreeSpaceAndRights));
    // Data itself is absent afterwards, so every parent the install created is removed along with
    // the folder.
    if (c.state == FolderState::missing) {
        EXPECT_FALSE(QFileInfo::exists(folder));
        EXPECT_FALSE(QFileInfo::exists(m_main.file(QStringLiteral("Data"))))
            << "the folders the install made go with it";
    } else {
        // For an existing folder only the install's own files go; the user's DATA/MINE.DAT
        // survives although DATA also received game files.
        EXPECT_EQ(pathsUnder(folder), before) << "only what the install added goes";
        if (c.state == FolderState::holdsFiles) {
            EXPECT_EQ(TestFolder::read(folder + QStringLiteral("DATA/MINE.DAT")), "mine too");
        }
    }
}

// Every folder state is paired with a working and a failing package; the last two cases refuse the
// non-empty folder question.
const InstallCase installCases[] = {
    {"missing folder", FolderState::missing, UserAnswer::Closed, false},
    {"missing folder fails", FolderState::missing, UserAnswer::Closed, true},
    {"empty folder", FolderState::empty, UserAnswer::Closed, false},
    {"empty folder fails", FolderState::empty, UserAnswer::Closed, true},
    {"folder with files", FolderState::holdsFiles, UserAnswer::Yes, false},
    {"folder with files fails", FolderState::holdsFiles, UserAnswer::Yes, true},
    {"folder with files answered no", FolderState::holdsFiles, UserAnswer::No, false},
    {"folder with files question closed", FolderState::holdsFiles, UserAnswer::Closed, false},
};

// Spaces in the labels become underscores to form valid GoogleTest parameter names.
INSTANTIATE_TEST_SUITE_P(folders, InstallFolderTest, ::testing::ValuesIn(installCases),
                         [](const ::testing::TestParamInfo<InstallCase> &param) {
                             QString name = QString::fromLatin1(param.param.label);
                             name.replace(QLatin1Char(' '), QLatin1Char('_'));
                             return name.toStdString();
                         });

// The install folder is a symbolic link to the user's Mine folder, which already holds a file.
TEST_F(CatalogueInstallTest, aFailedInstallThroughALinkKeepsTheLinkAndTheUsersFiles) {
    m_main.write(QStringLiteral("Mine/NOTES.TXT"), "my notes");
    QDir().mkpath(m_main.file(QStringLiteral("Data/InstalledGames")));
    const QString folder = installed(QStringLiteral("Doom"));
    // chopped(1) drops the trailing slash, so the link is created at the folder's own path.
    ASSERT_TRUE(QFile::link(m_main.file(QStringLiteral("Mine")), folder.chopped(1)));
    QList<PackageEntry> entries = gameEntries(QStringLiteral("Doom"));
    entries.append({QStringLiteral("ZZ/BROKEN.DAT"), "cannot be read back", true});
    prepare(entries, folder);
    // Yes answers the non-empty folder question, since the link's target already holds NOTES.TXT.
    m_ui.answers.enqueue(UserAnswer::Yes);

    EXPECT_FALSE(m_games.installCurrentGame());
    // After the failure the link is still a link and its target holds only the user's file: the
    // rollback neither replaced the link nor left game files behind in the target.
    EXPECT_TRUE(QFileInfo(folder.chopped(1)).isSymLink());
    EXPECT_EQ(pathsUnder(m_main.file(QStringLiteral("Mine"))),
              QStringList(QStringLiteral("NOTES.TXT")));
}

TEST_F(CatalogueInstallTest, aMissingPackageInstallsNothing) {
    const QString folder = installed(QStringLiteral("Doom"));
    const GameHandle game = prepare(gameEntries(QStringLiteral("Doom")), folder);
    const QString zip = game->getInputFile();
    // The package is deleted after the import, so the install has nothing to read.
    QFile::remove(zip);
    EXPECT_FALSE(m_games.installCurrentGame());
    ASSERT_EQ(notices().size(), 1);
    // The notice gives the missing package path in parentheses, and no install folder is created.
    EXPECT_EQ(notices().at(0).text, messageText(Message::PackageNotFoundTitle) +
                                        QStringLiteral(" (") + zip + QStringLiteral(")."));
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_FALSE(game->isInstalled());
}

// The window hands the install its progress: the install steps it (the
// window stays responsive there and nowhere else), and a Cancel that stops
// it ends the install with nothing left behind.
TEST_F(CatalogueInstallTest, anInstallStepsItsProgressAndStopsWhenItIsStopped) {
    const QString folder = installed(QStringLiteral("Doom"));
    const GameHandle game = prepare(gameEntries(QStringLiteral("Doom")), folder);
    int steps = 0;
    // The callback counts how often the install steps the progress; more than zero proves it did.
    OperationProgress watched([&steps] { ++steps; });
    ASSERT_TRUE(m_games.installCurrentGame(&watched));
    EXPECT_GT(steps, 0);
    expectGameFiles(folder);
    // Uninstalling clears the game's install folder, so it is set again before the second run.
    ASSERT_TRUE(GameInstallation(*game).uninstall());

    game->setInstallFolder(folder);
    // The callback needs the very progress object it belongs to, so the pointer is filled in after
    // construction; the first step then stops that progress.
    OperationProgress *stopping = nullptr;
    OperationProgress cancelled([&stopping] { stopping->stop(); });
    stopping = &cancelled;
    EXPECT_FALSE(m_games.installCurrentGame(&cancelled));
    EXPECT_FALSE(QFileInfo::exists(folder)) << "what came out was undone";
    EXPECT_FALSE(game->isInstalled());
}

// A disk with little room left, as the file system would report it.
class NearlyFullDisk : public DriveInfoSource {
public:
    // Becomes the drive information source on construction and restores the previous one on
    // destruction, so the fake applies only within its scope.
    explicit NearlyFullDisk(qint64 free) : m_free(free) { m_previous = setDriveInfo(this); }
    ~NearlyFullDisk() override { setDriveInfo(m_previous); }
    // Copying is deleted so that the previous source is restored exactly once.
    NearlyFullDisk(const NearlyFullDisk &) = delete;
    NearlyFullDisk &operator=(const NearlyFullDisk &) = delete;
    // Every path reports the root mount point, a fixed drive and the same free byte count.
    QString mountPoint(const QString &) const override { return QStringLiteral("/"); }
    DriveKind kind(const QString &) const override { return DriveKind::fixed; }
    qint64 availableBytes(const QString &) const override { return m_free; }

private:
    qint64 m_free;
    const DriveInfoSource *m_previous = nullptr;
};

TEST_F(CatalogueInstallTest, aPackageLargerThanTheFreeSpaceWritesNothing) {
    const QString folder = installed(QStringLiteral("Doom"));
    const GameHandle game = prepare(gameEntries(QStringLiteral("Doom")), folder);
    {
        // 2000 free bytes are fewer than the 3000 of GAME.EXE alone, so the space check refuses
        // before anything is written.
        const NearlyFullDisk disk(2000); // GAME.EXE alone holds 3000 bytes
        EXPECT_FALSE(m_games.installCurrentGame());
    }
    ASSERT_EQ(notices().size(), 1);
    EXPECT_EQ(notices().at(0).text, messageText(Message::CannotInstallThere) + QLatin1Char('\n') +
                                        messageText(Message::CheckFreeSpaceAndRights));
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_FALSE(game->isInstalled());

    // Earlier notices are cleared so the second run starts with none.
    m_ui.shown.clear();
    // 1 << 20 is 1048576 free bytes, enough for the whole package, so the same game now installs.
    const NearlyFullDisk roomy(1 << 20);
    EXPECT_TRUE(m_games.installCurrentGame());
    expectGameFiles(folder);
}

// A package whose directory understates an entry passes the free-space
// check, but the entry fails the moment it outgrows its declared size: the
// install fails long before the disk would be full, and leaves nothing.
TEST_F(CatalogueInstallTest, aPackageThatUnderstatesItsSizeFailsBeforeFillingTheDisk) {
    const QString folder = installed(QStringLiteral("Doom"));
    QList<PackageEntry> entries = gameEntries(QStringLiteral("Doom"));
    // A 4 MiB entry, 4194304 bytes of zeros, whose directory record claims only 1000.
    PackageEntry liar(QStringLiteral("DATA/HUGE.DAT"), QByteArray(4 * 1024 * 1024, '\0'));
    liar.declaredSize = 1000;
    entries.append(liar);
    const GameHandle game = prepare(entries, folder);
    // 65536 free bytes cover the sizes the directory declares, so only the entry's real size makes
    // it fail.
    const NearlyFullDisk disk(64 * 1024); // what the directory declares fits
    EXPECT_FALSE(m_games.installCurrentGame());
    ASSERT_EQ(notices().size(), 1);
    EXPECT_EQ(notices().at(0).text, messageText(Message::CannotInstallThere) + QLatin1Char('\n') +
                                        messageText(Message::CheckFreeSpaceAndRights));
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_FALSE(game->isInstalled());
}

TEST_F(CatalogueInstallTest, foldersAnUninstallWouldTakeMoreFromAreRefused) {
    const struct {
        const char *label;
        QString folder;
        // The message shown ahead of ChooseValidPath when that folder is refused.
        int message;
    } cases[] = {
        {"main folder", m_main.path(), Message::FolderIsProtected},
        {"installed games folder", m_main.file(QStringLiteral("Data/InstalledGames/")),
         Message::FolderIsProtected},
        {"games folder through dots", m_main.file(QStringLiteral("Data/InstalledGames/Doom/../")),
         Message::FolderIsProtected},
        {"program folder", m_program.path(), Message::FolderIsProtected},
        {"program's packages", m_program.file(QStringLiteral("Data/ZipGames/")),
         Message::FolderIsProtected},
        {"snapshots", m_main.file(QStringLiteral("Snaps/")), Message::FolderIsProtected},
        {"the package's folder", m_main.file(QStringLiteral("Packages/")),
         Message::FolderIsProtected},
        {"home", QDir::homePath(), Message::FolderIsProtected},
        {"root", QStringLiteral("/"), Message::FolderIsProtected},
        {"blank", QStringLiteral("  "), Message::CannotInstallThere},
    };
    // The game starts with no install folder; each case sets its own.
    const GameHandle game = prepare(gameEntries(QStringLiteral("Doom")), QString());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        m_ui.shown.clear();
        game->setInstallFolder(c.folder);
        // Each folder is refused with one notice and no question: protected places give
        // FolderIsProtected, the blank path gives CannotInstallThere, and the path through dots,
        // which leads back to the installed games folder, is refused as well.
        EXPECT_FALSE(m_games.installCurrentGame());
        ASSERT_EQ(notices().size(), 1);
        EXPECT_EQ(notices().at(0).text, messageText(c.message) + QLatin1Char('\n') +
                                            messageText(Message::ChooseValidPath));
        EXPECT_TRUE(questions().isEmpty());
        EXPECT_FALSE(game->isInstalled());
        // The path is normalized before GAME.EXE is appended, so the check looks where an install
        // would have written.
        EXPECT_FALSE(QFileInfo::exists(normalizeFolderPath(c.folder) + QStringLiteral("GAME.EXE")));
    }
}

TEST_F(CatalogueInstallTest, theInformationFileGoesUnderAnySpelling) {
    for (const QString &spelling : {QStringLiteral("Pelmaro.dat"), QStringLiteral("PELMARO.DAT"),
                                    QStringLiteral("pelmaro.dat")}) {
        SCOPED_TRACE(spelling.toStdString());
        // The second argument spells the information file's name; the game name carries the
        // spelling, so each round's game is distinct.
        QList<PackageEntry> entries = gameEntries(QStringLiteral("Doom ") + spelling, spelling);
        // A game file of that name in a sub-folder is the game's own.
        entries.append({QStringLiteral("SUB/PELMARO.DAT"), "the game's own"});
        const QString folder = installed(spelling);
        // Each spelling gets its own package and install folder, so rounds do not collide.
        const GameHandle game = prepare(entries, folder, spelling + QStringLiteral(".zip"));
        ASSERT_TRUE(game) << "the package reader reads it";
        EXPECT_EQ(game->getName(), QStringLiteral("Doom ") + spelling);
        // The information file is read under each spelling, since the name and loader come from
        // it.
        EXPECT_EQ(game->getLoader(), LoaderKind::dosbox);

        ASSERT_TRUE(m_games.installCurrentGame());
        EXPECT_EQ(QDir(folder).entryList({QStringLiteral("pelmaro.dat")}, QDir::Files),
                  QStringList()); // ignoring case on every file system
        // Only the top-level information file is left out; SUB/PELMARO.DAT is copied like any
        // other game file.
        EXPECT_EQ(TestFolder::read(folder + QStringLiteral("SUB/PELMARO.DAT")), "the game's own");
        expectGameFiles(folder);
    }
}

// --- Uninstalling --------------------------------------------------------------

TEST_F(CatalogueInstallTest, uninstallTakesTheFolderAndTheEmptyGamesFolder) {
    const GameHandle doom =
        prepare(gameEntries(QStringLiteral("Doom")), installed(QStringLiteral("Doom")));
    ASSERT_TRUE(m_games.installCurrentGame());
    const GameHandle quake = prepare(gameEntries(QStringLiteral("Quake")),
                                     installed(QStringLiteral("Quake")), QStringLiteral("Q.zip"));
    ASSERT_TRUE(m_games.installCurrentGame());

    // Uninstalling Doom removes only its folder, clears its install status and folder, and leaves
    // Quake's folder alone.
    EXPECT_TRUE(GameInstallation(*doom).uninstall());
    EXPECT_FALSE(QFileInfo::exists(installed(QStringLiteral("Doom"))));
    EXPECT_TRUE(QFileInfo::exists(installed(QStringLiteral("Quake"))));
    EXPECT_FALSE(doom->isInstalled());
    EXPECT_TRUE(doom->getInstallFolder().isEmpty());
    EXPECT_TRUE(GameInstallation(*quake).uninstall());
    // Once the last game is gone, the emptied InstalledGames folder is removed too, while its
    // parent Data stays.
    EXPECT_FALSE(QFileInfo::exists(m_main.file(QStringLiteral("Data/InstalledGames"))));
    EXPECT_TRUE(QFileInfo::exists(m_main.file(QStringLiteral("Data"))));
    EXPECT_TRUE(QFileInfo::exists(doom->getInputFile())) << "the package stays";
    EXPECT_TRUE(notices().isEmpty());
}

// A folder the system does not let go is reported with its path, and the
// uninstall says it failed; the game counts as uninstalled all the same. The
// file that stays is marked immutable, which takes root on a file system
// that keeps the flag.
TEST_F(CatalogueInstallTest, aFolderThatCannotBeDeletedIsReported) {
    const GameHandle doom =
        prepare(gameEntries(QStringLiteral("Doom")), installed(QStringLiteral("Doom")));
    ASSERT_TRUE(m_games.installCurrentGame());
    const QString folder = doom->getInstallFolder();
    const QString stuck = folder + QStringLiteral("GAME.EXE");
    ASSERT_TRUE(QFileInfo::exists(stuck));
    // chattr +i needs privileges and a file system that keeps the flag; where it fails the test is
    // skipped.
    if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), stuck}) != 0)
        GTEST_SKIP() << "files cannot be made immutable here";
    m_ui.shown.clear();
    const bool removed = GameInstallation(*doom).uninstall();
    // The flag is cleared before any assertion, so a failing ASSERT cannot leave an immutable file
    // behind.
    QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), stuck});

    EXPECT_FALSE(removed);
    EXPECT_TRUE(QFileInfo::exists(stuck));
    // Despite the failure the game counts as uninstalled, and the notice takes the game's name as
    // its title and the folder path in its text.
    EXPECT_FALSE(doom->isInstalled());
    ASSERT_EQ(notices().size(), 1);
    EXPECT_EQ(notices().at(0).text,
              messageText(Message::CannotDeleteFolder) + QLatin1Char(' ') + folder);
    EXPECT_EQ(notices().at(0).title, doom->getName());
}

TEST_F(CatalogueInstallTest, aFolderThatHoldsMoreThanTheGameIsNeverUninstalled) {
    // Another game's save makes the installed games folder hold more than Doom.
    m_main.write(QStringLiteral("Data/InstalledGames/Other/SAVE.DAT"), "another game's save");
    const GameHandle game = prepare(gameEntries(QStringLiteral("Doom")), QString());
    const QString packageFolder = m_main.file(QStringLiteral("Packages/"));
    // Each candidate folder holds more than one game's files: the installed games folder, the main
    // folder, the packages folder and the program folder.
    for (const QString &folder : {m_main.file(QStringLiteral("Data/InstalledGames/")),
                                  m_main.path(), packageFolder, m_program.path()}) {
        SCOPED_TRACE(folder.toStdString());
        m_ui.shown.clear();
        const QStringList before = pathsUnder(folder);
        // Status and folder are set again each round because a refused uninstall clears both.
        game->setInstallStatus(true);
        game->setInstallFolder(folder);
        // The uninstall refuses, leaves the folder's file list unchanged, and still marks the game
        // uninstalled with an empty folder.
        EXPECT_FALSE(GameInstallation(*game).uninstall());
        EXPECT_EQ(pathsUnder(folder), before);
        EXPECT_FALSE(game->isInstalled());
        EXPECT_TRUE(game->getInstallFolder().isEmpty());
        ASSERT_EQ(notices().size(), 1);
        EXPECT_EQ(notices().at(0).text, messageText(Message::WillNeverDelete) + QLatin1Char(' ') +
                                            folder + QStringLiteral("..."));
    }
}

TEST_F(CatalogueInstallTest, uninstallAllOrOnlyTheShownGames) {
    // Each loader name doubles as the game's id, name and install folder.
    const QString loaders[] = {QStringLiteral("Dosbox"), QStringLiteral("ScummVM"),
                               QStringLiteral("Windows")};
    QList<GameHandle> games;
    for (const QString &loader : loaders) {
        auto game = std::make_shared<Game>();
        game->setId(loader);
        game->setName(loader);
        game->setLoader(loaderFromText(loader));
        game->setInstallStatus(true);
        game->setSetupExecutedStatus(true);
        game->setInstallFolder(installed(loader));
        // A save gives each install folder content, so its removal can be seen.
        m_main.write(QStringLiteral("Data/InstalledGames/") + loader + QStringLiteral("/SAVE"),
                     "s");
        m_games.addGame(game);
        games.append(game);
    }
    // With the Dosbox filter on, refresh shows only the Dosbox game.
    Settings::instance().setDosboxFilterOn(true);
    QStringList shown;
    m_games.shown().refresh(shown);
    ASSERT_EQ(shown, QStringList(QStringLiteral("Dosbox")));

    // Their saves are only in the install folders (they have no packages):
    // the archive question comes first, once per command; "No" goes on.
    m_ui.answers.enqueue(UserAnswer::No);
    // ShownOnly uninstalls just the game that passes the filter.
    EXPECT_TRUE(m_games.uninstallGames(Catalogue::GameSelection::ShownOnly));
    EXPECT_FALSE(games.at(0)->isInstalled());
    EXPECT_FALSE(QFileInfo::exists(installed(loaders[0])));
    for (int i = 1; i < 3; ++i) {
        EXPECT_TRUE(games.at(i)->isInstalled()) << "hidden games stay installed";
        EXPECT_TRUE(QFileInfo::exists(installed(loaders[i]) + QStringLiteral("SAVE")));
    }

    m_ui.answers.enqueue(UserAnswer::No);
    // Every uninstalls the remaining games regardless of the filter.
    EXPECT_TRUE(m_games.uninstallGames(Catalogue::GameSelection::Every));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(games.at(i)->isInstalled());
        EXPECT_FALSE(QFileInfo::exists(installed(loaders[i])));
        EXPECT_TRUE(games.at(i)->wasSetupExecuted()) << "uninstalling all keeps the setup flags";
    }
    // Two questions in all: one archive question for each uninstall command, not one per game.
    EXPECT_EQ(questions().size(), 2);
}

TEST_F(CatalogueInstallTest, uninstallingTheCurrentGameClearsItsSetupFlag) {
    const GameHandle game =
        prepare(gameEntries(QStringLiteral("Doom")), installed(QStringLiteral("Doom")));
    ASSERT_TRUE(m_games.installCurrentGame());
    // The setup flag is set after the install; uninstalling the current game clears it, unlike
    // uninstalling all games.
    game->setSetupExecutedStatus(true);
    EXPECT_TRUE(m_games.uninstallCurrentGame());
    EXPECT_FALSE(game->isInstalled());
    EXPECT_FALSE(game->wasSetupExecuted());
    EXPECT_FALSE(QFileInfo::exists(installed(QStringLiteral("Doom"))));
    EXPECT_FALSE(m_games.uninstallCurrentGame()) << "nothing left to uninstall";
}

// --- Removing --------------------------------------------------------------------

TEST_F(CatalogueInstallTest, removingTheCurrentGameLeavesTheSelectionOnItsRow) {
    // prepare makes each game current in turn, leaving Gamma current after the loop.
    for (const char *name : {"Alpha", "Beta", "Gamma"}) {
        prepare(gameEntries(QLatin1String(name), QStringLiteral("Pelmaro.dat"), QStringLiteral("d"),
                            "picture"),
                installed(QLatin1String(name)), QLatin1String(name) + QStringLiteral(".zip"));
    }
    const GameHandle beta = m_games.getGame(2);
    // Beta, at row 2, is made current by index and id, then installed.
    m_games.shown().setCurrentGameIndex(2);
    m_games.shown().setCurrentGameId(beta->getId());
    ASSERT_TRUE(m_games.installCurrentGame());
    QStringList shown;
    // refresh returns the current game's row counting from 0, so Beta at row 2 gives 1.
    ASSERT_EQ(m_games.shown().refresh(shown), 1);
    const QString snap = snaps(beta->getSnapFileName());
    ASSERT_TRUE(QFileInfo::exists(snap));
    ASSERT_TRUE(configFiles().contains(beta->getConfigFileName()));

    // Removing Beta takes its install folder, its snapshot and its configuration file from disk
    // and from the list, but keeps its package.
    EXPECT_TRUE(m_games.removeCurrentGame());
    EXPECT_EQ(names(), QStringList({QStringLiteral("Alpha"), QStringLiteral("Gamma")}));
    EXPECT_FALSE(QFileInfo::exists(installed(QStringLiteral("Beta"))));
    EXPECT_FALSE(QFileInfo::exists(snap));
    EXPECT_FALSE(configFiles().contains(beta->getConfigFileName()));
    EXPECT_FALSE(m_games.getConfigs().contains(beta->configFile()));
    EXPECT_TRUE(QFileInfo::exists(beta->getInputFile())) << "the package stays";

    // Delete mode: the game that moved up into the row becomes current.
    shown.clear();
    EXPECT_EQ(m_games.shown().refresh(shown, ShownList::RowChoice::AfterDeletion), 1);
    EXPECT_EQ(m_games.shown().getCurrentGame()->getName(), QStringLiteral("Gamma"));

    // Removing the last row selects the new last row.
    m_games.shown().setCurrentGameId(m_games.shown().getCurrentGame()->getId());
    EXPECT_TRUE(m_games.removeCurrentGame());
    shown.clear();
    EXPECT_EQ(m_games.shown().refresh(shown, ShownList::RowChoice::AfterDeletion), 0);
    EXPECT_EQ(m_games.shown().getCurrentGame()->getName(), QStringLiteral("Alpha"));
}

TEST_F(CatalogueInstallTest, removingTheShownGamesThenAll) {
    for (const char *name : {"Alpha", "Beta", "Gamma"}) {
        prepare(gameEntries(QLatin1String(name), QStringLiteral("Pelmaro.dat"), QStringLiteral("d"),
                            "picture"),
                installed(QLatin1String(name)), QLatin1String(name) + QStringLiteral(".zip"));
    }
    // Alpha at row 1 is made current and installed, so removing it must also take its install
    // folder.
    m_games.shown().setCurrentGameIndex(1);
    ASSERT_TRUE(m_games.installCurrentGame());
    // Alpha and Gamma are favourites; with the favourite filter on, they are the shown games.
    m_games.getGame(1)->setFavouriteStatus(true);
    m_games.getGame(3)->setFavouriteStatus(true);
    QStringList pictures;
    // Snapshot paths are kept in row order to check which pictures each removal deletes.
    for (const GameHandle &game : m_games.getList())
        pictures.append(snaps(game->getSnapFileName()));
    Settings::instance().setFavouriteFilterOn(true);
    QStringList shown;
    m_games.shown().refresh(shown);

    // ShownOnly removes Alpha and Gamma, their pictures and Alpha's install folder; Beta and its
    // picture stay.
    EXPECT_TRUE(m_games.removeGames(Catalogue::GameSelection::ShownOnly));
    EXPECT_EQ(names(), QStringList(QStringLiteral("Beta")));
    EXPECT_FALSE(QFileInfo::exists(installed(QStringLiteral("Alpha"))));
    EXPECT_FALSE(QFileInfo::exists(pictures.at(0)));
    EXPECT_TRUE(QFileInfo::exists(pictures.at(1)));
    EXPECT_FALSE(QFileInfo::exists(pictures.at(2)));
    EXPECT_EQ(configFiles().size(), 3) << "configuration files wait for the next rebuild";

    // Every empties the list and the configuration list and takes Beta's picture, while the three
    // configuration files on disk and every package remain.
    EXPECT_TRUE(m_games.removeGames(Catalogue::GameSelection::Every));
    EXPECT_TRUE(m_games.getList().isEmpty());
    EXPECT_TRUE(m_games.getConfigs().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(pictures.at(1)));
    EXPECT_EQ(configFiles().size(), 3);
    for (const char *name : {"Alpha", "Beta", "Gamma"})
        EXPECT_TRUE(QFileInfo::exists(m_main.file(QStringLiteral("Packages/") +
                                                  QLatin1String(name) + QStringLiteral(".zip"))));
}

} // namespace
