// Importing packages: one file, a folder with the duplicate question and its
// remembered answers, the first start's folder, and the update of a game
// that keeps what the user did with it.
#include "catalogue/CatalogueFixture.h"
#include "language/Message.h"

#include <QFile>

namespace {

using namespace catalogueFixture;

// Two distinct picture contents, so a test can tell from a snapshot file's bytes which version of
// the package wrote it.
const QByteArray oldPicture = "old picture bytes";
const QByteArray newPicture = "new picture bytes";

// Adds no members; the tests use the fixture's m_games catalogue, its recording m_ui and the
// helpers that build and import packages.
class CatalogueImportTest : public CatalogueTest {};

TEST_F(CatalogueImportTest, aNewPackageIsAddedWithItsFilesAndBecomesCurrent) {
    // A game already present and current at row 1 lets the test check that the import moves the
    // selection to the new game.
    auto other = std::make_shared<Game>();
    other->setId(QStringLiteral("Other"));
    other->setName(QStringLiteral("Other"));
    m_games.addGame(other);
    m_games.shown().setCurrentGameIndex(1);
    m_games.shown().setCurrentGameId(QStringLiteral("Other"));

    // The package's information file, Pelmaro.dat, holds the name Doom, the description Hell and
    // the new picture; the returned path is what the game must record as its input file.
    const QString zip = package(QStringLiteral("Doom.zip"),
                                gameEntries(QStringLiteral("Doom"), QStringLiteral("Pelmaro.dat"),
                                            QStringLiteral("Hell"), newPicture));
    OperationProgress cancel;
    // No game comes from this package yet, so the import succeeds without any duplicate question.
    ASSERT_TRUE(m_games.importGame(zip, &cancel));

    // The new game is appended after the existing one, and a single successful import leaves the
    // progress not stopped.
    EXPECT_EQ(names(), QStringList({QStringLiteral("Other"), QStringLiteral("Doom")}));
    EXPECT_TRUE(!cancel.isStopped());
    EXPECT_TRUE(questions().isEmpty());
    const GameHandle doom = m_games.shown().getCurrentGame();
    ASSERT_TRUE(doom);
    EXPECT_EQ(doom->getName(), QStringLiteral("Doom"));
    EXPECT_EQ(m_games.shown().getCurrentGameId(), QStringLiteral("Doom"));
    EXPECT_EQ(doom->getInputFile(), zip);
    EXPECT_EQ(doom->getDescription(), QStringLiteral("Hell"));
    // Importing only registers the package; nothing is installed until an install runs.
    EXPECT_FALSE(doom->isInstalled());
    EXPECT_EQ(TestFolder::read(snaps(doom->getSnapFileName())), newPicture);
    // Exactly one configuration file exists on disk, and the catalogue's configuration list holds
    // the new game's own.
    EXPECT_EQ(configFiles(), QStringList(QStringLiteral("Doom.pmr")));
    EXPECT_TRUE(m_games.getConfigs().contains(doom->configFile()));
    EXPECT_GE(m_ui.progressUnloads, 1) << "a single import closes the progress window";
}

TEST_F(CatalogueImportTest, anUpdateKeepsTheUsersStateAndTakesThePackagesData) {
    // Doom is imported between First and Last so the update can be checked to keep the game at row
    // 2 rather than move it to the end.
    const QString zip = package(QStringLiteral("Doom.zip"),
                                gameEntries(QStringLiteral("Doom"), QStringLiteral("Pelmaro.dat"),
                                            QStringLiteral("Old"), oldPicture));
    import(package(QStringLiteral("First.zip"), QStringLiteral("First")));
    const GameHandle before = import(zip);
    import(package(QStringLiteral("Last.zip"), QStringLiteral("Last")));
    ASSERT_TRUE(before);
    // The old snapshot path is kept to prove later that the update deletes that file.
    const QString oldSnap = before->getSnapFileName();
    ASSERT_TRUE(QFileInfo::exists(snaps(oldSnap)));

    // What the user did with the game.
    before->setFavouriteStatus(true);
    // Every per-user setting here gets a non-default value, so each one can be checked as carried
    // over to the replacing game.
    before->setFullScreenStatus(GameChoice::on);
    before->setSoundStatus(GameChoice::off);
    before->setShowGameNotesStatus(GameChoice::on);
    before->setSetupExecutedStatus(true);
    before->setInstallStatus(true);
    // The save exists only in the install folder; the update must leave the folder and its
    // contents untouched.
    const QString folder = installed(QStringLiteral("Doom"));
    m_main.write(QStringLiteral("Data/InstalledGames/Doom/SAVE.DAT"), "my save");
    before->setInstallFolder(folder);
    const QString id = before->getId();

    // The package changes: new name, description, loader and picture.
    package(QStringLiteral("Doom.zip"),
            gameEntries(QStringLiteral("Doom II"), QStringLiteral("Pelmaro.dat"),
                        QStringLiteral("New"), newPicture, QStringLiteral("ScummVM")));
    // Yes answers the update question; the fixture's UI takes queued answers in order.
    m_ui.answers.enqueue(UserAnswer::Yes);
    OperationProgress cancel;
    ASSERT_TRUE(m_games.importGame(zip, &cancel));

    // A single-file import offers only Yes and No, unlike the four-button folder question, and its
    // text names the package path followed by the existing game's name in parentheses.
    ASSERT_EQ(questions().size(), 1);
    const auto question = questions().at(0);
    EXPECT_EQ(question.captions,
              QStringList({messageText(Message::Yes), messageText(Message::No)}));
    EXPECT_EQ(question.title, QStringLiteral("Pelmaro"));
    EXPECT_TRUE(question.text.contains(zip + QStringLiteral(" (Doom).")));
    EXPECT_TRUE(question.text.endsWith(messageText(Message::UpdateItQuestion)));

    EXPECT_EQ(names(), QStringList({QStringLiteral("First"), QStringLiteral("Doom II"),
                                    QStringLiteral("Last")}))
        << "the game stays at its place";
    // Rows count from 1, so row 2 is the middle game.
    const GameHandle after = m_games.getGame(2);
    // The update replaces the game object but keeps its id.
    EXPECT_NE(after, before);
    EXPECT_EQ(after->getId(), id);
    EXPECT_TRUE(after->isFavourite());
    EXPECT_EQ(after->getFullScreenStatus(), GameChoice::on);
    EXPECT_EQ(after->getSoundStatus(), GameChoice::off);
    EXPECT_EQ(after->getShowGameNotesStatus(), GameChoice::on);
    EXPECT_TRUE(after->wasSetupExecuted());
    EXPECT_TRUE(after->isInstalled());
    EXPECT_EQ(after->getInstallFolder(), folder);
    EXPECT_EQ(TestFolder::read(folder + QStringLiteral("SAVE.DAT")), "my save");
    EXPECT_EQ(after->getDescription(), QStringLiteral("New"));
    EXPECT_EQ(after->getLoader(), LoaderKind::scummVM);

    // The old picture and configuration are gone; one of each is left.
    EXPECT_FALSE(QFileInfo::exists(snaps(oldSnap)));
    EXPECT_EQ(TestFolder::read(snaps(after->getSnapFileName())), newPicture);
    // Three configuration files remain: First's, Last's and a new one for Doom II, whose file name
    // differs from the old Doom.pmr.
    EXPECT_EQ(configFiles().size(), 3);
    EXPECT_TRUE(configFiles().contains(after->getConfigFileName()));
    EXPECT_FALSE(configFiles().contains(QStringLiteral("Doom.pmr")));
    // The old game's configuration leaves the catalogue's list as well as the disk.
    EXPECT_FALSE(m_games.getConfigs().contains(before->configFile()));
    EXPECT_TRUE(m_games.getConfigs().contains(after->configFile()));
}

TEST_F(CatalogueImportTest, aDeclinedDuplicateChangesNothingAndIsNoFailure) {
    const QString zip = package(QStringLiteral("Doom.zip"), QStringLiteral("Doom"));
    const GameHandle doom = import(zip);
    doom->setFavouriteStatus(true);
    package(QStringLiteral("Doom.zip"), QStringLiteral("Doom II"));

    // No and Closed must both act as a refusal; each round queues one answer for its own import.
    for (const UserAnswer answer : {UserAnswer::No, UserAnswer::Closed}) {
        SCOPED_TRACE(int(answer));
        m_ui.answers.enqueue(answer);
        OperationProgress cancel;
        // A refusal returns false but stops the progress, which tells the caller the user declined
        // rather than that the import failed.
        EXPECT_FALSE(m_games.importGame(zip, &cancel));
        EXPECT_FALSE(!cancel.isStopped()) << "the caller shows no error";
        ASSERT_EQ(m_games.getList().size(), 1);
        // The same handle still sits at row 1 under its old name, and no second configuration file
        // appears.
        EXPECT_EQ(m_games.getGame(1), doom);
        EXPECT_EQ(doom->getName(), QStringLiteral("Doom"));
        EXPECT_EQ(configFiles(), QStringList(QStringLiteral("Doom.pmr")));
    }
}

// --- A folder of packages ----------------------------------------------------

struct FolderCase {
    // Test name suffix; the suite's name generator turns its spaces into underscores.
    const char *label;
    // Answers queued in order for the duplicate questions about A and then B.
    QList<UserReply> answers;
    // Whether a third package C, not yet in the catalogue, is written into the folder.
    bool withNewPackage;
    // How many duplicate questions the folder import must ask.
    int questions;
    // Whether A, at row 1, ends with the new description.
    bool firstUpdated;
    // Whether B, at row 2, ends with the new description.
    bool secondUpdated;
    // Expected return of importFolder; in these cases it is true exactly when C was added.
    bool result;
    // Whether the progress ends stopped, so that a false result is not reported as an error.
    bool cancelled;
};

class FolderImportTest : public CatalogueTest, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(FolderImportTest, theDuplicateAnswers) {
    const FolderCase &c = GetParam();
    // The folder path ends in a slash, so package names can be appended directly.
    const QString folder = m_main.file(QStringLiteral("Folder/"));
    // Writes or rewrites folder/name.zip with an information file for that game name and
    // description.
    const auto write = [&](const QString &name, const QString &description) {
        return package(folder + name + QStringLiteral(".zip"),
                       gameEntries(name, QStringLiteral("Pelmaro.dat"), description));
    };
    import(write(QStringLiteral("A"), QStringLiteral("old")));
    import(write(QStringLiteral("B"), QStringLiteral("old")));
    // Row 1 is made current so cases that add nothing can check the selection stays there.
    m_games.shown().setCurrentGameIndex(1);
    // A and B are rewritten in place with a new description, turning them into duplicates of the
    // games already imported.
    write(QStringLiteral("A"), QStringLiteral("new"));
    write(QStringLiteral("B"), QStringLiteral("new"));
    if (c.withNewPackage)
        write(QStringLiteral("C"), QStringLiteral("new"));
    // Questions and progress items from the two setup imports are cleared so only the folder
    // import's are counted.
    m_ui.shown.clear();
    m_ui.progressItems.clear();
    for (const UserReply &answer : c.answers)
        m_ui.answers.enqueue(answer);

