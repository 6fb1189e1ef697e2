/*
 * Tests the process-wide Settings instance: the folder paths it derives from the executable's
 * folder, the desktop default taken from USERPROFILE, and the value each setting returns to on
 * reset. Each test calls resetForTests before and after, so a value set in one test never reaches
 * the next. m_config is a reference to the single instance, so changes made through it are seen by
 * every other caller of instance().
 */
#include "settings/Settings.h"
#include "platform/Environment.h"
#include "util/FoldersUtils.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { m_config.resetForTests(); }
    void TearDown() override { m_config.resetForTests(); }

    Settings &m_config = Settings::instance();
};

TEST_F(SettingsTest, isOneInstance) {
    EXPECT_EQ(&Settings::instance(), &m_config);
}

TEST_F(SettingsTest, pathsAfterReset) {
    // normalizeFolderPath ends the folder with a separator, as the 'Data/...' parts appended below
    // without a leading slash show; the emulator, import and output defaults all hang off it.
    const QString exe = normalizeFolderPath(QCoreApplication::applicationDirPath());
    EXPECT_EQ(m_config.getPelmaroExecutablePath(), exe);
    EXPECT_EQ(m_config.getPelmaroExecutableDrive(), getDriveRoot(exe));
    EXPECT_TRUE(exe.startsWith(m_config.getPelmaroExecutableDrive()));
    EXPECT_EQ(m_config.getDosboxPath(), exe + QStringLiteral("Data/Emulators/Dosbox/"));
    EXPECT_EQ(m_config.getScummVMPath(), exe + QStringLiteral("Data/Emulators/ScummVM/"));
    EXPECT_EQ(m_config.getLastImportedPath(), exe + QStringLiteral("Data/ZipGames/"));
    EXPECT_EQ(m_config.getLastGameOutputPath(), exe + QStringLiteral("Data/ZipGames/"));
    // The source of new games defaults to the user's desktop, not the program folder.
    EXPECT_EQ(m_config.getLastGameSourcePath(), normalizeFolderPath(userDesktopFolder()));
    // Paths tied to a hard-disk copy, the registry, temp, the last install and the language string
    // all read as empty after a reset.
    for (const QString &empty :
         {m_config.getHardDiskPelmaroPath(), m_config.getHardDiskPelmaroConfigPath(),
          m_config.getHardDiskPelmaroDrive(), m_config.getRegistryPath(), m_config.getTempPath(),
          m_config.getLastInstallPath(), m_config.getLanguageString()})
        EXPECT_TRUE(empty.isEmpty());
}

TEST_F(SettingsTest, desktopDefaultFollowsUserProfile) {
    const QByteArray saved = qgetenv("USERPROFILE");
    const bool wasSet = qEnvironmentVariableIsSet("USERPROFILE");
    // The doubled trailing slash shows the profile path is normalized before Desktop/ is appended:
    // '/home/someone//' gives '/home/someone/Desktop/'.
    qputenv("USERPROFILE", "/home/someone//");
    // reset has to run after the variable changes, because the desktop default is computed when
    // reset runs.
    m_config.reset();
    EXPECT_EQ(m_config.getLastGameSourcePath(), QStringLiteral("/home/someone/Desktop/"));
    // The variable is restored, or unset if it was absent, so later tests see the original
    // environment.
    if (wasSet)
        qputenv("USERPROFILE", saved);
    else
        qunsetenv("USERPROFILE");
}

TEST_F(SettingsTest, settingsAfterReset) {
    // Change everything first, so that reset has something to undo.
    m_config.setHardDiskPelmaroPath(QStringLiteral("/x/"));
    m_config.setTempPath(QStringLiteral("/x/Temp/"));
    m_config.setDosboxFilterOn(true);
    m_config.setScummvmFilterOn(true);
    m_config.setWindowsFilterOn(true);
    m_config.setFavouriteFilterOn(true);
    m_config.setCdFilterOn(true);
    m_config.setInstalledFilterOn(true);
    m_config.setAlphabeticalOrderOn(false);
    m_config.setDosboxVersion(QStringLiteral("0.74"));
    m_config.setScummVMVersion(QStringLiteral("2.7"));
    m_config.setDefaultFullScreen(true);
    m_config.setDefaultSound(false);
    m_config.setDefaultShowGameNotes(false);
    m_config.setLastInstallPath(QStringLiteral("/x/"));
    m_config.setLastSelectedListIndex(7);
    m_config.setLanguageString(QStringLiteral("English"));
    m_config.setLaunchedWithQuickModeCheck(true);
    m_config.setCheckForZipPresenceOnStart(true);
    m_config.setDontAskAnyMoreStatus(false);
    m_config.setDontAskAnyMoreAnswer(true);

    // After this, every filter is off, alphabetical order is on and both emulator versions are
    // '0.65'. Sound and notes are on and full screen is off. The don't-ask status is true and its
    // answer false.
    m_config.reset();

    EXPECT_TRUE(m_config.getHardDiskPelmaroPath().isEmpty());
    EXPECT_TRUE(m_config.getTempPath().isEmpty());
    EXPECT_FALSE(m_config.isDosboxFilterOn());
    EXPECT_FALSE(m_config.isScummvmFilterOn());
    EXPECT_FALSE(m_config.isWindowsFilterOn());
    EXPECT_FALSE(m_config.isFavouriteFilterOn());
    EXPECT_FALSE(m_config.isCdFilterOn());
    EXPECT_FALSE(m_config.isInstalledFilterOn());
    EXPECT_TRUE(m_config.isAlphabeticalOrderOn());
    EXPECT_EQ(m_config.getDosboxVersion(), QStringLiteral("0.65"));
    EXPECT_EQ(m_config.getScummVMVersion(), QStringLiteral("0.65"));
    EXPECT_FALSE(m_config.getDefaultFullScreen());
    EXPECT_TRUE(m_config.getDefaultSound());
    EXPECT_TRUE(m_config.getDefaultShowGameNotes());
    EXPECT_TRUE(m_config.getLastInstallPath().isEmpty());
    EXPECT_EQ(m_config.getLastSelectedListIndex(), 0);
    EXPECT_TRUE(m_config.getLanguageString().isEmpty());
    EXPECT_FALSE(m_config.getLaunchedWithQuickModeCheck());
    EXPECT_FALSE(m_config.getCheckForZipPresenceOnStart());
    EXPECT_TRUE(m_config.getDontAskAnyMoreStatus());
    EXPECT_FALSE(m_config.getDontAskAnyMoreAnswer());
}

} // namespace
