// The creation wizard's rules without a window: the checks of its first
// page and of Fine, the offered configurations (and which orphan files go),
// copying parameters and the ScummVM identifiers.
#include "catalogue/GameCreationRules.h"
#include "CatalogueFixture.h"
#include "language/CurrentMessage.h"
#include "language/Language.h"
#include "language/Message.h"
#include "launch/ScummvmEmulator.h"

using catalogueFixture::CatalogueTest;
using catalogueFixture::messageText;

namespace {

class GameCreationRulesTest : public CatalogueTest {
protected:
    // The source folder exists; plain.zip only holds the text "zip", yet the zipAccepted case
    // accepts it, so the first page does not need a valid archive.
    void SetUp() override {
        CatalogueTest::SetUp();
        folder = m_main.file(QStringLiteral("Source/"));
        QDir().mkpath(folder);
        zip = m_main.write(QStringLiteral("plain.zip"), "zip");
        request.sourceKind = GameSourceKind::folder;
        request.source = folder;
        request.package = m_main.file(QStringLiteral("Out/Game.zip"));
    }
    QString folder;
    QString zip;
    NewGameRequest request;
    // Points USERPROFILE at the main folder, where the Desktop the tests create and expect lies.
    ScopedEnvironment profile{"USERPROFILE", m_main.path()};
};

struct SourceCase {
    const char *name;
    GameSourceKind kind;
    // A leading blank keeps the text as given, so it stays a relative path that the check must
    // refuse.
    const char *source;  // relative to the main folder, "" for blank, "/..." absolute
    const char *package; // likewise
    // Otherwise the Message whose text must be shown, followed by the request to choose a valid
    // path.
    int message;         // 0: accepted without a question
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const SourceCase &c, std::ostream *os) {
    *os << c.name;
}

class SourcePageTest : public GameCreationRulesTest,
                       public ::testing::WithParamInterface<SourceCase> {};

TEST_P(SourcePageTest, RefusesWithItsMessage) {
    const SourceCase &c = GetParam();
    // Blank, absolute and blank-led paths pass unchanged, so " Source/" reaches the check
    // untrimmed; any other path is placed in the main folder.
    auto place = [this](const char *text) {
        const QString path = QString::fromUtf8(text);
        return path.isEmpty() || path.startsWith(QLatin1Char('/')) ||
                       path.startsWith(QLatin1Char(' '))
                   ? path
                   : m_main.file(path);
    };
    request.sourceKind = c.kind;
    request.source = place(c.source);
    request.package = place(c.package);
    // The check accepts exactly the cases that expect no message, and then shows nothing at all.
    EXPECT_EQ(checkGameSourceAndPackage(request), c.message == 0);
    if (c.message == 0) {
        EXPECT_TRUE(m_ui.shown.isEmpty());
        return;
    }
    ASSERT_EQ(m_ui.shown.size(), 1);
    EXPECT_EQ(m_ui.shown.first().text,
              messageText(c.message) + QLatin1Char('\n') + messageText(Message::ChooseValidPath));
}

// The name generator turns each case's name into its test name, so a failure reads as, for
// example, SourcePageTest.RefusesWithItsMessage/missingZip.
INSTANTIATE_TEST_SUITE_P(
    catalogue, SourcePageTest,
    ::testing::Values(
        SourceCase{"folderAccepted", GameSourceKind::folder, "Source/", "Out/Game.zip", 0},
        SourceCase{"zipAccepted", GameSourceKind::zipFile, "plain.zip", "Out/Game.ZIP", 0},
        SourceCase{"blankSource", GameSourceKind::folder, "", "Out/Game.zip",
                   Message::SourceFolderInvalid},
        SourceCase{"missingFolder", GameSourceKind::folder, "Nowhere/", "Out/Game.zip",
                   Message::SourceFolderInvalid},
        SourceCase{"relativeFolder", GameSourceKind::folder, " Source/", "Out/Game.zip",
                   Message::SourceFolderInvalid},
        SourceCase{"folderAsZip", GameSourceKind::zipFile, "Source/", "Out/Game.zip",
                   Message::SourcePackageInvalid},
        SourceCase{"missingZip", GameSourceKind::zipFile, "none.zip", "Out/Game.zip",
                   Message::SourcePackageInvalid},
        SourceCase{"packageWithoutZip", GameSourceKind::folder, "Source/", "Out/Game.rar",
                   Message::TargetPackageInvalid},
        SourceCase{"relativePackage", GameSourceKind::folder, "Source/", " Out/Game.zip",
                   Message::TargetPackageInvalid},
        SourceCase{"packageIsAFolder", GameSourceKind::folder, "Source/", "Source.zip/",
                   Message::TargetPackageInvalid},
        SourceCase{"packageInTheSource", GameSourceKind::folder, "Source/", "Source/Game.zip",
                   Message::TargetPackageInvalid},
        SourceCase{"packageBelowTheSource", GameSourceKind::folder, "Source/",
                   "Source/new/Game.zip", Message::TargetPackageInvalid}),
    [](const ::testing::TestParamInfo<SourceCase> &paramInfo) { return paramInfo.param.name; });

// Each question refuses on No and accepts on Yes; the queued answers are used in order, one per
// question shown.
TEST_F(GameCreationRulesTest, TheDesktopAndAnExistingPackageAreAskedAbout) {
    QDir().mkpath(m_main.file(QStringLiteral("Desktop")));
    request.source = m_main.file(QStringLiteral("Desktop"));
    m_ui.answers = QQueue<UserReply>({UserAnswer::No});
    EXPECT_FALSE(checkGameSourceAndPackage(request));
    ASSERT_EQ(questions().size(), 1);
    EXPECT_EQ(questions().first().text, messageText(Message::WholeDesktopIntoPackage));
    EXPECT_EQ(questions().first().title, messageText(Message::UseDesktopFolderTitle));
    m_ui.answers = QQueue<UserReply>({UserAnswer::Yes});
    EXPECT_TRUE(checkGameSourceAndPackage(request));

    request.source = folder;
    m_main.write(QStringLiteral("Out/Game.zip"), "old");
    m_ui.shown.clear();
    m_ui.answers = QQueue<UserReply>({UserAnswer::No});
    EXPECT_FALSE(checkGameSourceAndPackage(request));
    ASSERT_EQ(questions().size(), 1);
    EXPECT_EQ(questions().first().text, messageText(Message::TheFile) + QLatin1Char(' ') +
                                            request.package + QLatin1Char(' ') +
                                            messageText(Message::AlreadyExists) + QLatin1Char(' ') +
                                            messageText(Message::ReplaceIt));
    EXPECT_EQ(questions().first().title, messageText(Message::ReplaceFileTitle));
    m_ui.answers = QQueue<UserReply>({UserAnswer::Yes});
    EXPECT_TRUE(checkGameSourceAndPackage(request));
    // Agreeing to replace the package only accepts the path: the old file keeps its bytes until
    // something writes it.
    EXPECT_EQ(TestFolder::read(request.package), QByteArray("old"));
}

// Each case starts from a valid DOSBox game and changes one thing; an empty message means no text
// check, not always acceptance.
TEST_F(GameCreationRulesTest, FineRefusesWhatTheGameCannotBe) {
    const GameHandle other = import(package(QStringLiteral("Other.zip"), QStringLiteral("Other")));
    struct FineCase {
        const char *name;
        std::function<void(NewGameRequest &)> change;
        QString message;
    };
    const QList<FineCase> cases = {
        {"good", [](NewGameRequest &) {}, QString()},
        {"blankName", [](NewGameRequest &r) { r.name = QStringLiteral("  "); },
         messageText(Message::EnterGameName)},
        {"dosboxWithoutCommand", [](NewGameRequest &r) { r.gameCommandLine = QStringLiteral(" "); },
         messageText(Message::EnterGameCommand)},
        {"windowsWithoutCommand",
         [](NewGameRequest &r) {
             r.loader = LoaderKind::windows;
             r.gameCommandLine.clear();
         },
         messageText(Message::EnterGameCommand)},
        {"noEmulator", [](NewGameRequest &r) { r.loader = LoaderKind::none; },
         messageText(Message::EnterGameCommand)},
        {"scummVMWithoutCommand",
         [](NewGameRequest &r) {
             r.loader = LoaderKind::scummVM;
             r.gameCommandLine.clear();
         },
         QString()},
        {"packageOfAnotherGame", [&other](NewGameRequest &r) { r.package = other->getInputFile(); },
         QString()},
        {"imageWithoutName",
         [](NewGameRequest &r) {
             r.usesCdrom = true;
             r.cdromType = CdromKind::dosboxImage;
             r.cdromImageFile = QStringLiteral(" ");
         },
         messageText(Message::EnterImageToMount)},
        {"physicalDriveWithoutImage",
         [](NewGameRequest &r) {
             // A physical drive needs no image name, unlike a DOSBox image.
             r.usesCdrom = true;
             r.cdromType = CdromKind::physicalDrive;
         },
         QString()},
    };
    for (const FineCase &c : cases) {
        SCOPED_TRACE(c.name);
        NewGameRequest r = request;
        r.name = QStringLiteral("Game");
        r.loader = LoaderKind::dosbox;
        r.gameCommandLine = QStringLiteral("GAME.EXE");
        c.change(r);
        m_ui.shown.clear();
        // This message holds the package path in its middle, so only its start and its end, with
        // the other game's name in brackets, are compared.
        const bool usedPackage = QLatin1String(c.name) == QLatin1String("packageOfAnotherGame");
        EXPECT_EQ(checkNewGame(r, m_games), c.message.isEmpty() && !usedPackage);
        if (usedPackage) {
            ASSERT_EQ(m_ui.shown.size(), 1);
            EXPECT_TRUE(
                m_ui.shown.first().text.startsWith(messageText(Message::GameAlreadyLinkedToFile)));
            EXPECT_TRUE(m_ui.shown.first().text.endsWith(QStringLiteral(" (Other).\n") +
                                                         messageText(Message::ChooseAnotherFile)));
        } else if (!c.message.isEmpty()) {
            ASSERT_EQ(m_ui.shown.size(), 1);
            EXPECT_EQ(m_ui.shown.first().text, c.message);
        }
    }
    // canFinishNewGame needs an emulator and, except for ScummVM, a command that is not blank.
    EXPECT_FALSE(canFinishNewGame(LoaderKind::none, QStringLiteral("GAME.EXE")));
    EXPECT_FALSE(canFinishNewGame(LoaderKind::dosbox, QStringLiteral(" ")));
    EXPECT_TRUE(canFinishNewGame(LoaderKind::windows, QStringLiteral("GAME.EXE")));
    EXPECT_TRUE(canFinishNewGame(LoaderKind::scummVM, QString()));
}

// The four added records leave the list of configurations, but only the orphan file directly
// inside Config/Games is deleted.
TEST_F(GameCreationRulesTest, OnlyOrphanFilesInsideTheGamesFolderAreDeleted) {
    const GameHandle kept = import(package(QStringLiteral("Kept.zip"), QStringLiteral("Kept")));
    const QString games = m_main.file(QStringLiteral("Config/Games/"));
    auto config = [this](const QString &path) {
        auto made = std::make_shared<GameConfigFile>();
        made->setPath(path);
        m_games.getConfigs().append(made);
        return made;
    };
    // An orphan in Config/Games/; one outside it; one whose file a game
    // names in other capitals; a link in Config/Games/ to a file outside.
    const QString orphan = m_main.write(QStringLiteral("Config/Games/Orphan.pmr"), "orphan");
    const QString outside = m_main.write(QStringLiteral("Elsewhere/Outside.pmr"), "outside");
    const QString target = m_main.write(QStringLiteral("Elsewhere/Target.pmr"), "target");
    ASSERT_TRUE(QFile::link(target, games + QStringLiteral("Link.pmr")));
    // A record naming the kept game's file in capitals; its file must outlive the cleanup.
    const QString shared = games + kept->getConfigFileName().toUpper();
    config(orphan);
    config(outside);
    config(games + QStringLiteral("Link.pmr"));
    config(shared);

    // Only the imported game is offered, captioned with its name, and its choice name is the file
    // name without .pmr.
    const QList<ConfigurationChoice> choices = configurationChoices(m_games);
    ASSERT_EQ(choices.size(), 1);
    EXPECT_EQ(choices.first().caption, QStringLiteral("Kept"));
    EXPECT_EQ(choices.first().configName + QStringLiteral(".pmr"), kept->getConfigFileName());
    EXPECT_EQ(m_games.getConfigs().size(), 1);

    EXPECT_FALSE(QFileInfo::exists(orphan));
    EXPECT_TRUE(QFileInfo::exists(outside));
    EXPECT_TRUE(QFileInfo::exists(target));
    // The link itself stays, as does the file it points to.
    EXPECT_TRUE(QFileInfo(games + QStringLiteral("Link.pmr")).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(games + kept->getConfigFileName()));
}

TEST_F(GameCreationRulesTest, CopiedParametersTurnAMsgboxSetupIntoAMessage) {
    GameConfigFile config;
    config.setLoader(LoaderKind::dosbox);
    config.setGameCommandLine(QStringLiteral("RUN.BAT"));
    config.setSetupCommandLine(QStringLiteral("__MSGBOX__ Use F1"));
    config.setBootableStatus(true);
    config.setCdromStatus(true);
    config.setCdromType(CdromKind::daemonToolsImage);
    config.setCdromImageFile(QStringLiteral("disc.iso"));
    config.setRunSetupAtFirstLaunch(true);
    NewGameRequest copied;
    copied.runSetupAtFirstLaunch = true;
    // The leading marker makes the setup a message, and runSetupAtFirstLaunch ends false though
    // both config and request held true.
    copyParameters(config, copied);
    EXPECT_EQ(copied.loader, LoaderKind::dosbox);
    EXPECT_EQ(copied.gameCommandLine, QStringLiteral("RUN.BAT"));
    EXPECT_TRUE(copied.setupIsMessage);
    EXPECT_EQ(copied.setupCommandLine, QStringLiteral("Use F1"));
    EXPECT_TRUE(copied.bootable);
    EXPECT_TRUE(copied.usesCdrom);
    EXPECT_EQ(copied.cdromType, CdromKind::daemonToolsImage);
    EXPECT_EQ(copied.cdromImageFile, QStringLiteral("disc.iso"));
    EXPECT_FALSE(copied.runSetupAtFirstLaunch);

    // Every "__msgbox__" followed by a blank leaves the text, as in the game
    // options; only a leading one makes the text a message.
    const struct {
        const char *stored;
        bool message;
        const char *shown;
    } setups[] = {
        {"SETUP.EXE", false, "SETUP.EXE"},
        {"__msgbox__ Press __MSGBOX__ F1", true, "Press F1"},
        {"__msgbox__ __msgbox__ Twice", true, "Twice"},
        {"SETUP.EXE __msgbox__ /q", false, "SETUP.EXE /q"},
        {"__msgbox__No blank", true, "__msgbox__No blank"},
    };
    // The same request is reused, so every field checked here must be set anew by each copy.
    for (const auto &setup : setups) {
        config.setSetupCommandLine(QString::fromUtf8(setup.stored));
        copyParameters(config, copied);
        EXPECT_EQ(copied.setupIsMessage, setup.message) << setup.stored;
        EXPECT_EQ(copied.setupCommandLine, QString::fromUtf8(setup.shown)) << setup.stored;
    }
}

TEST_F(GameCreationRulesTest, ScummVMIdentifiersAreCompletedFromTheUsersList) {
    // The built-in list holds 93 identifiers before the user's file exists.
    EXPECT_EQ(scummVMIdentifiers().size(), 93);
    // CRLF lines: the blank line and the option line add nothing, MONKEY adds no entry, and "
    // other  " is trimmed, so 93 grows to 95.
    m_main.write(QStringLiteral("Config/Emulators/ScummVM/AddedGames.txt"),
                 "newgame\r\n\r\nMONKEY\r\n--logfile=/tmp/x\r\n  other  \r\n");
    const QStringList ids = scummVMIdentifiers();
    EXPECT_EQ(ids.size(), 95);
    EXPECT_TRUE(ids.contains(QStringLiteral("newgame")));
    EXPECT_TRUE(ids.contains(QStringLiteral("other")));
    EXPECT_FALSE(ids.contains(QStringLiteral("--logfile=/tmp/x")));
    // The merged list stays sorted: "activity" first, "zak" last.
    EXPECT_EQ(ids.first(), QStringLiteral("activity"));
    EXPECT_EQ(ids.last(), QStringLiteral("zak"));
}

TEST_F(GameCreationRulesTest, DefaultPathsFollowTheLastFoldersWhileTheyExist) {
    Settings &config = Settings::instance();
    // Remembered folders that no longer exist give way to the Desktop and the program's
    // Data/ZipGames folder.
    config.setLastGameSourcePath(m_main.file(QStringLiteral("Gone/")));
    config.setLastGameOutputPath(m_main.file(QStringLiteral("Gone/")));
    EXPECT_EQ(defaultGameSourcePath(), m_main.file(QStringLiteral("Desktop/")));
    EXPECT_EQ(defaultGamePackagePath(),
              m_program.file(QStringLiteral("Data/ZipGames/Nuovo gioco.zip")));
    config.setLastGameSourcePath(folder);
    config.setLastGameOutputPath(folder);
    EXPECT_EQ(defaultGameSourcePath(), folder);
    EXPECT_EQ(defaultGamePackagePath(), folder + QStringLiteral("Nuovo gioco.zip"));

    // The name comes from the message table: it follows the language.
    Language english;
    english.setMsg(Message::NewGamePackageName, QStringLiteral("New game.zip"));
    setCurrentLanguage(&english);
    // The package name comes from the current language's message table.
    EXPECT_EQ(defaultGamePackagePath(), folder + QStringLiteral("New game.zip"));
    // A translation holding a slash: the slash becomes an underscore and .zip is added.
    english.setMsg(Message::NewGamePackageName, QStringLiteral("New/game"));
    EXPECT_EQ(defaultGamePackagePath(), folder + QStringLiteral("New_game.zip"))
        << "a translation that is no file name still gives one";
    // Resetting to no language keeps the English table, which lives only in this test, out of
    // later tests.
    setCurrentLanguage(nullptr);
}

// The folder comes from the proposed path whatever its file name; the game name is trimmed, '/',
// ':' and '?' become '_', blank names give the default name, and a taken name gets "_1".
TEST_F(GameCreationRulesTest, ThePackageIsNamedAfterTheGame) {
    const QString out = m_main.file(QStringLiteral("Out/"));
    m_main.write(QStringLiteral("Out/Taken.zip"), "another package");
    const struct {
        const char *name;
        const char *package;
    } cases[] = {
        {"My Test Game", "My Test Game.zip"},
        {"  Spaced  ", "Spaced.zip"},
        {"AC/DC: Live?", "AC_DC_ Live_.zip"},
        {"Taken", "Taken_1.zip"},
        {"", "Nuovo gioco.zip"},
        {"   ", "Nuovo gioco.zip"},
    };
    for (const auto &c : cases) {
        for (const QString &proposed : {QString(out + QStringLiteral("Nuovo gioco.zip")),
                                        QString(out + QStringLiteral("Earlier.zip"))})
            EXPECT_EQ(packagePathForName(proposed, QString::fromUtf8(c.name)),
                      out + QString::fromUtf8(c.package))
                << c.name << " after " << proposed.toStdString();
    }
}

} // namespace
