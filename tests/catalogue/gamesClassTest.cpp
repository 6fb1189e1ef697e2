// The catalogue: unique identifiers, the shown list with its filters, order
// and selection rules, the import mark, package lookup and the
// configurations list.
#include "catalogue/gamesClass.h"
#include "catalogue/gameClass.h"
#include "settings/globalConfig.h"
#include "storage/gameConfigFileClass.h"
#include "support/testFolder.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Each test gets its own testFolder and gamesClass. SetUp points the global main, config and temp
// paths into that folder, so files written by addConfigFile land in Config/Games there.
class gamesClassTest : public ::testing::Test {
protected:
    // globalConfig is one shared instance. Resetting it first keeps a filter or order switch set
    // by an earlier test out of this one.
    void SetUp() override {
        globalConfig &config = globalConfig::instance();
        config.resetForTests();
        config.setHardDiskPelmaroPath(m_folder.path());
        config.setHardDiskPelmaroConfigPath(m_folder.file(QStringLiteral("Config/")));
        config.setTempPath(m_folder.file(QStringLiteral("Temp/")));
    }
    void TearDown() override { globalConfig::instance().resetForTests(); }

    // The name is used as both id and display name. addGame may still change the id to make it
    // unique. The returned handle is the object now held in the list, so callers can set more on
    // it (setInputFile) or read the id it was given.
    gameHandle add(const QString &name, const QString &loader = QStringLiteral("Windows"),
                   bool installed = false, bool favourite = false, bool cdrom = false) {
        auto game = std::make_shared<gameClass>();
        game->setId(name);
        game->setName(name);
        game->setLoader(loaderFromText(loader));
        game->setInstallStatus(installed);
        game->setFavouriteStatus(favourite);
        game->setCdromStatus(cdrom);
        m_games.addGame(game);
        return game;
    }

    // Collects the names that gamesClass::refresh fills in, starting from an empty list. When row
    // is given, the selected row is written there; the tests expect -1 when nothing can be
    // selected.
    QStringList refresh(int mode = 0, int *row = nullptr) {
        QStringList names;
        const int selected = m_games.refresh(names, mode);
        if (row)
            *row = selected;
        return names;
    }

    // Makes the game at a row current, as the list does when a row is clicked.
    void select(int row) {
        // Row numbers are 0-based and list indexes are 1-based: getGameIndexFrom maps one to the
        // other through the row map. Both the index and the id are set, because later refreshes
        // and checks read each of them.
        const int index = m_games.getGameIndexFrom(row);
        m_games.setCurrentGameIndex(index);
        m_games.setCurrentGameId(m_games.getGame(index)->getId());
    }

    // Returns an empty string when no game is current, as with an empty catalogue.
    QString currentName() const {
        const gameHandle game = m_games.getCurrentGame();
        return game ? game->getName() : QString();
    }

    // Removes the game at a list index, as the removal of a game does.
    void removeAt(int index) { m_games.getList().removeAt(index - 1); }

    testFolder m_folder;
    gamesClass m_games;
};

