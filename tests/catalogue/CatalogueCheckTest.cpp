// The start-up check: relocating missing packages, the removal question with
// its remember box, games whose packages are only out of reach, snapshot
// renaming, loading and rebuilding the configuration files; and reloading
// from a package.
#include "catalogue/CatalogueFixture.h"
#include "catalogue/ProducedConfigFiles.h"
#include "catalogue/RunFlags.h"
#include "language/Message.h"

#include <QFile>

namespace {

using namespace catalogueFixture;

// Tests of Catalogue's start-up check: missing packages and missing configuration files, the
// questions they raise, snapshot renaming, rebuilding the configuration folder, and reloading from
// a package. The fixture turns the package check on and registers games by name and package path.
// It builds package paths in the program's folder and in a Gone folder of the main folder, and
// writes valid configuration files. Each test queues scripted answers in m_ui, runs
// checkGamesFiles or another catalogue command, and then compares the questions and notices shown,
// each game's paths and loader, and the files on disk. RelocationTest and RemovalTest run one
// table row per test, named after the row's label.
class CatalogueCheckTest : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        // With this on, checkGamesFiles looks for each game's package. The configuration tests
        // turn it off so that only configuration files are checked.
        Settings::instance().setCheckForZipPresenceOnStart(true);
    }

    // The game is registered with only an id, a name and a package path. The path need not exist,
    // and install status is left to each test.
    GameHandle addGame(const QString &name, const QString &packagePath) {
        auto game = std::make_shared<Game>();
        game->setId(name);
        game->setName(name);
        game->setInputFile(packagePath);
        m_games.addGame(game);
        return game;
    }

    QString programPackage(const QString &name) const {
        return m_program.file(QStringLiteral("Data/ZipGames/") + name + QStringLiteral(".zip"));
    }
    // The Gone folder is created by the tests but never given packages, so a package here is
    // missing while its folder exists. The out-of-reach test contrasts this with paths whose
    // folder itself is absent.
    QString gonePackage(const QString &name) const {
        return m_main.file(QStringLiteral("Gone/") + name + QStringLiteral(".zip"));
    }

    // A valid game configuration file with the given loader.
    static void writeConfig(const QString &path, const QString &loader) {
        // Any earlier file is deleted and its folder made, so the file is written anew. The loader
        // text goes through loaderFromText, and the command line is that text plus ".EXE", for
        // example "ScummVM.EXE".
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile::remove(path);
        GameConfigFile config;
        config.setPath(path);
        config.setLoader(loaderFromText(loader));
        config.setGameCommandLine(loader + QStringLiteral(".EXE"));
        ASSERT_TRUE(config.dumpFile());
    }
};

// --- Relocation --------------------------------------------------------------

struct RelocationCase {
    const char *label;
    QList<UserReply> answers;
    // With the CD-ROM profile set, the table expects both packages relinked and no question asked.
    bool cdromProfile;
    // The number of relocation questions expected, which is also the number of wait texts
    // expected.
    int questions;
    bool firstMoved;
    bool secondMoved;
};

class RelocationTest : public CatalogueCheckTest,
                       public ::testing::WithParamInterface<RelocationCase> {};

TEST_P(RelocationTest, packagesFoundInTheProgramsFolder) {
    const RelocationCase &c = GetParam();
    // The folder is created so that only the package files are missing from it.
    QDir().mkpath(m_main.file(QStringLiteral("Gone")));
    package(programPackage(QStringLiteral("A")), QStringLiteral("A"));
    package(programPackage(QStringLiteral("B")), QStringLiteral("B"));
    // Both games point into Gone, while packages with the same names sit in the program's folder,
    // which is where the check finds them.
    const GameHandle a = addGame(QStringLiteral("A"), gonePackage(QStringLiteral("A")));
    const GameHandle b = addGame(QStringLiteral("B"), gonePackage(QStringLiteral("B")));
    runFlags().setCdRomProfile(c.cdromProfile);
    for (const UserReply &answer : c.answers)
        m_ui.answers.enqueue(answer);

    m_games.checkGamesFiles();

    const auto asked = questions();
    ASSERT_EQ(asked.size(), c.questions);
    if (!asked.isEmpty()) {
        // The question names the missing path and the copy found, each from its message text, and
        // is titled with the game's name.
        EXPECT_EQ(asked.at(0).text,
                  messageText(Message::PackageNotFoundTitle) + QStringLiteral(" (") +
                      gonePackage(QStringLiteral("A")) + QStringLiteral(").\n") +
                      messageText(Message::ButFoundFile) + QLatin1Char(' ') +
                      programPackage(QStringLiteral("A")) + QStringLiteral(".\n") +
                      messageText(Message::LinkGameToFile));
        EXPECT_EQ(asked.at(0).title, QStringLiteral("A"));
        // Unlike the removal question, the relocation question offers no remember box.
        EXPECT_FALSE(asked.at(0).withRememberBox);
        EXPECT_EQ(asked.at(0).captions,
                  QStringList({messageText(Message::Yes), messageText(Message::No),
                               messageText(Message::YesToAll), messageText(Message::NoToAll)}));
        // One wait text is expected per question, so the wait window is shown again after each
        // answer.
        EXPECT_EQ(m_ui.waitTexts.size(), c.questions) << "the wait window comes back";
    }
    EXPECT_EQ(names(), QStringList({QStringLiteral("A"), QStringLiteral("B")}))
        << "a game is never removed while its package may be moved";
    EXPECT_EQ(a->getInputFile(), c.firstMoved ? programPackage(QStringLiteral("A"))
                                              : gonePackage(QStringLiteral("A")));
    EXPECT_EQ(b->getInputFile(), c.secondMoved ? programPackage(QStringLiteral("B"))
                                               : gonePackage(QStringLiteral("B")));
}

