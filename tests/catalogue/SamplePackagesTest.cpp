// The sample games made at build time (scripts/make-samples.sh) are real
// packages of the program: the first start imports them, Biscia installs and
// plays in the real DOSBox and keeps its record through an archive, and
// Lure of the Temptress starts in the real ScummVM with sound on and off.
#include "catalogue/CatalogueFixture.h"

#include "launch/GameLog.h"
#include "launch/LaunchScripts.h"
#include "launch/SandboxSettings.h"
#include "launch/ScummvmEmulator.h"
#include "support/RealDosbox.h"

#include <QImage>

namespace {

using namespace catalogueFixture;

const QString samplesFolder = QStringLiteral(PELMARO_BUILD_DIR "/Data/ZipGames/");

class SamplePackagesTest : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        // No launch may hang the test.
        setLaunchWaitLimit(120000);
    }
    void TearDown() override {
        setLaunchWaitLimit(0);
        CatalogueTest::TearDown();
    }

    RealDosbox realDosbox;
};

TEST_F(SamplePackagesTest, bisciaComesAtTheFirstStartPlaysAndKeepsItsRecord) {
    const QString sample = samplesFolder + QStringLiteral("Biscia.zip");
    if (!QFileInfo::exists(sample) || RealDosbox::findProgram(QStringLiteral("dosbox")).isEmpty())
        GTEST_SKIP() << "the samples and dosbox are needed (scripts/setup.sh, then a build)";
    const QString zipGames = m_program.file(QStringLiteral("Data/ZipGames/"));
    QDir().mkpath(zipGames);
    ASSERT_TRUE(QFile::copy(sample, zipGames + QStringLiteral("Biscia.zip")));

    m_ui.answers.enqueue(UserAnswer::Yes);
    ASSERT_TRUE(m_games.autoImportGames());
    ASSERT_EQ(names(), QStringList(QStringLiteral("Biscia")));
    const GameHandle game = m_games.shown().getCurrentGame();
    EXPECT_EQ(game->getLoader(), LoaderKind::dosbox);
    EXPECT_EQ(game->getGameCommandLine(), QStringLiteral("BISCIA.COM"));
    // No setup program: the setup command says so instead of running a missing one.
    EXPECT_EQ(game->getSetupCommandLine(), QStringLiteral("__msgbox__"));
    EXPECT_TRUE(game->getDescription().contains(QStringLiteral("BISCIA.SAV")));
    const QImage snapshot(game->getSnapFilePath(), "JPG");
    EXPECT_EQ(snapshot.size(), QSize(640, 400)) << game->getSnapFilePath().toStdString();

    const QString folder = installed(QStringLiteral("Biscia"));
    game->setInstallFolder(folder);
    ASSERT_TRUE(m_games.installCurrentGame());
    // The demo plays by itself until it has eaten five diamonds.
    game->setGameCommandLine(QStringLiteral("BISCIA.COM demo"));
    game->setLoaderExecutablePath(RealDosbox::findProgram(QStringLiteral("dosbox")));
    game->setSoundStatus(GameChoice::off);
    game->setPlayRequestStatus(true);
    m_games.runCurrentGame();
    ASSERT_EQ(TestFolder::read(folder + QStringLiteral("BISCIA.SAV")), "5\r\n");

    // "Sì" to the archive question: the record goes into the package and
    // comes back with the next install.
    m_ui.answers.enqueue(UserAnswer::Yes);
    ASSERT_TRUE(m_games.uninstallCurrentGame());
    EXPECT_FALSE(QFileInfo::exists(folder));
    game->setInstallFolder(folder);
    ASSERT_TRUE(m_games.installCurrentGame());
    EXPECT_EQ(TestFolder::read(folder + QStringLiteral("BISCIA.SAV")), "5\r\n");
}

// Sound on and sound off: ScummVM must start the game either way (the null
// audio driver once made it end Lure at once).
class ScummvmSampleTest : public SamplePackagesTest,
                          public ::testing::WithParamInterface<GameChoice> {};

TEST_P(ScummvmSampleTest, lureStartsInTheRealScummVM) {
    const QString sample = samplesFolder + QStringLiteral("Lure of the Temptress (Italiano).zip");
    const QString scummvm = RealDosbox::findProgram(QStringLiteral("scummvm"));
    if (!QFileInfo::exists(sample) || scummvm.isEmpty())
        GTEST_SKIP() << "scummvm and the lure-of-the-temptress package are needed "
                        "(scripts/setup.sh, then a build)";
    const GameHandle game = import(sample);
    ASSERT_TRUE(game);
    EXPECT_EQ(game->getLoader(), LoaderKind::scummVM);
    EXPECT_EQ(game->getScummVMGameId(), QStringLiteral("lure"));
    const QString folder = installed(QStringLiteral("Lure"));
    game->setInstallFolder(folder);
    ASSERT_TRUE(m_games.installCurrentGame());
    EXPECT_FALSE(QFileInfo(folder + QStringLiteral("lure.dat")).isSymLink());
    EXPECT_GT(QFileInfo(folder + QStringLiteral("lure.dat")).size(), 100000);

    ScummvmEmulator settings;
    ASSERT_TRUE(settings.createStandardIni());
    game->setLoaderExecutablePath(scummvm);
    game->setSoundStatus(GetParam());
    game->setFullScreenStatus(GameChoice::off);
    // This machine may have no text editor for the notes; they are not what is tested here.
    game->setShowGameNotesStatus(GameChoice::off);
    game->setPlayRequestStatus(true);
    // The game runs until the wait limit ends it.
    setLaunchWaitLimit(15000);
    m_games.runCurrentGame();

    // It plays in the sandbox; what it says is kept in the game's log.
    EXPECT_TRUE(playsInSandbox());
    const QByteArray written = TestFolder::read(gameLogPath(game->getName()));
    EXPECT_TRUE(written.contains("Running Lure of the Temptress (VGA/DOS/Italian)"))
        << written.data();
    EXPECT_FALSE(written.contains("unsupported music type")) << written.data();
    EXPECT_TRUE(m_ui.shown.isEmpty()) << m_ui.texts().join(QLatin1Char('|')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(soundOnAndOff, ScummvmSampleTest,
                         ::testing::Values(GameChoice::on, GameChoice::off),
                         [](const ::testing::TestParamInfo<GameChoice> &sound) {
                             return sound.param == GameChoice::on ? "soundOn" : "soundOff";
                         });

} // namespace
