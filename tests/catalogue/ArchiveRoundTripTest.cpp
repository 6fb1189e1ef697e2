// A saved game survives an uninstall: a package built here is imported and
// installed, the DOS program runs in the real DOSBox and writes its file,
// the uninstall archives the game first, and the next install brings the
// file back.
#include "catalogue/CatalogueFixture.h"

#include "catalogue/GameArchiving.h"
#include "language/Message.h"
#include "launch/LaunchScripts.h"
#include "support/RealDosbox.h"

namespace {

using namespace catalogueFixture;

class ArchiveRoundTripTest : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        if (!RealDosbox::isAvailable())
            GTEST_SKIP() << RealDosbox::missingTools;
        // No launch may hang the test.
        setLaunchWaitLimit(120000);
    }
    void TearDown() override {
        setLaunchWaitLimit(0);
        CatalogueTest::TearDown();
    }

    RealDosbox realDosbox;
};

TEST_F(ArchiveRoundTripTest, theSavedFileIsBackAfterUninstallingAndInstallingAgain) {
    const GameHandle game =
        import(logRunPackage(QStringLiteral("Round Trip"), QStringLiteral("GAME.COM play")));
    ASSERT_TRUE(game);
    ASSERT_EQ(m_games.shown().getCurrentGame(), game);
    const QString folder = installed(QStringLiteral("Round Trip"));
    game->setInstallFolder(folder);
    ASSERT_TRUE(m_games.installCurrentGame());
    EXPECT_FALSE(GameArchiving(*game).hasChangesSinceInstall())
        << "a fresh install holds the package";

    game->setLoaderExecutablePath(RealDosbox::executable(m_main.path()));
    game->setSoundStatus(GameChoice::off);
    game->setPlayRequestStatus(true);
    m_games.runCurrentGame();
    ASSERT_EQ(TestFolder::read(folder + QStringLiteral("PELMARO.LOG")), "play\r\n");
    EXPECT_TRUE(GameArchiving(*game).hasChangesSinceInstall());

    // "Sì": archived, then uninstalled.
    m_ui.shown.clear();
    m_ui.answers.enqueue(UserAnswer::Yes);
    ASSERT_TRUE(m_games.uninstallCurrentGame());
    ASSERT_EQ(questions().size(), 1);
    EXPECT_TRUE(questions().first().text.contains(messageText(Message::ArchiveBeforeUninstall)));
    EXPECT_FALSE(game->isInstalled());
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(
        zipFixtures::runTool(QStringLiteral("unzip"),
                             {QStringLiteral("-t"), QStringLiteral("-q"), game->getInputFile()})
            .exitCode,
        0);

    game->setInstallFolder(folder);
    ASSERT_TRUE(m_games.installCurrentGame());
    EXPECT_EQ(TestFolder::read(folder + QStringLiteral("PELMARO.LOG")), "play\r\n");
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("GAME.COM")));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("Pelmaro_go.sh")))
        << "launch files stay out of the package";

    // And the game runs again from there, appending to its file.
    m_games.runCurrentGame();
    EXPECT_EQ(TestFolder::read(folder + QStringLiteral("PELMARO.LOG")), "play\r\nplay\r\n");
}

} // namespace
