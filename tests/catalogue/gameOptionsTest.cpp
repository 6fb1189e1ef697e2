// The logic of the game options dialog: its checks before OK, storing the
// edits in the game, the configurations offered (and the orphans removed),
// and reloading parameters and picture from a real package.
#include "catalogue/catalogueFixture.h"
#include "catalogue/gameOptionsClass.h"
#include "language/Message.h"

#include <QFile>

#include <functional>

namespace {

using namespace catalogueFixture;

// The tests drive gameOptionsClass without any window. Each imports one or two real packages
// through the fixture, opens options on one game and edits a gameOptionsValues copy taken from
// currentValues. It then calls validate, apply, or one of the reload and load methods. Texts the
// dialog would show are captured by m_ui and read back through notices() and questions(), while
// file effects are checked in the configuration and picture folders. gameOptionsCheckTest runs the
// checkCase table, where each row changes one field and names the first message expected.
class gameOptionsTest : public catalogueTest {
protected:
    // An imported game of a real package, with its configuration file.
    gameHandle importedGame(const QString &name, const QByteArray &picture = {}) {
        const QString zip =
            package(name + QStringLiteral(".zip"), gameEntries(name, QStringLiteral("Pelmaro.dat"),
                                                               QStringLiteral("A game"), picture));
        return import(zip);
    }
    // Keeps only the texts of the shown notices, in the order they appeared, so a whole sequence
    // can be compared at once.
    QStringList noticeTexts() const {
        QStringList texts;
        for (const auto &m : notices())
            texts.append(m.text);
        return texts;
    }
};

// --- Checks before OK ----------------------------------------------------------

struct checkCase {
    const char *label;
    std::function<void(gameOptionsValues &, const QString &otherPackage)> change;
    int message;              // the first text shown, 0 for none
    QList<UserReply> answers; // to the missing-package question
    bool passes;
};

// gtest calls PrintTo to show a parameter in failure messages; printing the label keeps it from
// dumping the raw bytes of the std::function.
void PrintTo(const checkCase &c, std::ostream *os) {
    *os << c.label;
}

class gameOptionsCheckTest : public gameOptionsTest,
                             public ::testing::WithParamInterface<checkCase> {};

TEST_P(gameOptionsCheckTest, theFirstFailingRuleIsShown) {
    const checkCase &c = GetParam();
    const gameHandle game = importedGame(QStringLiteral("Doom"));
    const gameHandle other = importedGame(QStringLiteral("Keen"));
    ASSERT_TRUE(game && other);
    gameOptionsClass options(m_games, game);
    gameOptionsValues values = options.currentValues();
    // Rows get the other game's package path, so packageOfAnotherGame can point at a file that
    // exists and is already linked to a game.
    c.change(values, other->getInputFile());
    for (const UserReply &answer : c.answers)
        m_ui.answers.enqueue(answer);
    // Clearing the log leaves only what validate shows, not what the two imports showed.
    m_ui.shown.clear();

    EXPECT_EQ(options.validate(values), c.passes);
    // A typed missing package is asked as a question under the FileNotFound title. Other failures
    // are notices, and only their start is compared, since some, such as the linked-package
    // notice, append more text.
    if (c.message == Message::PackageMissingGoOn) {
        ASSERT_EQ(questions().size(), 1);
        EXPECT_EQ(questions().first().text, messageText(Message::PackageMissingGoOn));
        EXPECT_EQ(questions().first().title, messageText(Message::FileNotFound));
    } else if (c.message != 0) {
        ASSERT_EQ(notices().size(), 1);
        EXPECT_TRUE(notices().first().text.startsWith(messageText(c.message)))
            << notices().first().text.toStdString();
    } else {
        // A passing row with no message must show nothing at all.
        EXPECT_TRUE(m_ui.shown.isEmpty());
    }
}

// Worked for packageWithoutZip: chop(4) turns .../Doom.zip into .../Doom, which is rejected as
// GivenPackageInvalid. The typed rows use an uppercase .ZIP and still reach the missing-package
// question, so that extension check does not depend on case.
INSTANTIATE_TEST_SUITE_P(
    catalogue, gameOptionsCheckTest,
    ::testing::Values(
        checkCase{"unchanged", [](gameOptionsValues &, const QString &) {}, 0, {}, true},
        checkCase{"blankName",
                  [](gameOptionsValues &v, const QString &) { v.name = QStringLiteral("  "); },
                  Message::EnterGameName,
                  {},
                  false},
        checkCase{
            "dosboxWithoutCommand",
            [](gameOptionsValues &v, const QString &) { v.gameCommandLine = QStringLiteral(" "); },
            Message::EnterGameCommand,
            {},
            false},
        checkCase{"windowsWithoutCommand",
                  [](gameOptionsValues &v, const QString &) {
                      // Windows needs a command line just as DOSBox does, unlike ScummVM below.
                      v.loader = loaderKind::windows;
                      v.gameCommandLine.clear();
                  },
                  Message::EnterGameCommand,
                  {},
                  false},
        checkCase{"scummVMNeedsNoCommand",
                  [](gameOptionsValues &v, const QString &) {
                      v.loader = loaderKind::scummVM;
                      v.gameCommandLine.clear();
                  },
                  0,
                  {},
                  true},
        checkCase{"imageWithoutFile",
                  [](gameOptionsValues &v, const QString &) {
                      // A blank image name counts as none, as blank text does for the name and
                      // command rows.
                      v.usesCdrom = true;
                      v.cdromType = cdromKind::daemonToolsImage;
                      v.cdromImageFile = QStringLiteral(" ");
                  },
                  Message::EnterImageToMount,
                  {},
                  false},
        checkCase{"physicalDriveNeedsNoImage",
                  [](gameOptionsValues &v, const QString &) {
                      v.usesCdrom = true;
                      v.cdromType = cdromKind::physicalDrive;
                  },
                  0,
                  {},
                  true},
        checkCase{"packageWithoutZip",
                  [](gameOptionsValues &v, const QString &) { v.inputFile.chop(4); },
                  Message::GivenPackageInvalid,
                  {},
                  false},
        checkCase{"packageOfAnotherGame",
                  [](gameOptionsValues &v, const QString &other) { v.inputFile = other; },
                  Message::GameAlreadyLinkedToFile,
                  {},
                  false},
        checkCase{"typedMissingPackageDeclined",
                  [](gameOptionsValues &v, const QString &) {
                      v.inputFile = QStringLiteral("/nowhere/Doom.ZIP");
                      v.inputFileTyped = true;
                  },
                  Message::PackageMissingGoOn,
                  {UserAnswer::No},
                  false},
        checkCase{"typedMissingPackageAccepted",
                  [](gameOptionsValues &v, const QString &) {
                      v.inputFile = QStringLiteral("/nowhere/Doom.ZIP");
                      v.inputFileTyped = true;
                  },
                  Message::PackageMissingGoOn,
                  {UserAnswer::Yes},
                  true},
        checkCase{"pickedMissingPackageIsNotAsked",
                  [](gameOptionsValues &v, const QString &) {
                      // The same missing path without inputFileTyped passes silently: only a typed
                      // path leads to the question.
                      v.inputFile = QStringLiteral("/nowhere/Doom.zip");
                  },
                  0,
                  {},
                  true}),
    [](const ::testing::TestParamInfo<checkCase> &paramInfo) { return paramInfo.param.label; });

TEST_F(gameOptionsTest, anotherGamesPackageNamesThatGame) {
    const gameHandle game = importedGame(QStringLiteral("Doom"));
    const gameHandle other = importedGame(QStringLiteral("Keen"));
    gameOptionsClass options(m_games, game);
    gameOptionsValues values = options.currentValues();
    values.inputFile = other->getInputFile();
    EXPECT_FALSE(options.validate(values));
    ASSERT_EQ(notices().size(), 1);
    // The notice names the linked package and, in parentheses, the game that holds it, then asks
    // for another file on a new line.
    EXPECT_EQ(notices().first().text, messageText(Message::GameAlreadyLinkedToFile) +
                                          QLatin1Char(' ') + other->getInputFile() +
                                          QStringLiteral(" (Keen).\n") +
                                          messageText(Message::ChooseAnotherFile));
}

// --- Storing ----------------------------------------------------------------------

TEST_F(gameOptionsTest, okStoresTheValuesAndRewritesTheConfiguration) {
    const gameHandle game = importedGame(QStringLiteral("Doom"));
    gameOptionsClass options(m_games, game);
    gameOptionsValues values = options.currentValues();
    // Worked: the surrounding spaces are trimmed, so the name becomes Doom II and the
    // configuration file is renamed to match.
    values.name = QStringLiteral("  Doom II ");
    // Line breaks are stored as _aCapo_ and the trailing one is dropped; currentValues turns the
    // markers back into line breaks.
    values.description = QStringLiteral("First line\nSecond line\n");
    values.fullScreen = gameChoice::on;
    values.sound = gameChoice::off;
    values.setupCommandLine.clear();
    values.setupMessage = false;
    values.runSetupAtFirstLaunch = true;
    values.usesCdrom = true;
    values.cdromType = cdromKind::dosboxImage;
    values.cdromImageFile = QStringLiteral(" cd.iso ");
    values.dosboxLines = {QStringLiteral("[cpu]"), QStringLiteral("cycles=9000")};
    // repackRequested is stored as the game's redump request.
    values.repackRequested = true;
    ASSERT_TRUE(options.validate(values));
    options.apply(values, snapshotChoice::unchanged, QString());

    EXPECT_EQ(game->getName(), QStringLiteral("Doom II"));
    EXPECT_EQ(game->getDescription(), QStringLiteral("First line_aCapo_Second line"));
    EXPECT_EQ(options.currentValues().description, QStringLiteral("First line\nSecond line"));
    EXPECT_EQ(game->getFullScreenStatus(), gameChoice::on);
    EXPECT_EQ(game->getSoundStatus(), gameChoice::off);
    // Show-notes was not edited, so it keeps its default choice.
    EXPECT_EQ(game->getShowGameNotesStatus(), gameChoice::byDefault);
    // An empty setup line becomes the "no setup" message, which never runs
    // at the first launch.
    EXPECT_EQ(game->getSetupCommandLine(),
              QStringLiteral("__msgbox__ ") + messageText(Message::NoSetupAvailable));
    EXPECT_FALSE(game->isSetupRequestedAtFirstLaunch());
    EXPECT_TRUE(game->isCdromUsed());
    EXPECT_EQ(game->getCdromType(), cdromKind::dosboxImage);
    EXPECT_EQ(game->getCdromImageFile(), QStringLiteral("cd.iso"));
    EXPECT_TRUE(game->isRedumpRequested());
    // Only the renamed file remains; Doom.pmr is gone.
    EXPECT_EQ(configFiles(), QStringList(QStringLiteral("Doom II.pmr")));

    gameConfigFileClass reread;
    reread.setPath(m_main.file(QStringLiteral("Config/Games/Doom II.pmr")));
    ASSERT_TRUE(reread.isValid());
    EXPECT_EQ(reread.getCdromImageFile(), QStringLiteral("cd.iso"));
    // The DOSBox lines end up in the configuration's additional information.
    EXPECT_TRUE(reread.getAdditionalInfo().contains(QStringLiteral("cycles=9000")));
}

TEST_F(gameOptionsTest, aFirstLaunchSetupRequestedAnewRunsAgain) {
    const gameHandle game = importedGame(QStringLiteral("Doom"));
    // The setup counts as already run before the options are applied.
    game->setSetupExecutedStatus(true);
    gameOptionsClass options(m_games, game);
    gameOptionsValues values = options.currentValues();
    values.setupMessage = false;
    values.setupCommandLine = QStringLiteral("SETUP.EXE");
    values.runSetupAtFirstLaunch = true;
    options.apply(values, snapshotChoice::unchanged, QString());
    EXPECT_TRUE(game->isSetupRequestedAtFirstLaunch());
    // Asking again for a first-launch setup clears the executed flag, so the setup will run once
    // more.
    EXPECT_FALSE(game->wasSetupExecuted());
}

TEST_F(gameOptionsTest, scummVMKeepsItsIdentifierAndNoCommand) {
    const gameHandle game = importedGame(QStringLiteral("Doom"));
    gameOptionsClass options(m_games, game);
    gameOptionsValues values = options.currentValues();
    // The values mix ScummVM with DOSBox-only choices: a command line from the import, bootable
    // and a mounted image.
    values.loader = loaderKind::scummVM;
    values.scummVMGameId = QStringLiteral("monkey2");
    values.bootable = true;
    values.usesCdrom = true;
    values.cdromType = cdromKind::dosboxImage;
    values.cdromImageFile = QStringLiteral("cd.iso");
    options.apply(values, snapshotChoice::unchanged, QString());
    EXPECT_EQ(game->getLoader(), loaderKind::scummVM);
    EXPECT_EQ(game->getScummVMGameId(), QStringLiteral("monkey2"));
    EXPECT_TRUE(game->getGameCommandLine().isEmpty());
    EXPECT_FALSE(game->isBootable());
    EXPECT_EQ(game->getCdromType(), cdromKind::physicalDrive) << "only DOSBox mounts images";
}

TEST_F(gameOptionsTest, pictureChoices) {
    const gameHandle game = importedGame(QStringLiteral("Doom"), "old picture");
    ASSERT_FALSE(game->getSnapFilePath().isEmpty());
    ASSERT_EQ(testFolder::read(game->getSnapFilePath()), "old picture");
    const QString chosen = m_main.write(QStringLiteral("Pictures/new.jpg"), "new picture");

    gameOptionsClass options(m_games, game);
    // Unchanged keeps the picture, under the game's (new) name.
    gameOptionsValues values = options.currentValues();
    values.name = QStringLiteral("Doom 2");
    options.apply(values, snapshotChoice::unchanged, QString());
    EXPECT_EQ(testFolder::read(game->getSnapFilePath()), "old picture");
    // The snapshot folder then holds a single picture, named after the new name.
    EXPECT_EQ(QDir(snaps()).entryList(QDir::Files), QStringList(QStringLiteral("Doom 2.jpg")));

    // A chosen file replaces it; the chosen file stays where it was.
    options.apply(options.currentValues(), snapshotChoice::file, chosen);
    EXPECT_EQ(testFolder::read(game->getSnapFilePath()), "new picture");
    EXPECT_TRUE(QFile::exists(chosen));

    // None deletes it.
    options.apply(options.currentValues(), snapshotChoice::none, QString());
    EXPECT_TRUE(game->getSnapFileName().isEmpty());
    EXPECT_TRUE(QDir(snaps()).entryList(QDir::Files).isEmpty());
}

// --- Configurations ----------------------------------------------------------------

TEST_F(gameOptionsTest, configurationsOfferEveryGameAndOrphansGo) {
    const gameHandle doom = importedGame(QStringLiteral("Doom"));
    const gameHandle keen = importedGame(QStringLiteral("Keen"));
    // A configuration that no game uses, and one whose name leads elsewhere.
    auto orphan = std::make_shared<gameConfigFileClass>();
    orphan->setPath(m_main.file(QStringLiteral("Config/Games/Orphan.pmr")));
    ASSERT_TRUE(orphan->dumpFile());
    m_games.getConfigs().append(orphan);
    // keep.pmr sits in Config/, outside Config/Games/, and is listed in getConfigs() just like the
    // orphan.
    const QString outside = m_main.write(QStringLiteral("Config/keep.pmr"), "keep me");
    auto escaping = std::make_shared<gameConfigFileClass>();
    escaping->setPath(outside);
    m_games.getConfigs().append(escaping);

    gameOptionsClass options(m_games, keen);
    // By the time configurations() returns, the orphan file is deleted and getConfigs() is down to
    // the two games' entries.
    const QList<configurationItem> items = options.configurations();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items.at(0).text, QStringLiteral("Doom"));
    EXPECT_EQ(items.at(1).text, QStringLiteral("Keen"));
    EXPECT_EQ(options.ownConfigurationIndex(items), 1);
    EXPECT_EQ(configFiles(), (QStringList{QStringLiteral("Doom.pmr"), QStringLiteral("Keen.pmr")}));
    EXPECT_EQ(m_games.getConfigs().size(), 2);
    EXPECT_EQ(testFolder::read(outside), "keep me") << "only Config/Games/ is cleaned";

