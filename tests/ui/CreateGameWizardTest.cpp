// The creation wizard driven through its pages: the checks of every page,
// the emulator-dependent states, copying parameters, building (and
// cancelling) the package, and a whole run that ends with the new game
// installed and played in the real DOSBox.
#include "ui/dialogs/CreateGameWizard.h"
#include "UiTestSupport.h"
#include "catalogue/CatalogueFixture.h"
#include "language/Message.h"
#include "launch/LaunchScripts.h"
#include "support/RealDosbox.h"
#include "ui/dialogs/InstallGameDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using catalogueFixture::CatalogueTest;
using catalogueFixture::messageText;

namespace {

// Fixture for the creation wizard: SetUp makes a source folder with a 2000-byte GAME.EXE and a
// DATA/LEVEL.DAT, and names an Out/My Game.zip package that does not yet exist. The wizard is only
// made by open(), after CatalogueTest::SetUp has pointed the settings at this test's folders.
class CreateGameWizardTest : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        // source ends in a slash, so file names can be appended directly, as Game.zip and GAME.COM
        // are later.
        source = m_main.file(QStringLiteral("Source/"));
        m_main.write(QStringLiteral("Source/GAME.EXE"), QByteArray(2000, 'g'));
        m_main.write(QStringLiteral("Source/DATA/LEVEL.DAT"), "level");
        packagePath = m_main.file(QStringLiteral("Out/My Game.zip"));
    }

    // Looks a child of the current wizard up by object name through child<T>; open() must come
    // first, since form starts empty.
    template <typename T> T *get(const char *name) {
        return child<T>(form.get(), QString::fromLatin1(name));
    }
    QPushButton *next() { return get<QPushButton>("nextCommand"); }
    QPushButton *fine() { return get<QPushButton>("okCommand"); }
    // Clears the box and types the text key by key, so handlers that watch typing run as they
    // would for a user.
    void type(const char *name, const QString &text) {
        auto *box = get<QLineEdit>(name);
        box->clear();
        QTest::keyClicks(box, text);
    }
    // At the left edge, where a check box or option button has its box.
    void click(QAbstractButton *button) {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }

    // Each call replaces form and destroys any earlier wizard, so one test can open a fresh wizard
    // several times.
    void open() {
        // Made once the settings name this test's folders.
        form = std::make_unique<CreateGameWizard>();
        form->setGames(&m_games);
        form->show();
        // Lets the shown wizard finish laying out before a test clicks or reads it.
        QApplication::processEvents();
    }
    // Page 1 with a folder source and a new package, then Next.
    void passSourcePage() {
        click(get<QRadioButton>("folderOption"));
        type("inputPathText", source);
        type("outputPathText", packagePath);
        click(next());
        // An ASSERT in a helper only leaves the helper; the calling test goes on after it.
        ASSERT_EQ(form->currentId(), CreateGameWizard::generalPage);
    }
    // Fills in the name, passes the picture page untouched and stops on the parameters page.
    void passGeneralPage(const QString &name) {
        type("gameNameText", name);
        click(next());
        ASSERT_EQ(form->currentId(), CreateGameWizard::snapPage);
        click(next());
        ASSERT_EQ(form->currentId(), CreateGameWizard::parametersPage);
    }
    void chooseEmulator(const QString &name) {
        auto *combo = get<QComboBox>("emulatorCombo");
        // findText gives -1 for an unknown name, which clears the combo instead of failing the
        // test.
        combo->setCurrentIndex(combo->findText(name));
    }

    QString source;
    QString packagePath;
    std::unique_ptr<CreateGameWizard> form;
};

