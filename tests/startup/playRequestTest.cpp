// `pelmaro --play ID`: the game with that identifier is played as the Play
// button plays it (here the DOS test program in the real DOSBox), from the
// catalogue as a start reads it; an unknown identifier, a game that is not
// installed, one whose install folder is gone and a launch that cannot start
// are told to the user, and nothing is installed.
#include "startup/playRequest.h"

#include "catalogue/catalogueFixture.h"
#include "language/Message.h"
#include "language/currentMessage.h"
#include "launch/launchScripts.h"
#include "support/RealDosbox.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

using namespace catalogueFixture;

class playRequestTest : public catalogueTest {
protected:
    void TearDown() override {
        setLaunchWaitLimit(0);
        catalogueTest::TearDown();
    }

    RealDosbox realDosbox;
};

TEST_F(playRequestTest, theGameWithTheIdentifierIsPlayedInTheRealDosbox) {
    if (!RealDosbox::isAvailable())
        GTEST_SKIP() << RealDosbox::missingTools;
    setLaunchWaitLimit(120000);
    ASSERT_TRUE(import(package(QStringLiteral("Other.zip"), QStringLiteral("Other"))));
    const gameHandle game =
        import(logRunPackage(QStringLiteral("Shortcut"), QStringLiteral("GAME.COM shortcut")));
    ASSERT_TRUE(game);
    const QString folder = installed(QStringLiteral("Shortcut"));
    game->setInstallFolder(folder);
    ASSERT_TRUE(m_games.installCurrentGame());
    game->setSoundStatus(gameChoice::off);
    // As a start leaves the game after reading Pelmaro.cfg: its launch
    // parameters wait in Config/Games/, and no emulator was looked up for it.
    ASSERT_EQ(game->getConfigFileName(), QStringLiteral("Shortcut.pmr"));
    ASSERT_TRUE(configFiles().contains(QStringLiteral("Shortcut.pmr")));
    game->getConfigFileHndl()->reset();
    ASSERT_EQ(game->getLoader(), loaderKind::windows);
    game->setLoaderExecutablePath(QString());
    // Another game is current, as the list left it.
    m_games.setCurrentGameIndex(1);
    m_ui.shown.clear();

    // The identifier as typed in a shortcut, in other letters.
    EXPECT_EQ(playRequest::play(m_games, game->getId().toLower()), playRequest::outcome::played);
    EXPECT_EQ(testFolder::read(folder + QStringLiteral("PELMARO.LOG")), "shortcut\r\n")
        << "played, not set up";
    EXPECT_EQ(m_games.getCurrentGame(), game);
    EXPECT_FALSE(game->isPlayRequested());
    EXPECT_TRUE(m_ui.shown.isEmpty()) << m_ui.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(playRequestTest, aGameThatCannotBePlayedIsToldAndNothingIsInstalled) {
    const gameHandle game = import(package(QStringLiteral("Doom.zip"), QStringLiteral("Doom")));
    ASSERT_TRUE(game);
    const gameHandle gone = import(package(QStringLiteral("Gone.zip"), QStringLiteral("Gone")));
    ASSERT_TRUE(gone);
    gone->setInstallFolder(installed(QStringLiteral("Gone")));
    gone->setInstallStatus(true); // its folder was deleted behind the program's back
    // Installed, but its options give DOSBox a command it cannot take.
    const gameHandle refused =
        import(package(QStringLiteral("Refused.zip"), QStringLiteral("Refused")));
    ASSERT_TRUE(refused);
    refused->setInstallFolder(installed(QStringLiteral("Refused")));
    m_games.setCurrentGameIndex(int(m_games.getList().indexOf(refused)) + 1);
    ASSERT_TRUE(m_games.installCurrentGame());
    const QString quoted = QStringLiteral("GAME.EXE \"x\"");
    refused->setGameCommandLine(quoted);
    ASSERT_TRUE(refused->getConfigFileHndl()->dumpFile());
    const struct {
        const char *label;
        QString id;
        playRequest::outcome outcome;
        int status;
        QString text;
    } cases[] = {
        {"unknown identifier", QStringLiteral("Nothing"), playRequest::outcome::unknownGame, 2,
         currentMessage(Message::PlayUnknownGame) + QStringLiteral(" Nothing")},
        {"not installed", game->getId(), playRequest::outcome::notInstalled, 3,
         currentMessage(Message::PlayNotInstalled)},
        {"install folder gone", gone->getId(), playRequest::outcome::notInstalled, 3,
         currentMessage(Message::InstallFolderMissing) + QStringLiteral(" (") +
             installed(QStringLiteral("Gone")) + QStringLiteral(")")},
        {"launch refused", refused->getId(), playRequest::outcome::launchFailed, 5,
         currentMessage(Message::QuoteInDosCommand) + QStringLiteral(" (") + quoted +
             QStringLiteral(")")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        m_ui.shown.clear();
        const playRequest::outcome result = playRequest::play(m_games, c.id);
        EXPECT_EQ(result, c.outcome);
        EXPECT_EQ(playRequest::exitStatusOf(result), c.status);
        ASSERT_EQ(notices().size(), 1);
        EXPECT_EQ(notices().first().text, c.text);
    }
    EXPECT_FALSE(game->isInstalled());
    EXPECT_FALSE(QFileInfo::exists(installed(QStringLiteral("Doom"))));
    EXPECT_FALSE(QFileInfo::exists(installed(QStringLiteral("Gone"))));
}

TEST(playRequestFind, anExactIdentifierWinsAndAnAmbiguousFoldedOneFindsNothing) {
    gamesClass games;
    for (const char *id : {"Doom", "doom", "Quake"}) {
        auto game = std::make_shared<gameClass>();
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
