// The catalogue: unique identifiers, the shown list with its filters, order
// and selection rules, the import mark, package lookup and the
// configurations list.
#include "catalogue/Catalogue.h"
#include "catalogue/Game.h"
#include "settings/Settings.h"
#include "storage/GameConfigFile.h"
#include "support/CatalogueListEditor.h"
#include "support/TestFolder.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh temporary folder as its main, config and temp paths. The Settings
// singleton is reset before and after each test, so a filter or order switched on by one test is
// not seen by the next.
class CatalogueRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Settings &config = Settings::instance();
        config.resetForTests();
        config.setHardDiskPelmaroPath(m_folder.path());
        config.setHardDiskPelmaroConfigPath(m_folder.file(QStringLiteral("Config/")));
        config.setTempPath(m_folder.file(QStringLiteral("Temp/")));
    }
    void TearDown() override { Settings::instance().resetForTests(); }

    // Builds a game whose identifier and name are both the given text and appends it to the
    // catalogue. addGame may change the identifier to keep it unique, so callers should use the
    // returned handle. The name is never changed. The loader text is given in mixed case across
    // the tests ("DOSBOX", "Dosbox", "scummvm"), and the filter cases expect each spelling to be
    // read as the same loader.
    GameHandle add(const QString &name, const QString &loader = QStringLiteral("Windows"),
                   bool installed = false, bool favourite = false, bool cdrom = false) {
        auto game = std::make_shared<Game>();
        game->setId(name);
        game->setName(name);
        game->setLoader(loaderFromText(loader));
        game->setInstallStatus(installed);
        game->setFavouriteStatus(favourite);
        game->setCdromStatus(cdrom);
        m_games.addGame(game);
        return game;
    }

    // Wraps ShownList::refresh, which appends the names of the shown rows to the list and returns
    // the selected row. That row is -1 when nothing is shown. The row is written out only when a
    // pointer is given.
    QStringList refresh(ShownList::RowChoice choice = ShownList::RowChoice::KeepCurrentGame,
                        int *row = nullptr) {
        QStringList names;
        const int selected = m_games.shown().refresh(names, choice);
        if (row)
            *row = selected;
        return names;
    }

    // Makes the game at a row current, as the list does when a row is clicked.
    void select(int row) {
        // Rows are 0-based and map through the row map to 1-based list indexes. The current index
        // and the current identifier are separate state, so both are set here.
        const int index = m_games.shown().getGameIndexFrom(row);
        m_games.shown().setCurrentGameIndex(index);
        m_games.shown().setCurrentGameId(m_games.getGame(index)->getId());
    }

    // Returns an empty string when there is no current game, so comparisons still work on an empty
    // list.
    QString currentName() const {
        const GameHandle game = m_games.shown().getCurrentGame();
        return game ? game->getName() : QString();
    }

    // Removes the game at a list index, as the removal of a game does.
    void removeAt(int index) { CatalogueListEditor::list(m_games).removeAt(index - 1); }

    TestFolder m_folder;
    Catalogue m_games;
};

// Duplicate identifiers get the first free "_n" suffix, counting up from 1.
TEST_F(CatalogueRowsTest, identifiersAreMadeUnique) {
    const QStringList added = {
        QStringLiteral("Doom"),  QStringLiteral("Doom"),    QStringLiteral("Doom"),
        QStringLiteral("Quake"), QStringLiteral("Quake_1"), QStringLiteral("Quake"),
        QStringLiteral("7"),     QStringLiteral("7"),
    };
    for (const QString &id : added)
        add(id);
    QStringList ids;
    for (const GameHandle &game : m_games.getList())
        ids.append(game->getId());
    // Worked through: the third "Doom" finds "Doom" and "Doom_1" taken and becomes "Doom_2". The
    // second "Quake" finds the literal "Quake_1" already present and so becomes "Quake_2". The
    // second "7" becomes "7_1".
    EXPECT_EQ(ids, (QStringList{QStringLiteral("Doom"), QStringLiteral("Doom_1"),
                                QStringLiteral("Doom_2"), QStringLiteral("Quake"),
                                QStringLiteral("Quake_1"), QStringLiteral("Quake_2"),
                                QStringLiteral("7"), QStringLiteral("7_1")}));
    // Names are not touched.
    EXPECT_EQ(m_games.getGame(3)->getName(), QStringLiteral("Doom"));

    // An identifier that would end the stored games list is mended first.
    auto bare = std::make_shared<Game>();
    m_games.addGame(bare);
    auto marker = std::make_shared<Game>();
    marker->setId(QStringLiteral("End of config file"));
    m_games.addGame(marker);
    EXPECT_EQ(bare->getId(), QStringLiteral("_1"));
    EXPECT_EQ(marker->getId(), QStringLiteral("End of config file_1"));

    // reset empties both the games list and the configurations list.
    m_games.reset();
    EXPECT_TRUE(m_games.getList().isEmpty());
    EXPECT_TRUE(m_games.getConfigs().isEmpty());
}