TEST_F(CreateGameWizardTest, TheFirstPageOpensOnTheDefaultsAndChecksTheSource) {
    open();
    EXPECT_EQ(form->windowTitle(), messageText(Message::CreationWizardTitle));
    EXPECT_EQ(form->currentId(), CreateGameWizard::sourcePage);
    EXPECT_TRUE(get<QRadioButton>("zipFileOption")->isChecked());
    EXPECT_FALSE(get<QPushButton>("previousCommand")->isEnabled());
    EXPECT_FALSE(fine()->isVisible());
    // The Next caption is the message text followed by two spaces and >.
    EXPECT_EQ(next()->text(), messageText(Message::Next) + QStringLiteral("  >"));
    EXPECT_EQ(get<QLabel>("mainWizardLabel")->textFormat(), Qt::PlainText);
    // The proposed package lies under the program folder's Data/ZipGames, named Nuovo gioco until
    // a game name is typed.
    EXPECT_EQ(get<QLineEdit>("outputPathText")->text(),
              m_program.file(QStringLiteral("Data/ZipGames/Nuovo gioco.zip")));
    saveScreenshot(form.get(), QStringLiteral("create-game-wizard-1-source"));

    // Next needs both paths.
    type("inputPathText", QStringLiteral(" "));
    EXPECT_FALSE(next()->isEnabled());
    type("inputPathText", source);
    EXPECT_TRUE(next()->isEnabled());

    // A folder with the zip option: message 218.
    click(next());
    // Exactly one message is shown, its two texts joined by a newline, and the wizard stays on the
    // first page.
    ASSERT_EQ(m_ui.shown.size(), 1);
    EXPECT_EQ(m_ui.shown.first().text, messageText(Message::SourcePackageInvalid) +
                                           QLatin1Char('\n') +
                                           messageText(Message::ChooseValidPath));
    EXPECT_EQ(form->currentId(), CreateGameWizard::sourcePage);

    // A package inside the source folder would pack itself: message 220.
    m_ui.shown.clear();
    // The folder option alone does not pass: the package path now points inside the source folder.
    click(get<QRadioButton>("folderOption"));
    type("outputPathText", source + QStringLiteral("Game.zip"));
    click(next());
    ASSERT_EQ(m_ui.shown.size(), 1);
    EXPECT_EQ(m_ui.shown.first().text, messageText(Message::TargetPackageInvalid) +
                                           QLatin1Char('\n') +
                                           messageText(Message::ChooseValidPath));

    // An existing package: "No" stays, "Sì" goes on and keeps the file.
    m_main.write(QStringLiteral("Out/My Game.zip"), "old");
    type("outputPathText", packagePath);
    // Two scripted answers for two clicks: the first overwrite question gets No, the second Yes,
    // and the old file is untouched by leaving the page.
    m_ui.answers = QQueue<UserReply>({UserAnswer::No, UserAnswer::Yes});
    click(next());
    EXPECT_EQ(form->currentId(), CreateGameWizard::sourcePage);
    click(next());
    EXPECT_EQ(form->currentId(), CreateGameWizard::generalPage);
    EXPECT_EQ(TestFolder::read(packagePath), QByteArray("old"));
}

TEST_F(CreateGameWizardTest, BrowsingForTheSourceAndThePackage) {
    open();
    click(get<QRadioButton>("folderOption"));
    // One scripted folder answers the first browse; the second finds the queue empty, which acts
    // like cancelling and keeps the path.
    m_ui.chosenFolders.enqueue(m_main.file(QStringLiteral("Source")));
    click(get<QPushButton>("browseForInputCommand"));
    // The chooser's title is recorded in the shown list.
    EXPECT_EQ(m_ui.shown.last().title, messageText(Message::ChooseGameFilesFolder));
    EXPECT_EQ(get<QLineEdit>("inputPathText")->text(), source);
    click(get<QPushButton>("browseForInputCommand"));
    EXPECT_EQ(get<QLineEdit>("inputPathText")->text(), source);

    // The chosen name has no extension and the wizard adds .zip; the second click, with nothing
    // queued, leaves the path as it is.
    m_ui.chosenFiles.enqueue(m_main.file(QStringLiteral("Out/Named")));
    click(get<QPushButton>("browseForOutputCommand"));
    EXPECT_EQ(get<QLineEdit>("outputPathText")->text(),
              m_main.file(QStringLiteral("Out/Named.zip")));
    click(get<QPushButton>("browseForOutputCommand"));
    EXPECT_EQ(get<QLineEdit>("outputPathText")->text(),
              m_main.file(QStringLiteral("Out/Named.zip")));
}

