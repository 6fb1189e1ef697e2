// The rules behind the main window that need no screen: the state table of
// the commands, the filter toggles, the snapshot's place and the list model.
#include "language/Message.h"
#include "ui/main_window/CommandStates.h"
#include "ui/main_window/GamesListModel.h"
#include "ui/main_window/ListFilters.h"
#include "ui/main_window/SnapshotGeometry.h"

#include "language/BuiltinMessages.h"
#include "settings/Settings.h"
#include "support/CatalogueListEditor.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Message numbers count from 1 while the built-in list is indexed from 0, so number 1 reads
// element 0; a number outside 1 to the list's size is out of range for at().
QString message(int number) {
    return builtinMessages().at(number - 1);
}

// --- The enabled and pressed state table ---

struct ExpectedControl {
    // Object name of the control, which is the key under which commandStates::compute reports its
    // state.
    const char *name;
    bool enabled;
    bool pressed;
    int text; // message number, 0 = not checked, -1 = empty
};

// One row of the parameterised table; the label becomes the gtest parameter name, so it must be
// unique and hold only letters, digits or underscores.
struct StateCase {
    const char *label;
    WindowSituation situation;
    std::vector<ExpectedControl> expected;
};

// Sets only the five fields most cases vary. Dialogs, filter flags, running commands and the
// language choice keep the defaults of WindowSituation, so situation(true, true, false, false, 1)
// is one installed, non-favourite game shown with no dialog openers.
WindowSituation situation(bool shown, bool installed, bool favourite, bool empty,
                          int installedCount) {
    WindowSituation s;
    s.gameShown = shown;
    s.installed = installed;
    s.favourite = favourite;
    s.catalogueEmpty = empty;
    s.installedCount = installedCount;
    return s;
}

// Marks all nine dialog openers as present. The situation is taken by value, so the caller's copy
// is left as it was; cases with and without it show which commands depend on an opener.
WindowSituation withDialogs(WindowSituation s) {
    s.importGameDialog = s.importFolderDialog = s.createGameDialog = s.archiveGameDialog =
        s.installGameDialog = s.gameOptionsDialog = s.defaultOptionsDialog = s.aboutDialog =
            s.languageEditor = true;
    return s;
}