// One filter scenario. name becomes the test-case suffix. set is the Settings switch turned on, or
// null for no filter. shown holds the expected names in list order.
struct FilterCase {
    const char *name;
    void (Settings::*set)(bool);
    QStringList shown;
};

class CatalogueFilterTest : public CatalogueRowsTest,
                            public ::testing::WithParamInterface<FilterCase> {};

TEST_P(CatalogueFilterTest, showsOnlyGamesPassingTheFilter) {
    // Alphabetical order is switched off so that the expected lists follow the order of addition.
    Settings::instance().setAlphabeticalOrderOn(false);
    // The four games cover each filter twice or once. Installed: dos and win. Favourite: scumm and
    // doscd. CD-ROM: win and doscd. DOSBox loader: dos and doscd.
    add(QStringLiteral("dos"), QStringLiteral("DOSBOX"), true);
    add(QStringLiteral("scumm"), QStringLiteral("scummvm"), false, true);
    add(QStringLiteral("win"), QStringLiteral("Windows"), true, false, true);
    add(QStringLiteral("doscd"), QStringLiteral("Dosbox"), false, true, true);
    if (GetParam().set)
        (Settings::instance().*GetParam().set)(true);

    EXPECT_EQ(refresh(), GetParam().shown);
    EXPECT_EQ(m_games.shown().getNumberOfInstalledGames(), 2); // of the whole list
    // One flag per game of the whole list, in list order, nonzero when the game passed the
    // filters. Hidden games still get a zero entry, so the size is always 4 here.
    const std::vector<char> shownFlags = m_games.shown().shownFlags();
    ASSERT_EQ(shownFlags.size(), 4u);
    for (int i = 1; i <= 4; ++i) {
        const GameHandle game = m_games.getGame(i);
        EXPECT_EQ(shownFlags[size_t(i - 1)] != 0, GetParam().shown.contains(game->getName()));
    }
}

// The lambda names each case after its name field, so that text must be a valid Google Test name.
INSTANTIATE_TEST_SUITE_P(
    filters, CatalogueFilterTest,
    ::testing::Values(
        FilterCase{"none",
                   nullptr,
                   {QStringLiteral("dos"), QStringLiteral("scumm"), QStringLiteral("win"),
                    QStringLiteral("doscd")}},
        FilterCase{"dosbox",
                   &Settings::setDosboxFilterOn,
                   {QStringLiteral("dos"), QStringLiteral("doscd")}},
        FilterCase{"scummvm", &Settings::setScummvmFilterOn, {QStringLiteral("scumm")}},
        FilterCase{"windows", &Settings::setWindowsFilterOn, {QStringLiteral("win")}},
        FilterCase{"installed",
                   &Settings::setInstalledFilterOn,
                   {QStringLiteral("dos"), QStringLiteral("win")}},
        FilterCase{"favourite",
                   &Settings::setFavouriteFilterOn,
                   {QStringLiteral("scumm"), QStringLiteral("doscd")}},
        FilterCase{
            "cdrom", &Settings::setCdFilterOn, {QStringLiteral("win"), QStringLiteral("doscd")}}),
    [](const ::testing::TestParamInfo<FilterCase> &caseInfo) {
        return std::string(caseInfo.param.name);
    });