TEST_F(CreateGameWizardTest, TheNamePageAndThePicturePage) {
    open();
    passSourcePage();
    EXPECT_TRUE(get<QPushButton>("previousCommand")->isEnabled());
    // The name page starts with Next off because the name is empty, and spaces alone do not count
    // as a name.
    EXPECT_FALSE(next()->isEnabled());
    type("gameNameText", QStringLiteral("   "));
    EXPECT_FALSE(next()->isEnabled());
    // Markup and an ampersand are taken as a plain name and allow Next.
    type("gameNameText", QStringLiteral("<b>Bold</b> & Co"));
    get<QPlainTextEdit>("gameDescriptionText")->setPlainText(QStringLiteral("Line one\nLine two"));
    EXPECT_TRUE(next()->isEnabled());
    EXPECT_EQ(get<QLineEdit>("gameNameText")->maxLength(), 87);
    saveScreenshot(form.get(), QStringLiteral("create-game-wizard-2-name"));
    click(next());

    // A real 64 by 48 JPEG, so the wizard can load it into the picture label.
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    const QString picture = m_main.file(QStringLiteral("Pictures/shot.jpg"));
    QDir().mkpath(m_main.file(QStringLiteral("Pictures")));
    ASSERT_TRUE(image.save(picture, "JPG"));
    m_ui.chosenFiles.enqueue(picture);
    click(get<QPushButton>("changeSnapCommand"));
    // The first chooser starts in the main folder's Snaps folder, recorded in the text slot.
    EXPECT_EQ(m_ui.shown.last().text, m_main.file(QStringLiteral("Snaps/")));
    EXPECT_FALSE(get<QLabel>("snapImage")->pixmap().isNull());
    EXPECT_EQ(form->getRequest().picture, picture);
    saveScreenshot(form.get(), QStringLiteral("create-game-wizard-3-snapshot"));

    // Cancelling the chooser keeps the picture; the next one opens beside it.
    click(get<QPushButton>("changeSnapCommand"));
    EXPECT_EQ(m_ui.shown.last().text, m_main.file(QStringLiteral("Pictures/")));
    EXPECT_EQ(form->getRequest().picture, picture);
    // Something that is no picture leaves none.
    m_ui.chosenFiles.enqueue(m_main.write(QStringLiteral("Pictures/not.jpg"), "text"));
    click(get<QPushButton>("changeSnapCommand"));
    EXPECT_TRUE(form->getRequest().picture.isEmpty());
    EXPECT_TRUE(get<QLabel>("snapImage")->pixmap().isNull());
    // A good picture is chosen again to show that noSnapCommand clears it.
    m_ui.chosenFiles.enqueue(picture);
    click(get<QPushButton>("changeSnapCommand"));
    click(get<QPushButton>("noSnapCommand"));
    EXPECT_TRUE(form->getRequest().picture.isEmpty());

    // Previous goes back without checks.
    click(get<QPushButton>("previousCommand"));
    EXPECT_EQ(form->currentId(), CreateGameWizard::generalPage);
    // The description typed earlier is still in the request after going back.
    EXPECT_EQ(form->getRequest().description, QStringLiteral("Line one\nLine two"));
}

// Expected widget states after switching to one emulator from a DOSBox setup with the CD-ROM,
// DOSBox image and bootable options all set; fineWithoutCommand is whether Fine is on before a
// command line is typed.
struct EmulatorCase {
    const char *emulator;
    bool commandEnabled;
    bool messageChecked;
    bool messageEnabled;
    bool bootableEnabled;
    bool idEnabled;
    bool dosboxImageEnabled; // with the CD-ROM check set
    bool firstLaunchEnabled;
    bool fineWithoutCommand;
};

// Lets gtest print a case by its emulator name instead of raw bytes.
void PrintTo(const EmulatorCase &c, std::ostream *os) {
    *os << c.emulator;
}

class EmulatorStatesTest : public CreateGameWizardTest,
                           public ::testing::WithParamInterface<EmulatorCase> {};