// "Closed" asks once and moves nothing, so closing the question ends the pass like "no to all".
// YesToAll and NoToAll also ask once and apply to the rest.
const RelocationCase relocationCases[] = {
    {"yes then no", {UserAnswer::Yes, UserAnswer::No}, false, 2, true, false},
    {"no then yes", {UserAnswer::No, UserAnswer::Yes}, false, 2, false, true},
    {"yes to all", {UserAnswer::YesToAll}, false, 1, true, true},
    {"no to all", {UserAnswer::NoToAll}, false, 1, false, false},
    {"closed", {UserAnswer::Closed}, false, 1, false, false},
    {"cd-rom profile", {}, true, 0, true, true},
};

// Each test is named after its label. Spaces become underscores and hyphens are removed, since
// gtest allows only letters, digits and underscores in these names. For example, "cd-rom profile"
// gives cdrom_profile.
INSTANTIATE_TEST_SUITE_P(answers, RelocationTest, ::testing::ValuesIn(relocationCases),
                         [](const ::testing::TestParamInfo<RelocationCase> &param) {
                             QString name = QString::fromLatin1(param.param.label);
                             name.replace(QLatin1Char(' '), QLatin1Char('_'));
                             name.remove(QLatin1Char('-'));
                             return name.toStdString();
                         });

// A package already in the catalogue is not taken a second time: not after
// another game was moved to it in the same pass, and not under another
// spelling of its path (a link to it).
TEST_F(CatalogueCheckTest, aCandidateHeldByAnotherGameIsNotTakenAgain) {
    QDir().mkpath(m_main.file(QStringLiteral("Gone")));
    QDir().mkpath(m_main.file(QStringLiteral("Gone2")));
    QDir().mkpath(m_main.file(QStringLiteral("Links")));
    package(programPackage(QStringLiteral("A")), QStringLiteral("A"));
    package(programPackage(QStringLiteral("B")), QStringLiteral("B"));
    const QString link = m_main.file(QStringLiteral("Links/B.zip"));
    // B2 reaches the program's copy of B through a link, so that package is already held under
    // another spelling of its path.
    ASSERT_TRUE(QFile::link(programPackage(QStringLiteral("B")), link));
    const QString secondA = m_main.file(QStringLiteral("Gone2/A.zip"));
    const GameHandle first = addGame(QStringLiteral("A1"), gonePackage(QStringLiteral("A")));
    // A2's missing package has the same file name as A1's. With "yes to all", A1 takes the
    // program's copy, and A2 must not be given it again in the same pass.
    const GameHandle second = addGame(QStringLiteral("A2"), secondA);
    const GameHandle third = addGame(QStringLiteral("B1"), gonePackage(QStringLiteral("B")));
    const GameHandle linked = addGame(QStringLiteral("B2"), link);
    // The removal of the games left with gone packages is declined, unasked.
    Settings &config = Settings::instance();
    // A remembered "no" answers the removal question without showing it, so the single expected
    // question is the relocation one.
    config.setDontAskAnyMoreStatus(true);
    config.setDontAskAnyMoreAnswer(false);
    m_ui.answers.enqueue(UserAnswer::YesToAll); // yes to all

    m_games.checkGamesFiles();

    EXPECT_EQ(questions().size(), 1);
    EXPECT_EQ(first->getInputFile(), programPackage(QStringLiteral("A")));
    EXPECT_EQ(second->getInputFile(), secondA);
    EXPECT_EQ(third->getInputFile(), gonePackage(QStringLiteral("B")));
    EXPECT_EQ(linked->getInputFile(), link);
    EXPECT_EQ(names(), QStringList({QStringLiteral("A1"), QStringLiteral("A2"),
                                    QStringLiteral("B1"), QStringLiteral("B2")}));
}

// --- Removal -------------------------------------------------------------------

struct RemovalCase {
    const char *label;
    // Together with rememberedAfter, this is matched against the two settings that store a
    // remembered answer: a status and a yes/no answer.
    int remembered; // -1: nothing remembered; 0 or 1: the remembered answer
    QList<UserReply> answers;
    int questions;
    QStringList kept;
    int rememberedAfter; // -1: still nothing remembered
};