// Duplicates get the first free "_n" suffix. The second and third "Doom" become Doom_1 and Doom_2.
// "Quake_1" is added explicitly, so the third "Quake" skips to Quake_2. "7" becomes 7_1.
TEST_F(gamesClassTest, identifiersAreMadeUnique) {
    const QStringList added = {
        QStringLiteral("Doom"),  QStringLiteral("Doom"),    QStringLiteral("Doom"),
        QStringLiteral("Quake"), QStringLiteral("Quake_1"), QStringLiteral("Quake"),
        QStringLiteral("7"),     QStringLiteral("7"),
    };
    for (const QString &id : added)
        add(id);
    QStringList ids;
    for (const gameHandle &game : m_games.getList())
        ids.append(game->getId());
    EXPECT_EQ(ids, (QStringList{QStringLiteral("Doom"), QStringLiteral("Doom_1"),
                                QStringLiteral("Doom_2"), QStringLiteral("Quake"),
                                QStringLiteral("Quake_1"), QStringLiteral("Quake_2"),
                                QStringLiteral("7"), QStringLiteral("7_1")}));
    // Names are not touched.
    EXPECT_EQ(m_games.getGame(3)->getName(), QStringLiteral("Doom"));

    // An identifier that would end the stored games list is mended first.
    auto bare = std::make_shared<gameClass>();
    // A game whose id was never set ends up as "_1".
    m_games.addGame(bare);
    auto marker = std::make_shared<gameClass>();
    marker->setId(QStringLiteral("End of config file"));
    // marker is the only game with this id, so its suffix comes from the reserved-id rule and not
    // from a clash.
    m_games.addGame(marker);
    EXPECT_EQ(bare->getId(), QStringLiteral("_1"));
    EXPECT_EQ(marker->getId(), QStringLiteral("End of config file_1"));

    // reset empties both the games list and the configurations list.
    m_games.reset();
    EXPECT_TRUE(m_games.getList().isEmpty());
    EXPECT_TRUE(m_games.getConfigs().isEmpty());
}

// name becomes the test's name suffix. set points to a globalConfig switch, or is nullptr for no
// filter. shown holds the expected names in list order.
struct filterCase {
    const char *name;
    void (globalConfig::*set)(bool);
    QStringList shown;
};

class gamesClassFilterTest : public gamesClassTest,
                             public ::testing::WithParamInterface<filterCase> {};

// Alphabetical order is off, so the shown order is the order of addition. The loader text is
// spelled in several cases, and both DOSBox games must still pass the dosbox filter. The flags are
// chosen so each filter keeps a different subset.
TEST_P(gamesClassFilterTest, showsOnlyGamesPassingTheFilter) {
    globalConfig::instance().setSortForalpha(false);
    add(QStringLiteral("dos"), QStringLiteral("DOSBOX"), true);
    add(QStringLiteral("scumm"), QStringLiteral("scummvm"), false, true);
    add(QStringLiteral("win"), QStringLiteral("Windows"), true, false, true);
    add(QStringLiteral("doscd"), QStringLiteral("Dosbox"), false, true, true);
    // Calls the chosen setter through the member pointer on the shared config, turning exactly one
    // filter on.
    if (GetParam().set)
        (globalConfig::instance().*GetParam().set)(true);

    EXPECT_EQ(refresh(), GetParam().shown);
    // Two games are installed ("dos" and "win"), whatever filter is active.
    EXPECT_EQ(m_games.getNumberOfInstalledGames(), 2); // of the whole list
    // refresh sets the 1-based list index and the shown flag on every game, hidden ones included.
    for (int i = 1; i <= 4; ++i) {
        const gameHandle game = m_games.getGame(i);
        EXPECT_EQ(game->getGameIndex(), i);
        EXPECT_EQ(game->isShowed(), GetParam().shown.contains(game->getName()));
    }
}

// The name lambda makes each case's suffix its name field, for example ".../dosbox".
INSTANTIATE_TEST_SUITE_P(
    filters, gamesClassFilterTest,
    ::testing::Values(
        filterCase{"none",
                   nullptr,
                   {QStringLiteral("dos"), QStringLiteral("scumm"), QStringLiteral("win"),
                    QStringLiteral("doscd")}},
        filterCase{"dosbox",
                   &globalConfig::setSortForDosbox,
                   {QStringLiteral("dos"), QStringLiteral("doscd")}},
        filterCase{"scummvm", &globalConfig::setSortForScummvm, {QStringLiteral("scumm")}},
        filterCase{"windows", &globalConfig::setSortForWindows, {QStringLiteral("win")}},
        filterCase{"installed",
                   &globalConfig::setSortForInstalled,
                   {QStringLiteral("dos"), QStringLiteral("win")}},
        filterCase{"favourite",
                   &globalConfig::setSortForFavourite,
                   {QStringLiteral("scumm"), QStringLiteral("doscd")}},
        filterCase{"cdrom",
                   &globalConfig::setSortForCD,
                   {QStringLiteral("win"), QStringLiteral("doscd")}}),
    [](const ::testing::TestParamInfo<filterCase> &caseInfo) {
        return std::string(caseInfo.param.name);
    });