TEST_P(EmulatorStatesTest, FollowTheChosenEmulator) {
    const EmulatorCase &c = GetParam();
    open();
    passSourcePage();
    passGeneralPage(QStringLiteral("Game"));
    // Fine is off on entering the parameters page.
    EXPECT_FALSE(fine()->isEnabled());
    // From a DOSBox game with a CD image mounted by DOSBox, a boot disk.
    chooseEmulator(QStringLiteral("Dosbox"));
    click(get<QCheckBox>("cdromCheck"));
    click(get<QRadioButton>("dosboxImageOption"));
    ASSERT_TRUE(get<QRadioButton>("dosboxImageOption")->isChecked());
    click(get<QCheckBox>("bootableCheck"));
    // Switching last means each row checks what the switch keeps or clears from that DOSBox setup.
    chooseEmulator(QString::fromLatin1(c.emulator));
    EXPECT_EQ(get<QLineEdit>("gameCommandLineText")->isEnabled(), c.commandEnabled);
    EXPECT_EQ(get<QCheckBox>("messageCheck")->isChecked(), c.messageChecked);
    EXPECT_EQ(get<QCheckBox>("messageCheck")->isEnabled(), c.messageEnabled);
    EXPECT_EQ(get<QCheckBox>("bootableCheck")->isEnabled(), c.bootableEnabled);
    // A bootable check that is disabled must also have been cleared.
    if (!c.bootableEnabled) {
        EXPECT_FALSE(get<QCheckBox>("bootableCheck")->isChecked());
    }
    auto *ids = get<QComboBox>("scummVmIdCombo");
    EXPECT_EQ(ids->isEnabled(), c.idEnabled);
    if (c.idEnabled) {
        // When ScummVM ids are offered, activity is the one selected.
        EXPECT_EQ(ids->currentText(), QStringLiteral("activity"));
    }
    EXPECT_EQ(get<QRadioButton>("dosboxImageOption")->isEnabled(), c.dosboxImageEnabled);
    // The DOSBox image option keeps its check only where it stays enabled.
    EXPECT_EQ(get<QRadioButton>("dosboxImageOption")->isChecked(), c.dosboxImageEnabled);
    EXPECT_EQ(get<QCheckBox>("executeSetupAtFirstLaunchCheck")->isEnabled(), c.firstLaunchEnabled);
    EXPECT_EQ(fine()->isEnabled(), c.fineWithoutCommand);
    // A command line turns Fine on for every emulator in the table.
    type("gameCommandLineText", QStringLiteral("GAME.EXE"));
    EXPECT_TRUE(fine()->isEnabled());
    if (QLatin1String(c.emulator) == QLatin1String("ScummVM"))
        saveScreenshot(form.get(), QStringLiteral("create-game-wizard-4-scummvm"));
}

// Only ScummVM turns the command line off, checks and locks the message box, offers ids and allows
// Fine with no command; only DOSBox keeps the bootable check and the DOSBox image option. The last
// argument names each instance after its emulator, such as
// ui/EmulatorStatesTest.FollowTheChosenEmulator/ScummVM.
INSTANTIATE_TEST_SUITE_P(
    ui, EmulatorStatesTest,
    ::testing::Values(EmulatorCase{"Dosbox", true, false, true, true, false, true, true, false},
                      EmulatorCase{"ScummVM", false, true, false, false, true, false, false, true},
                      EmulatorCase{"Windows", true, false, true, false, false, false, true, false}),
    [](const ::testing::TestParamInfo<EmulatorCase> &paramInfo) {
        return std::string(paramInfo.param.emulator);
    });

TEST_F(CreateGameWizardTest, TheMessageAndCdromRules) {
    open();
    passSourcePage();
    passGeneralPage(QStringLiteral("Game"));
    chooseEmulator(QStringLiteral("Dosbox"));
    auto *firstLaunch = get<QCheckBox>("executeSetupAtFirstLaunchCheck");
    // Checking the message box clears and locks the setup-at-first-launch check; unchecking it
    // unlocks that check.
    click(firstLaunch);
    EXPECT_TRUE(firstLaunch->isChecked());
    click(get<QCheckBox>("messageCheck"));
    EXPECT_FALSE(firstLaunch->isChecked());
    EXPECT_FALSE(firstLaunch->isEnabled());
    click(get<QCheckBox>("messageCheck"));
    EXPECT_TRUE(firstLaunch->isEnabled());

    // Before the CD-ROM check is set, every CD-ROM control is off.
    for (const char *name :
         {"physicalDriveOption", "daemonToolsImageOption", "dosboxImageOption", "imageFileText"})
        EXPECT_FALSE(get<QWidget>(name)->isEnabled()) << name;
    click(get<QCheckBox>("cdromCheck"));
    // Turning the CD-ROM on picks the physical drive, which needs no image name.
    EXPECT_TRUE(get<QRadioButton>("physicalDriveOption")->isChecked());
    EXPECT_FALSE(get<QLineEdit>("imageFileText")->isEnabled());
    click(get<QRadioButton>("daemonToolsImageOption"));
    EXPECT_TRUE(get<QLineEdit>("imageFileText")->isEnabled());
    EXPECT_TRUE(get<QLabel>("cdromImageFileLabel")->isEnabled());
    saveScreenshot(form.get(), QStringLiteral("create-game-wizard-4-parameters"));

    // Fine with an image option and no image name: message 229.
    type("gameCommandLineText", QStringLiteral("GAME.EXE"));
    click(fine());
    ASSERT_EQ(m_ui.shown.size(), 1);
    EXPECT_EQ(m_ui.shown.first().text, messageText(Message::EnterImageToMount));
    // The wizard stays open and no package is written.
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(QFileInfo::exists(packagePath));
}