    // Another game's parameters, with the setup message split off.
    doom->setSetupCommandLine(QStringLiteral("__MSGBOX__ Insert disk 2"));
    doom->setGameCommandLine(QStringLiteral("DOOM.EXE -fast"));
    gameOptionsValues values = options.currentValues();
    ASSERT_TRUE(options.takeParameters(items.at(0), values));
    EXPECT_TRUE(values.setupMessage);
    EXPECT_EQ(values.setupCommandLine, QStringLiteral("Insert disk 2"));
    EXPECT_EQ(values.gameCommandLine, QStringLiteral("DOOM.EXE -fast"));
    EXPECT_EQ(values.name, QStringLiteral("Keen")) << "only the parameters are taken";
}

TEST_F(gameOptionsTest, reloadingFromThePackageAndItsFailure) {
    const gameHandle game = importedGame(QStringLiteral("Doom"), "zip picture");
    game->setGameCommandLine(QStringLiteral("CHANGED.EXE"));
    gameOptionsClass options(m_games, game);

    configurationItem item;
    // Reloading from the package gives a configuration item that is not the game's own.
    ASSERT_TRUE(options.reloadParametersFromZip(item));
    EXPECT_EQ(item.text, QStringLiteral("Doom"));
    EXPECT_FALSE(options.isOwnConfiguration(item));
    gameOptionsValues values = options.currentValues();
    // The package's command line replaces the edited one in the values only; the game itself still
    // holds CHANGED.EXE.
    ASSERT_TRUE(options.takeParameters(item, values));
    EXPECT_EQ(values.gameCommandLine, QStringLiteral("GAME.EXE"));
    EXPECT_EQ(game->getGameCommandLine(), QStringLiteral("CHANGED.EXE"));

    QString picture;
    // The picture is extracted to a file whose path comes back in picture.
    ASSERT_TRUE(options.reloadSnapshotFromZip(picture));
    EXPECT_EQ(testFolder::read(picture), "zip picture");
    EXPECT_TRUE(notices().isEmpty());

    // With the package gone, each reload fails and shows the same notice once, so there are two
    // notices in all.
    QFile::remove(game->getInputFile());
    EXPECT_FALSE(options.reloadParametersFromZip(item));
    EXPECT_FALSE(options.reloadSnapshotFromZip(picture));
    EXPECT_EQ(noticeTexts(), QStringList(2, messageText(Message::CannotReloadFromPackage)));
}