// Filters combine as an AND. DOSBox plus favourite leaves only "dos", since "dos2" is not a
// favourite and "scumm" is not DOSBox.
TEST_F(CatalogueRowsTest, filtersCombineAndAnEmptyListSelectsNothing) {
    add(QStringLiteral("dos"), QStringLiteral("Dosbox"), true, true);
    add(QStringLiteral("dos2"), QStringLiteral("Dosbox"), true, false);
    add(QStringLiteral("scumm"), QStringLiteral("ScummVM"), true, true);
    Settings &config = Settings::instance();
    config.setDosboxFilterOn(true);
    config.setFavouriteFilterOn(true);
    EXPECT_EQ(refresh(), QStringList{QStringLiteral("dos")});

    config.setScummvmFilterOn(true); // no game is both
    int row = 0;
    // With no row shown, the selected row is -1, the row map is empty and the shown position falls
    // back to 0.
    EXPECT_TRUE(refresh(ShownList::RowChoice::KeepCurrentGame, &row).isEmpty());
    EXPECT_EQ(row, -1);
    EXPECT_TRUE(m_games.shown().getRowMap().isEmpty());
    EXPECT_EQ(m_games.shown().getShownPosition(), 0);

    // A catalogue with no games at all selects nothing in either mode and has no current game.
    Catalogue empty;
    QStringList names;
    EXPECT_EQ(empty.shown().refresh(names), -1);
    EXPECT_EQ(empty.shown().refresh(names, ShownList::RowChoice::AfterDeletion), -1);
    EXPECT_TRUE(names.isEmpty());
    EXPECT_EQ(empty.shown().getCurrentGame(), nullptr);
}

TEST_F(CatalogueRowsTest, alphabeticalOrderIsCaseInsensitiveAndStable) {
    add(QStringLiteral("beta"));
    add(QStringLiteral("Alpha"));
    add(QStringLiteral("alpha"));
    add(QStringLiteral("ALPHA"));
    add(QStringLiteral("Gamma"));
    // The names list is appended to, not replaced.
    QStringList names{QStringLiteral("kept")};
    // Order is alphabetical here because the reset settings leave it on.
    m_games.shown().refresh(names);
    EXPECT_EQ(names, (QStringList{QStringLiteral("kept"), QStringLiteral("Alpha"),
                                  QStringLiteral("alpha"), QStringLiteral("ALPHA"),
                                  QStringLiteral("beta"), QStringLiteral("Gamma")}));
    // The row map holds 1-based list indexes in display order. For example, "Alpha", "alpha" and
    // "ALPHA" (list indexes 2, 3, 4) compare equal without case and keep their list order, and
    // "beta" (index 1) follows them.
    EXPECT_EQ(m_games.shown().getRowMap(), (QList<int>{2, 3, 4, 1, 5}));
    // Row 3 is "beta", the first game added.
    EXPECT_EQ(m_games.shown().getGameIndexFrom(3), 1);
    EXPECT_EQ(m_games.shown().getShownPosition(), 3);
    // A row past the end of the map gives index 0, meaning no game.
    EXPECT_EQ(m_games.shown().getGameIndexFrom(9), 0);

    Settings::instance().setAlphabeticalOrderOn(false);
    EXPECT_EQ(refresh(),
              (QStringList{QStringLiteral("beta"), QStringLiteral("Alpha"), QStringLiteral("alpha"),
                           QStringLiteral("ALPHA"), QStringLiteral("Gamma")}));
    // Without sorting, the row map is the identity over the list.
    EXPECT_EQ(m_games.shown().getRowMap(), (QList<int>{1, 2, 3, 4, 5}));
}

