// The main window as far as the start-up needs it: it takes the objects of
// the start-up, opens at the stored place and closes the program cleanly.
#include "ui/main_window/MainWindow.h"

#include "UiTestSupport.h"
#include "catalogue/MainConfigFile.h"
#include "catalogue/MainWindowGeometry.h"
#include "language/AvailableLanguages.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestFolder.h"
#include "support/TestSettings.h"

#include <QSignalSpy>
#include <QTest>

namespace {

class MainWindowStartupTest : public ::testing::Test {
protected:
    // Points the program at a fresh test folder and gives the configuration file its path there. A
    // marker stored under PelmaroExecutable lets the tests see closing clear it.
    void SetUp() override {
        useMainFolder(main);
        configFile = std::make_shared<MainConfigFile>();
        configFile->setConfigFilePath(main.file(QStringLiteral("Config/Pelmaro.cfg")));
        languages = std::make_shared<AvailableLanguages>();
        QString marker = QStringLiteral("pelmaro");
        // ASSERT in SetUp stops the test if the marker cannot be stored, since the later check on
        // it would prove nothing.
        ASSERT_TRUE(SettingsStore().setValue(QStringLiteral("Pelmaro"),
                                             QStringLiteral("PelmaroExecutable"), marker));
    }
    void TearDown() override {
        // Clears the marker for the following tests; the result of remove is discarded.
        static_cast<void>(SettingsStore().remove(QStringLiteral("Pelmaro"))); // may be missing
        Settings::instance().resetForTests();
    }

    ScriptedUserInterface ui;
    TestFolder main;
    std::shared_ptr<MainConfigFile> configFile;
    std::shared_ptr<AvailableLanguages> languages;
};

TEST_F(MainWindowStartupTest, opensAtTheStoredPlaceAndClosesSavingEverything) {
    Settings &config = Settings::instance();
    // The stored geometry is 15 times the pixel size, so 900 * 15 opens a window 900 pixels wide,
    // as checked below.
    mainWindowGeometry().setPelmaroFormLeft(100 * 15);
    mainWindowGeometry().setPelmaroFormTop(50 * 15);
    mainWindowGeometry().setPelmaroFormWidth(900 * 15);
    mainWindowGeometry().setPelmaroFormHeight(600 * 15);
    // A file in Temp, which closing must delete together with the folder.
    main.write(QStringLiteral("Temp/work.tmp"), "x");

    MainWindow form;
    form.setHandlers(languages, configFile);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Pelmaro - 1.1"));
    EXPECT_EQ(form.size(), QSize(900, 600));
    EXPECT_EQ(form.minimumSize(), QSize(756, 408));
    EXPECT_TRUE(configFile->exists()) << "a first start saves at once";

    QSignalSpy closed(&form, &MainWindow::closed);
    // Resizes before closing so the saved size differs from the stored one it opened with.
    form.resize(1000, 700);
    EXPECT_TRUE(form.close());
    EXPECT_EQ(closed.size(), 1);
    EXPECT_TRUE(form.hasClosed());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(mainWindowGeometry().getPelmaroFormWidth(), 1000 * 15);
    EXPECT_EQ(mainWindowGeometry().getPelmaroFormHeight(), 700 * 15);
    // A window closed in its normal state saves state 0; the maximised test below saves 2.
    EXPECT_EQ(mainWindowGeometry().getPelmaroFormWindowState(), 0);
    EXPECT_FALSE(QFileInfo::exists(main.file(QStringLiteral("Temp"))));
    EXPECT_TRUE(SettingsStore()
                    .value(QStringLiteral("Pelmaro"), QStringLiteral("PelmaroExecutable"))
                    .trimmed()
                    .isEmpty());

    // The saved file holds the new size.
    config.resetForTests();
    mainWindowGeometry().reset();
    useMainFolder(main);
    MainConfigFile reread;
    reread.setConfigFilePath(main.file(QStringLiteral("Config/Pelmaro.cfg")));
    ASSERT_TRUE(reread.readConfigFile());
    EXPECT_EQ(mainWindowGeometry().getPelmaroFormWidth(), 1000 * 15);
}

// A window closed maximised stores state 2 but keeps the last normal width, 800 * 15, so it
// reopens at that size when restored.
TEST_F(MainWindowStartupTest, closingWhileMaximisedKeepsTheNormalSize) {
    MainWindowGeometry &geometry = mainWindowGeometry();
    geometry.setPelmaroFormWidth(800 * 15);
    geometry.setPelmaroFormHeight(500 * 15);
    MainWindow form;
    form.setHandlers(languages, configFile);
    form.show();
    form.setWindowState(Qt::WindowMaximized);
    form.close();
    EXPECT_EQ(geometry.getPelmaroFormWindowState(), 2);
    EXPECT_EQ(geometry.getPelmaroFormWidth(), 800 * 15);
}

} // namespace