TEST_F(gameOptionsTest, loadingAConfigurationFile) {
    const gameHandle game = importedGame(QStringLiteral("Doom"));
    gameOptionsClass options(m_games, game);
    configurationItem item;
    // A missing file and a file that is not a configuration each fail with their own notice, in
    // that order.
    EXPECT_FALSE(options.loadConfigurationFile(m_main.file(QStringLiteral("none.pmr")), item));
    const QString bad = m_main.write(QStringLiteral("bad.pmr"), "not a configuration");
    EXPECT_FALSE(options.loadConfigurationFile(bad, item));
    EXPECT_EQ(noticeTexts(), (QStringList{messageText(Message::FileNotFound),
                                          messageText(Message::FileHoldsNoConfig)}));

    gameConfigFileClass good;
    good.setPath(m_main.file(QStringLiteral("Elsewhere/Good.pmr")));
    QDir().mkpath(m_main.file(QStringLiteral("Elsewhere")));
    good.setGameCommandLine(QStringLiteral("GOOD.EXE"));
    ASSERT_TRUE(good.dumpFile());
    ASSERT_TRUE(options.loadConfigurationFile(good.getPath(), item));
    // The item is labelled with the file name, extension included, unlike the game names used for
    // package items.
    EXPECT_EQ(item.text, QStringLiteral("Good.pmr"));
    gameOptionsValues values;
    ASSERT_TRUE(options.takeParameters(item, values));
    EXPECT_EQ(values.gameCommandLine, QStringLiteral("GOOD.EXE"));
    // The loaded file is also brought among the configuration files, under item.baseName.
    EXPECT_TRUE(configFiles().contains(item.baseName + QStringLiteral(".pmr")));
}

TEST_F(gameOptionsTest, scummVMIdsTakeOnlyIdentifiersFromTheAddedList) {
    // The added-games list mixes a new identifier, an uppercase one, a blank line, an option-like
    // line and one with a colon.
    const QString list = m_main.write(QStringLiteral("Config/Emulators/ScummVM/AddedGames.txt"),
                                      "newgame\r\nMONKEY\r\n\r\n--logfile=/tmp/x\r\nother:id\r\n");
    // Q_UNUSED only silences the unused-variable warning; the write at that fixed path is what
    // matters.
    Q_UNUSED(list);
    const QStringList ids = gameOptionsClass::scummVMIds();
    EXPECT_EQ(gameOptionsClass::standardScummVMIds().size(), 93);
    // 95 is 93 plus two, and the checks show those two are newgame and other:id. MONKEY and the
    // blank line add nothing, and the option-like line is refused.
    EXPECT_EQ(ids.size(), 95);
    EXPECT_TRUE(ids.contains(QStringLiteral("newgame")));
    EXPECT_TRUE(ids.contains(QStringLiteral("other:id")));
    EXPECT_FALSE(ids.contains(QStringLiteral("--logfile=/tmp/x")));
}

} // namespace