// Each case checks only the controls it lists, so a control left out of a case is not checked
// there at all.
std::vector<StateCase> stateCases() {
    std::vector<StateCase> cases;
    // No game, nothing shown and no openers: of the listed controls only quitting and the emulator
    // information stay enabled, and even the filters cannot be used.
    cases.push_back({"emptyCatalogue",
                     situation(false, false, false, true, 0),
                     {{"exitMenu", true, false, Message::Quit},
                      {"emulatorsOptionsMenu", true, false, Message::SetUpEmulators},
                      {"installOrPlayMenu", false, false, Message::InstallOrPlay},
                      {"popupInstallOrPlayMenu", false, false, Message::InstallOrPlay},
                      {"removeGameFromListMenu", false, false, Message::RemoveGameMenu},
                      {"emptyListMenu", false, false, Message::EmptyListMenu},
                      {"uninstallAllMenu", false, false, Message::UninstallAllGamesMenu},
                      {"installGameButton", false, false, -1},
                      {"removeGameButton", false, false, -1},
                      {"addToFavouriteButton", false, false, -1},
                      {"filterForAlphaButton", false, false, -1},
                      {"filterForAlphaMenu", false, false, Message::SortAlphabetically},
                      {"filterForDosboxButton", false, false, -1},
                      // Dialogs that the program does not have yet stay off.
                      {"addGameMenu", false, false, Message::ImportGameMenu},
                      {"aboutButton", false, false, -1},
                      {"configureGameMenu", false, false, 0}}});
    {
        // Two installed games but none shown, with the favourite filter on: the filters hide every
        // game. Commands that need a selection are off, while emptying the list and uninstalling
        // all stay on.
        WindowSituation s = situation(false, false, false, false, 2);
        // The favourite button shows pressed with the stop tooltip, and its menu item is pressed
        // under its unchanged caption. The alphabetical button is pressed too because the default
        // flags have the order on.
        s.flags.favourite = true;
        cases.push_back(
            {"filtersHideEveryGame",
             s,
             {{"emptyListMenu", true, false, Message::EmptyListMenu},
              {"uninstallAllMenu", true, false, Message::UninstallAllGamesMenu},
              {"addToFavouriteMenu", false, false, 0},
              {"popupRemoveGameFromListMenu", false, false, 0},
              {"filterForFavouriteButton", true, true, Message::StopFavouritesFilter},
              {"filterForFavouriteMenu", true, true, Message::ShowOnlyFavouriteGames},
              {"filterForInstalledButton", true, false, Message::ShowOnlyInstalledGames},
              {"filterForAlphaButton", true, true, Message::StopSorting},
              {"playGameButton", false, false, -1}}});
    }
    // A game is shown but not installed and no opener exists, so install, play, setup and archive
    // stay off while remove, favourite and find, which need only a selection, are on.
    cases.push_back({"notInstalledWithoutInstallDialog",
                     situation(true, false, false, false, 0),
                     {{"installOrPlayMenu", false, false, Message::InstallOrPlay},
                      {"installGameButton", false, false, -1},
                      {"gameSetupMenu", false, false, Message::RunSetup},
                      {"uninstallGameMenu", false, false, Message::UninstallGameMenu},
                      {"archiveGameMenu", false, false, 0},
                      {"uninstallAllMenu", false, false, 0},
                      {"removeGameFromListMenu", true, false, Message::RemoveGameMenu},
                      {"popupRemoveGameFromListMenu", true, false, Message::RemoveGameMenu},
                      {"addToFavouriteMenu", true, false, Message::AddToFavourites},
                      {"addToFavouriteButton", true, false, Message::AddToFavourites},
                      {"removeGameButton", true, false, Message::RemoveGame},
                      {"playGameButton", false, false, -1},
                      {"setupGameButton", false, false, -1},
                      {"archiveGameButton", false, false, -1},
                      {"findGameMenu", true, false, 0}}});
    // A favourite, uninstalled game with every opener: install and configure become usable, the
    // favourite captions turn into the removal text and the button shows pressed. Archiving stays
    // off because the game is not installed.
    cases.push_back({"notInstalledWithDialogs",
                     withDialogs(situation(true, false, true, false, 1)),
                     {{"installOrPlayMenu", true, false, Message::InstallOrPlay},
                      {"installGameButton", true, false, Message::InstallGame},
                      {"configureGameButton", true, false, 0},
                      {"configureGameMenu", true, false, 0},
                      {"archiveGameMenu", false, false, 0},
                      {"uninstallAllMenu", true, false, Message::UninstallAllGamesMenu},
                      {"addToFavouriteMenu", true, false, Message::RemoveFromFavourites},
                      {"popupAddToFavouriteMenu", true, false, Message::RemoveFromFavourites},
                      {"addToFavouriteButton", true, true, Message::RemoveFromFavourites},
                      {"addGameButton", true, false, Message::ImportGameMenu},
                      {"aboutButton", true, false, 0},
                      // The built-in language cannot be edited.
                      {"modifyLanguageMenu", false, false, 0},
                      {"createNewLanguageMenu", true, false, 0}}});
    // Installed but with no openers: the install or play caption becomes Play, the install button
    // shows pressed with the uninstall tooltip, and setup and uninstall need no dialog; archiving
    // still needs its opener.
    cases.push_back({"installedWithoutDialogs",
                     situation(true, true, false, false, 1),
                     {{"installOrPlayMenu", true, false, Message::Play},
                      {"popupInstallOrPlayMenu", true, false, Message::Play},
                      {"installGameButton", true, true, Message::UninstallGame},
                      {"playGameButton", true, false, Message::Play},
                      {"setupGameButton", true, false, Message::RunSetup},
                      {"gameSetupMenu", true, false, Message::RunSetup},
                      {"uninstallGameMenu", true, false, Message::UninstallGameMenu},
                      {"popupUninstallGameMenu", true, false, Message::UninstallGameMenu},
                      {"archiveGameMenu", false, false, 0},
                      {"archiveGameButton", false, false, -1}}});
    {
        // Installed with every opener, so archiving becomes usable.
        WindowSituation s = withDialogs(situation(true, true, false, false, 1));
        // With a language other than the built-in one chosen, modifying the language is allowed.
        s.builtinLanguageChosen = false;
        // Commands named in running show as pressed while staying enabled, as the remove and play
        // buttons expect below.
        s.running = {QStringLiteral("removeGameButton"), QStringLiteral("playGameButton")};
        cases.push_back({"installedWithDialogsWhileCommandsRun",
                         s,
                         {{"archiveGameMenu", true, false, 0},
                          {"archiveGameButton", true, false, 0},
                          {"removeGameButton", true, true, Message::RemoveGame},
                          {"playGameButton", true, true, Message::Play},
                          {"setupGameButton", true, false, Message::RunSetup},
                          {"modifyLanguageMenu", true, false, 0}}});
    }
    return cases;
}

