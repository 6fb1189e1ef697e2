// Finding games by typed words in the catalogue's shown list: folding of
// case and accents, every word needed, names before descriptions, the
// filters still applied, and the folded texts following renames and
// removals.
#include "catalogue/GameFinder.h"
#include "catalogue/Catalogue.h"
#include "catalogue/Game.h"
#include "settings/Settings.h"
#include "support/CatalogueListEditor.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

struct GameSpec {
    QString name;
    QString description;
    bool favourite = false;
};

class GameFinderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Settings::instance().resetForTests();
        Settings::instance().setAlphabeticalOrderOn(true);
        for (const GameSpec &spec : std::initializer_list<GameSpec>{
                 {QStringLiteral("Prince of Persia"), QStringLiteral("A prince runs and jumps"),
                  true},
                 {QStringLiteral("\u00c9ve du Sud"), QStringLiteral("Une aventure en Provence")},
                 {QStringLiteral("Doom"),
                  QStringLiteral("Demons on Mars._aCapo_Persian rugs none")},
                 {QStringLiteral("Alone in the Dark"), QStringLiteral("A haunted house"), true},
                 {QStringLiteral("STRASSE"), QStringLiteral("Road racing")}}) {
            auto game = std::make_shared<Game>();
            game->setId(spec.name);
            game->setName(spec.name);
            game->setDescription(spec.description);
            game->setFavouriteStatus(spec.favourite);
            games.addGame(game);
        }
    }
    void TearDown() override { Settings::instance().resetForTests(); }

    QStringList shown(const QString &text) {
        games.shown().setFindText(text);
        QStringList names;
        games.shown().refresh(names);
        return names;
    }

    Catalogue games;
};

