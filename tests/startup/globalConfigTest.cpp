/*
 * Checks the single globalConfig instance: the paths and settings it holds after a reset, which
 * values a reset keeps, and how the main form's geometry is defaulted and clamped on a 1280 by
 * 1024 test screen. Every test starts and ends with resetForTests, so each sees fresh defaults
 * whatever an earlier test changed. Paths are compared in the form normalizeFolderPath gives,
 * ending in a slash, since subfolders are built by appending to them.
 */
#include "startup/globalConfig.h"
#include "platform/environment.h"
#include "platform/screenInfo.h"
#include "util/foldersUtils.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {

class globalConfigTest : public ::testing::Test {
protected:
    void SetUp() override { m_config.resetForTests(); }
    void TearDown() override { m_config.resetForTests(); }

    // The reference binds at construction to the one instance, so the fixture and the code under
    // test share its state.
    globalConfig &m_config = globalConfig::instance();
};

TEST_F(globalConfigTest, isOneInstance) {
    EXPECT_EQ(&globalConfig::instance(), &m_config);
}

// Paths derive from the executable's folder: the drive is its root, the emulators and zip games
// lie below its Data/ folder, and the game source defaults to the user's desktop. Folders chosen
// while the program runs (hard disk, registry, temp, last install) and the language start empty.
TEST_F(globalConfigTest, pathsAfterReset) {
    const QString exe = normalizeFolderPath(QCoreApplication::applicationDirPath());
    EXPECT_EQ(m_config.getPelmaroExecutablePath(), exe);
    EXPECT_EQ(m_config.getPelmaroExecutableDrive(), getDriveRoot(exe));
    EXPECT_TRUE(exe.startsWith(m_config.getPelmaroExecutableDrive()));
    EXPECT_EQ(m_config.getDosboxPath(), exe + QStringLiteral("Data/Emulators/Dosbox/"));
    EXPECT_EQ(m_config.getScummVMPath(), exe + QStringLiteral("Data/Emulators/ScummVM/"));
    EXPECT_EQ(m_config.getLastImportedPath(), exe + QStringLiteral("Data/ZipGames/"));
    EXPECT_EQ(m_config.getLastGameOutputPath(), exe + QStringLiteral("Data/ZipGames/"));
    EXPECT_EQ(m_config.getLastGameSourcePath(), normalizeFolderPath(userDesktopFolder()));
    for (const QString &empty :
         {m_config.getHardDiskPelmaroPath(), m_config.getHardDiskPelmaroConfigPath(),
          m_config.getHardDiskPelmaroDrive(), m_config.getRegistryPath(), m_config.getTempPath(),
          m_config.getLastInstallPath(), m_config.getLanguageString()})
        EXPECT_TRUE(empty.isEmpty());
}

// USERPROFILE set to "/home/someone//" gives "/home/someone/Desktop/": the doubled slash is folded
// and Desktop/ is appended, because reset() reads the variable afresh. The earlier value, or its
// absence, is put back afterwards; EXPECT rather than ASSERT lets that restoring run even when the
// check fails.
TEST_F(globalConfigTest, desktopDefaultFollowsUserProfile) {
    const QByteArray saved = qgetenv("USERPROFILE");
    const bool wasSet = qEnvironmentVariableIsSet("USERPROFILE");
    qputenv("USERPROFILE", "/home/someone//");
    m_config.reset();
    EXPECT_EQ(m_config.getLastGameSourcePath(), QStringLiteral("/home/someone/Desktop/"));
    if (wasSet)
        qputenv("USERPROFILE", saved);
    else
        qunsetenv("USERPROFILE");
}

