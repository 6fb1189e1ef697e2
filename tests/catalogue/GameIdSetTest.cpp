// The catalogue's set of identifiers follows every change of its list: after
// each operation that adds or takes away games, every identifier of the list
// is known, none other is, and a new game still gets the identifier that a
// walk over the whole list would give it.
#include "catalogue/CatalogueFixture.h"
#include "support/CatalogueListEditor.h"
#include "util/Utils.h"

#include <functional>

namespace {

using namespace catalogueFixture;

// A named change made to the catalogue after the four games are added; the name becomes the suffix
// of the test's name when the suite is instantiated below.
struct ListChange {
    const char *name;
    std::function<void(Catalogue &, ScriptedUserInterface &)> change;
};

// Each entry runs once as its own instance of knowsExactlyTheIdentifiersOfTheList; "nothing"
// checks the set right after the four adds.
const ListChange changes[] = {
    {"nothing", [](Catalogue &, ScriptedUserInterface &) {}},
    {"removeCurrentGame",
     [](Catalogue &games, ScriptedUserInterface &) {
         // removeCurrentGame acts on the current game, so one is chosen first.
         games.shown().setCurrentGameIndex(1);
         EXPECT_TRUE(games.removeCurrentGame());
     }},
    {"removeAllGames",
     [](Catalogue &games, ScriptedUserInterface &) {
         EXPECT_TRUE(games.removeGames(Catalogue::GameSelection::Every));
     }},
    {"removeAllGamesShowed",
     [](Catalogue &games, ScriptedUserInterface &) {
         // The refresh fills the shown list under the favourite filter, so ShownOnly takes only
         // the games the filter lets through and the others stay listed.
         Settings::instance().setFavouriteFilterOn(true);
         QStringList names;
         games.shown().refresh(names);
         EXPECT_TRUE(games.removeGames(Catalogue::GameSelection::ShownOnly));
     }},
    {"reset", [](Catalogue &games, ScriptedUserInterface &) { games.reset(); }},
    {"listEditedFromOutside",
     [](Catalogue &games, ScriptedUserInterface &) {
         // Edits the list directly rather than through Catalogue's own adding and removing, and
         // the set must still follow it.
         CatalogueListEditor::list(games).removeFirst();
     }},
    {"packageCheckRemovesGone",
     [](Catalogue &games, ScriptedUserInterface &ui) {
         // Every package points into Gone/, where no zip is ever written, so the check finds each
         // game's package gone.
         Settings::instance().setCheckForZipPresenceOnStart(true);
         // Yes for the first game whose package is gone, no for the rest.
         ui.answers.enqueue(UserAnswer::Yes);
         ui.answers.enqueue(UserAnswer::NoToAll);
         games.checkGamesFiles();
     }},
};

class GameIdSetTest : public CatalogueTest, public ::testing::WithParamInterface<ListChange> {
protected:
    // The id is passed as given; when it is already taken, addGame stores another one, which the
    // test checks against walkedId.
    void addGame(const QString &id, bool favourite) {
        auto game = std::make_shared<Game>();
        game->setId(id);
        game->setName(id);
        game->setFavouriteStatus(favourite);
        game->setInputFile(m_main.file(QStringLiteral("Gone/") + id + QStringLiteral(".zip")));
        m_games.addGame(game);
    }

    // The identifier addGame gives id, found by walking the list.
    QString walkedId(QString id) const {
        // A plain scan over the list, kept apart from hasGameId so that the two can be compared.
        const auto taken = [this](const QString &candidate) {
            for (const GameHandle &game : m_games.getList())
                if (game->getId() == candidate)
                    return true;
            return false;
        };
        if (!taken(id))
            return id;
        // For example, walking "Doom_1" after "Doom" and "Doom_1" are taken gives "Doom_1_1",
        // because "Doom_1" is taken and gets "_1" appended.
        id += QStringLiteral("_1");
        while (taken(id))
            id = incrementSuffix(id);
        return id;
    }
};

TEST_P(GameIdSetTest, knowsExactlyTheIdentifiersOfTheList) {
    QDir().mkpath(m_main.file(QStringLiteral("Gone")));
    // The second "Doom" and the later "Doom_1" collide with ids already taken, so the set must
    // hold the ids the games were given, not the ones asked for.
    addGame(QStringLiteral("Doom"), true);
    addGame(QStringLiteral("Doom"), false);
    addGame(QStringLiteral("Quake"), true);
    addGame(QStringLiteral("Doom_1"), false);

    GetParam().change(m_games, m_ui);

    // "Heretic" is never added, so it must be unknown in every case.
    const QStringList candidates = {QStringLiteral("Doom"),     QStringLiteral("Doom_1"),
                                    QStringLiteral("Doom_1_1"), QStringLiteral("Doom_2"),
                                    QStringLiteral("Quake"),    QStringLiteral("Heretic")};
    for (const QString &id : candidates) {
        bool listed = false;
        for (const GameHandle &game : m_games.getList())
            listed = listed || game->getId() == id;
        EXPECT_EQ(m_games.hasGameId(id), listed) << id.toStdString();
    }
    // Re-adding after the change fails if the set still holds the id of a removed game or misses a
    // listed one, because the id given would then differ from the walk.
    for (const QString &id : {QStringLiteral("Doom"), QStringLiteral("Quake")}) {
        const QString expected = walkedId(id);
        auto game = std::make_shared<Game>();
        game->setId(id);
        m_games.addGame(game);
        EXPECT_EQ(game->getId(), expected);
        EXPECT_TRUE(m_games.hasGameId(expected));
    }
}

// The lambda gives each instance the change's name, so a failure shows which change broke the set.
INSTANTIATE_TEST_SUITE_P(changes, GameIdSetTest, ::testing::ValuesIn(changes),
                         [](const auto &param) { return std::string(param.param.name); });

} // namespace