TEST_F(CatalogueRowsTest, filterChangeKeepsTheCurrentGameWhenVisible) {
    add(QStringLiteral("a-dos"), QStringLiteral("Dosbox"));
    add(QStringLiteral("b-win"));
    add(QStringLiteral("c-dos"), QStringLiteral("Dosbox"));
    add(QStringLiteral("d-win"));
    refresh();
    // Rows are a-dos, b-win, c-dos, d-win, so row 2 is c-dos.
    select(2); // c-dos
    ASSERT_EQ(currentName(), QStringLiteral("c-dos"));

    Settings &config = Settings::instance();
    config.setDosboxFilterOn(true);
    int row = -2;
    EXPECT_EQ(refresh(ShownList::RowChoice::KeepCurrentGame, &row),
              (QStringList{QStringLiteral("a-dos"), QStringLiteral("c-dos")}));
    // c-dos is still shown, now at row 1 of the filtered list (a-dos, c-dos), and it stays
    // current.
    EXPECT_EQ(row, 1);
    EXPECT_EQ(currentName(), QStringLiteral("c-dos"));
    EXPECT_EQ(m_games.shown().getShownPosition(), 1);

    // Not visible any more: the first row.
    config.setDosboxFilterOn(false);
    config.setWindowsFilterOn(true);
    refresh(ShownList::RowChoice::KeepCurrentGame, &row);
    // c-dos is hidden by the Windows filter, so row 0 (b-win) is selected and becomes the current
    // game.
    EXPECT_EQ(row, 0);
    EXPECT_EQ(currentName(), QStringLiteral("b-win"));
    // The current identifier is left to the caller.
    EXPECT_EQ(m_games.shown().getCurrentGameId(), QStringLiteral("c-dos"));
}

