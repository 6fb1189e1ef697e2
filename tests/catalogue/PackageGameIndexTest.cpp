// Finding the game that already comes from a package: the index a folder
// import builds once and the pass a single import makes both give the first
// game, in list order, that a comparison of the package with every game's
// path (equal once normalised, or the same file on disk) finds.
#include "catalogue/PackageGameIndex.h"
#include "catalogue/CatalogueFixture.h"
#include "support/CatalogueListEditor.h"
#include "util/FoldersUtils.h"

#include <QFile>

namespace {

using namespace catalogueFixture;

// The comparison with every game, in list order.
GameHandle firstByComparison(const QList<GameHandle> &games, const QString &package) {
    const QString a = normalizeFolderPath(package);
    for (const GameHandle &game : games) {
        const QString b = normalizeFolderPath(game->getInputFile());
        if (a.isEmpty() || b.isEmpty())
            continue;
        if (a == b)
            return game;
        const QString canonicalA = QFileInfo(a.chopped(1)).canonicalFilePath();
        if (!canonicalA.isEmpty() && canonicalA == QFileInfo(b.chopped(1)).canonicalFilePath())
            return game;
    }
    return nullptr;
}

class PackageGameIndexTest : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        m_main.write(QStringLiteral("Shared/Real.zip"), "real");
        m_main.write(QStringLiteral("Shared/Other.zip"), "other");
        m_main.write(QStringLiteral("Shared/Spelled.zip"), "spelled");
        m_main.write(QStringLiteral("Shared/New.zip"), "not in the catalogue");
        QDir().mkpath(m_main.file(QStringLiteral("Links")));
        QDir().mkpath(m_main.file(QStringLiteral("Missing")));
        ASSERT_TRUE(QFile::link(m_main.file(QStringLiteral("Shared/Real.zip")),
                                m_main.file(QStringLiteral("Links/ToReal.zip"))));
        ASSERT_TRUE(QFile::link(m_main.file(QStringLiteral("Shared")),
                                m_main.file(QStringLiteral("Links/SharedFolder"))));
        // In list order: a missing package; a link to Real.zip before Real.zip
        // itself, listed twice; a blank path; a path spelled with a doubled
        // separator; one with a trailing separator.
        for (const QString &path :
             {at(QStringLiteral("Missing/Gone.zip")), at(QStringLiteral("Links/ToReal.zip")),
              at(QStringLiteral("Shared/Real.zip")), at(QStringLiteral("Shared/Real.zip")),
              at(QStringLiteral("Shared/Other.zip")), QString(),
              at(QStringLiteral("Shared//Spelled.zip")), at(QStringLiteral("Shared/Other.zip/"))})
            addGame(path);
    }

    QString at(const QString &relative) const { return m_main.file(relative); }

    GameHandle addGame(const QString &package) {
        auto game = std::make_shared<Game>();
        game->setId(QStringLiteral("G"));
        game->setName(package);
        game->setInputFile(package);
        m_games.addGame(game);
        return game;
    }

    // The packages looked up: the same paths, other spellings, a link, a
    // missing file under another spelling, a package no game has, nothing.
    QStringList lookedUp() const {
        return {at(QStringLiteral("Shared/Real.zip")),
                at(QStringLiteral("Links/ToReal.zip")),
                at(QStringLiteral("Shared/./Real.zip")),
                at(QStringLiteral("Links/SharedFolder/Real.zip")),
                at(QStringLiteral("Missing/Gone.zip")),
                at(QStringLiteral("Missing/Gone.zip//")),
                at(QStringLiteral("Missing/./Gone.zip")),
                at(QStringLiteral("Shared/Other.zip")),
                at(QStringLiteral("Shared/Other.zip///")),
                at(QStringLiteral("Shared/Spelled.zip")),
                at(QStringLiteral("Shared//Spelled.zip")),
                at(QStringLiteral("Shared/New.zip")),
                at(QStringLiteral("Shared/Absent.zip")),
                QString(),
                QStringLiteral("   ")};
    }

    qsizetype position(const GameHandle &game) const {
        return game ? m_games.getList().indexOf(game) : -1;
    }

    // The index, the pass and the comparison agree on every package.
    void expectSameAnswers(const PackageGameIndex &index) {
        for (const QString &package : lookedUp()) {
            SCOPED_TRACE(package.toStdString());
            const GameHandle expected = firstByComparison(m_games.getList(), package);
            EXPECT_EQ(position(index.find(package)), position(expected));
            EXPECT_EQ(position(PackageGameIndex::scan(m_games.getList(), package)),
                      position(expected));
            GameHandle existing;
            EXPECT_EQ(m_games.checkForExistingGameByInputFile(package, existing), !expected);
            EXPECT_EQ(position(existing), position(expected));
        }
    }
};