TEST_F(CreateGameWizardTest, ParametersAreCopiedFromAGameOfTheCatalogue) {
    // A catalogue game with a message setup line and a DOSBox CD image, whose parameters are to be
    // copied.
    const GameHandle other = import(package(QStringLiteral("Other.zip"), QStringLiteral("Other")));
    other->setSetupCommandLine(QStringLiteral("__msgbox__ Read the manual"));
    other->setCdromStatus(true);
    other->setCdromType(CdromKind::dosboxImage);
    other->setCdromImageFile(QStringLiteral("disc.iso"));
    // An orphan configuration is offered by nobody, and its file goes.
    const QString orphan = m_main.write(QStringLiteral("Config/Games/Orphan.pmr"), "orphan");
    auto config = std::make_shared<GameConfigFile>();
    config->setPath(orphan);
    m_games.getConfigs().append(config);

    open();
    auto *configurations = get<QComboBox>("gamesConfigurationsCombo");
    // Only the game's configuration is offered, and none is selected until the user picks one.
    ASSERT_EQ(configurations->count(), 1);
    EXPECT_EQ(configurations->itemText(0), QStringLiteral("Other"));
    EXPECT_EQ(configurations->currentIndex(), -1);
    EXPECT_FALSE(QFileInfo::exists(orphan));

    passSourcePage();
    passGeneralPage(QStringLiteral("Copy"));
    configurations->setCurrentIndex(0);
    EXPECT_EQ(get<QComboBox>("emulatorCombo")->currentText(), QStringLiteral("Dosbox"));
    EXPECT_EQ(get<QLineEdit>("gameCommandLineText")->text(), QStringLiteral("GAME.EXE"));
    // The __msgbox__ setup line shows as a checked message box plus the text without its prefix.
    EXPECT_EQ(get<QLineEdit>("setupCommandLineText")->text(), QStringLiteral("Read the manual"));
    EXPECT_TRUE(get<QCheckBox>("messageCheck")->isChecked());
    EXPECT_TRUE(get<QCheckBox>("cdromCheck")->isChecked());
    EXPECT_TRUE(get<QRadioButton>("dosboxImageOption")->isChecked());
    EXPECT_EQ(get<QLineEdit>("imageFileText")->text(), QStringLiteral("disc.iso"));
    // The copied parameters include a command line, so Fine is on.
    EXPECT_TRUE(fine()->isEnabled());
}

TEST_F(CreateGameWizardTest, ParametersAreLoadedFromAFile) {
    open();
    passSourcePage();
    passGeneralPage(QStringLiteral("Loaded"));
    GameConfigFile written;
    written.setPath(m_main.file(QStringLiteral("Saved/Params.pmr")));
    QDir().mkpath(m_main.file(QStringLiteral("Saved")));
    written.setLoader(LoaderKind::windows);
    written.setGameCommandLine(QStringLiteral("RUN.EXE"));
    // A real configuration file written by the program, for the last load.
    ASSERT_TRUE(written.dumpFile());

    // A missing file and a file that holds no configuration each give their own message.
    m_ui.chosenFiles.enqueue(m_main.file(QStringLiteral("Saved/Missing.pmr")));
    click(get<QPushButton>("loadFileCommand"));
    EXPECT_EQ(m_ui.shown.last().text, messageText(Message::FileNotFound));
    m_ui.chosenFiles.enqueue(m_main.write(QStringLiteral("Saved/Bad.pmr"), "not a configuration"));
    click(get<QPushButton>("loadFileCommand"));
    EXPECT_EQ(m_ui.shown.last().text, messageText(Message::FileHoldsNoConfig));
    m_ui.chosenFiles.enqueue(written.getPath());
    click(get<QPushButton>("loadFileCommand"));
    auto *configurations = get<QComboBox>("gamesConfigurationsCombo");
    // A loaded file appears in the configurations combo under its file name.
    EXPECT_EQ(configurations->currentText(), QStringLiteral("Params.pmr"));
    EXPECT_EQ(get<QComboBox>("emulatorCombo")->currentText(), QStringLiteral("Windows"));
    EXPECT_EQ(get<QLineEdit>("gameCommandLineText")->text(), QStringLiteral("RUN.EXE"));
}