// Active filters must all hold. Dosbox plus favourite keeps only "dos", and adding scummvm on top
// leaves no game at all.
TEST_F(gamesClassTest, filtersCombineAndAnEmptyListSelectsNothing) {
    add(QStringLiteral("dos"), QStringLiteral("Dosbox"), true, true);
    add(QStringLiteral("dos2"), QStringLiteral("Dosbox"), true, false);
    add(QStringLiteral("scumm"), QStringLiteral("ScummVM"), true, true);
    globalConfig &config = globalConfig::instance();
    config.setSortForDosbox(true);
    config.setSortForFavourite(true);
    EXPECT_EQ(refresh(), QStringList{QStringLiteral("dos")});

    config.setSortForScummvm(true); // no game is both
    int row = 0;
    EXPECT_TRUE(refresh(0, &row).isEmpty());
    EXPECT_EQ(row, -1);
    EXPECT_TRUE(m_games.getRowMap().isEmpty());
    EXPECT_EQ(m_games.getShownPosition(), 0);

    // A catalogue with no games returns -1 in both refresh modes and adds no names.
    gamesClass empty;
    QStringList names;
    EXPECT_EQ(empty.refresh(names, 0), -1);
    EXPECT_EQ(empty.refresh(names, -1), -1);
    EXPECT_TRUE(names.isEmpty());
    EXPECT_EQ(empty.getCurrentGame(), nullptr);
}

// No order switch is set after the reset, yet the list comes out alphabetical. Case is ignored,
// and equal names keep their list order: Alpha(2), alpha(3), ALPHA(4).
TEST_F(gamesClassTest, alphabeticalOrderIsCaseInsensitiveAndStable) {
    add(QStringLiteral("beta"));
    add(QStringLiteral("Alpha"));
    add(QStringLiteral("alpha"));
    add(QStringLiteral("ALPHA"));
    add(QStringLiteral("Gamma"));
    // The names list is appended to, not replaced.
    QStringList names{QStringLiteral("kept")};
    m_games.refresh(names, 0);
    EXPECT_EQ(names, (QStringList{QStringLiteral("kept"), QStringLiteral("Alpha"),
                                  QStringLiteral("alpha"), QStringLiteral("ALPHA"),
                                  QStringLiteral("beta"), QStringLiteral("Gamma")}));
    // Row map entry r is the list index shown at row r. beta, list index 1, is at row 3.
    EXPECT_EQ(m_games.getRowMap(), (QList<int>{2, 3, 4, 1, 5}));
    EXPECT_EQ(m_games.getGameIndexFrom(3), 1);
    EXPECT_EQ(m_games.getShownPosition(), 3);
    // Row 9 is past the five rows, and the result is 0, which is no list index.
    EXPECT_EQ(m_games.getGameIndexFrom(9), 0);

    // With alphabetical order off, rows follow list order and the row map is 1..5.
    globalConfig::instance().setSortForalpha(false);
    EXPECT_EQ(refresh(),
              (QStringList{QStringLiteral("beta"), QStringLiteral("Alpha"), QStringLiteral("alpha"),
                           QStringLiteral("ALPHA"), QStringLiteral("Gamma")}));
    EXPECT_EQ(m_games.getRowMap(), (QList<int>{1, 2, 3, 4, 5}));
}

