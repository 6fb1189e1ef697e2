// The alphabetical order of the shown list is the case-insensitive order of
// the names, with equal names in list order, whatever the names hold: long
// common beginnings, case, characters outside ASCII, digits and blanks.
#include "catalogue/Catalogue.h"
#include "catalogue/Game.h"
#include "settings/Settings.h"
#include "support/CatalogueListEditor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

// The shown rows by a stable sort of the shown games with the comparison itself.
QList<int> expectedRows(const Catalogue &games) {
    const QList<GameHandle> &list = games.getList();
    const bool favouritesOnly = Settings::instance().isFavouriteFilterOn();
    // Rows are 1-based indexes into the full list (i runs from 1 to size and is read back with
    // at(i - 1)). getRowMap and getGame use the same numbering.
    QList<int> rows;
    // With the favourite filter on, only favourites get a row; otherwise every game does.
    for (int i = 1; i <= list.size(); ++i)
        if (!favouritesOnly || list.at(i - 1)->isFavourite())
            rows.append(i);
    // std::stable_sort keeps names that compare equal ignoring case (such as "a" and "A") in list
    // order. QString::compare with Qt::CaseInsensitive compares character by character rather than
    // by locale, so "10" sorts before "2".
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        return list.at(a - 1)->getName().compare(list.at(b - 1)->getName(), Qt::CaseInsensitive) <
               0;
    });
    return rows;
}

TEST(ListOrderTest, namesSortAsTheCaseInsensitiveComparisonSaysWithTiesInListOrder) {
    Settings::instance().resetForTests();
    // The expectation below is always a sorted order, so sorting is switched on for the catalogue
    // as well.
    Settings::instance().setAlphabeticalOrderOn(true);
    // The parts are case pairs, accented capitals and small letters, U+0130, U+00DF beside "ss",
    // punctuation, a blank and digits. Joining them produces names with long shared beginnings
    // that differ only where case folding is least plain.
    const QStringList parts = {QStringLiteral("monkey island "),
                               QStringLiteral("Monkey Island "),
                               QStringLiteral("MONKEY"),
                               QStringLiteral("\u00c9lite"),
                               QStringLiteral("\u00e9lite"),
                               QStringLiteral("a"),
                               QStringLiteral("A"),
                               QStringLiteral("_"),
                               QStringLiteral("["),
                               QStringLiteral(" "),
                               QStringLiteral("2"),
                               QStringLiteral("10"),
                               QStringLiteral("\u0130"),
                               QStringLiteral("\u00df"),
                               QStringLiteral("ss"),
                               QStringLiteral("z"),
                               QStringLiteral("the secret of the lost "),
                               QStringLiteral("The Secret Of The Lost "),
                               QStringLiteral("\u00e9")};
    // The fixed seed gives the same 600 names on every run, so a failure can be reproduced.
    std::mt19937 random(7);
    Catalogue games;
    QStringList added;
    for (int i = 0; i < 600; ++i) {
        QString name;
        // random() % 4 is 0 to 3, so each name joins 1 to 4 parts, repeats allowed. This produces
        // duplicates and names that are beginnings of other names.
        const int count = 1 + int(random() % 4);
        for (int k = 0; k < count; ++k)
            name += parts.at(int(random() % parts.size()));
        auto game = std::make_shared<Game>();
        game->setId(QString::number(i));
        game->setName(name);
        games.addGame(game);
        added.append(game->getName());
    }

    QStringList names;
    // refresh both fills names and rebuilds the row map. This test checks only the row map.
    games.shown().refresh(names);
    EXPECT_EQ(games.shown().getRowMap(), expectedRows(games));
    // Settings is a process-wide instance, so it is reset here to keep alphabetical order from
    // carrying into later tests.
    Settings::instance().resetForTests();
}

// The order is kept between refreshes: every change of the names or of the
// list must show in the next refresh, under any filter.
TEST(ListOrderTest, keptOrderFollowsRenamesRemovalsAdditionsAndMoves) {
    Settings &config = Settings::instance();
    config.resetForTests();
    config.setAlphabeticalOrderOn(true);
    std::mt19937 random(11);
    // Five words, two per name, give 25 possible names, many of them equal or equal apart from
    // case, so ties are frequent.
    const auto randomName = [&random] {
        static const QStringList words = {QStringLiteral("dark"), QStringLiteral("Dark"),
                                          QStringLiteral("quest castle of the"),
                                          QStringLiteral("\u00c9lite"), QStringLiteral("2")};
        return words.at(int(random() % words.size())) + QLatin1Char(' ') +
               words.at(int(random() % words.size()));
    };
    Catalogue games;
    int nextId = 0;
    const auto addOne = [&] {
        auto game = std::make_shared<Game>();
        game->setId(QString::number(nextId++));
        game->setName(randomName());
        // About half the games are favourites, so switching the filter changes which rows are
        // shown.
        game->setFavouriteStatus(random() % 2 == 0);
        games.addGame(game);
    };
    for (int i = 0; i < 200; ++i)
        addOne();

    // The 60 steps cycle through five kinds, 12 of each. The last kind changes nothing, which
    // checks that an unchanged list refreshes to the same order.
    for (int step = 0; step < 60; ++step) {
        // The list is edited in place through the reference CatalogueListEditor returns. The next
        // refresh must still reflect each edit.
        QList<GameHandle> &list = CatalogueListEditor::list(games);
        switch (step % 5) {
        case 0: // a rename
            // The rename goes straight to the Game object, so only the names change, not the list.
            list.at(int(random() % list.size()))->setName(randomName());
            break;
        case 1: // a removal
            list.removeAt(int(random() % list.size()));
            break;
        case 2: // an addition
            addOne();
            break;
        case 3: // two games change places
            // The two indexes may be equal, in which case the list stays as it was.
            list.swapItemsAt(int(random() % list.size()), int(random() % list.size()));
            break;
        default: // nothing changed
            break;
        }
        // The filter is on at steps 0, 3, 6 and so on. Since 3 and 5 only meet every 15 steps,
        // every kind of change is tested both with the filter on and with it off.
        config.setFavouriteFilterOn(step % 3 == 0);
        QStringList names;
        games.shown().refresh(names);
        const QList<int> expected = expectedRows(games);
        // ASSERT stops at the first bad step, whose number is printed, because every later step
        // builds on its state.
        ASSERT_EQ(games.shown().getRowMap(), expected) << "step " << step;
        QStringList expectedNames;
        // The shown names must be the names of the expected rows, in order, looked up by their
        // 1-based index.
        for (const int index : expected)
            expectedNames.append(games.getGame(index)->getName());
        ASSERT_EQ(names, expectedNames) << "step " << step;
    }
    config.resetForTests();
}

} // namespace