class RemovalTest : public CatalogueCheckTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(RemovalTest, gamesWhosePackagesAreGone) {
    const RemovalCase &c = GetParam();
    Settings &config = Settings::instance();
    // A remembered value of 0 or 1 sets the status. Only 1 makes the stored answer a yes to
    // removal.
    config.setDontAskAnyMoreStatus(c.remembered >= 0);
    config.setDontAskAnyMoreAnswer(c.remembered == 1);
    QDir().mkpath(m_main.file(QStringLiteral("Gone")));
    // G1 is installed: removing it takes its install folder.
    const GameHandle first = addGame(QStringLiteral("G1"), gonePackage(QStringLiteral("G1")));
    // Making G1 installed, with a save file in its folder, lets the test show that removing it
    // also deletes its folder.
    first->setInstallStatus(true);
    first->setInstallFolder(installed(QStringLiteral("G1")));
    m_main.write(QStringLiteral("Data/InstalledGames/G1/SAVE.DAT"), "save");
    addGame(QStringLiteral("G2"), gonePackage(QStringLiteral("G2")));
    addGame(QStringLiteral("G3"), gonePackage(QStringLiteral("G3")));
    for (const UserReply &answer : c.answers)
        m_ui.answers.enqueue(answer);

    m_games.checkGamesFiles();

    const auto asked = questions();
    ASSERT_EQ(asked.size(), c.questions);
    if (!asked.isEmpty()) {
        // The question names the missing package and the game in parentheses, and offers the
        // remember box.
        EXPECT_EQ(asked.at(0).text, messageText(Message::TheFile) + QLatin1Char(' ') +
                                        gonePackage(QStringLiteral("G1")) + QLatin1Char(' ') +
                                        messageText(Message::WasNotFound) + QLatin1Char('\n') +
                                        messageText(Message::RemoveItsGameFromList) +
                                        QStringLiteral(" (G1)?"));
        EXPECT_EQ(asked.at(0).title, messageText(Message::RemoveGame) + QLatin1Char('?'));
        EXPECT_TRUE(asked.at(0).withRememberBox);
    }
    EXPECT_EQ(names(), c.kept);
    // The install folder must still exist exactly when G1 is still listed.
    EXPECT_EQ(QFileInfo::exists(installed(QStringLiteral("G1"))),
              c.kept.contains(QStringLiteral("G1")));
    EXPECT_EQ(config.getDontAskAnyMoreStatus(), c.rememberedAfter >= 0);
    if (c.rememberedAfter >= 0) {
        EXPECT_EQ(config.getDontAskAnyMoreAnswer(), c.rememberedAfter == 1);
    }
}

const QStringList all = {QStringLiteral("G1"), QStringLiteral("G2"), QStringLiteral("G3")};

// "Closed stops the pass" expects only two questions, so G3 is never asked about and stays listed.
// A ticked box stores yes for Yes and YesToAll and no for No, while NoToAll stores nothing. Once
// an answer is stored, no question is asked.
const RemovalCase removalCases[] = {
    {"yes then no",
     -1,
     {UserAnswer::Yes, UserAnswer::No, UserAnswer::No},
     3,
     {QStringLiteral("G2"), QStringLiteral("G3")},
     -1},
    {"no then yes",
     -1,
     {UserAnswer::No, UserAnswer::Yes, UserAnswer::No},
     3,
     {QStringLiteral("G1"), QStringLiteral("G3")},
     -1},
    {"yes to all", -1, {UserAnswer::YesToAll}, 1, {}, -1},
    {"no to all", -1, {UserAnswer::NoToAll}, 1, all, -1},
    {"closed stops the pass", -1, {UserAnswer::No, UserAnswer::Closed}, 2, all, -1},
    {"yes remembered", -1, {UserReply(UserAnswer::Yes, true)}, 1, {}, 1},
    {"no remembered", -1, {UserReply(UserAnswer::No, true)}, 1, all, 0},
    {"yes to all remembered", -1, {UserReply(UserAnswer::YesToAll, true)}, 1, {}, 1},
    {"remembered yes", 1, {}, 0, {}, 1},
    {"remembered no", 0, {}, 0, all, 0},
};

// No label here has a hyphen, so only spaces are replaced.
INSTANTIATE_TEST_SUITE_P(answers, RemovalTest, ::testing::ValuesIn(removalCases),
                         [](const ::testing::TestParamInfo<RemovalCase> &param) {
                             QString name = QString::fromLatin1(param.param.label);
                             name.replace(QLatin1Char(' '), QLatin1Char('_'));
                             return name.toStdString();
                         });