// Rows are a-dos, b-win, c-dos, d-win. With the dosbox filter, c-dos moves from row 2 to row 1,
// and the selection follows it there.
TEST_F(gamesClassTest, filterChangeKeepsTheCurrentGameWhenVisible) {
    add(QStringLiteral("a-dos"), QStringLiteral("Dosbox"));
    add(QStringLiteral("b-win"));
    add(QStringLiteral("c-dos"), QStringLiteral("Dosbox"));
    add(QStringLiteral("d-win"));
    refresh();
    select(2); // c-dos
    ASSERT_EQ(currentName(), QStringLiteral("c-dos"));

    globalConfig &config = globalConfig::instance();
    config.setSortForDosbox(true);
    int row = -2;
    EXPECT_EQ(refresh(0, &row), (QStringList{QStringLiteral("a-dos"), QStringLiteral("c-dos")}));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(currentName(), QStringLiteral("c-dos"));
    EXPECT_EQ(m_games.getShownPosition(), 1);

    // Not visible any more: the first row.
    config.setSortForDosbox(false);
    // c-dos is now hidden, so row 0 (b-win) becomes current. Only the current index changes; the
    // stored id still names c-dos.
    config.setSortForWindows(true);
    refresh(0, &row);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(currentName(), QStringLiteral("b-win"));
    // The current identifier is left to the caller.
    EXPECT_EQ(m_games.getCurrentGameId(), QStringLiteral("c-dos"));
}