// Runs the same check once for each StateCase from stateCases().
class CommandStatesTest : public ::testing::TestWithParam<StateCase> {};

TEST_P(CommandStatesTest, eachControlFollowsTheTable) {
    const StateCase &c = GetParam();
    // compute maps each control's object name to its enabled flag, pressed flag and caption or
    // tooltip text.
    const QHash<QString, ControlState> states = commandStates::compute(c.situation);
    for (const ExpectedControl &e : c.expected) {
        const QString name = QString::fromLatin1(e.name);
        // ASSERT stops the case at a missing control, before value() would return a
        // default-constructed state and report misleading mismatches.
        ASSERT_TRUE(states.contains(name)) << e.name;
        const ControlState &state = states.value(name);
        EXPECT_EQ(state.enabled, e.enabled) << e.name;
        EXPECT_EQ(state.pressed, e.pressed) << e.name;
        // -1 demands an empty text and 0 skips the text. A positive number only has to start the
        // text, because some captions add "..." after the message, as a later test shows.
        if (e.text == -1) {
            EXPECT_TRUE(state.text.isEmpty()) << e.name;
        } else if (e.text > 0) {
            EXPECT_TRUE(state.text.startsWith(message(e.text))) << e.name;
        }
    }
}

// The name generator turns each label into the instance name, so a failure reads as
// table/CommandStatesTest.eachControlFollowsTheTable/emptyCatalogue and the like.
INSTANTIATE_TEST_SUITE_P(table, CommandStatesTest, ::testing::ValuesIn(stateCases()),
                         [](const ::testing::TestParamInfo<StateCase> &param) {
                             return std::string(param.param.label);
                         });

TEST(CommandStatesRules, everyFilterControlAndGameCommandIsInTheTable) {
    // A default-constructed situation is enough, since the table has an entry for each control
    // whatever the situation.
    const QHash<QString, ControlState> states = commandStates::compute(WindowSituation());
    // Both the menu item and the toolbar button of each filter control must be in the table, so a
    // filter added to filterControls() without its states fails here.
    for (const commandStates::FilterControl &f : commandStates::filterControls()) {
        EXPECT_TRUE(states.contains(QString::fromLatin1(f.menu)));
        EXPECT_TRUE(states.contains(QString::fromLatin1(f.button)));
    }
    // Menu captions never change with the flag, tooltips do.
    WindowSituation on = situation(true, false, false, false, 0);
    // The CD filter is switched on while a game is shown.
    on.flags.cd = true;
    const auto withCd = commandStates::compute(on);
    EXPECT_EQ(withCd.value(QStringLiteral("filterForCDMenu")).text,
              message(Message::ShowOnlyCdromGames));
    EXPECT_EQ(withCd.value(QStringLiteral("filterForCDButton")).text,
              message(Message::StopCdromFilter));
}