TEST_F(CatalogueCheckTest, aPackageOutOfReachKeepsItsGameWithoutAQuestion) {
    Settings &config = Settings::instance();
    // The same setup runs twice. The first round remembers nothing. The second remembers "yes,
    // remove" and adds a game whose package is really gone, so a remembered removal must still
    // spare packages that are only out of reach.
    for (const bool rememberedRemove : {false, true}) {
        SCOPED_TRACE(rememberedRemove);
        // The catalogue and the shown items are cleared, so the second round does not see the
        // first round's games or questions.
        m_games.reset();
        m_ui.shown.clear();
        config.setDontAskAnyMoreStatus(rememberedRemove);
        config.setDontAskAnyMoreAnswer(rememberedRemove);
        QDir().mkpath(m_main.file(QStringLiteral("Gone")));
        // A drive that is not mounted: the folder itself is missing; a link
        // into such a drive; a path written by the Windows program.
        const GameHandle unmounted =
            addGame(QStringLiteral("Unmounted"), QStringLiteral("/media/nobody/usb/Doom.zip"));
        // Installed with a save file, this game shows that its install folder must survive as
        // well.
        unmounted->setInstallStatus(true);
        unmounted->setInstallFolder(installed(QStringLiteral("Unmounted")));
        m_main.write(QStringLiteral("Data/InstalledGames/Unmounted/SAVE.DAT"), "save");
        const QString link = m_main.file(QStringLiteral("Gone/Linked.zip"));
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(m_main.file(QStringLiteral("Share/Linked.zip")), link));
        addGame(QStringLiteral("Linked"), link);
        addGame(QStringLiteral("Windows"), QStringLiteral("E:\\Giochi\\Doom.zip"));
        if (rememberedRemove)
            addGame(QStringLiteral("Gone"), gonePackage(QStringLiteral("Gone")));

        m_games.checkGamesFiles();

        // No question in either round: the unreachable paths raise none, and in the second round
        // the remembered answer removes the gone game unasked.
        EXPECT_TRUE(questions().isEmpty());
        EXPECT_EQ(names(), QStringList({QStringLiteral("Unmounted"), QStringLiteral("Linked"),
                                        QStringLiteral("Windows")}))
            << "only the package that is really gone takes its game";
        EXPECT_TRUE(unmounted->isInstalled());
        EXPECT_EQ(
            TestFolder::read(installed(QStringLiteral("Unmounted")) + QStringLiteral("SAVE.DAT")),
            "save");
        EXPECT_EQ(QFileInfo(link).isSymLink(), true);
        // The link is deleted at the end of each round, beside the deletion before it is made.
        QFile::remove(link);
    }
}

// A folder that holds many packages is listed once per start instead of
// asked about game by game: what happened to its packages between two
// starts is found all the same. A package moved to the program's folder is
// found there, a removed one takes its game, and a link to a package, a
// folder under a package's name and a package left alone keep theirs.
TEST_F(CatalogueCheckTest, packagesMovedOrRemovedBetweenStartsAreFoundInAListedFolder) {
    // Forty packages in one folder, with the "remove" answer remembered, so a vanished package
    // takes its game unasked. Only the package moved to the program's folder needs a question.
    const QString shelf = m_main.file(QStringLiteral("Shelf/"));
    QDir().mkpath(shelf);
    QStringList expected;
    QList<GameHandle> games;
    for (int i = 0; i < 40; ++i) {
        // Two-digit names G00 to G39 keep the catalogue's order and the expected list in the same
        // alphabetical order.
        const QString name = QStringLiteral("G%1").arg(i, 2, 10, QLatin1Char('0'));
        m_main.write(QStringLiteral("Shelf/") + name + QStringLiteral(".zip"), "package");
        games.append(addGame(name, shelf + name + QStringLiteral(".zip")));
        expected.append(name);
    }
    Settings &config = Settings::instance();
    config.setDontAskAnyMoreStatus(true);
    config.setDontAskAnyMoreAnswer(true);

    m_games.checkGamesFiles();
    // On the first start every package exists, so nothing changes and nothing is asked.
    EXPECT_EQ(names(), expected) << "every package is there";
    EXPECT_TRUE(questions().isEmpty());

    // Between the two starts.
    QDir().mkpath(m_program.file(QStringLiteral("Data/ZipGames")));
    ASSERT_TRUE(
        QFile::rename(shelf + QStringLiteral("G03.zip"), programPackage(QStringLiteral("G03"))));
    ASSERT_TRUE(QFile::remove(shelf + QStringLiteral("G05.zip")));
    ASSERT_TRUE(QFile::remove(shelf + QStringLiteral("G39.zip")));
    const QString elsewhere = m_main.write(QStringLiteral("Elsewhere/G07.zip"), "package");
    ASSERT_TRUE(QFile::remove(shelf + QStringLiteral("G07.zip")));
    // G07 becomes a link to a package that does exist elsewhere, so its game keeps its path.
    ASSERT_TRUE(QFile::link(elsewhere, shelf + QStringLiteral("G07.zip")));
    ASSERT_TRUE(QFile::remove(shelf + QStringLiteral("G09.zip")));
    // A folder named G09.zip stands where the package was, and its game keeps its path too.
    QDir().mkpath(shelf + QStringLiteral("G09.zip"));
    // A link that leads nowhere is no package.
    ASSERT_TRUE(QFile::remove(shelf + QStringLiteral("G11.zip")));
    ASSERT_TRUE(
        QFile::link(m_main.file(QStringLiteral("Nowhere.zip")), shelf + QStringLiteral("G11.zip")));
    m_ui.answers.enqueue(UserAnswer::Yes); // G03: yes, take the program's copy

    m_games.checkGamesFiles();

    // Only G03, which was moved, is asked about. G05, G11 and G39 go without a question because of
    // the remembered removal answer.
    ASSERT_EQ(questions().size(), 1);
    EXPECT_EQ(games.at(3)->getInputFile(), programPackage(QStringLiteral("G03")));
    for (const char *gone : {"G05", "G11", "G39"})
        expected.removeOne(QLatin1String(gone));
    EXPECT_EQ(names(), expected);
    EXPECT_EQ(games.at(7)->getInputFile(), shelf + QStringLiteral("G07.zip"));
    EXPECT_EQ(games.at(9)->getInputFile(), shelf + QStringLiteral("G09.zip"));
    // The program's copy of G03 is deleted here.
    QFile::remove(programPackage(QStringLiteral("G03")));
}

