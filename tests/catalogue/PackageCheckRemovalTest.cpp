// The start-up check removing many games whose packages are gone: the games
// go in one pass at the end of the check, and what is left (the list in its
// order, the configurations list, the identifier set) is what removing them
// one at a time, game by game, leaves.
#include "catalogue/CatalogueFixture.h"

#include <QFile>

namespace {

using namespace catalogueFixture;

constexpr int gameCount = 30;

struct RemovalCase {
    const char *label;
    // Whether game i (0-based) has lost its package.
    bool (*gone)(int);
    QList<UserReply> answers;
    // Games whose question was answered yes before the pass stopped (-1: the
    // answer covers every game).
    int removedBeforeClose;
};

class PackageCheckRemovalTest : public CatalogueTest,
                                public ::testing::WithParamInterface<RemovalCase> {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        Settings::instance().setCheckForZipPresenceOnStart(true);
        Settings::instance().setDontAskAnyMoreStatus(false);
        QDir().mkpath(m_main.file(QStringLiteral("Packages")));
    }

    static QString name(int i) { return QStringLiteral("G%1").arg(i, 2, 10, QLatin1Char('0')); }

    // A game with its package and its configuration file written. Every
    // game's configuration is listed; some games share a name with a game
    // listed before (their identifiers get a suffix).
    GameHandle addGame(int i) {
        auto game = std::make_shared<Game>();
        const QString base = i % 7 == 3 ? name(i - 1) : name(i);
        game->setId(base);
        game->setName(base);
        game->setInputFile(
            m_main.file(QStringLiteral("Packages/") + name(i) + QStringLiteral(".zip")));
        m_main.write(QStringLiteral("Packages/") + name(i) + QStringLiteral(".zip"), "package");
        game->setConfigFileName(name(i) + QStringLiteral(".pmr"));
        EXPECT_TRUE(game->dumpConfigFile());
        m_games.addGame(game);
        m_games.getConfigs().append(game->configFile());
        return game;
    }
};

QStringList ids(const QList<GameHandle> &games) {
    QStringList result;
    for (const GameHandle &game : games)
        result.append(game->getId());
    return result;
}

// Each configuration by file name and object.
QStringList describe(const QList<GameConfigHandle> &configs) {
    QStringList result;
    for (const GameConfigHandle &config : configs)
        result.append(config->getName() + QLatin1Char('@') +
                      QString::number(quintptr(config.get()), 16));
    return result;
}