// Where a caption or tooltip carries the "..." of a command that opens a
// window, and where it does not.
TEST(CommandStatesRules, threeDotsOnlyWhereTheCommandSaysSo) {
    // An installed game with every opener, so each command checked below is enabled and carries
    // its full text.
    const auto states = commandStates::compute(withDialogs(situation(true, true, false, false, 1)));
    const QString dots = QStringLiteral("...");
    // Here the text must match exactly, not just start with the message. The configure menus end
    // in "..." but the configure button's tooltip does not, the archive button's tooltip does, and
    // the emulator information carries none.
    const struct {
        const char *name;
        QString text;
    } cases[] = {
        {"configureGameMenu", message(Message::GameSettings) + dots},
        {"popupConfigureGameMenu", message(Message::GameSettings) + dots},
        {"configureGameButton", message(Message::GameSettings)},
        {"archiveGameMenu", message(Message::ArchiveGame) + dots},
        {"archiveGameButton", message(Message::ArchiveGame) + dots},
        {"defaultOptionsMenu", message(Message::DefaultOptions) + dots},
        {"emulatorsOptionsMenu", message(Message::SetUpEmulators)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(states.value(QLatin1String(c.name)).text, c.text) << c.name;
}

// --- Filter toggles ---

TEST(ListFiltersTest, loaderFiltersExcludeEachOtherOthersCombine) {
    // Each case toggles one flag and gives the flags expected afterwards. The ScummVM, DOSBox and
    // Windows filters exclude one another, while favourite, installed and CD combine with
    // anything: ScummVM plus CD, toggling DOSBox, gives DOSBox plus CD.
    const struct {
        ListFlags before;
        ListFlag toggledFlag;
        ListFlags after;
    } cases[] = {
        {{.scummVM = true}, ListFlag::dosbox, {.dosbox = true}},
        {{.dosbox = true}, ListFlag::windows, {.windows = true}},
        {{.windows = true}, ListFlag::windows, {}},
        {{.favourite = true}, ListFlag::installed, {.favourite = true, .installed = true}},
        {{.scummVM = true, .cd = true}, ListFlag::dosbox, {.dosbox = true, .cd = true}},
        // Switching a loader filter off leaves the others alone.
        {{.favourite = true, .dosbox = true}, ListFlag::dosbox, {.favourite = true}},
        {{}, ListFlag::alpha, {.alpha = false}},
    };
    // The last case shows that toggling the alphabetical flag from default flags turns the order
    // off, so the default has it on.
    for (const auto &c : cases) {
        ListFlags before = c.before;
        EXPECT_EQ(listFilters::toggled(before, c.toggledFlag), c.after);
    }
}

TEST(ListFiltersTest, anEmptyCatalogueResetsTheFlagsToAlphabeticalOnly) {
    // Settings is a process-wide singleton, so the test changes it directly and must put it back
    // at the end.
    Settings &config = Settings::instance();
    config.setDosboxFilterOn(true);
    config.setFavouriteFilterOn(true);
    config.setAlphabeticalOrderOn(false);
    // Starting from the DOSBox and favourite filters on and the order off, the reset must leave
    // exactly the default flags, which carry the alphabetical order.
    listFilters::resetForEmptyCatalogue();
    EXPECT_EQ(ListFlags::fromSettings(), ListFlags());
    EXPECT_TRUE(config.isAlphabeticalOrderOn());
    // Without this the changed filters would leak into the next test that reads the singleton.
    config.resetForTests();
}

// --- The snapshot's place ---

TEST(SnapshotGeometryTest, keepsTheRatioAndCentresAlongTheLongerSide) {
    // Each area is either wide, where the snapshot fills the height, or tall, where it fills the
    // width; the last area is small, so rounding counts.
    const struct {
        QSize area;
        bool wide;
    } cases[] = {{QSize(800, 300), true},
                 {QSize(300, 800), false},
                 {QSize(536, 400), true},
                 {QSize(400, 536), false},
                 {QSize(137, 105), true}};
    for (const auto &c : cases) {
        const QRect r = snapshotGeometry::snapshotRect(c.area);
        ASSERT_FALSE(r.isEmpty());
        // The ratio may be off by up to 0.02 because the sides are whole pixels.
        EXPECT_NEAR(double(r.width()) / r.height(), snapshotGeometry::ratio, 0.02);
        EXPECT_TRUE(QRect(QPoint(0, 0), c.area).contains(r));
        if (c.wide) {
            // A wide area loses 5 pixels of height and the rectangle is centred across.
            // QRect::right() is left plus width minus one, so in an 800-wide area a rectangle at L
            // with width w leaves a right gap of 800 - L - w.
            EXPECT_EQ(r.height(), c.area.height() - 5);
            EXPECT_NEAR(r.left(), c.area.width() - r.right() - 1, 1);
        } else {
            // A tall area loses 6 pixels of width and the rectangle is centred up and down,
            // measured the same way with top and bottom.
            EXPECT_EQ(r.width(), c.area.width() - 6);
            EXPECT_NEAR(r.top(), c.area.height() - r.bottom() - 1, 1);
        }
    }
    // In a 5 by 4 area the 5-pixel cut leaves no height, so the result is an empty rectangle.
    EXPECT_TRUE(snapshotGeometry::snapshotRect(QSize(5, 4)).isEmpty());
}

// --- The list model ---

GameHandle namedGame(const QString &name) {
    // A bare game with only a name set, which is all the list model tests need.
    auto game = std::make_shared<Game>();
    game->setName(name);
    return game;
}

// setRows compares the new rows with the old ones and emits the narrowest signals it can instead
// of a reset; the spies count each kind over the whole test.
TEST(GamesListModelTest, aChangeTouchesOnlyTheRowsThatDiffer) {
    GamesListModel model;
    const GameHandle a = namedGame(QStringLiteral("A")), b = namedGame(QStringLiteral("B")),
                     c = namedGame(QStringLiteral("C")), d = namedGame(QStringLiteral("D"));
    // The games and the names to show are passed as two parallel lists, one name per game.
    model.setRows({a, b, c}, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    ASSERT_EQ(model.rowCount(), 3);

    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    // One game added in the middle: one row inserted, nothing else.
    model.setRows({a, d, b, c}, {QStringLiteral("A"), QStringLiteral("D"), QStringLiteral("B"),
                                 QStringLiteral("C")});
    // rowsInserted carries parent, first and last, so at(1) and at(2) both being 1 means exactly
    // D's row was inserted between A and B.
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 1);
    EXPECT_EQ(inserted.at(0).at(2).toInt(), 1);
    EXPECT_EQ(removed.size(), 0);
    EXPECT_EQ(changed.size(), 0);

    // The same rows again: no signal at all.
    model.setRows({a, d, b, c}, {QStringLiteral("A"), QStringLiteral("D"), QStringLiteral("B"),
                                 QStringLiteral("C")});
    // The sum is still the single insertion from before, so identical rows emit nothing.
    EXPECT_EQ(inserted.size() + removed.size() + changed.size(), 1);

    // A renamed game: one row changed.
    model.setRows({a, d, b, c}, {QStringLiteral("A"), QStringLiteral("D2"), QStringLiteral("B"),
                                 QStringLiteral("C")});
    // Only the name changed while the game handle stayed the same, so the model compares names as
    // well as handles and reports row 1 as changed.
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 1);

    // The last game removed: one row removed.
    model.setRows({a, d, b}, {QStringLiteral("A"), QStringLiteral("D2"), QStringLiteral("B")});
    ASSERT_EQ(removed.size(), 1);
    // The fourth row, index 3, went; in no step did the model fall back to a reset.
    EXPECT_EQ(removed.at(0).at(1).toInt(), 3);
    EXPECT_EQ(reset.size(), 0);
    // The model shows the name it was given, D2, even though the game object itself is still named
    // D.
    EXPECT_EQ(model.data(model.index(1)).toString(), QStringLiteral("D2"));
    EXPECT_EQ(model.gameAt(2), b);

    // Two rows replaced and one more inserted between kept rows: the changed
    // rows in one signal, the new one inserted where it belongs.
    const GameHandle x = namedGame(QStringLiteral("X")), y = namedGame(QStringLiteral("Y")),
                     z = namedGame(QStringLiteral("Z"));
    // Restores four rows in a new order. This step emits its own signals, so the counts are read
    // afterwards and the next step is measured against them.
    model.setRows({a, b, c, d}, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                 QStringLiteral("D")});
    const int changedBefore = int(changed.size());
    const int insertedBefore = int(inserted.size());
    // From a, b, c, d to a, x, y, z, d: rows 1 and 2 are replaced in place and reported in one
    // dataChanged from row 1 to row 2, and z is inserted at row 3 before the kept d.
    model.setRows({a, x, y, z, d}, {QStringLiteral("A"), QStringLiteral("X"), QStringLiteral("Y"),
                                    QStringLiteral("Z"), QStringLiteral("D")});
    ASSERT_EQ(changed.size(), changedBefore + 1);
    EXPECT_EQ(changed.last().at(0).toModelIndex().row(), 1);
    EXPECT_EQ(changed.last().at(1).toModelIndex().row(), 2);
    ASSERT_EQ(inserted.size(), insertedBefore + 1);
    EXPECT_EQ(inserted.last().at(1).toInt(), 3);
    EXPECT_EQ(inserted.last().at(2).toInt(), 3);
    const QList<GameHandle> expected = {a, x, y, z, d};
    ASSERT_EQ(model.rowCount(), 5);
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(model.gameAt(row), expected.at(row));
        EXPECT_EQ(model.data(model.index(row)).toString(), expected.at(row)->getName());
    }

    // Two empty lists leave an empty model.
    model.setRows({}, {});
    EXPECT_EQ(model.rowCount(), 0);
}

