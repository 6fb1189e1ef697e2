// `pelmaro --play ID`: the game with that identifier is played as the Play
// button plays it (here the DOS test program in the real DOSBox), from the
// catalogue as a start reads it; an unknown identifier, a game that is not
// installed, one whose install folder is gone and a launch that cannot start
// are told to the user, and nothing is installed.
#include "startup/PlayRequest.h"

#include "catalogue/CatalogueFixture.h"
#include "language/CurrentMessage.h"
#include "language/Message.h"
#include "launch/LaunchScripts.h"
#include "support/RealDosbox.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

using namespace catalogueFixture;

class PlayRequestTest : public CatalogueTest {
protected:
    void TearDown() override {
        setLaunchWaitLimit(0);
        CatalogueTest::TearDown();
    }

    RealDosbox realDosbox;
};

TEST_F(PlayRequestTest, theGameWithTheIdentifierIsPlayedInTheRealDosbox) {
    if (!RealDosbox::isAvailable())
        GTEST_SKIP() << RealDosbox::missingTools;
    setLaunchWaitLimit(120000);
    ASSERT_TRUE(import(package(QStringLiteral("Other.zip"), QStringLiteral("Other"))));
    const GameHandle game =
        import(logRunPackage(QStringLiteral("Shortcut"), QStringLiteral("GAME.COM shortcut")));
    ASSERT_TRUE(game);
    const QString folder = installed(QStringLiteral("Shortcut"));
    game->setInstallFolder(folder);
    ASSERT_TRUE(m_games.installCurrentGame());
    game->setSoundStatus(GameChoice::off);
    // As a start leaves the game after reading Pelmaro.cfg: its launch
    // parameters wait in Config/Games/, and no emulator was looked up for it.
    ASSERT_EQ(game->getConfigFileName(), QStringLiteral("Shortcut.pmr"));
    ASSERT_TRUE(configFiles().contains(QStringLiteral("Shortcut.pmr")));
    game->configFile()->reset();
    ASSERT_EQ(game->getLoader(), LoaderKind::windows);
    game->setLoaderExecutablePath(QString());
    // Another game is current, as the list left it.
    m_games.shown().setCurrentGameIndex(1);
    m_ui.shown.clear();

    // The identifier as typed in a shortcut, in other letters.
    EXPECT_EQ(playRequest::play(m_games, game->getId().toLower()), playRequest::Outcome::played);
    EXPECT_EQ(TestFolder::read(folder + QStringLiteral("PELMARO.LOG")), "shortcut\r\n")
        << "played, not set up";
    EXPECT_EQ(m_games.shown().getCurrentGame(), game);
    EXPECT_FALSE(game->isPlayRequested());
    EXPECT_TRUE(m_ui.shown.isEmpty()) << m_ui.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(PlayRequestTest, aGameThatCannotBePlayedIsToldAndNothingIsInstalled) {
    const GameHandle game = import(package(QStringLiteral("Doom.zip"), QStringLiteral("Doom")));
    ASSERT_TRUE(game);
    const GameHandle gone = import(package(QStringLiteral("Gone.zip"), QStringLiteral("Gone")));
    ASSERT_TRUE(gone);
    gone->setInstallFolder(installed(QStringLiteral("Gone")));
    gone->setInstallStatus(true); // its folder was deleted behind the program's back
    // Installed, but its options give DOSBox a command it cannot take.
    const GameHandle refused =
        import(package(QStringLiteral("Refused.zip"), QStringLiteral("Refused")));
    ASSERT_TRUE(refused);
    refused->setInstallFolder(installed(QStringLiteral("Refused")));
    m_games.shown().setCurrentGameIndex(int(m_games.getList().indexOf(refused)) + 1);
    ASSERT_TRUE(m_games.installCurrentGame());
    const QString quoted = QStringLiteral("GAME.EXE \"x\"");
    refused->setGameCommandLine(quoted);
    ASSERT_TRUE(refused->configFile()->dumpFile());
    const struct {
        const char *label;
        QString id;
        playRequest::Outcome outcome;
        int status;
        QString text;
    } cases[] = {
        {"unknown identifier", QStringLiteral("Nothing"), playRequest::Outcome::unknownGame, 2,
         currentMessage(Message::PlayUnknownGame) + QStringLiteral(" Nothing")},
        {"not installed", game->getId(), playRequest::Outcome::notInstalled, 3,
         currentMessage(Message::PlayNotInstalled)},
        {"install folder gone", gone->getId(), playRequest::Outcome::notInstalled, 3,
         currentMessage(Message::InstallFolderMissing) + QStringLiteral(" (") +
             installed(QStringLiteral("Gone")) + QStringLiteral(")")},
        {"launch refused", refused->getId(), playRequest::Outcome::launchFailed, 5,
         currentMessage(Message::QuoteInDosCommand) + QStringLiteral(" (") + quoted +
             QStringLiteral(")")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        m_ui.shown.clear();
        const playRequest::Outcome result = playRequest::play(m_games, c.id);
        EXPECT_EQ(result, c.outcome);
        EXPECT_EQ(playRequest::exitStatusOf(result), c.status);
        ASSERT_EQ(notices().size(), 1);
        EXPECT_EQ(notices().first().text, c.text);
    }
    EXPECT_FALSE(game->isInstalled());
    EXPECT_FALSE(QFileInfo::exists(installed(QStringLiteral("Doom"))));
    EXPECT_FALSE(QFileInfo::exists(installed(QStringLiteral("Gone"))));
}

TEST(PlayRequestFind, anExactIdentifierWinsAndAnAmbiguousFoldedOneFindsNothing) {
    Catalogue games;
    for (const char *id : {"Doom", "doom", "Quake"}) {
        auto game = std::make_shared<Game>();
        game->setId(QString::fromLatin1(id));
        game->setName(QString::fromLatin1(id));
        games.addGame(game);
    }
    ASSERT_TRUE(playRequest::findGame(games, QStringLiteral("doom")));
    EXPECT_EQ(playRequest::findGame(games, QStringLiteral("doom"))->getId(),
              QStringLiteral("doom"));
    EXPECT_EQ(playRequest::findGame(games, QStringLiteral("QUAKE"))->getId(),
              QStringLiteral("Quake"));
    EXPECT_FALSE(playRequest::findGame(games, QStringLiteral("DOOM"))) << "two fit";
    EXPECT_FALSE(playRequest::findGame(games, QString()));
}

} // namespace