TEST_F(globalConfigTest, settingsAfterReset) {
    // Change everything first, so that reset has something to undo.
    m_config.setHardDiskPelmaroPath(QStringLiteral("/x/"));
    m_config.setTempPath(QStringLiteral("/x/Temp/"));
    m_config.setSortForDosbox(true);
    m_config.setSortForScummvm(true);
    m_config.setSortForWindows(true);
    m_config.setSortForFavourite(true);
    m_config.setSortForCD(true);
    m_config.setSortForInstalled(true);
    m_config.setSortForalpha(false);
    m_config.setDosboxVersion(QStringLiteral("0.74"));
    m_config.setScummVMVersion(QStringLiteral("2.7"));
    m_config.setDefaultFullScreen(true);
    m_config.setDefaultSound(false);
    m_config.setDefaultShowGameNotes(false);
    m_config.setLastInstallPath(QStringLiteral("/x/"));
    m_config.setLastSelectedListIndex(7);
    m_config.setPelmaroFormWindowState(2);
    m_config.setLanguageString(QStringLiteral("English"));
    m_config.setLaunchedFromCd(true);
    m_config.setLaunchedWithQuickModeCheck(true);
    m_config.setCdRomProfile(true);
    m_config.setCheckForZipPresenceOnStart(true);
    m_config.setDontAskAnyMoreStatus(false);
    m_config.setDontAskAnyMoreAnswer(true);
    m_config.setAutomaticZipFileInfo();
    m_config.setAutomaticInstallFolderInfo();
    m_config.setConfigFileWasPresent(true);
    // The sleep timer value, the language handle and the produced list are set as well, to show
    // below that reset leaves them as they were.
    m_config.setSleepTimerVal(1);
    auto *language = reinterpret_cast<languageClass *>(&m_config);
    m_config.setLanguageHndl(language);
    m_config.getProducedConfigFileList().append(QStringLiteral("Doom.pmr"));

    // After this one reset every value set above must be back at its default; the defaults are not
    // all false, since alphabetical sort, sound, game notes and the don't-ask status come back
    // true.
    m_config.reset();

    EXPECT_TRUE(m_config.getHardDiskPelmaroPath().isEmpty());
    EXPECT_TRUE(m_config.getTempPath().isEmpty());
    EXPECT_FALSE(m_config.isSortForDosboxSet());
    EXPECT_FALSE(m_config.isSortForScummVMSet());
    EXPECT_FALSE(m_config.isSortForWindowsSet());
    EXPECT_FALSE(m_config.isSortForFavouriteSet());
    EXPECT_FALSE(m_config.isSortForCDSet());
    EXPECT_FALSE(m_config.isSortForInstalledSet());
    EXPECT_TRUE(m_config.isSortForAlphaSet());
    EXPECT_EQ(m_config.getDosboxVersion(), QStringLiteral("0.65"));
    EXPECT_EQ(m_config.getScummVMVersion(), QStringLiteral("0.65"));
    EXPECT_FALSE(m_config.getDefaultFullScreen());
    EXPECT_TRUE(m_config.getDefaultSound());
    EXPECT_TRUE(m_config.getDefaultShowGameNotes());
    EXPECT_TRUE(m_config.getLastInstallPath().isEmpty());
    EXPECT_EQ(m_config.getLastSelectedListIndex(), 0);
    EXPECT_EQ(m_config.getPelmaroFormWindowState(), 0);
    EXPECT_TRUE(m_config.getLanguageString().isEmpty());
    EXPECT_FALSE(m_config.getLaunchedFromCd());
    EXPECT_FALSE(m_config.getLaunchedWithQuickModeCheck());
    EXPECT_FALSE(m_config.isCdRomProfile());
    EXPECT_FALSE(m_config.getCheckForZipPresenceOnStart());
    EXPECT_TRUE(m_config.getDontAskAnyMoreStatus());
    EXPECT_FALSE(m_config.getDontAskAnyMoreAnswer());
    EXPECT_FALSE(m_config.isAutomaticZipFileInfoSet());
    EXPECT_FALSE(m_config.isAutomaticInstallFolderInfoSet());
    EXPECT_FALSE(m_config.getConfigFileWasPresent());
    // Kept by reset.
    EXPECT_EQ(m_config.getLanguageHndl(), language);
    EXPECT_EQ(m_config.getSleepTimerVal(), 1);
    EXPECT_EQ(m_config.getProducedConfigFileList().names(),
              QStringList{QStringLiteral("Doom.pmr")});
}

// The two relocation setters take no argument and only raise their flag; a second call leaves it
// raised.
TEST_F(globalConfigTest, relocationFlagsStaySet) {
    m_config.setAutomaticZipFileInfo();
    m_config.setAutomaticZipFileInfo();
    EXPECT_TRUE(m_config.isAutomaticZipFileInfoSet());
    m_config.setAutomaticInstallFolderInfo();
    EXPECT_TRUE(m_config.isAutomaticInstallFolderInfoSet());
}