TEST_P(PackageCheckRemovalTest, leavesWhatRemovingGameByGameLeaves) {
    const RemovalCase &c = GetParam();
    for (int i = 0; i < gameCount; ++i)
        addGame(i);
    // Entries that are no game's own object: a stale copy listed under the
    // name of a game whose own object is listed too (the own object goes, the
    // copy stays), a configuration of no game, and a second game whose own
    // object is missing from the list, only a copy under its name (the copy
    // goes in its place).
    const auto copyOf = [](const GameHandle &game) {
        auto copy = std::make_shared<GameConfigFile>();
        copy->setPath(game->configFile()->getPath());
        return copy;
    };
    QList<GameConfigHandle> &configs = m_games.getConfigs();
    configs.insert(0, copyOf(m_games.getList().at(0)));
    auto unrelated = std::make_shared<GameConfigFile>();
    unrelated->setPath(m_main.file(QStringLiteral("Config/Games/Unrelated.pmr")));
    configs.insert(5, unrelated);
    const GameHandle withCopyOnly = m_games.getList().at(gameCount - 1);
    configs.removeOne(withCopyOnly->configFile());
    configs.insert(2, copyOf(withCopyOnly));
    configs.append(copyOf(withCopyOnly));

    // The packages that are gone.
    QList<GameHandle> goneGames;
    for (int i = 0; i < gameCount; ++i) {
        if (c.gone(i)) {
            QFile::remove(m_games.getList().at(i)->getInputFile());
            goneGames.append(m_games.getList().at(i));
        }
    }
    const qsizetype removedCount =
        c.removedBeforeClose < 0 ? goneGames.size() : c.removedBeforeClose;

    // What taking them out one at a time leaves.
    QList<GameHandle> expectedList = m_games.getList();
    QList<GameConfigHandle> expectedConfigs = configs;
    for (qsizetype k = 0; k < removedCount; ++k) {
        const GameHandle game = goneGames.at(k);
        expectedList.removeOne(game);
        if (expectedConfigs.removeOne(game->configFile()))
            continue;
        for (qsizetype j = 0; j < expectedConfigs.size(); ++j) {
            if (expectedConfigs.at(j)->getName() == game->getConfigFileName()) {
                expectedConfigs.removeAt(j);
                break;
            }
        }
    }
    // The rest of the check: a kept game with another object listed under
    // its name has its own configuration listed again, at the end.
    for (const GameHandle &game : std::as_const(expectedList)) {
        if (game == m_games.getList().at(0) || game == withCopyOnly) {
            expectedConfigs.removeOne(game->configFile());
            expectedConfigs.append(game->configFile());
        }
    }

    for (const UserReply &answer : c.answers)
        m_ui.answers.enqueue(answer);
    m_games.checkGamesFiles();

    EXPECT_EQ(ids(m_games.getList()).join(QLatin1Char(' ')).toStdString(),
              ids(expectedList).join(QLatin1Char(' ')).toStdString());
    EXPECT_EQ(m_games.getList(), expectedList);
    EXPECT_EQ(describe(m_games.getConfigs()).join(QLatin1Char(' ')).toStdString(),
              describe(expectedConfigs).join(QLatin1Char(' ')).toStdString());
    for (const GameHandle &game : std::as_const(goneGames)) {
        const bool kept = expectedList.contains(game);
        EXPECT_EQ(m_games.hasGameId(game->getId()), kept) << game->getId().toStdString();
    }
    for (const GameHandle &game : std::as_const(expectedList))
        EXPECT_TRUE(m_games.hasGameId(game->getId())) << game->getId().toStdString();
    // A new game takes a removed game's identifier as it is, and a kept
    // game's with a suffix.
    if (removedCount > 0) {
        auto again = std::make_shared<Game>();
        again->setId(goneGames.first()->getId());
        m_games.addGame(again);
        EXPECT_EQ(again->getId(), goneGames.first()->getId());
    }
    if (!expectedList.isEmpty()) {
        auto twin = std::make_shared<Game>();
        twin->setId(expectedList.first()->getId());
        m_games.addGame(twin);
        EXPECT_EQ(twin->getId(), expectedList.first()->getId() + QStringLiteral("_1"));
    }
}

const RemovalCase removalCases[] = {
    {"none", [](int) { return false; }, {}, -1},
    {"some, yes to all",
     [](int i) { return i % 3 == 0 || i == gameCount - 1; },
     {UserAnswer::YesToAll},
     -1},
    {"all, yes to all", [](int) { return true; }, {UserAnswer::YesToAll}, -1},
    {"all, remembered yes", [](int) { return true; }, {UserReply(UserAnswer::Yes, true)}, -1},
    // Yes, yes, no, then the question closed: the third stays, and so does
    // every game after the fourth, unchecked.
    {"some, closed midway",
     [](int i) { return i % 2 == 1; },
     {UserAnswer::Yes, UserAnswer::Yes, UserAnswer::No, UserAnswer::Closed},
     2},
};

INSTANTIATE_TEST_SUITE_P(cases, PackageCheckRemovalTest, ::testing::ValuesIn(removalCases),
                         [](const ::testing::TestParamInfo<RemovalCase> &param) {
                             QString label = QString::fromLatin1(param.param.label);
                             label.replace(QLatin1String(", "), QLatin1String("_"));
                             label.replace(QLatin1Char(' '), QLatin1Char('_'));
                             return label.toStdString();
                         });

} // namespace