TEST_F(CreateGameWizardTest, FineBuildsThePackageAndAddsTheGame) {
    open();
    passSourcePage();
    get<QPlainTextEdit>("gameDescriptionText")->setPlainText(QStringLiteral("One\nTwo"));
    passGeneralPage(QStringLiteral("My Game"));
    chooseEmulator(QStringLiteral("Dosbox"));
    type("gameCommandLineText", QStringLiteral("GAME.EXE"));
    click(fine());
    // Fine closes the wizard as accepted and hands back the new game, which is now the catalogue's
    // only game.
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Accepted);
    const GameHandle game = form->getNewGame();
    ASSERT_TRUE(game);
    EXPECT_EQ(m_games.getList(), QList<GameHandle>{game});
    // The description's newline is stored as _aCapo_: One newline Two becomes One_aCapo_Two.
    EXPECT_EQ(game->getDescription(), QStringLiteral("One_aCapo_Two"));
    EXPECT_TRUE(QFileInfo::exists(packagePath));
    // The last progress mode is the compressing message, shown while the package is built.
    EXPECT_EQ(m_ui.progressModes.last(), messageText(Message::Compressing));
}

// The proposed package takes the game's name as it is typed, and Fine
// writes it there; a package path the user typed or chose stays.
TEST_F(CreateGameWizardTest, ThePackageIsNamedAfterTheGameUntilTheUserNamesIt) {
    open();
    // The package path is left untyped on the first page, so it stays the proposed one.
    click(get<QRadioButton>("folderOption"));
    type("inputPathText", source);
    click(next());
    ASSERT_EQ(form->currentId(), CreateGameWizard::generalPage);
    auto *package = get<QLineEdit>("outputPathText");
    type("gameNameText", QStringLiteral("My Test Game"));
    // The typed game name replaces Nuovo gioco in the proposed path, and clearing the name brings
    // Nuovo gioco back.
    const QString named = m_program.file(QStringLiteral("Data/ZipGames/My Test Game.zip"));
    EXPECT_EQ(package->text(), named);
    get<QLineEdit>("gameNameText")->clear();
    EXPECT_EQ(package->text(), m_program.file(QStringLiteral("Data/ZipGames/Nuovo gioco.zip")));
    type("gameNameText", QStringLiteral("My Test Game"));
    click(next());
    click(next());
    ASSERT_EQ(form->currentId(), CreateGameWizard::parametersPage);
    // ScummVM needs no command line, so Fine works at once.
    chooseEmulator(QStringLiteral("ScummVM"));
    click(fine());
    const GameHandle game = form->getNewGame();
    ASSERT_TRUE(game);
    // The new game's input file is the renamed package, and that file was written.
    EXPECT_EQ(game->getInputFile(), named);
    EXPECT_TRUE(QFileInfo::exists(named));

    // Typed on the first page: the name no longer moves it.
    open();
    // passSourcePage types packagePath itself, so the name leaves it alone.
    passSourcePage();
    type("gameNameText", QStringLiteral("Another Game"));
    EXPECT_EQ(get<QLineEdit>("outputPathText")->text(), packagePath);
    // Chosen with the browse button: the same.
    open();
    click(get<QRadioButton>("folderOption"));
    type("inputPathText", source);
    m_ui.chosenFiles.enqueue(m_main.file(QStringLiteral("Out/Chosen")));
    // Out/Chosen gets .zip from the wizard and then stays through the name change.
    click(get<QPushButton>("browseForOutputCommand"));
    click(next());
    ASSERT_EQ(form->currentId(), CreateGameWizard::generalPage);
    type("gameNameText", QStringLiteral("Another Game"));
    EXPECT_EQ(get<QLineEdit>("outputPathText")->text(),
              m_main.file(QStringLiteral("Out/Chosen.zip")));
}