    OperationProgress cancel;
    EXPECT_EQ(m_games.importFolder(folder, &cancel), c.result);

    const auto asked = questions();
    // Remembered answers show in the count: YesToAll or the fourth button answers every later
    // duplicate, so B is never asked, while Yes or No covers one package only.
    ASSERT_EQ(asked.size(), c.questions);
    for (const auto &question : asked)
        EXPECT_EQ(question.captions,
                  QStringList({messageText(Message::Yes), messageText(Message::No),
                               messageText(Message::YesToAll),
                               messageText(Message::ImportOnlyNewFiles)}));
    // Row 1 holds A and row 2 holds B, as imported during setup.
    EXPECT_EQ(m_games.getGame(1)->getDescription(),
              c.firstUpdated ? QStringLiteral("new") : QStringLiteral("old"));
    EXPECT_EQ(m_games.getGame(2)->getDescription(),
              c.secondUpdated ? QStringLiteral("new") : QStringLiteral("old"));
    const bool added = c.withNewPackage && c.result;
    ASSERT_EQ(m_games.getList().size(), added ? 3 : 2);
    if (added) {
        EXPECT_EQ(m_games.shown().getCurrentGame()->getName(), QStringLiteral("C"))
            << "the first new game becomes current";
    } else {
        EXPECT_EQ(m_games.shown().getCurrentGameIndex(), 1);
    }
    EXPECT_EQ(cancel.isStopped(), c.cancelled);
    EXPECT_EQ(m_games.getImportAnswer(), UserAnswer::Closed) << "forgotten when the folder is done";
    // Closing the first question stops the folder at A.zip, so one progress item is reported;
    // otherwise every package in the folder, C included when written, gets an item, in name order.
    EXPECT_EQ(m_ui.progressItems,
              c.answers == QList<UserReply>{UserAnswer::Closed}
                  ? QStringList{QStringLiteral("A.zip")}
              : c.withNewPackage ? QStringList({QStringLiteral("A.zip"), QStringLiteral("B.zip"),
                                                QStringLiteral("C.zip")})
                                 : QStringList({QStringLiteral("A.zip"), QStringLiteral("B.zip")}));
}

// The duplicate question's fourth button in a folder import, "only new files".
constexpr UserAnswer onlyNewButton = UserAnswer::NoToAll;

// Each row reads: label, answers, C written, questions asked, A updated, B updated, return value,
// progress stopped; "yes then no", for example, asks twice, updates A only, adds C and returns
// true.
const FolderCase folderCases[] = {
    {"yes to all", {UserAnswer::YesToAll}, true, 1, true, true, true, false},
    {"only new files", {onlyNewButton}, true, 1, false, false, true, false},
    {"yes then no", {UserAnswer::Yes, UserAnswer::No}, true, 2, true, false, true, false},
    {"no then yes", {UserAnswer::No, UserAnswer::Yes}, true, 2, false, true, true, false},
    {"closed", {UserAnswer::Closed}, true, 1, false, false, false, true},
    // Nothing imported because the user declined: no failure to report.
    {"only new files and none there", {onlyNewButton}, false, 1, false, false, false, true},
    {"no twice and none new",
     {UserAnswer::No, UserAnswer::No},
     false,
     2,
     false,
     false,
     false,
     true},
};

// GoogleTest parameter names may hold only letters, digits and underscores, so spaces in the label
// are replaced.
INSTANTIATE_TEST_SUITE_P(answers, FolderImportTest, ::testing::ValuesIn(folderCases),
                         [](const ::testing::TestParamInfo<FolderCase> &param) {
                             QString name = QString::fromLatin1(param.param.label);
                             name.replace(QLatin1Char(' '), QLatin1Char('_'));
                             return name.toStdString();
                         });

// Neither file is a package: a text file and a .ZIP that holds no zip data, so the folder yields
// no game.
TEST_F(CatalogueImportTest, aFolderWithoutPackagesImportsNothingAndSaysSo) {
    const QString folder = m_main.file(QStringLiteral("Texts/"));
    m_main.write(QStringLiteral("Texts/readme.txt"), "text");
    m_main.write(QStringLiteral("Texts/Game.ZIP"), "not a zip anyway");
    OperationProgress cancel;
    // False with the progress not stopped is a failure the caller reports; a folder that does not
    // exist gives the same result.
    EXPECT_FALSE(m_games.importFolder(folder, &cancel));
    EXPECT_TRUE(!cancel.isStopped()) << "the caller reports the failure";
    EXPECT_TRUE(m_games.getList().isEmpty());
    EXPECT_FALSE(m_games.importFolder(m_main.file(QStringLiteral("Missing/")), &cancel));
    EXPECT_TRUE(!cancel.isStopped());
}

TEST_F(CatalogueImportTest, cancelStopsAFolderImportBeforeTheNextPackage) {
    const QString folder = m_main.file(QStringLiteral("Folder/"));
    for (const char *name : {"A", "B", "C"})
        package(folder + QLatin1String(name) + QStringLiteral(".zip"), QLatin1String(name));
    // The fixture's UI stops the progress at the second progress item, so only A gets imported.
    m_ui.cancelAtItem = 2;
    OperationProgress cancel;
    // The folder import still returns true because A was added before the stop.
    EXPECT_TRUE(m_games.importFolder(folder, &cancel));
    EXPECT_EQ(names(), QStringList(QStringLiteral("A")));
    EXPECT_FALSE(!cancel.isStopped());
}

TEST_F(CatalogueImportTest, importReadsOnlyTheDirectoryAndTheInformationFile) {
    // The other entries are damaged: a local header that names another file
    // and data that fails its check. Neither is read to import the package,
    // and nothing but the information file reaches the temporary folder.
    QList<PackageEntry> entries = gameEntries(QStringLiteral("Doom"));
    // Entry 1's local header names a different file than the directory does, and entry 3's data
    // fails its CRC; either would break the import if it were read.
    entries[1].localName = QStringLiteral("OTHER.EXE");
    entries[3].badCrc = true;
    const QString zip = package(QStringLiteral("Damaged.zip"), entries);
    const GameHandle doom = import(zip);
    ASSERT_TRUE(doom);
    EXPECT_EQ(doom->getName(), QStringLiteral("Doom"));
    // The temporary folder holds only the information file, so the import extracted nothing else.
    EXPECT_EQ(zipFixtures::pathsUnder(m_main.file(QStringLiteral("Temp"))),
              QStringList(QStringLiteral("Pelmaro.dat")));

    // Installing reads everything, and refuses it before writing anything.
    doom->setInstallFolder(installed(QStringLiteral("Doom")));
    // Installing reads every entry, so the damaged ones make it fail before the install folder is
    // even created.
    m_games.shown().setCurrentGameIndex(1);
    EXPECT_FALSE(m_games.installCurrentGame());
    EXPECT_FALSE(QFileInfo::exists(installed(QStringLiteral("Doom"))));
    EXPECT_FALSE(doom->isInstalled());
}

// --- The first start -----------------------------------------------------------

TEST_F(CatalogueImportTest, theFirstStartOffersTheProgramsPackages) {
    // The program's own package folder, which the first start looks in.
    const QString zipGames = m_program.file(QStringLiteral("Data/ZipGames/"));
    // A missing or empty folder returns false without any question.
    EXPECT_FALSE(m_games.autoImportGames()) << "no folder, no question";
    QDir().mkpath(zipGames);
    EXPECT_FALSE(m_games.autoImportGames()) << "an empty folder, no question";
    EXPECT_TRUE(questions().isEmpty());

    package(zipGames + QStringLiteral("Alpha.zip"), QStringLiteral("Alpha"));
    package(zipGames + QStringLiteral("Beta.zip"), QStringLiteral("Beta"));
    // Declining the offer imports nothing and shows no progress mode.
    m_ui.answers.enqueue(UserAnswer::No);
    EXPECT_FALSE(m_games.autoImportGames());
    EXPECT_TRUE(m_games.getList().isEmpty());
    EXPECT_TRUE(m_ui.progressModes.isEmpty());

    m_ui.answers.enqueue(UserAnswer::Yes);
    EXPECT_TRUE(m_games.autoImportGames());
    // Two questions are recorded, the declined one and this accepted one, so index 1 is the
    // second.
    ASSERT_EQ(questions().size(), 2);
    const auto question = questions().at(1);
    // The prompt names the program's package folder without its trailing slash and ends with a
    // question mark.
    EXPECT_EQ(question.text, messageText(Message::Welcome) + QLatin1Char('\n') +
                                 messageText(Message::AutoImportGamesFrom) + QLatin1Char(' ') +
                                 m_program.path() + QStringLiteral("Data/ZipGames?"));
    EXPECT_EQ(question.title, messageText(Message::AutoImportTitle));
    // One progress mode, AutoImporting, covers the whole import.
    EXPECT_EQ(m_ui.progressModes, QStringList(messageText(Message::AutoImporting)));
    EXPECT_EQ(names(), QStringList({QStringLiteral("Alpha"), QStringLiteral("Beta")}));
    // Alpha, the first game imported, becomes current.
    EXPECT_EQ(m_games.shown().getCurrentGame()->getName(), QStringLiteral("Alpha"));
}

} // namespace