// --- Snapshots -------------------------------------------------------------------

TEST_F(CatalogueCheckTest, snapshotsTakeTheirGamesNamesAndAFailedCopyIsReported) {
    // The games have no package. Only their snapshot names matter here, and each should become the
    // game's name plus ".jpg".
    const GameHandle doom = addGame(QStringLiteral("Doom"), QString());
    doom->setSnapFileName(QStringLiteral("Doom_7.jpg"));
    m_main.write(QStringLiteral("Snaps/Doom_7.jpg"), "doom picture");
    const GameHandle quake = addGame(QStringLiteral("Quake"), QString());
    quake->setSnapFileName(QStringLiteral("old quake.jpg"));
    m_main.write(QStringLiteral("Snaps/old quake.jpg"), "quake picture");

    m_games.checkGamesSnapFiles();
    EXPECT_EQ(doom->getSnapFileName(), QStringLiteral("Doom.jpg"));
    EXPECT_EQ(quake->getSnapFileName(), QStringLiteral("Quake.jpg"));
    EXPECT_EQ(zipFixtures::pathsUnder(snaps()),
              QStringList({QStringLiteral("Doom.jpg"), QStringLiteral("Quake.jpg")}));
    EXPECT_EQ(TestFolder::read(snaps(QStringLiteral("Doom.jpg"))), "doom picture");
    EXPECT_TRUE(notices().isEmpty());

    // A picture moves by a rename in its folder: a file where the copy's
    // work folder would go is in nobody's way.
    m_main.write(QStringLiteral("Snaps/tmp"), "a file where the work folder goes");
    doom->setName(QStringLiteral("Doom II"));
    m_games.checkGamesSnapFiles();
    EXPECT_EQ(doom->getSnapFileName(), QStringLiteral("Doom II.jpg"));
    EXPECT_EQ(TestFolder::read(snaps(QStringLiteral("Doom II.jpg"))), "doom picture");
    EXPECT_EQ(TestFolder::read(snaps(QStringLiteral("tmp"))), "a file where the work folder goes");
    // The name is set back so that the next step starts from Doom.jpg.
    doom->setName(QStringLiteral("Doom"));
    m_games.checkGamesSnapFiles();
    ASSERT_EQ(doom->getSnapFileName(), QStringLiteral("Doom.jpg"));
    EXPECT_TRUE(notices().isEmpty());

    // Names no file can have: nothing is deleted, and the user hears of it
    // once.
    doom->setName(QString(300, QLatin1Char('d')));
    quake->setName(QString(300, QLatin1Char('q')));
    m_games.checkGamesSnapFiles();
    EXPECT_EQ(doom->getSnapFileName(), QStringLiteral("Doom.jpg"));
    EXPECT_EQ(TestFolder::read(snaps(QStringLiteral("Doom.jpg"))), "doom picture");
    EXPECT_EQ(TestFolder::read(snaps(QStringLiteral("Quake.jpg"))), "quake picture");
    // Both failures are reported in one notice, which names the pictures that kept their old
    // names.
    ASSERT_EQ(notices().size(), 1);
    EXPECT_EQ(notices().at(0).text, messageText(Message::CannotCreateFile) + QLatin1Char('\n') +
                                        snaps(QStringLiteral("Doom.jpg")) + QLatin1Char('\n') +
                                        snaps(QStringLiteral("Quake.jpg")));
}

// --- Configuration files -------------------------------------------------------