// b is selected at row 1 with list index 2. After it is removed, mode -1 keeps row 1, which now
// shows c.
TEST_F(gamesClassTest, deletionKeepsTheRowOrTakesTheNewLastRow) {
    for (const char *name : {"a", "b", "c", "d"})
        add(QString::fromLatin1(name));
    refresh();

    // Deleting the current game in the middle: the game that takes its row.
    select(1); // b
    removeAt(m_games.getCurrentGameIndex());
    int row = -2;
    EXPECT_EQ(refresh(-1, &row),
              (QStringList{QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("d")}));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(currentName(), QStringLiteral("c"));

    // Deleting the last shown game while it is current: the new last row.
    select(2); // d
    // d was at row 2, which no longer exists with two games. refreshForDelete therefore picks the
    // new last row, 1 (c), and reports it.
    removeAt(m_games.getCurrentGameIndex());
    QStringList names;
    EXPECT_EQ(m_games.refreshForDelete(names), 1);
    EXPECT_EQ(names, (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
    EXPECT_EQ(currentName(), QStringLiteral("c"));
    EXPECT_EQ(m_games.getShownPosition(), 1);

    // Deleting everything: nothing to select.
    m_games.getList().clear();
    EXPECT_TRUE(refresh(-1, &row).isEmpty());
    EXPECT_EQ(row, -1);
    EXPECT_EQ(m_games.getShownPosition(), 0);
}

// List indexes are delta 1, alpha 2, charlie 3, bravo 4. The rows are sorted alphabetically, so
// bravo is at row 1 while being last in the list. After bravo's removal, row 1 shows charlie.
TEST_F(gamesClassTest, deletionWithAlphabeticalOrderFollowsTheShownRows) {
    // List order differs from display order.
    for (const char *name : {"delta", "alpha", "charlie", "bravo"})
        add(QString::fromLatin1(name));
    EXPECT_EQ(refresh(), (QStringList{QStringLiteral("alpha"), QStringLiteral("bravo"),
                                      QStringLiteral("charlie"), QStringLiteral("delta")}));
    select(1); // bravo, list index 4 (the last one)
    ASSERT_EQ(m_games.getCurrentGameIndex(), 4);
    removeAt(4);
    int row = -2;
    refresh(-1, &row);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(currentName(), QStringLiteral("charlie"));

    // The current index now points at another game (moved): also without
    // mode -1 the selection stays on the row, here the new last one.
    select(2); // delta, list index 1
    removeAt(1);
    EXPECT_EQ(refresh(0, &row), (QStringList{QStringLiteral("alpha"), QStringLiteral("charlie")}));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(currentName(), QStringLiteral("charlie"));
}

// setLastImportedGameIndex records the list size, 1. After two more games are added, mode 0 makes
// the first game past the mark current (index 2, new1) and moves the mark to the new size, 3.
TEST_F(gamesClassTest, newestAdditionBecomesCurrent) {
    add(QStringLiteral("old"));
    m_games.setLastImportedGameIndex();
    EXPECT_EQ(m_games.getPreviousLastImportedGameIndex(), 1);
    add(QStringLiteral("new1"));
    add(QStringLiteral("new2"));
    m_games.updateLocalCurrentGameIndexAndId(0);
    EXPECT_EQ(m_games.getCurrentGameIndex(), 2);
    EXPECT_EQ(m_games.getCurrentGameId(), QStringLiteral("new1"));
    EXPECT_EQ(m_games.getPreviousLastImportedGameIndex(), 3);

    // Nothing new: the current game stays.
    m_games.updateLocalCurrentGameIndexAndId(0);
    EXPECT_EQ(m_games.getCurrentGameIndex(), 2);

    // Mode -1 only renews the mark.
    removeAt(3);
    // After new2 is removed the size is 2. Mode -1 sets the mark to 2 and leaves the current game
    // at 2.
    m_games.updateLocalCurrentGameIndexAndId(-1);
    EXPECT_EQ(m_games.getCurrentGameIndex(), 2);
    EXPECT_EQ(m_games.getPreviousLastImportedGameIndex(), 2);
}

// Four spellings of one file all match doom: the plain path, a doubled slash with a trailing
// space, a backslash, and a link. "doom again" uses the same file but is never returned, because
// doom was added first. The method returns false when it finds a game, and true with a null handle
// when none uses the file.
TEST_F(gamesClassTest, findsAGameByItsPackage) {
    const QString zip = m_folder.write(QStringLiteral("zips/doom.zip"), QByteArray("PK"));
    const QString link = m_folder.file(QStringLiteral("doom-link.zip"));
    ASSERT_TRUE(QFile::link(zip, link));
    add(QStringLiteral("quake"))->setInputFile(m_folder.file(QStringLiteral("zips/quake.zip")));
    const gameHandle doom = add(QStringLiteral("doom"));
    doom->setInputFile(zip);
    add(QStringLiteral("doom again"))->setInputFile(zip);

    const QStringList sameFile = {
        zip,
        m_folder.path() + QStringLiteral("/zips//doom.zip "),
        m_folder.path() + QStringLiteral("zips\\doom.zip"),
        link,
    };
    for (const QString &path : sameFile) {
        gameHandle found;
        EXPECT_FALSE(m_games.checkForExistingGameByInputFile(path, found)) << path.toStdString();
        EXPECT_EQ(found, doom);
    }
    gameHandle found;
    EXPECT_TRUE(m_games.checkForExistingGameByInputFile(
        m_folder.file(QStringLiteral("zips/other.zip")), found));
    EXPECT_EQ(found, nullptr);
}

// source.dumpFile writes into "elsewhere", so that folder is created first. Doom.pmr is already
// taken in Config/Games, so the copy is named Doom_1.pmr. Its bytes equal the source's, and its
// parsed command line is kept.
TEST_F(gamesClassTest, addConfigFileCopiesAValidFileUnderAFreeName) {
    // A valid game configuration file outside the main folder.
    gameConfigFileClass source;
    source.setPath(m_folder.file(QStringLiteral("elsewhere/Doom.pmr")));
    source.setLoader(loaderKind::dosbox);
    source.setGameCommandLine(QStringLiteral("doom.exe -nomonsters"));
    ASSERT_TRUE(QDir().mkpath(m_folder.file(QStringLiteral("elsewhere"))));
    ASSERT_TRUE(source.dumpFile());
    // The name is taken in the main folder already.
    m_folder.write(QStringLiteral("Config/Games/Doom.pmr"), QByteArray("taken"));

    ASSERT_TRUE(m_games.addConfigFile(source.getPath()));
    ASSERT_EQ(m_games.getConfigs().size(), 1);
    const gameConfigHandle added = m_games.getConfigs().at(0);
    EXPECT_EQ(added->getName(), QStringLiteral("Doom_1.pmr"));
    EXPECT_EQ(added->getGameCommandLine(), QStringLiteral("doom.exe -nomonsters"));
    const QString copy = m_folder.file(QStringLiteral("Config/Games/Doom_1.pmr"));
    EXPECT_EQ(testFolder::read(copy), testFolder::read(source.getPath()));

    // Not valid: nothing changes.
    const QString bogus = m_folder.write(QStringLiteral("elsewhere/bogus.pmr"), QByteArray("x"));
    // A file that fails to load, and one that does not exist, are both refused. The list keeps one
    // entry and no copy appears.
    EXPECT_FALSE(m_games.addConfigFile(bogus));
    EXPECT_FALSE(m_games.addConfigFile(m_folder.file(QStringLiteral("elsewhere/none.pmr"))));
    EXPECT_EQ(m_games.getConfigs().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(m_folder.file(QStringLiteral("Config/Games/bogus.pmr"))));
}

// An old name that matches no entry leaves the list unchanged, with the same handles in the same
// order.
TEST_F(gamesClassTest, refreshConfigFileMovesTheEntryToTheNewName) {
    auto first = std::make_shared<gameConfigFileClass>();
    first->setPath(m_folder.file(QStringLiteral("Config/Games/One.pmr")));
    auto old = std::make_shared<gameConfigFileClass>();
    old->setPath(m_folder.file(QStringLiteral("Config/Games/Doom.pmr")));
    old->setLoader(loaderKind::dosbox);
    old->setGameCommandLine(QStringLiteral("doom.exe"));
    old->setSetupCommandLine(QStringLiteral("__msgbox__ none"));
    old->setScummVMGameId(QStringLiteral("id"));
    old->setBootableStatus(true);
    old->setCdromStatus(true);
    old->setCdromType(static_cast<cdromKind>(3));
    old->setCdromImageFile(QStringLiteral("/images/doom.iso"));
    old->setRunSetupAtFirstLaunch(true);
    old->setAdditionalInfo({QStringLiteral("[sdl]"), QStringLiteral("fullscreen=true")});
    m_games.getConfigs() = {first, old};

    m_games.refreshConfigFile(QStringLiteral("Missing.pmr"), QStringLiteral("X.pmr"));
    EXPECT_EQ(m_games.getConfigs(), (QList<gameConfigHandle>{first, old}));

    // The matching entry is replaced at the same position by a new object at the new name in the
    // same folder. Every field set above except the additional info is carried over.
    m_games.refreshConfigFile(QStringLiteral("Doom.pmr"), QStringLiteral("Doom II.pmr"));
    ASSERT_EQ(m_games.getConfigs().size(), 2);
    EXPECT_EQ(m_games.getConfigs().at(0), first);
    const gameConfigHandle renamed = m_games.getConfigs().at(1);
    EXPECT_NE(renamed, old);
    EXPECT_EQ(renamed->getPath(), m_folder.file(QStringLiteral("Config/Games/Doom II.pmr")));
    EXPECT_EQ(renamed->getName(), QStringLiteral("Doom II.pmr"));
    EXPECT_EQ(renamed->getLoader(), old->getLoader());
    EXPECT_EQ(renamed->getGameCommandLine(), old->getGameCommandLine());
    EXPECT_EQ(renamed->getSetupCommandLine(), old->getSetupCommandLine());
    EXPECT_EQ(renamed->getScummVMGameId(), old->getScummVMGameId());
    EXPECT_TRUE(renamed->isBootable());
    EXPECT_TRUE(renamed->isCdromUsed());
    EXPECT_EQ(renamed->getCdromType(), static_cast<cdromKind>(3));
    EXPECT_EQ(renamed->getCdromImageFile(), old->getCdromImageFile());
    EXPECT_TRUE(renamed->isSetupRequestedAtFirstLaunch());
    // The DOSBox lines are the new object's defaults.
    EXPECT_EQ(renamed->getAdditionalInfo(), gameConfigFileClass().getAdditionalInfo());
    // Nothing is written.
    EXPECT_FALSE(QFileInfo::exists(renamed->getPath()));
}

} // namespace