TEST_F(PackageGameIndexTest, givesTheFirstGameThatComesFromThePackage) {
    const PackageGameIndex index(m_games.getList());
    expectSameAnswers(index);
    // The answers themselves, so that a comparison that changed with the
    // index could not pass unnoticed.
    EXPECT_EQ(position(index.find(at(QStringLiteral("Shared/Real.zip")))), 1)
        << "the link comes first";
    EXPECT_EQ(position(index.find(at(QStringLiteral("Missing/Gone.zip")))), 0);
    EXPECT_EQ(position(index.find(at(QStringLiteral("Missing/./Gone.zip")))), -1)
        << "a missing file is the same package under its own spelling only";
    EXPECT_EQ(position(index.find(at(QStringLiteral("Shared/Other.zip///")))), 4);
    EXPECT_EQ(position(index.find(at(QStringLiteral("Shared/Spelled.zip")))), 6);
    EXPECT_EQ(position(index.find(QString())), -1);
}

TEST_F(PackageGameIndexTest, followsTheGamesAnImportAddsAndReplaces) {
    PackageGameIndex index(m_games.getList());
    QList<GameHandle> &list = CatalogueListEditor::list(m_games);

    // The link to Real.zip is replaced by a game from Spelled.zip: Real.zip
    // is now first found at position 2, Spelled.zip at position 1.
    const GameHandle replaced = list.at(1);
    auto replacement = std::make_shared<Game>();
    replacement->setId(replaced->getId());
    replacement->setInputFile(at(QStringLiteral("Shared/Spelled.zip")));
    list[1] = replacement;
    index.replace(replaced, replacement);
    // A game appended from New.zip, and another from Other.zip that does not
    // come before the one already there.
    const GameHandle fresh = addGame(at(QStringLiteral("Shared/New.zip")));
    index.append(fresh);
    const GameHandle late = addGame(at(QStringLiteral("Shared/Other.zip")));
    index.append(late);

    expectSameAnswers(index);
    EXPECT_EQ(position(index.find(at(QStringLiteral("Links/ToReal.zip")))), 2);
    EXPECT_EQ(position(index.find(at(QStringLiteral("Shared/Spelled.zip")))), 1);
    EXPECT_EQ(index.find(at(QStringLiteral("Shared/New.zip"))), fresh);
    EXPECT_EQ(position(index.find(at(QStringLiteral("Shared/Other.zip")))), 4);

    // A game that is not in the index changes nothing.
    index.replace(std::make_shared<Game>(), fresh);
    expectSameAnswers(index);
}

// A folder import finds the game that already has a package through a link
// or another spelling of its path, and updates that game in its place.
TEST_F(PackageGameIndexTest, aFolderImportUpdatesTheFirstGameWithThePackage) {
    m_games.reset();
    const QString folder = at(QStringLiteral("Folder/"));
    package(folder + QStringLiteral("A.zip"), QStringLiteral("A"));
    package(folder + QStringLiteral("B.zip"), QStringLiteral("B"));
    QDir().mkpath(at(QStringLiteral("Links")));
    QFile::remove(at(QStringLiteral("Links/ToA.zip")));
    ASSERT_TRUE(QFile::link(folder + QStringLiteral("A.zip"), at(QStringLiteral("Links/ToA.zip"))));
    const GameHandle viaLink = addGame(at(QStringLiteral("Links/ToA.zip")));
    const GameHandle direct = addGame(folder + QStringLiteral("A.zip"));
    const GameHandle spelled = addGame(at(QStringLiteral("Folder//B.zip")));
    m_ui.answers.enqueue(UserAnswer::YesToAll); // yes to all

    OperationProgress cancel;
    EXPECT_TRUE(m_games.importFolder(folder, &cancel));

    ASSERT_EQ(m_games.getList().size(), 3) << "no game added";
    EXPECT_EQ(questions().size(), 1);
    EXPECT_EQ(m_games.getGame(1)->getName(), QStringLiteral("A")) << "the first game updated";
    EXPECT_EQ(m_games.getGame(1)->getId(), viaLink->getId());
    EXPECT_EQ(m_games.getGame(2), direct) << "the second game with the package stays as it was";
    EXPECT_EQ(m_games.getGame(3)->getName(), QStringLiteral("B"));
    EXPECT_EQ(m_games.getGame(3)->getId(), spelled->getId());
}

} // namespace