TEST_F(CatalogueCheckTest, configurationsAreLoadedOrRebuiltAndTheFolderWrittenAnew) {
    // Four games cover the four ways a configuration is obtained. A has a valid file. B's file is
    // missing but its package exists. C's file is broken and its package is gone. D names A's file
    // but has its own package. Stale.pmr belongs to no game.
    Settings::instance().setCheckForZipPresenceOnStart(false);
    const QString games = m_main.file(QStringLiteral("Config/Games/"));
    writeConfig(games + QStringLiteral("A.pmr"), QStringLiteral("ScummVM"));
    m_main.write(QStringLiteral("Config/Games/C.pmr"), "not a configuration file");
    m_main.write(QStringLiteral("Config/Games/Stale.pmr"), "left by an older run");

    const GameHandle a = addGame(QStringLiteral("A"), QString());
    a->setConfigFileName(QStringLiteral("A.pmr"));
    // Missing file, package there: parameters from the package.
    const GameHandle b =
        addGame(QStringLiteral("B"), package(QStringLiteral("B.zip"), QStringLiteral("B")));
    b->setConfigFileName(QStringLiteral("B.pmr"));
    // Broken file, no package: the defaults.
    const GameHandle c = addGame(QStringLiteral("C"), gonePackage(QStringLiteral("C")));
    c->setConfigFileName(QStringLiteral("C.pmr"));
    // Another game's file name: its own package tells.
    const GameHandle d =
        addGame(QStringLiteral("D"), package(QStringLiteral("D.zip"), QStringLiteral("D")));
    d->setConfigFileName(QStringLiteral("A.pmr"));

    m_games.checkGamesFiles();

    // The rebuilt folder holds one file per game, named after the game. Stale.pmr is gone, and D
    // now has D.pmr instead of sharing A's file.
    EXPECT_EQ(configFiles(), QStringList({QStringLiteral("A.pmr"), QStringLiteral("B.pmr"),
                                          QStringLiteral("C.pmr"), QStringLiteral("D.pmr")}));
    EXPECT_EQ(QDir(m_main.file(QStringLiteral("Config")))
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList(QStringLiteral("Games")))
        << "no folder of the rebuild is left beside it";
    const QStringList expectedNames = {QStringLiteral("A.pmr"), QStringLiteral("B.pmr"),
                                       QStringLiteral("C.pmr"), QStringLiteral("D.pmr")};
    // The catalogue is read from index 1, in the order the games were added.
    for (int i = 1; i <= 4; ++i) {
        const GameHandle game = m_games.getGame(i);
        EXPECT_EQ(game->getConfigFileName(), expectedNames.at(i - 1));
        EXPECT_EQ(game->configFile()->getPath(), games + expectedNames.at(i - 1));
        // Each game's configuration object appears exactly once among the catalogue's
        // configurations.
        EXPECT_EQ(m_games.getConfigs().count(game->configFile()), 1);
    }
    EXPECT_EQ(m_games.getConfigs().size(), 4);
    EXPECT_EQ(a->getLoader(), LoaderKind::scummVM);
    EXPECT_EQ(b->getLoader(), LoaderKind::dosbox);
    EXPECT_EQ(b->getGameCommandLine(), QStringLiteral("GAME.EXE"));
    EXPECT_EQ(c->getLoader(), GameConfigFile().getLoader()) << "the defaults";
    EXPECT_EQ(d->getLoader(), LoaderKind::dosbox);

    // What is on disk is what the games hold.
    GameConfigFile written;
    written.setPath(games + QStringLiteral("B.pmr"));
    ASSERT_TRUE(written.isValid());
    EXPECT_EQ(written.getLoader(), LoaderKind::dosbox);
    // The missing file and the broken file together produce a single notice.
    ASSERT_EQ(notices().size(), 1);
    EXPECT_EQ(notices().at(0).text, messageText(Message::SomeConfigFilesNotFound) +
                                        QLatin1Char('\n') + messageText(Message::FilesRecreated));
    EXPECT_TRUE(questions().isEmpty());
    EXPECT_FALSE(m_ui.progressIsHide()) << "the progress window may show again";
}