TEST_F(CatalogueRowsTest, deletionKeepsTheRowOrTakesTheNewLastRow) {
    for (const char *name : {"a", "b", "c", "d"})
        add(QString::fromLatin1(name));
    refresh();

    // Deleting the current game in the middle: the game that takes its row.
    select(1); // b
    // b is list index 2. The helper removes list element 1, since the edited list is 0-based.
    removeAt(m_games.shown().getCurrentGameIndex());
    int row = -2;
    EXPECT_EQ(refresh(ShownList::RowChoice::AfterDeletion, &row),
              (QStringList{QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("d")}));
    // AfterDeletion keeps row 1, which now holds c, the game that moved up.
    EXPECT_EQ(row, 1);
    EXPECT_EQ(currentName(), QStringLiteral("c"));

    // Deleting the last shown game while it is current: the new last row.
    select(2); // d
    removeAt(m_games.shown().getCurrentGameIndex());
    QStringList names;
    // Row 2 no longer exists after d is removed, so the new last row, 1, is chosen.
    EXPECT_EQ(m_games.shown().refresh(names, ShownList::RowChoice::AfterDeletion), 1);
    EXPECT_EQ(names, (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
    EXPECT_EQ(currentName(), QStringLiteral("c"));
    EXPECT_EQ(m_games.shown().getShownPosition(), 1);

    // Deleting everything: nothing to select.
    CatalogueListEditor::list(m_games).clear();
    // After the list is cleared, the row is -1 and the shown position returns to 0.
    EXPECT_TRUE(refresh(ShownList::RowChoice::AfterDeletion, &row).isEmpty());
    EXPECT_EQ(row, -1);
    EXPECT_EQ(m_games.shown().getShownPosition(), 0);
}

TEST_F(CatalogueRowsTest, deletionWithAlphabeticalOrderFollowsTheShownRows) {
    // List order differs from display order.
    for (const char *name : {"delta", "alpha", "charlie", "bravo"})
        add(QString::fromLatin1(name));
    EXPECT_EQ(refresh(), (QStringList{QStringLiteral("alpha"), QStringLiteral("bravo"),
                                      QStringLiteral("charlie"), QStringLiteral("delta")}));
    // Display rows map to list indexes 2, 4, 3, 1, so row 1 (bravo) is list index 4.
    select(1); // bravo, list index 4 (the last one)
    ASSERT_EQ(m_games.shown().getCurrentGameIndex(), 4);
    removeAt(4);
    int row = -2;
    refresh(ShownList::RowChoice::AfterDeletion, &row);
    // charlie moves up into row 1.
    EXPECT_EQ(row, 1);
    EXPECT_EQ(currentName(), QStringLiteral("charlie"));

    // The current index now points at another game (moved): also without
    // mode -1 the selection stays on the row, here the new last one.
    select(2); // delta, list index 1
    removeAt(1);
    EXPECT_EQ(refresh(ShownList::RowChoice::KeepCurrentGame, &row),
              (QStringList{QStringLiteral("alpha"), QStringLiteral("charlie")}));
    // Row 2 is gone, so the new last row 1 (charlie) is selected, even though current index 1 now
    // holds alpha after the shift.
    EXPECT_EQ(row, 1);
    EXPECT_EQ(currentName(), QStringLiteral("charlie"));
}

TEST_F(CatalogueRowsTest, newestAdditionBecomesCurrent) {
    add(QStringLiteral("old"));
    // The mark is set to the current list size, here 1.
    m_games.shown().setImportMarkAtEnd();
    EXPECT_EQ(m_games.shown().importMark(), 1);
    add(QStringLiteral("new1"));
    add(QStringLiteral("new2"));
    // The first game after the mark (index 2, new1) becomes current, not new2. The mark then moves
    // to the new end, 3.
    m_games.shown().chooseNewestAddition(ShownList::RowChoice::KeepCurrentGame);
    EXPECT_EQ(m_games.shown().getCurrentGameIndex(), 2);
    EXPECT_EQ(m_games.shown().getCurrentGameId(), QStringLiteral("new1"));
    EXPECT_EQ(m_games.shown().importMark(), 3);

    // Nothing new: the current game stays.
    m_games.shown().chooseNewestAddition(ShownList::RowChoice::KeepCurrentGame);
    EXPECT_EQ(m_games.shown().getCurrentGameIndex(), 2);

    // Mode -1 only renews the mark.
    removeAt(3);
    // After new2 is removed, AfterDeletion leaves the current index at 2 and only sets the mark to
    // the new size, 2.
    m_games.shown().chooseNewestAddition(ShownList::RowChoice::AfterDeletion);
    EXPECT_EQ(m_games.shown().getCurrentGameIndex(), 2);
    EXPECT_EQ(m_games.shown().importMark(), 2);
}

TEST_F(CatalogueRowsTest, findsAGameByItsPackage) {
    const QString zip = m_folder.write(QStringLiteral("zips/doom.zip"), QByteArray("PK"));
    const QString link = m_folder.file(QStringLiteral("doom-link.zip"));
    ASSERT_TRUE(QFile::link(zip, link));
    add(QStringLiteral("quake"))->setInputFile(m_folder.file(QStringLiteral("zips/quake.zip")));
    const GameHandle doom = add(QStringLiteral("doom"));
    doom->setInputFile(zip);
    add(QStringLiteral("doom again"))->setInputFile(zip);

    // The same package written four ways: exact, with a doubled slash and a trailing space, with a
    // backslash separator, and through a symbolic link. Each must match doom.
    const QStringList sameFile = {
        zip,
        m_folder.path() + QStringLiteral("/zips//doom.zip "),
        m_folder.path() + QStringLiteral("zips\\doom.zip"),
        link,
    };
    for (const QString &path : sameFile) {
        GameHandle found;
        // false means a game already uses this package. found is the first such game, doom, not
        // the later "doom again".
        EXPECT_FALSE(m_games.checkForExistingGameByInputFile(path, found)) << path.toStdString();
        EXPECT_EQ(found, doom);
    }
    GameHandle found;
    // An unknown package gives true and leaves found null.
    EXPECT_TRUE(m_games.checkForExistingGameByInputFile(
        m_folder.file(QStringLiteral("zips/other.zip")), found));
    EXPECT_EQ(found, nullptr);
}

TEST_F(CatalogueRowsTest, addConfigFileCopiesAValidFileUnderAFreeName) {
    // A valid game configuration file outside the main folder.
    GameConfigFile source;
    source.setPath(m_folder.file(QStringLiteral("elsewhere/Doom.pmr")));
    source.setLoader(LoaderKind::dosbox);
    source.setGameCommandLine(QStringLiteral("doom.exe -nomonsters"));
    ASSERT_TRUE(QDir().mkpath(m_folder.file(QStringLiteral("elsewhere"))));
    ASSERT_TRUE(source.dumpFile());
    // The name is taken in the main folder already.
    m_folder.write(QStringLiteral("Config/Games/Doom.pmr"), QByteArray("taken"));

    // Doom.pmr is already taken in Config/Games, so the copy is stored as Doom_1.pmr. Its bytes
    // equal the source's, and the entry is added to the configurations list.
    ASSERT_TRUE(m_games.addConfigFile(source.getPath()));
    ASSERT_EQ(m_games.getConfigs().size(), 1);
    const GameConfigHandle added = m_games.getConfigs().at(0);
    EXPECT_EQ(added->getName(), QStringLiteral("Doom_1.pmr"));
    EXPECT_EQ(added->getGameCommandLine(), QStringLiteral("doom.exe -nomonsters"));
    const QString copy = m_folder.file(QStringLiteral("Config/Games/Doom_1.pmr"));
    EXPECT_EQ(TestFolder::read(copy), TestFolder::read(source.getPath()));

    // Not valid: nothing changes.
    const QString bogus = m_folder.write(QStringLiteral("elsewhere/bogus.pmr"), QByteArray("x"));
    // Content that is not a valid configuration and a missing file are both refused. No entry is
    // added and no copy is left behind.
    EXPECT_FALSE(m_games.addConfigFile(bogus));
    EXPECT_FALSE(m_games.addConfigFile(m_folder.file(QStringLiteral("elsewhere/none.pmr"))));
    EXPECT_EQ(m_games.getConfigs().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(m_folder.file(QStringLiteral("Config/Games/bogus.pmr"))));
}

TEST_F(CatalogueRowsTest, refreshConfigFileMovesTheEntryToTheNewName) {
    auto first = std::make_shared<GameConfigFile>();
    first->setPath(m_folder.file(QStringLiteral("Config/Games/One.pmr")));
    auto old = std::make_shared<GameConfigFile>();
    old->setPath(m_folder.file(QStringLiteral("Config/Games/Doom.pmr")));
    old->setLoader(LoaderKind::dosbox);
    old->setGameCommandLine(QStringLiteral("doom.exe"));
    old->setSetupCommandLine(QStringLiteral("__msgbox__ none"));
    old->setScummVMGameId(QStringLiteral("id"));
    old->setBootableStatus(true);
    old->setCdromStatus(true);
    old->setCdromType(static_cast<CdromKind>(3));
    old->setCdromImageFile(QStringLiteral("/images/doom.iso"));
    old->setRunSetupAtFirstLaunch(true);
    old->setAdditionalInfo({QStringLiteral("[sdl]"), QStringLiteral("fullscreen=true")});
    // getConfigs returns the list itself, so it can be filled directly.
    m_games.getConfigs() = {first, old};

    // A name that is not in the list leaves the list, and every handle in it, unchanged.
    m_games.refreshConfigFile(QStringLiteral("Missing.pmr"), QStringLiteral("X.pmr"));
    EXPECT_EQ(m_games.getConfigs(), (QList<GameConfigHandle>{first, old}));

    // The matching entry is replaced at the same position by a new object. Its path is the
    // configurations' Games folder plus the new name. Every setting listed below is carried over
    // except the additional lines.
    m_games.refreshConfigFile(QStringLiteral("Doom.pmr"), QStringLiteral("Doom II.pmr"));
    ASSERT_EQ(m_games.getConfigs().size(), 2);
    EXPECT_EQ(m_games.getConfigs().at(0), first);
    const GameConfigHandle renamed = m_games.getConfigs().at(1);
    EXPECT_NE(renamed, old);
    EXPECT_EQ(renamed->getPath(), m_folder.file(QStringLiteral("Config/Games/Doom II.pmr")));
    EXPECT_EQ(renamed->getName(), QStringLiteral("Doom II.pmr"));
    EXPECT_EQ(renamed->getLoader(), old->getLoader());
    EXPECT_EQ(renamed->getGameCommandLine(), old->getGameCommandLine());
    EXPECT_EQ(renamed->getSetupCommandLine(), old->getSetupCommandLine());
    EXPECT_EQ(renamed->getScummVMGameId(), old->getScummVMGameId());
    EXPECT_TRUE(renamed->isBootable());
    EXPECT_TRUE(renamed->isCdromUsed());
    EXPECT_EQ(renamed->getCdromType(), static_cast<CdromKind>(3));
    EXPECT_EQ(renamed->getCdromImageFile(), old->getCdromImageFile());
    EXPECT_TRUE(renamed->isSetupRequestedAtFirstLaunch());
    // The DOSBox lines are the new object's defaults.
    EXPECT_EQ(renamed->getAdditionalInfo(), GameConfigFile().getAdditionalInfo());
    // Nothing is written.
    EXPECT_FALSE(QFileInfo::exists(renamed->getPath()));
}

} // namespace
