// The logic of the game options dialog: its checks before OK, storing the
// edits in the game, the configurations offered (and the orphans removed),
// and reloading parameters and picture from a real package.
#include "catalogue/GameOptions.h"
#include "catalogue/CatalogueFixture.h"
#include "language/Message.h"

#include <QFile>

#include <functional>

namespace {

using namespace catalogueFixture;

class GameOptionsTest : public CatalogueTest {
protected:
    // An imported game of a real package, with its configuration file.
    GameHandle importedGame(const QString &name, const QByteArray &picture = {}) {
        // Builds a zip holding the configuration file "Pelmaro.dat", the description "A game" and,
        // when it is given, a picture.
        const QString zip =
            package(name + QStringLiteral(".zip"), gameEntries(name, QStringLiteral("Pelmaro.dat"),
                                                               QStringLiteral("A game"), picture));
        // The handle may be null when the import fails, which is why the tests assert on it before
        // use.
        return import(zip);
    }
    QStringList noticeTexts() const {
        QStringList texts;
        for (const auto &m : notices())
            texts.append(m.text);
        return texts;
    }
};

// --- Checks before OK ----------------------------------------------------------

struct CheckCase {
    const char *label;
    std::function<void(GameOptionsValues &, const QString &otherPackage)> change;
    // A Message id compared against 0; PackageMissingGoOn is checked as a question rather than as
    // a notice.
    int message;              // the first text shown, 0 for none
    // Queued before validate runs, so that the scripted interface can answer the question about
    // the missing package.
    QList<UserReply> answers; // to the missing-package question
    bool passes;
};

// Lets gtest print a case by its label in failure messages, rather than by its bytes.
void PrintTo(const CheckCase &c, std::ostream *os) {
    *os << c.label;
}

class GameOptionsCheckTest : public GameOptionsTest,
                             public ::testing::WithParamInterface<CheckCase> {};

TEST_P(GameOptionsCheckTest, theFirstFailingRuleIsShown) {
    const CheckCase &c = GetParam();
    const GameHandle game = importedGame(QStringLiteral("Doom"));
    const GameHandle other = importedGame(QStringLiteral("Keen"));
    ASSERT_TRUE(game && other);
    GameOptions options(m_games, game);
    GameOptionsValues values = options.currentValues();
    // The other game's package is passed in so that a case can point this game at a package that
    // is already linked.
    c.change(values, other->getInputFile());
    for (const UserReply &answer : c.answers)
        m_ui.answers.enqueue(answer);
    // Importing may already have shown messages; clearing them leaves only what validate shows.
    m_ui.shown.clear();

    EXPECT_EQ(options.validate(values), c.passes);
    if (c.message == Message::PackageMissingGoOn) {
        ASSERT_EQ(questions().size(), 1);
        EXPECT_EQ(questions().first().text, messageText(Message::PackageMissingGoOn));
        EXPECT_EQ(questions().first().title, messageText(Message::FileNotFound));
    } else if (c.message != 0) {
        ASSERT_EQ(notices().size(), 1);
        // Only the start of the text is compared, since some notices carry more text after the
        // message, as anotherGamesPackageNamesThatGame shows.
        EXPECT_TRUE(notices().first().text.startsWith(messageText(c.message)))
            << notices().first().text.toStdString();
    } else {
        EXPECT_TRUE(m_ui.shown.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    catalogue, GameOptionsCheckTest,
    ::testing::Values(
        CheckCase{"unchanged", [](GameOptionsValues &, const QString &) {}, 0, {}, true},
        CheckCase{"blankName",
                  [](GameOptionsValues &v, const QString &) { v.name = QStringLiteral("  "); },
                  Message::EnterGameName,
                  {},
                  false},
        CheckCase{
            "dosboxWithoutCommand",
            [](GameOptionsValues &v, const QString &) { v.gameCommandLine = QStringLiteral(" "); },
            Message::EnterGameCommand,
            {},
            false},
        CheckCase{"windowsWithoutCommand",
                  [](GameOptionsValues &v, const QString &) {
                      // The windows loader needs a command just like DOSBox does, whereas scummVM,
                      // in the next case, needs none.
                      v.loader = LoaderKind::windows;
                      v.gameCommandLine.clear();
                  },
                  Message::EnterGameCommand,
                  {},
                  false},
        CheckCase{"scummVMNeedsNoCommand",
                  [](GameOptionsValues &v, const QString &) {
                      v.loader = LoaderKind::scummVM;
                      v.gameCommandLine.clear();
                  },
                  0,
                  {},
                  true},
        CheckCase{"imageWithoutFile",
                  [](GameOptionsValues &v, const QString &) {
                      // A file name of only a space counts as no file at all.
                      v.usesCdrom = true;
                      v.cdromType = CdromKind::daemonToolsImage;
                      v.cdromImageFile = QStringLiteral(" ");
                  },
                  Message::EnterImageToMount,
                  {},
                  false},
        CheckCase{"physicalDriveNeedsNoImage",
                  [](GameOptionsValues &v, const QString &) {
                      // A physical drive passes without any image file.
                      v.usesCdrom = true;
                      v.cdromType = CdromKind::physicalDrive;
                  },
                  0,
                  {},
                  true},
        CheckCase{"packageWithoutZip",
                  [](GameOptionsValues &v, const QString &) { v.inputFile.chop(4); },
                  Message::GivenPackageInvalid,
                  {},
                  false},
        CheckCase{"packageOfAnotherGame",
                  [](GameOptionsValues &v, const QString &other) { v.inputFile = other; },
                  Message::GameAlreadyLinkedToFile,
                  {},
                  false},
        CheckCase{"typedMissingPackageDeclined",
                  [](GameOptionsValues &v, const QString &) {
                      // A typed path to a package that does not exist raises a question: "No"
                      // fails the check, while "Yes" in the next case lets it pass; the upper-case
                      // ".ZIP" is still taken as a package.
                      v.inputFile = QStringLiteral("/nowhere/Doom.ZIP");
                      v.inputFileTyped = true;
                  },
                  Message::PackageMissingGoOn,
                  {UserAnswer::No},
                  false},
        CheckCase{"typedMissingPackageAccepted",
                  [](GameOptionsValues &v, const QString &) {
                      v.inputFile = QStringLiteral("/nowhere/Doom.ZIP");
                      v.inputFileTyped = true;
                  },
                  Message::PackageMissingGoOn,
                  {UserAnswer::Yes},
                  true},
        CheckCase{"pickedMissingPackageIsNotAsked",
                  [](GameOptionsValues &v, const QString &) {
                      // Left unmarked as typed, the same missing path passes without any question.
                      v.inputFile = QStringLiteral("/nowhere/Doom.zip");
                  },
                  0,
                  {},
                  true}),
    [](const ::testing::TestParamInfo<CheckCase> &paramInfo) { return paramInfo.param.label; });

TEST_F(GameOptionsTest, anotherGamesPackageNamesThatGame) {
    const GameHandle game = importedGame(QStringLiteral("Doom"));
    const GameHandle other = importedGame(QStringLiteral("Keen"));
    GameOptions options(m_games, game);
    GameOptionsValues values = options.currentValues();
    values.inputFile = other->getInputFile();
    EXPECT_FALSE(options.validate(values));
    ASSERT_EQ(notices().size(), 1);
    // The full notice holds the message, a space, the other package's path, that game's name in
    // parentheses and a full stop, then a line break and ChooseAnotherFile.
    EXPECT_EQ(notices().first().text, messageText(Message::GameAlreadyLinkedToFile) +
                                          QLatin1Char(' ') + other->getInputFile() +
                                          QStringLiteral(" (Keen).\n") +
                                          messageText(Message::ChooseAnotherFile));
}

// --- Storing ----------------------------------------------------------------------

TEST_F(GameOptionsTest, okStoresTheValuesAndRewritesTheConfiguration) {
    const GameHandle game = importedGame(QStringLiteral("Doom"));
    GameOptions options(m_games, game);
    GameOptionsValues values = options.currentValues();
    values.name = QStringLiteral("  Doom II ");
    values.description = QStringLiteral("First line\nSecond line\n");
    values.fullScreen = GameChoice::on;
    values.sound = GameChoice::off;
    values.setupCommandLine.clear();
    values.setupMessage = false;
    values.runSetupAtFirstLaunch = true;
    values.usesCdrom = true;
    values.cdromType = CdromKind::dosboxImage;
    // Trimmed to "cd.iso" when it is stored.
    values.cdromImageFile = QStringLiteral(" cd.iso ");
    values.dosboxLines = {QStringLiteral("[cpu]"), QStringLiteral("cycles=9000")};
    values.repackRequested = true;
    ASSERT_TRUE(options.validate(values));
    options.apply(values, SnapshotChoice::unchanged, QString());

    EXPECT_EQ(game->getName(), QStringLiteral("Doom II"));
    EXPECT_EQ(game->getDescription(), QStringLiteral("First line_aCapo_Second line"));
    EXPECT_EQ(options.currentValues().description, QStringLiteral("First line\nSecond line"));
    EXPECT_EQ(game->getFullScreenStatus(), GameChoice::on);
    EXPECT_EQ(game->getSoundStatus(), GameChoice::off);
    // showGameNotes is left unedited, so it keeps byDefault.
    EXPECT_EQ(game->getShowGameNotesStatus(), GameChoice::byDefault);
    // An empty setup line becomes the "no setup" message, which never runs
    // at the first launch.
    EXPECT_EQ(game->getSetupCommandLine(),
              QStringLiteral("__msgbox__ ") + messageText(Message::NoSetupAvailable));
    EXPECT_FALSE(game->isSetupRequestedAtFirstLaunch());
    EXPECT_TRUE(game->isCdromUsed());
    EXPECT_EQ(game->getCdromType(), CdromKind::dosboxImage);
    EXPECT_EQ(game->getCdromImageFile(), QStringLiteral("cd.iso"));
    EXPECT_TRUE(game->isRedumpRequested());
    // Only the file under the new name remains, so the configuration is renamed rather than
    // copied.
    EXPECT_EQ(configFiles(), QStringList(QStringLiteral("Doom II.pmr")));

    // Reads the file back from disk, proving that the image file and the DOSBox lines were written
    // there and not only held in memory.
    GameConfigFile reread;
    reread.setPath(m_main.file(QStringLiteral("Config/Games/Doom II.pmr")));
    ASSERT_TRUE(reread.isValid());
    EXPECT_EQ(reread.getCdromImageFile(), QStringLiteral("cd.iso"));
    EXPECT_TRUE(reread.getAdditionalInfo().contains(QStringLiteral("cycles=9000")));
}

TEST_F(GameOptionsTest, aFirstLaunchSetupRequestedAnewRunsAgain) {
    const GameHandle game = importedGame(QStringLiteral("Doom"));
    // The setup has already run; asking for it again at the first launch clears that status, so it
    // runs once more.
    game->setSetupExecutedStatus(true);
    GameOptions options(m_games, game);
    GameOptionsValues values = options.currentValues();
    values.setupMessage = false;
    values.setupCommandLine = QStringLiteral("SETUP.EXE");
    values.runSetupAtFirstLaunch = true;
    options.apply(values, SnapshotChoice::unchanged, QString());
    EXPECT_TRUE(game->isSetupRequestedAtFirstLaunch());
    EXPECT_FALSE(game->wasSetupExecuted());
}

TEST_F(GameOptionsTest, scummVMKeepsItsIdentifierAndNoCommand) {
    const GameHandle game = importedGame(QStringLiteral("Doom"));
    GameOptions options(m_games, game);
    GameOptionsValues values = options.currentValues();
    // A scummVM game keeps its identifier while losing its command, its bootable flag and any
    // image mount.
    values.loader = LoaderKind::scummVM;
    values.scummVMGameId = QStringLiteral("monkey2");
    values.bootable = true;
    values.usesCdrom = true;
    values.cdromType = CdromKind::dosboxImage;
    values.cdromImageFile = QStringLiteral("cd.iso");
    options.apply(values, SnapshotChoice::unchanged, QString());
    EXPECT_EQ(game->getLoader(), LoaderKind::scummVM);
    EXPECT_EQ(game->getScummVMGameId(), QStringLiteral("monkey2"));
    EXPECT_TRUE(game->getGameCommandLine().isEmpty());
    EXPECT_FALSE(game->isBootable());
    EXPECT_EQ(game->getCdromType(), CdromKind::physicalDrive) << "only DOSBox mounts images";
}

TEST_F(GameOptionsTest, pictureChoices) {
    const GameHandle game = importedGame(QStringLiteral("Doom"), "old picture");
    ASSERT_FALSE(game->getSnapFilePath().isEmpty());
    // The import placed the package's picture among the snapshots.
    ASSERT_EQ(TestFolder::read(game->getSnapFilePath()), "old picture");
    const QString chosen = m_main.write(QStringLiteral("Pictures/new.jpg"), "new picture");

    GameOptions options(m_games, game);
    // Unchanged keeps the picture, under the game's (new) name.
    GameOptionsValues values = options.currentValues();
    values.name = QStringLiteral("Doom 2");
    options.apply(values, SnapshotChoice::unchanged, QString());
    EXPECT_EQ(TestFolder::read(game->getSnapFilePath()), "old picture");
    // After the rename, the snapshots folder holds a single file under the new name, so the
    // picture was moved rather than copied.
    EXPECT_EQ(QDir(snaps()).entryList(QDir::Files), QStringList(QStringLiteral("Doom 2.jpg")));

    // A chosen file replaces it; the chosen file stays where it was.
    options.apply(options.currentValues(), SnapshotChoice::file, chosen);
    EXPECT_EQ(TestFolder::read(game->getSnapFilePath()), "new picture");
    EXPECT_TRUE(QFile::exists(chosen));

    // None deletes it.
    options.apply(options.currentValues(), SnapshotChoice::none, QString());
    // With no picture, both the game's picture name and the file itself are gone.
    EXPECT_TRUE(game->getSnapFileName().isEmpty());
    EXPECT_TRUE(QDir(snaps()).entryList(QDir::Files).isEmpty());
}

// --- Configurations ----------------------------------------------------------------

TEST_F(GameOptionsTest, configurationsOfferEveryGameAndOrphansGo) {
    const GameHandle doom = importedGame(QStringLiteral("Doom"));
    const GameHandle keen = importedGame(QStringLiteral("Keen"));
    // A configuration that no game uses, and one whose name leads elsewhere.
    auto orphan = std::make_shared<GameConfigFile>();
    orphan->setPath(m_main.file(QStringLiteral("Config/Games/Orphan.pmr")));
    ASSERT_TRUE(orphan->dumpFile());
    m_games.getConfigs().append(orphan);
    const QString outside = m_main.write(QStringLiteral("Config/keep.pmr"), "keep me");
    // A configuration whose path lies outside Config/Games/, to show that cleaning never reaches
    // beyond that folder.
    auto escaping = std::make_shared<GameConfigFile>();
    escaping->setPath(outside);
    m_games.getConfigs().append(escaping);

    GameOptions options(m_games, keen);
    // Listing the configurations also drops both extra entries from getConfigs and deletes
    // Orphan.pmr from the disk, while keep.pmr survives; only Doom and Keen are offered.
    const QList<ConfigurationItem> items = options.configurations();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items.at(0).text, QStringLiteral("Doom"));
    EXPECT_EQ(items.at(1).text, QStringLiteral("Keen"));
    // Keen's own configuration is the second item.
    EXPECT_EQ(options.ownConfigurationIndex(items), 1);
    EXPECT_EQ(configFiles(), (QStringList{QStringLiteral("Doom.pmr"), QStringLiteral("Keen.pmr")}));
    EXPECT_EQ(m_games.getConfigs().size(), 2);
    EXPECT_EQ(TestFolder::read(outside), "keep me") << "only Config/Games/ is cleaned";

    // Another game's parameters, with the setup message split off.
    doom->setSetupCommandLine(QStringLiteral("__MSGBOX__ Insert disk 2"));
    doom->setGameCommandLine(QStringLiteral("DOOM.EXE -fast"));
    GameOptionsValues values = options.currentValues();
    ASSERT_TRUE(options.takeParameters(items.at(0), values));
    EXPECT_TRUE(values.setupMessage);
    EXPECT_EQ(values.setupCommandLine, QStringLiteral("Insert disk 2"));
    EXPECT_EQ(values.gameCommandLine, QStringLiteral("DOOM.EXE -fast"));
    // The values keep this game's name, because only the parameters come from Doom.
    EXPECT_EQ(values.name, QStringLiteral("Keen")) << "only the parameters are taken";
}

TEST_F(GameOptionsTest, reloadingFromThePackageAndItsFailure) {
    const GameHandle game = importedGame(QStringLiteral("Doom"), "zip picture");
    game->setGameCommandLine(QStringLiteral("CHANGED.EXE"));
    GameOptions options(m_games, game);

    ConfigurationItem item;
    // Fills the item from the configuration inside the package; that is not the game's own
    // configuration, so isOwnConfiguration is false.
    ASSERT_TRUE(options.reloadParametersFromZip(item));
    EXPECT_EQ(item.text, QStringLiteral("Doom"));
    EXPECT_FALSE(options.isOwnConfiguration(item));
    GameOptionsValues values = options.currentValues();
    ASSERT_TRUE(options.takeParameters(item, values));
    EXPECT_EQ(values.gameCommandLine, QStringLiteral("GAME.EXE"));
    // takeParameters changes only the values, so the game still holds the command that was set on
    // it.
    EXPECT_EQ(game->getGameCommandLine(), QStringLiteral("CHANGED.EXE"));

    QString picture;
    // Extracts the package's picture to a file whose path comes back in picture, without showing
    // any notice.
    ASSERT_TRUE(options.reloadSnapshotFromZip(picture));
    EXPECT_EQ(TestFolder::read(picture), "zip picture");
    EXPECT_TRUE(notices().isEmpty());

    // With the package gone, both reloads fail and each one shows CannotReloadFromPackage once.
    QFile::remove(game->getInputFile());
    EXPECT_FALSE(options.reloadParametersFromZip(item));
    EXPECT_FALSE(options.reloadSnapshotFromZip(picture));
    EXPECT_EQ(noticeTexts(), QStringList(2, messageText(Message::CannotReloadFromPackage)));
}

TEST_F(GameOptionsTest, loadingAConfigurationFile) {
    const GameHandle game = importedGame(QStringLiteral("Doom"));
    GameOptions options(m_games, game);
    ConfigurationItem item;
    // A missing file shows FileNotFound, and a file that is not a configuration shows
    // FileHoldsNoConfig.
    EXPECT_FALSE(options.loadConfigurationFile(m_main.file(QStringLiteral("none.pmr")), item));
    const QString bad = m_main.write(QStringLiteral("bad.pmr"), "not a configuration");
    EXPECT_FALSE(options.loadConfigurationFile(bad, item));
    EXPECT_EQ(noticeTexts(), (QStringList{messageText(Message::FileNotFound),
                                          messageText(Message::FileHoldsNoConfig)}));

    GameConfigFile good;
    good.setPath(m_main.file(QStringLiteral("Elsewhere/Good.pmr")));
    QDir().mkpath(m_main.file(QStringLiteral("Elsewhere")));
    good.setGameCommandLine(QStringLiteral("GOOD.EXE"));
    ASSERT_TRUE(good.dumpFile());
    ASSERT_TRUE(options.loadConfigurationFile(good.getPath(), item));
    // The item is labelled with the file name, extension included.
    EXPECT_EQ(item.text, QStringLiteral("Good.pmr"));
    GameOptionsValues values;
    ASSERT_TRUE(options.takeParameters(item, values));
    EXPECT_EQ(values.gameCommandLine, QStringLiteral("GOOD.EXE"));
    // Loading places a .pmr named after item.baseName among the configuration files.
    EXPECT_TRUE(configFiles().contains(item.baseName + QStringLiteral(".pmr")));
}

TEST_F(GameOptionsTest, scummVMIdsTakeOnlyIdentifiersFromTheAddedList) {
    // The lines end in CRLF; of the five lines only newgame and other:id add entries (93 + 2 =
    // 95), while the blank line, the option line and MONKEY add none.
    const QString list = m_main.write(QStringLiteral("Config/Emulators/ScummVM/AddedGames.txt"),
                                      "newgame\r\nMONKEY\r\n\r\n--logfile=/tmp/x\r\nother:id\r\n");
    // Only the file on disk matters; scummVMIds reads it on its own.
    Q_UNUSED(list);
    const QStringList ids = GameOptions::scummVMIds();
    EXPECT_EQ(GameOptions::standardScummVMIds().size(), 93);
    EXPECT_EQ(ids.size(), 95);
    EXPECT_TRUE(ids.contains(QStringLiteral("newgame")));
    EXPECT_TRUE(ids.contains(QStringLiteral("other:id")));
    EXPECT_FALSE(ids.contains(QStringLiteral("--logfile=/tmp/x")));
}

} // namespace
