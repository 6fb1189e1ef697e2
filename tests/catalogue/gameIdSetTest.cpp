// The catalogue's set of identifiers follows every change of its list: after
// each operation that adds or takes away games, every identifier of the list
// is known, none other is, and a new game still gets the identifier that a
// walk over the whole list would give it.
#include "catalogue/catalogueFixture.h"
#include "util/utils.h"

#include <functional>

namespace {

using namespace catalogueFixture;

// Each instance builds the same four-game list and applies one named change from the changes
// table. It then compares hasGameId with a direct walk over the list for a fixed set of
// candidates. Finally it adds Doom and Quake again and requires addGame to give each the
// identifier that walkedId computes from the list beforehand. The table also edits the list
// returned by getList() directly, bypassing the catalogue's own methods.
struct listChange {
    const char *name;
    std::function<void(gamesClass &, scriptedUserInterface &)> change;
};

const listChange changes[] = {
    {"nothing", [](gamesClass &, scriptedUserInterface &) {}},
    {"removeCurrentGame",
     [](gamesClass &games, scriptedUserInterface &) {
         // Index 1 is the second game added, the duplicate Doom.
         games.setCurrentGameIndex(1);
         EXPECT_TRUE(games.removeCurrentGame());
     }},
    {"removeAllGames",
     [](gamesClass &games, scriptedUserInterface &) { EXPECT_TRUE(games.removeAllGames()); }},
    {"removeAllGamesShowed",
     [](gamesClass &games, scriptedUserInterface &) {
         // Sorting by favourite and then refreshing sets up what the list shows before
         // removeAllGamesShowed acts on it.
         globalConfig::instance().setSortForFavourite(true);
         QStringList names;
         games.refresh(names);
         EXPECT_TRUE(games.removeAllGamesShowed());
     }},
    {"reset", [](gamesClass &games, scriptedUserInterface &) { games.reset(); }},
    {"packageCheckRemovesGone",
     [](gamesClass &games, scriptedUserInterface &ui) {
         // No package file is ever written under Gone/, so every game's package is missing when
         // the check runs.
         globalConfig::instance().setCheckForZipPresenceOnStart(true);
         // Yes for the first game whose package is gone, no for the rest.
         ui.answers.enqueue(UserAnswer::Yes);
         ui.answers.enqueue(UserAnswer::NoToAll);
         games.checkGamesFiles();
     }},
    {"listEditedFromOutside",
     [](gamesClass &games, scriptedUserInterface &) { games.getList().removeFirst(); }},
};

class gameIdSetTest : public catalogueTest, public ::testing::WithParamInterface<listChange> {
protected:
    void addGame(const QString &id, bool favourite) {
        auto game = std::make_shared<gameClass>();
        game->setId(id);
        game->setName(id);
        game->setFavouriteStatus(favourite);
        game->setInputFile(m_main.file(QStringLiteral("Gone/") + id + QStringLiteral(".zip")));
        m_games.addGame(game);
    }

    // The identifier addGame gives id, found by walking the list.
    QString walkedId(QString id) const {
        const auto taken = [this](const QString &candidate) {
            for (const gameHandle &game : m_games.getList())
                if (game->getId() == candidate)
                    return true;
            return false;
        };
        if (!taken(id))
            return id;
        // Worked: Doom is taken, so Doom_1 is tried; if that is taken as well, incrementSuffix
        // gives the next candidate until one is free.
        id += QStringLiteral("_1");
        while (taken(id))
            id = incrementSuffix(id);
        return id;
    }
};

TEST_P(gameIdSetTest, knowsExactlyTheIdentifiersOfTheList) {
    QDir().mkpath(m_main.file(QStringLiteral("Gone")));
    addGame(QStringLiteral("Doom"), true);
    addGame(QStringLiteral("Doom"), false);
    addGame(QStringLiteral("Quake"), true);
    // If addGame renames as walkedId does, the list now holds Doom, Doom_1, Quake and Doom_1_1,
    // which is why Doom_1_1 and Doom_2 are among the candidates.
    addGame(QStringLiteral("Doom_1"), false);

    GetParam().change(m_games, m_ui);

    const QStringList candidates = {QStringLiteral("Doom"),     QStringLiteral("Doom_1"),
                                    QStringLiteral("Doom_1_1"), QStringLiteral("Doom_2"),
                                    QStringLiteral("Quake"),    QStringLiteral("Heretic")};
    for (const QString &id : candidates) {
        bool listed = false;
        for (const gameHandle &game : m_games.getList())
            listed = listed || game->getId() == id;
        EXPECT_EQ(m_games.hasGameId(id), listed) << id.toStdString();
    }
    for (const QString &id : {QStringLiteral("Doom"), QStringLiteral("Quake")}) {
        // The expected identifier is computed before addGame, because adding the game changes the
        // list the walk reads.
        const QString expected = walkedId(id);
        auto game = std::make_shared<gameClass>();
        game->setId(id);
        m_games.addGame(game);
        EXPECT_EQ(game->getId(), expected);
        EXPECT_TRUE(m_games.hasGameId(expected));
    }
}

INSTANTIATE_TEST_SUITE_P(changes, gameIdSetTest, ::testing::ValuesIn(changes),
                         [](const auto &param) { return std::string(param.param.name); });

} // namespace
