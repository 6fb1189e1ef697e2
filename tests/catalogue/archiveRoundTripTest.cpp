// A saved game survives an uninstall: a package built here is imported and
// installed, the DOS program runs in the real DOSBox and writes its file,
// the uninstall archives the game first, and the next install brings the
// file back.
#include "catalogue/catalogueFixture.h"

#include "launch/dosboxClass.h"
#include "launch/launchScripts.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

using namespace catalogueFixture;

class archiveRoundTripTest : public catalogueTest {
protected:
    void SetUp() override {
        catalogueTest::SetUp();
        if (QStandardPaths::findExecutable(QStringLiteral("nasm")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("dosbox")).isEmpty())
            GTEST_SKIP() << "nasm and dosbox are needed (scripts/setup.sh installs them)";
        // No launch may hang the test.
        setLaunchWaitLimit(120000);
    }
    void TearDown() override {
        setLaunchWaitLimit(0);
        catalogueTest::TearDown();
    }

    // A DOSBox game whose program appends its command tail to PELMARO.LOG.
    QString buildPackage() {
        const QString source = m_main.file(QStringLiteral("source/"));
        QDir().mkpath(source);
        QProcess nasm;
        nasm.start(QStringLiteral("nasm"),
                   {QStringLiteral("-f"), QStringLiteral("bin"), QStringLiteral("-o"),
                    source + QStringLiteral("GAME.COM"),
                    QStringLiteral(PELMARO_TEST_DATA "/dos/logrun.asm")});
        EXPECT_TRUE(nasm.waitForFinished(60000));
        EXPECT_EQ(nasm.exitCode(), 0) << nasm.readAllStandardError().toStdString();
        gameClass record;
        record.setName(QStringLiteral("Round Trip"));
        record.setLoader(loaderKind::dosbox);
        record.setGameCommandLine(QStringLiteral("GAME.COM play"));
        EXPECT_TRUE(record.writePackageInfoFile(source));
        // The settings travel inside the information file.
        QFile::remove(source + QStringLiteral("Dosbox_cfg.txt"));
        const QString zip = m_main.file(QStringLiteral("Packages/Round Trip.zip"));
        QDir().mkpath(m_main.file(QStringLiteral("Packages")));
        zipFixtures::zipWithTool(source, zip);
        return zip;
    }

    scopedEnvironment video{"SDL_VIDEODRIVER", "dummy"};
    scopedEnvironment audio{"SDL_AUDIODRIVER", "dummy"};
};

TEST_F(archiveRoundTripTest, theSavedFileIsBackAfterUninstallingAndInstallingAgain) {
    const gameHandle game = import(buildPackage());
    ASSERT_TRUE(game);
    ASSERT_EQ(m_games.getCurrentGame(), game);
    const QString folder = installed(QStringLiteral("Round Trip"));
    game->setInstallFolder(folder);
    ASSERT_TRUE(m_games.installCurrentGame());
    EXPECT_FALSE(game->hasChangesSinceInstall()) << "a fresh install holds the package";

    dosboxClass dosbox;
    dosbox.setPath(m_main.file(QStringLiteral("Data/Emulators/Dosbox/")));
    game->setLoaderExecutablePath(dosbox.getExecutablePath());
    game->setSoundStatus(gameChoice::off);
    game->setPlayRequestStatus(true);
    m_games.runCurrentGame();
    ASSERT_EQ(testFolder::read(folder + QStringLiteral("PELMARO.LOG")), "play\r\n");
    EXPECT_TRUE(game->hasChangesSinceInstall());

    // "Sì": archived, then uninstalled.
    m_ui.shown.clear();
    m_ui.answers.enqueue(1);
    ASSERT_TRUE(m_games.uninstallCurrentGame());
    ASSERT_EQ(questions().size(), 1);
    EXPECT_TRUE(questions().first().text.contains(messageText(266)));
    EXPECT_FALSE(game->isInstalled());
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(
        zipFixtures::runTool(QStringLiteral("unzip"),
                             {QStringLiteral("-t"), QStringLiteral("-q"), game->getInputFile()})
            .exitCode,
        0);

    game->setInstallFolder(folder);
    ASSERT_TRUE(m_games.installCurrentGame());
    EXPECT_EQ(testFolder::read(folder + QStringLiteral("PELMARO.LOG")), "play\r\n");
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("GAME.COM")));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("Pelmaro_go.sh")))
        << "launch files stay out of the package";

    // And the game runs again from there, appending to its file.
    m_games.runCurrentGame();
    EXPECT_EQ(testFolder::read(folder + QStringLiteral("PELMARO.LOG")), "play\r\nplay\r\n");
}

} // namespace