TEST_F(CatalogueCheckTest, configurationsFromTheProgramsFolderWhenTheUserAgrees) {
    Settings::instance().setCheckForZipPresenceOnStart(false);
    const QString programGames = m_program.file(QStringLiteral("Config/Games/"));
    writeConfig(programGames + QStringLiteral("A.pmr"), QStringLiteral("ScummVM"));
    writeConfig(programGames + QStringLiteral("B.pmr"), QStringLiteral("ScummVM"));
    const struct {
        const char *label;
        QList<UserReply> answers;
        bool cdromProfile;
        int questions;
        bool firstTaken;
        bool secondTaken;
    } cases[] = {
        {"yes then no", {UserAnswer::Yes, UserAnswer::No}, false, 2, true, false},
        {"yes to all", {UserAnswer::YesToAll}, false, 1, true, true},
        {"no to all", {UserAnswer::NoToAll}, false, 1, false, false},
        {"cd-rom profile", {}, true, 0, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // A new catalogue per row, because the "to all" answer lasts for one catalogue's run.
        Catalogue games; // the answer is remembered for the catalogue's run
        m_ui.shown.clear();
        runFlags().setCdRomProfile(c.cdromProfile);
        for (const UserReply &answer : c.answers)
            m_ui.answers.enqueue(answer);
        QList<GameHandle> added;
        for (const char *name : {"A", "B"}) {
            auto game = std::make_shared<Game>();
            game->setName(QLatin1String(name));
            game->setConfigFileName(QLatin1String(name) + QStringLiteral(".pmr"));
            games.addGame(game);
            added.append(game);
            // The main folder's copy is deleted each round, since an earlier round may have
            // written it, so the file is missing every time.
            QFile::remove(m_main.file(QStringLiteral("Config/Games/")) + QLatin1String(name) +
                          QStringLiteral(".pmr"));
        }
        games.checkGamesFiles();
        ASSERT_EQ(questions().size(), c.questions);
        if (c.questions > 0) {
            EXPECT_EQ(questions().at(0).text,
                      messageText(Message::GameConfigNotFound) + QStringLiteral(" (") +
                          m_main.file(QStringLiteral("Config/Games/A.pmr")) +
                          QStringLiteral(").\n") + messageText(Message::ButFoundFile) +
                          QLatin1Char(' ') + programGames + QStringLiteral("A.pmr.\n") +
                          messageText(Message::LoadFromThisFile));
        }
        // A ScummVM loader shows that the program folder's file was taken; otherwise the game
        // keeps its defaults.
        EXPECT_EQ(added.at(0)->getLoader() == LoaderKind::scummVM, c.firstTaken);
        EXPECT_EQ(added.at(1)->getLoader() == LoaderKind::scummVM, c.secondTaken);
        EXPECT_TRUE(added.at(0)->configFile()->getPath().startsWith(m_main.path()))
            << "the file is the main folder's from now on";
    }
}

// Enough games for the files to be read in several batches, with files that
// do not simply load among them: each game gets its own file's settings, and
// one that is broken or missing gets the defaults, wherever it stands.
TEST_F(CatalogueCheckTest, everyGameGetsItsOwnFileAcrossAManyGameCatalogue) {
    Settings::instance().setCheckForZipPresenceOnStart(false);
    const QString folder = m_main.file(QStringLiteral("Config/Games/"));
    constexpr int count = 4200;
    // Broken and missing files are placed both early and late, including indices on either side of
    // 2048 and the very last game. The expected result must not depend on where they fall.
    const QList<int> broken = {1500, 2047, 2048, 4199};
    const QList<int> missing = {1000, 2050, 4100};
    QList<GameHandle> added;
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("G%1").arg(i);
        const QString file = name + QStringLiteral(".pmr");
        if (broken.contains(i)) {
            m_main.write(QStringLiteral("Config/Games/") + file, "not a configuration file");
        } else if (!missing.contains(i)) {
            GameConfigFile config;
            config.setPath(folder + file);
            // Even indices get ScummVM and odd ones DOSBox, so a file read for the wrong game
            // would show up.
            config.setLoader(i % 2 == 0 ? LoaderKind::scummVM : LoaderKind::dosbox);
            config.setGameCommandLine(name + QStringLiteral(".EXE"));
            ASSERT_TRUE(config.dumpFile());
        }
        const GameHandle game = addGame(name, gonePackage(name));
        game->setConfigFileName(file);
        added.append(game);
    }
    // The bytes of a valid file are kept, to show that the rebuild leaves such a file as written.
    const QByteArray kept = TestFolder::read(folder + QStringLiteral("G2049.pmr"));

    m_games.checkGamesFiles();

    const GameConfigFile defaults;
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        const GameHandle &game = added.at(i);
        if (broken.contains(i) || missing.contains(i)) {
            EXPECT_EQ(game->getLoader(), defaults.getLoader());
            EXPECT_EQ(game->getGameCommandLine(), defaults.getGameCommandLine());
        } else {
            EXPECT_EQ(game->getLoader(), i % 2 == 0 ? LoaderKind::scummVM : LoaderKind::dosbox);
            EXPECT_EQ(game->getGameCommandLine(), QStringLiteral("G%1.EXE").arg(i));
        }
        EXPECT_EQ(game->configFile()->getPath(), folder + QStringLiteral("G%1.pmr").arg(i));
    }
    // Every game, including the broken and missing ones, ends with its own file on disk and its
    // own configuration.
    EXPECT_EQ(configFiles().size(), count);
    EXPECT_EQ(m_games.getConfigs().size(), count);
    EXPECT_EQ(TestFolder::read(folder + QStringLiteral("G2049.pmr")), kept);
    ASSERT_EQ(notices().size(), 1);
    EXPECT_EQ(notices().at(0).text, messageText(Message::SomeConfigFilesNotFound) +
                                        QLatin1Char('\n') + messageText(Message::FilesRecreated));
    EXPECT_TRUE(questions().isEmpty());
}

// Files changed while a question waits for its answer, in the question's
// batch and in the next one (read ahead meanwhile): each game gets its file
// as it is after the answer.
TEST_F(CatalogueCheckTest, filesChangedDuringAQuestionAreReadAsChanged) {
    Settings::instance().setCheckForZipPresenceOnStart(false);
    const QString folder = m_main.file(QStringLiteral("Config/Games/"));
    constexpr int count = 2300;
    // Only G100's file is placed in the program's folder, so G100 alone is missing from the main
    // folder and is the one game asked about.
    constexpr int asking = 100;
    // These files are rewritten while the question is open: one near the asking game, the rest
    // further on and at the end.
    const QList<int> changed = {150, 2047, 2048, 2100, 2299};
    const auto writeGameConfig = [&](int i, const QString &command) {
        GameConfigFile config;
        config.setPath(folder + QStringLiteral("G%1.pmr").arg(i));
        config.setLoader(LoaderKind::dosbox);
        config.setGameCommandLine(command);
        ASSERT_TRUE(config.dumpFile());
    };
    QList<GameHandle> added;
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("G%1").arg(i);
        if (i == asking)
            writeConfig(m_program.file(QStringLiteral("Config/Games/")) + name +
                            QStringLiteral(".pmr"),
                        QStringLiteral("ScummVM"));
        else
            writeGameConfig(i, QStringLiteral("OLD.EXE"));
        const GameHandle game = addGame(name, gonePackage(name));
        game->setConfigFileName(name + QStringLiteral(".pmr"));
        added.append(game);
    }
    m_ui.answers.enqueue(UserAnswer::Yes);
    // Runs while the question is shown, so the check reads these files only after the rewrite.
    m_ui.whileAsking = [&] {
        for (int i : changed)
            writeGameConfig(i, QStringLiteral("NEW.EXE"));
    };

    m_games.checkGamesFiles();
    m_ui.whileAsking = nullptr;

    ASSERT_EQ(questions().size(), 1);
    // The "Yes" took the program folder's ScummVM file for the asking game.
    EXPECT_EQ(added.at(asking)->getLoader(), LoaderKind::scummVM);
    for (int i = 0; i < count; ++i) {
        if (i == asking)
            continue;
        SCOPED_TRACE(i);
        EXPECT_EQ(added.at(i)->getGameCommandLine(),
                  changed.contains(i) ? QStringLiteral("NEW.EXE") : QStringLiteral("OLD.EXE"));
    }
}

