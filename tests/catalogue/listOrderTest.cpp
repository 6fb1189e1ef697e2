// The alphabetical order of the shown list is the case-insensitive order of
// the names, with equal names in list order, whatever the names hold: long
// common beginnings, case, characters outside ASCII, digits and blanks.
#include "catalogue/gameClass.h"
#include "catalogue/gamesClass.h"
#include "startup/globalConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

TEST(listOrderTest, namesSortAsTheCaseInsensitiveComparisonSaysWithTiesInListOrder) {
    // The sort setting lives in the shared config singleton, so it is reset before the test and
    // again at its end to keep the alphabetical flag from reaching other tests.
    globalConfig::instance().resetForTests();
    globalConfig::instance().setSortForalpha(true);
    // The parts are chosen so that joined names often compare equal ignoring case (for example "a"
    // and "A", or "Monkey Island " and "monkey island "). That makes ties, whose order the stable
    // sort fixes as list order.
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
                               QStringLiteral("z")};
    // The fixed seed 7 makes the 600 names the same on every run, so a failing order can be
    // reproduced.
    std::mt19937 random(7);
    gamesClass games;
    QStringList added;
    for (int i = 0; i < 600; ++i) {
        QString name;
        // Each name takes 1 to 4 parts: a draw with remainder 3 gives four parts.
        const int count = 1 + int(random() % 4);
        for (int k = 0; k < count; ++k)
            name += parts.at(int(random() % parts.size()));
        auto game = std::make_shared<gameClass>();
        game->setId(QString::number(i));
        game->setName(name);
        games.addGame(game);
        // The expectation uses the name as the game stores it, not the local string, so it follows
        // whatever setName keeps.
        added.append(game->getName());
    }

    QList<int> expected;
    for (int i = 1; i <= added.size(); ++i)
        expected.append(i);
    // Positions are 1-based to match the row map. std::stable_sort keeps equal names in insertion
    // order: if games 3 and 8 are "a" and "A", compare gives 0, neither is less, and 3 stays
    // before 8.
    std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
        return added.at(a - 1).compare(added.at(b - 1), Qt::CaseInsensitive) < 0;
    });
    QStringList names;
    games.refresh(names);
    EXPECT_EQ(games.getRowMap(), expected);
    globalConfig::instance().resetForTests();
}

} // namespace