// The model must keep its own rows: inside the block the catalogue is destroyed and the name list
// cleared, yet the rows, their names and the games stay readable.
TEST(GamesListModelTest, theRowsOutliveTheCatalogueAndTheNamesTheyCameFrom) {
    Settings::instance().resetForTests();
    // Alphabetical order makes the shown list, and so the names, read Abuse before Zork, though
    // Zork was added first.
    Settings::instance().setAlphabeticalOrderOn(true);
    GamesListModel model;
    {
        Catalogue catalogue;
        for (const QString &name : {QStringLiteral("Zork"), QStringLiteral("Abuse")}) {
            auto game = namedGame(name);
            game->setId(name);
            catalogue.addGame(game);
        }
        QStringList names;
        // refresh fills names with the shown games' names in their shown order.
        catalogue.shown().refresh(names);
        model.setRows(catalogue, names);
        // The catalogue changes before the window hands the model a new list.
        CatalogueListEditor::list(catalogue).removeAt(1);
        names.clear();
    }
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(0)).toString(), QStringLiteral("Abuse"));
    // The game is still reachable after the catalogue is gone, so the model holds its own handle
    // to each game.
    EXPECT_EQ(model.gameAt(1)->getName(), QStringLiteral("Zork"));
    // Leaves the singleton as the next test expects it.
    Settings::instance().resetForTests();
}

} // namespace
