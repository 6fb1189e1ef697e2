/*
 * Checks two small pieces of run state: RunFlags, whose two relocation flags start clear and stay
 * set, and MainWindowGeometry, which keeps the main window's position and size in twips. The
 * geometry tests rely on a test screen of 1280 x 1024 pixels at 15 twips per pixel. They cover the
 * first-start default, the clamping of values out of range and reset.
 */
#include "catalogue/MainWindowGeometry.h"
#include "catalogue/RunFlags.h"
#include "platform/ScreenInfo.h"

#include <gtest/gtest.h>

namespace {

// Setting a flag a second time changes nothing; the flags offer no way to clear them.
TEST(RunFlags, relocationFlagsStaySet) {
    RunFlags flags;
    EXPECT_FALSE(flags.isAutomaticZipFileInfoSet());
    EXPECT_FALSE(flags.isAutomaticInstallFolderInfoSet());
    flags.setAutomaticZipFileInfo();
    flags.setAutomaticZipFileInfo();
    EXPECT_TRUE(flags.isAutomaticZipFileInfoSet());
    flags.setAutomaticInstallFolderInfo();
    EXPECT_TRUE(flags.isAutomaticInstallFolderInfoSet());
}

class MainWindowGeometryTest : public ::testing::Test {
protected:
    MainWindowGeometry m_geometry;
};

TEST_F(MainWindowGeometryTest, geometryDefaultsOnTheTestScreen) {
    // 1280 x 1024 pixels at 96 dpi: 15 twips per pixel. The first start
    // takes three quarters of the screen's height and the comfortable width,
    // centred.
    ASSERT_EQ(screenInfo::widthPixels(), 1280);
    ASSERT_EQ(screenInfo::heightPixels(), 1024);
    ASSERT_DOUBLE_EQ(screenInfo::twipsPerPixelX(), 15.0);
    ASSERT_DOUBLE_EQ(screenInfo::twipsPerPixelY(), 15.0);
    // Worked: 1000 x 768 pixels is 15000 x 11520 twips, with left = 280 * 15 / 2 = 2100 and top =
    // 256 * 15 / 2 = 1920.
    EXPECT_EQ(m_geometry.getPelmaroFormWidth(), 1000 * 15);
    EXPECT_EQ(m_geometry.getPelmaroFormHeight(), 768 * 15);
    EXPECT_EQ(m_geometry.getPelmaroFormLeft(), (1280 - 1000) * 15 / 2);
    EXPECT_EQ(m_geometry.getPelmaroFormTop(), (1024 - 768) * 15 / 2);
}

// All four setters get the same value each round. Left is kept from 0 to 19200 (the screen width
// in twips) and top from 0 to 15360; anything else falls back to the first-start centring, even
// after an earlier round changed the width. Width is raised to at least 11340 and height to at
// least 6120, with no upper limit shown.
TEST_F(MainWindowGeometryTest, geometryClamps) {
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
        m_geometry.setPelmaroFormLeft(c.value);
        m_geometry.setPelmaroFormTop(c.value);
        m_geometry.setPelmaroFormWidth(c.value);
        m_geometry.setPelmaroFormHeight(c.value);
        EXPECT_EQ(m_geometry.getPelmaroFormLeft(), c.left) << c.value;
        EXPECT_EQ(m_geometry.getPelmaroFormTop(), c.top) << c.value;
        EXPECT_EQ(m_geometry.getPelmaroFormWidth(), c.width) << c.value;
        EXPECT_EQ(m_geometry.getPelmaroFormHeight(), c.height) << c.value;
    }
    // The window state is stored as given.
    m_geometry.setPelmaroFormWindowState(1);
    EXPECT_EQ(m_geometry.getPelmaroFormWindowState(), 1);
}

TEST_F(MainWindowGeometryTest, resetGoesBackToTheFirstStart) {
    m_geometry.setPelmaroFormLeft(3);
    m_geometry.setPelmaroFormWidth(1200 * 15);
    m_geometry.setPelmaroFormWindowState(2);
    // Left and width go back to the first-start defaults and the window state to 0.
    m_geometry.reset();
    EXPECT_EQ(m_geometry.getPelmaroFormLeft(), MainWindowGeometry::defaultFormLeft());
    EXPECT_EQ(m_geometry.getPelmaroFormWidth(), MainWindowGeometry::defaultFormWidth());
    EXPECT_EQ(m_geometry.getPelmaroFormWindowState(), 0);
}

} // namespace
