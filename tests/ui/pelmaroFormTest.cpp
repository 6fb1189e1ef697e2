// The main window as far as the start-up needs it: it takes the objects of
// the start-up, opens at the stored place and closes the program cleanly.
#include "ui/main_window/pelmaroForm.h"

#include "catalogue/MainWindowGeometry.h"
#include "catalogue/configFileClass.h"
#include "language/languagesClass.h"
#include "settings/SettingsStore.h"
#include "settings/globalConfig.h"
#include "support/scriptedUserInterface.h"
#include "support/testFolder.h"
#include "support/testSettings.h"
#include "uiTestSupport.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Each test runs with a fresh main folder, a config file path inside it and a stored executable
// marker, which closing the form is expected to clear.
class pelmaroFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        useMainFolder(main);
        configFile = std::make_shared<configFileClass>();
        configFile->setConfigFilePath(main.file(QStringLiteral("Config/Pelmaro.cfg")));
        languages = std::make_shared<languagesClass>();
        QString marker = QStringLiteral("pelmaro");
        ASSERT_TRUE(SettingsStore().setValue(QStringLiteral("Pelmaro"),
                                             QStringLiteral("PelmaroExecutable"), marker));
    }
    void TearDown() override {
        static_cast<void>(SettingsStore().remove(QStringLiteral("Pelmaro"))); // may be missing
        // Resets the shared configuration so that the next test starts from nothing.
        globalConfig::instance().resetForTests();
    }

    scriptedUserInterface ui;
    testFolder main;
    std::shared_ptr<configFileClass> configFile;
    std::shared_ptr<languagesClass> languages;
};

TEST_F(pelmaroFormTest, opensAtTheStoredPlaceAndClosesSavingEverything) {
    globalConfig &config = globalConfig::instance();
    // Stored geometry is 15 times the pixel size, as the 900 by 600 expectation below shows; it is
    // set before the form exists so that show() opens with it.
    mainWindowGeometry().setPelmaroFormLeft(100 * 15);
    mainWindowGeometry().setPelmaroFormTop(50 * 15);
    mainWindowGeometry().setPelmaroFormWidth(900 * 15);
    mainWindowGeometry().setPelmaroFormHeight(600 * 15);
    // A file in Temp, which closing must remove together with its folder.
    main.write(QStringLiteral("Temp/work.tmp"), "x");

    pelmaroForm form;
    form.setHandlers(languages, configFile);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Pelmaro - 1.1"));
    EXPECT_EQ(form.size(), QSize(900, 600));
    EXPECT_EQ(form.minimumSize(), QSize(756, 408));
    EXPECT_TRUE(configFile->exists()) << "a first start saves at once";

    QSignalSpy closed(&form, &pelmaroForm::closed);
    // Closing after this resize stores 1000 by 700, each times 15, and window state 0.
    form.resize(1000, 700);
    EXPECT_TRUE(form.close());
    EXPECT_EQ(closed.size(), 1);
    EXPECT_TRUE(form.hasClosed());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(mainWindowGeometry().getPelmaroFormWidth(), 1000 * 15);
    EXPECT_EQ(mainWindowGeometry().getPelmaroFormHeight(), 700 * 15);
    EXPECT_EQ(mainWindowGeometry().getPelmaroFormWindowState(), 0);
    EXPECT_FALSE(QFileInfo::exists(main.file(QStringLiteral("Temp"))));
    // The executable marker set in SetUp is gone or blank after the close.
    EXPECT_TRUE(SettingsStore()
                    .value(QStringLiteral("Pelmaro"), QStringLiteral("PelmaroExecutable"))
                    .trimmed()
                    .isEmpty());

    // The saved file holds the new size.
    config.resetForTests();
    // With the geometry in memory cleared, the width can only come back from the file written on
    // close.
    mainWindowGeometry().reset();
    useMainFolder(main);
    configFileClass reread;
    reread.setConfigFilePath(main.file(QStringLiteral("Config/Pelmaro.cfg")));
    ASSERT_TRUE(reread.readConfigFile());
    EXPECT_EQ(mainWindowGeometry().getPelmaroFormWidth(), 1000 * 15);
}

// The size is set only in the stored geometry; closing while maximised records state 2 but leaves
// the stored width at the normal 800, not the maximised size.
TEST_F(pelmaroFormTest, closingWhileMaximisedKeepsTheNormalSize) {
    MainWindowGeometry &geometry = mainWindowGeometry();
    geometry.setPelmaroFormWidth(800 * 15);
    geometry.setPelmaroFormHeight(500 * 15);
    pelmaroForm form;
    form.setHandlers(languages, configFile);
    form.show();
    form.setWindowState(Qt::WindowMaximized);
    form.close();
    EXPECT_EQ(geometry.getPelmaroFormWindowState(), 2);
    EXPECT_EQ(geometry.getPelmaroFormWidth(), 800 * 15);
}

} // namespace