TEST_F(CreateGameWizardTest, ACancelledBuildLeavesNothingAndTheWizardStays) {
    open();
    passSourcePage();
    passGeneralPage(QStringLiteral("My Game"));
    chooseEmulator(QStringLiteral("ScummVM"));
    // The scripted interface appends to the cancel list when the first file is named during the
    // build.
    m_ui.cancelAtItem = 1;
    click(fine());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->currentId(), CreateGameWizard::parametersPage);
    EXPECT_FALSE(form->getNewGame());
    EXPECT_TRUE(m_games.getList().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(packagePath));
    // No game, package, config file or leftover file remains in Out, hidden files included.
    EXPECT_TRUE(configFiles().isEmpty());
    EXPECT_TRUE(
        QDir(m_main.file(QStringLiteral("Out"))).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // Cancel closes the wizard without creating anything.
    click(get<QPushButton>("cancelCommand"));
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(m_games.getList().isEmpty());
}

TEST_F(CreateGameWizardTest, TheModalEntryGivesNothingWhenCancelled) {
    // Runs once createGame's modal wizard is open and presses Escape on it; the object name shows
    // the right window opened.
    whenModalOpens([](QWidget *modal) {
        EXPECT_EQ(modal->objectName(), QStringLiteral("createGameForm"));
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    // A cancelled modal run returns an empty result and adds nothing to the catalogue.
    EXPECT_FALSE(CreateGameWizard::createGame(m_games));
    EXPECT_TRUE(m_games.getList().isEmpty());
}

// The whole road: a package built through the wizard from a folder holding
// the DOS test program, installed through the install dialog, played in
// DOSBox.
TEST_F(CreateGameWizardTest, ANewGameIsBuiltInstalledAndPlayedInDosbox) {
    // Needs DOSBox and the assembler tools; otherwise the test is skipped with the text in
    // missingTools.
    if (!RealDosbox::isAvailable())
        GTEST_SKIP() << RealDosbox::missingTools;
    // Assembles the DOS test program as GAME.COM in the source folder; an empty string means it
    // was built.
    ASSERT_EQ(RealDosbox::assemble("logrun.asm", source + QStringLiteral("GAME.COM")), QString());
    const RealDosbox realDosbox;
    // The launch wait limit is raised to 120000 for this run and set back to 0 after it.
    setLaunchWaitLimit(120000);

    open();
    passSourcePage();
    passGeneralPage(QStringLiteral("Log Runner"));
    chooseEmulator(QStringLiteral("Dosbox"));
    type("gameCommandLineText", QStringLiteral("GAME.COM play"));
    click(fine());
    const GameHandle game = form->getNewGame();
    ASSERT_TRUE(game);
    // Fine also makes the new game the current one, which installCurrentGame and runCurrentGame
    // act on.
    ASSERT_EQ(m_games.shown().getCurrentGame(), game);

    // Points the game at the real DOSBox in the main folder and turns sound off before installing.
    game->setLoaderExecutablePath(RealDosbox::executable(m_main.path()));
    game->setSoundStatus(GameChoice::off);
    InstallGameDialog install;
    install.setGameHandler(game.get());
    install.show();
    saveScreenshot(&install, QStringLiteral("install-dialog-new-game"));
    QTest::mouseClick(child<QPushButton>(&install, QStringLiteral("installAndPlayCommand")),
                      Qt::LeftButton);
    // The dialog's button only records install and play requests on the game; nothing is installed
    // yet.
    ASSERT_TRUE(game->isInstallRequested());
    ASSERT_TRUE(game->isPlayRequested());

    // What the main window does with the dialog's answer.
    ASSERT_TRUE(m_games.installCurrentGame());
    const QString folder = game->getInstallFolder();
    // The install folder is Data/InstalledGames under the main folder, named after the game.
    EXPECT_EQ(folder, m_main.file(QStringLiteral("Data/InstalledGames/Log Runner/")));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("GAME.COM")));
    // No Pelmaro.dat ends up among the installed files.
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("Pelmaro.dat")));
    m_ui.shown.clear();
    m_games.runCurrentGame();
    setLaunchWaitLimit(0);
    // No message may appear during play; on failure the shown texts are printed joined by |.
    EXPECT_TRUE(m_ui.shown.isEmpty()) << m_ui.texts().join(QLatin1Char('|')).toStdString();
    // The log holds play and CR LF, the argument given on the game's command line, so DOSBox ran
    // the game as configured.
    EXPECT_EQ(TestFolder::read(folder + QStringLiteral("PELMARO.LOG")), QByteArray("play\r\n"));
}

} // namespace