// The package check stays on, but the rebuild is called directly here.
TEST_F(CatalogueCheckTest, aFailedRebuildLeavesTheOldFolder) {
    const QString games = m_main.file(QStringLiteral("Config/Games/"));
    writeConfig(games + QStringLiteral("Old name.pmr"), QStringLiteral("ScummVM"));
    const QByteArray before = TestFolder::read(games + QStringLiteral("Old name.pmr"));
    const GameHandle a = addGame(QStringLiteral("A"), QString());
    a->setConfigFileName(QStringLiteral("Old name.pmr"));
    ASSERT_TRUE(a->configFile()->isValid());
    // Something the program did not make stands where the new folder goes.
    m_main.write(QStringLiteral("Config/Games.new"), "in the way");

    // A file at the path where the new folder would be built makes the rebuild fail. The old
    // folder, its file and the game's file name must all stay as they were.
    EXPECT_FALSE(m_games.rebuildGamesConfigFolder());
    EXPECT_EQ(configFiles(), QStringList(QStringLiteral("Old name.pmr")));
    EXPECT_EQ(TestFolder::read(games + QStringLiteral("Old name.pmr")), before);
    EXPECT_EQ(a->getConfigFileName(), QStringLiteral("Old name.pmr"));
    ASSERT_EQ(notices().size(), 1);
    EXPECT_EQ(notices().at(0).text, messageText(Message::CannotWriteFolder));

    QFile::remove(m_main.file(QStringLiteral("Config/Games.new")));
    // With the obstacle gone, the rebuild succeeds and renames the file after the game. The
    // produced names record the new file.
    EXPECT_TRUE(m_games.rebuildGamesConfigFolder());
    EXPECT_EQ(configFiles(), QStringList(QStringLiteral("A.pmr")));
    EXPECT_EQ(a->getConfigFileName(), QStringLiteral("A.pmr"));
    EXPECT_EQ(producedConfigFileNames().names(), QStringList(QStringLiteral("A.pmr")));
}

// --- Reloading from the package --------------------------------------------------

TEST_F(CatalogueCheckTest, reloadingInformationAndPictureFromThePackage) {
    const QString zip = package(QStringLiteral("Doom.zip"),
                                gameEntries(QStringLiteral("Doom"), QStringLiteral("Pelmaro.dat"),
                                            QStringLiteral("d"), "the picture"));
    const GameHandle game = addGame(QStringLiteral("Mine"), zip);
    game->setLoader(LoaderKind::windows);
    // Index 1 makes the only game the current one.
    m_games.shown().setCurrentGameIndex(1);

    QStringList reloaded;
    // Reloading reads the package's information file. It returns the name found there, Doom, and
    // adds a DOSBox configuration file named after it, while the game's own record is not changed.
    ASSERT_TRUE(m_games.reloadCurrentGameInfoFromZip(nullptr, &reloaded));
    EXPECT_EQ(reloaded, QStringList(QStringLiteral("Doom")));
    ASSERT_EQ(m_games.getConfigs().size(), 1);
    EXPECT_EQ(m_games.getConfigs().last()->getLoader(), LoaderKind::dosbox);
    EXPECT_EQ(configFiles(), QStringList(QStringLiteral("Doom.pmr")));
    EXPECT_EQ(game->getLoader(), LoaderKind::windows) << "the game itself is not changed";

    ASSERT_TRUE(m_games.reloadCurrentGameSnapFromZip());
    // The picture is extracted into the temporary folder, not the snapshots folder.
    EXPECT_EQ(TestFolder::read(m_main.file(QStringLiteral("Temp/tmpsnap2.jpg"))), "the picture");
    EXPECT_EQ(configFiles().size(), 1) << "the picture alone writes no configuration";

    // With the package deleted, both reloads fail and no configuration is added.
    QFile::remove(zip);
    EXPECT_FALSE(m_games.reloadCurrentGameInfoFromZip(game));
    EXPECT_FALSE(m_games.reloadCurrentGameSnapFromZip());
    EXPECT_EQ(m_games.getConfigs().size(), 1);
}

} // namespace