// getProducedConfigFileList hands out a reference to one list held by the instance, so appends
// through any reference, including a fresh instance() call, land in that list in order.
TEST_F(globalConfigTest, producedConfigFileListIsOneGrowingList) {
    usedNameList &list = m_config.getProducedConfigFileList();
    EXPECT_TRUE(list.isEmpty());
    list.append(QStringLiteral("Doom.pmr"));
    m_config.getProducedConfigFileList().append(QStringLiteral("Doom_1.pmr"));
    EXPECT_EQ(&m_config.getProducedConfigFileList(), &list);
    EXPECT_EQ(globalConfig::instance().getProducedConfigFileList().names(),
              (QStringList{QStringLiteral("Doom.pmr"), QStringLiteral("Doom_1.pmr")}));
    EXPECT_TRUE(list.contains(QStringLiteral("Doom_1.pmr")));
}

TEST_F(globalConfigTest, geometryDefaultsOnTheTestScreen) {
    // 1280 x 1024 pixels at 96 dpi: 15 twips per pixel. The first start
    // takes three quarters of the screen's height and the comfortable width,
    // centred.
    ASSERT_EQ(screenInfo::widthPixels(), 1280);
    // Every number below rests on this screen, so the test stops at once if it differs.
    ASSERT_EQ(screenInfo::heightPixels(), 1024);
    ASSERT_DOUBLE_EQ(screenInfo::twipsPerPixelX(), 15.0);
    ASSERT_DOUBLE_EQ(screenInfo::twipsPerPixelY(), 15.0);
    // Width 1000 px gives 15000 twips and height 768 px gives 11520; left is (1280 - 1000) * 15 /
    // 2 = 2100 and top is (1024 - 768) * 15 / 2 = 1920.
    EXPECT_EQ(m_config.getPelmaroFormWidth(), 1000 * 15);
    EXPECT_EQ(m_config.getPelmaroFormHeight(), 768 * 15);
    EXPECT_EQ(m_config.getPelmaroFormLeft(), (1280 - 1000) * 15 / 2);
    EXPECT_EQ(m_config.getPelmaroFormTop(), (1024 - 768) * 15 / 2);
}

// Each row sets all four values to one number. Left must lie within 0 to 19200 twips (1280 px) and
// top within 0 to 15360 (1024 px), otherwise it falls back to the centred default; width is raised
// to at least 11340 (756 px) and height to at least 6120 (408 px), with no upper limit. For
// example -1 gives the centred left and top and the minimum size, and 11339 keeps its height but
// gets width 11340.
TEST_F(globalConfigTest, geometryClamps) {
    const int centredLeft = (1280 - 1000) * 15 / 2;
    const int centredTop = (1024 - 768) * 15 / 2;
    const struct {
        int value;
        int left;
        int top;
        int width;
        int height;
    } cases[] = {
        {1280 * 15, 1280 * 15, centredTop, 1280 * 15, 1280 * 15}, // left equal to the width kept
        {1280 * 15 + 1, centredLeft, centredTop, 1280 * 15 + 1, 1280 * 15 + 1},
        {1024 * 15, 1024 * 15, 1024 * 15, 1024 * 15, 1024 * 15},
        {1024 * 15 + 1, 1024 * 15 + 1, centredTop, 1024 * 15 + 1, 1024 * 15 + 1},
        {0, 0, 0, 756 * 15, 408 * 15},
        {-1, centredLeft, centredTop, 756 * 15, 408 * 15},
        {756 * 15 - 1, 756 * 15 - 1, 756 * 15 - 1, 756 * 15, 756 * 15 - 1},
        {408 * 15 - 1, 408 * 15 - 1, 408 * 15 - 1, 756 * 15, 408 * 15},
        {408 * 15, 408 * 15, 408 * 15, 756 * 15, 408 * 15},
    };
    for (const auto &c : cases) {
        m_config.setPelmaroFormLeft(c.value);
        m_config.setPelmaroFormTop(c.value);
        m_config.setPelmaroFormWidth(c.value);
        m_config.setPelmaroFormHeight(c.value);
        EXPECT_EQ(m_config.getPelmaroFormLeft(), c.left) << c.value;
        EXPECT_EQ(m_config.getPelmaroFormTop(), c.top) << c.value;
        EXPECT_EQ(m_config.getPelmaroFormWidth(), c.width) << c.value;
        EXPECT_EQ(m_config.getPelmaroFormHeight(), c.height) << c.value;
    }
    // A window state of 1 is stored and read back unchanged.
    m_config.setPelmaroFormWindowState(1);
    EXPECT_EQ(m_config.getPelmaroFormWindowState(), 1);
}

} // namespace