TEST_F(GameFinderTest, foldingTakesOffCaseAndAccents) {
    const struct {
        const char16_t *text;
        const char16_t *folded;
    } cases[] = {
        {u"Prince", u"prince"},
        {u"\u00c9ve", u"eve"},
        {u"CA\u0301FE\u0301", u"cafe"},
        {u"Stra\u00dfe", u"strasse"},
        {u"\uff21BC", u"abc"}, // a full-width letter
        {u"", u""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GameFinder::fold(QString::fromUtf16(c.text)), QString::fromUtf16(c.folded))
            << QString::fromUtf16(c.text).toStdString();
}

TEST_F(GameFinderTest, everyWordIsNeededAndNamesComeBeforeDescriptions) {
    const struct {
        const char16_t *typed;
        QStringList names;
    } cases[] = {
        {u"",
         {u"Alone in the Dark"_s, u"Doom"_s, u"Prince of Persia"_s, u"STRASSE"_s,
          u"\u00c9ve du Sud"_s}},
        {u"   ",
         {u"Alone in the Dark"_s, u"Doom"_s, u"Prince of Persia"_s, u"STRASSE"_s,
          u"\u00c9ve du Sud"_s}},
        {u"eve", {u"\u00c9ve du Sud"_s}},
        {u"\u00c9V", {u"\u00c9ve du Sud"_s}},
        // In a name first, then in a description ("Persian rugs").
        {u"pers", {u"Prince of Persia"_s, u"Doom"_s}},
        // The two words together only in one game; one in its name, one in
        // its description.
        {u"prince jumps", {u"Prince of Persia"_s}},
        {u"jumps   prince", {u"Prince of Persia"_s}},
        {u"doom venus", {}},
        // A stored line break is not part of a word.
        {u"mars._acapo_", {}},
        {u"mars. persian", {u"Doom"_s}},
        {u"stra\u00dfe", {u"STRASSE"_s}},
        {u"provence", {u"\u00c9ve du Sud"_s}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(shown(QString::fromUtf16(c.typed)), c.names)
            << QString::fromUtf16(c.typed).toStdString();
}

TEST_F(GameFinderTest, theFiltersStillApplyAndTheCountsTellWhatHides) {
    Settings::instance().setFavouriteFilterOn(true);
    EXPECT_EQ(shown(QStringLiteral("a")), (QStringList{QStringLiteral("Alone in the Dark"),
                                                       QStringLiteral("Prince of Persia")}));
    EXPECT_EQ(games.shown().getFilterPassedCount(), 2);

    // Doom holds the word, but is not a favourite.
    EXPECT_TRUE(shown(QStringLiteral("doom")).isEmpty());
    EXPECT_EQ(games.shown().getFilterPassedCount(), 2);
    EXPECT_EQ(games.shown().countFindMatches(), 1);

    Settings::instance().setFavouriteFilterOn(false);
    EXPECT_EQ(shown(QStringLiteral("doom")), QStringList{QStringLiteral("Doom")});
}

TEST_F(GameFinderTest, theSelectedGameStaysWhileItHoldsTheWords) {
    shown(QString());
    // Select "Prince of Persia" (row 3 in alphabetical order).
    games.shown().setCurrentGameIndex(games.shown().getGameIndexFrom(3));
    games.shown().setCurrentGameId(games.shown().getCurrentGame()->getId());
    QStringList names;
    games.shown().setFindText(QStringLiteral("pers"));
    EXPECT_EQ(games.shown().refresh(names), 0);
    EXPECT_EQ(games.shown().getCurrentGame()->getName(), QStringLiteral("Prince of Persia"));
    names.clear();
    games.shown().setFindText(QStringLiteral("doom"));
    EXPECT_EQ(games.shown().refresh(names), 0);
    EXPECT_EQ(games.shown().getCurrentGame()->getName(), QStringLiteral("Doom"));
}

TEST_F(GameFinderTest, renamedChangedAndRemovedGamesAreFoundByWhatTheyHoldNow) {
    EXPECT_EQ(shown(QStringLiteral("doom")), QStringList{QStringLiteral("Doom")});
    games.getList().at(2)->setName(QStringLiteral("Quake"));
    EXPECT_TRUE(shown(QStringLiteral("doom")).isEmpty());
    EXPECT_EQ(shown(QStringLiteral("quake")), QStringList{QStringLiteral("Quake")});
    games.getList().at(2)->setDescription(QStringLiteral("Slipgate"));
    EXPECT_EQ(shown(QStringLiteral("slip")), QStringList{QStringLiteral("Quake")});
    EXPECT_TRUE(shown(QStringLiteral("mars")).isEmpty());

    // Another game moves into the removed game's place in the list.
    CatalogueListEditor::list(games).removeAt(2);
    EXPECT_TRUE(shown(QStringLiteral("quake")).isEmpty());
    EXPECT_EQ(shown(QStringLiteral("dark")), QStringList{QStringLiteral("Alone in the Dark")});
    // Not sorted: list order, names first all the same.
    Settings::instance().setAlphabeticalOrderOn(false);
    EXPECT_EQ(shown(QStringLiteral("r")),
              (QStringList{QStringLiteral("Prince of Persia"), QStringLiteral("Alone in the Dark"),
                           QStringLiteral("STRASSE"), QStringLiteral("\u00c9ve du Sud")}));
}

TEST_F(GameFinderTest, wordsTypedOnAndTakenBackFollowChangesToTheGames) {
    // Typed on, a letter at a time: games that fell out are not searched
    // again, so a game given a name that now holds the words must still be.
    EXPECT_EQ(shown(QStringLiteral("doo")), QStringList{QStringLiteral("Doom")});
    games.getList().at(4)->setName(QStringLiteral("Doozy"));
    EXPECT_EQ(shown(QStringLiteral("dooz")), QStringList{QStringLiteral("Doozy")});

    // Taken back: the answer kept for "doo" predates the new name.
    EXPECT_EQ(shown(QStringLiteral("doo")),
              (QStringList{QStringLiteral("Doom"), QStringLiteral("Doozy")}));
    // A description changed while the game was hidden by a filter.
    Settings::instance().setFavouriteFilterOn(true);
    EXPECT_EQ(shown(QStringLiteral("haunt")), QStringList{QStringLiteral("Alone in the Dark")});
    games.getList().at(2)->setDescription(QStringLiteral("A haunted base on Mars"));
    EXPECT_EQ(shown(QStringLiteral("haunted")), QStringList{QStringLiteral("Alone in the Dark")});
    Settings::instance().setFavouriteFilterOn(false);
    EXPECT_EQ(shown(QStringLiteral("haunted")),
              (QStringList{QStringLiteral("Alone in the Dark"), QStringLiteral("Doom")}));
    EXPECT_EQ(shown(QStringLiteral("haunt")),
              (QStringList{QStringLiteral("Alone in the Dark"), QStringLiteral("Doom")}));

    // A word that no longer grows from the last ones, then words typed
    // before in another order.
    EXPECT_EQ(shown(QStringLiteral("mars")), QStringList{QStringLiteral("Doom")});
    EXPECT_EQ(shown(QStringLiteral("mars haunted")), QStringList{QStringLiteral("Doom")});
    EXPECT_EQ(shown(QStringLiteral("haunted mars")), QStringList{QStringLiteral("Doom")});
    EXPECT_EQ(shown(QStringLiteral("prince")), QStringList{QStringLiteral("Prince of Persia")});

    // A game put in place of another with the same texts is found by them.
    CatalogueListEditor::list(games).removeAt(0);
    EXPECT_TRUE(shown(QStringLiteral("prince")).isEmpty());
    EXPECT_EQ(shown(QStringLiteral("sud")), QStringList{QStringLiteral("\u00c9ve du Sud")});
}

TEST_F(GameFinderTest, textsThatAreNotAsciiAreFoundByTheirFoldedLetters) {
    auto game = std::make_shared<Game>();
    game->setId(QStringLiteral("Moscow"));
    game->setName(QStringLiteral("\u041c\u043e\u0441\u043a\u0432\u0430 1993"));
    game->setDescription(QStringLiteral("Na\u00efve caf\u00e9_aCapo_r\u00e9sum\u00e9"));
    games.addGame(game);
    const struct {
        const char16_t *typed;
        bool found;
    } cases[] = {
        {u"\u043c\u043e\u0441\u043a\u0432\u0430", true}, // lower case of the name
        {u"\u041c\u041e\u0421\u041a\u0412\u0410 93", true},
        {u"naive cafe", true},
        {u"cafe resume", true},
        {u"caf\u00e9r", false}, // a stored line break is a space
        {u"\u043a\u0432\u0430 19", true},
        {u"\u0430\u0431", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(shown(QString::fromUtf16(c.typed)).contains(game->getName()), c.found)
            << QString::fromUtf16(c.typed).toStdString();
}

} // namespace
