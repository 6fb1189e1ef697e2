// No saved game lost by an uninstall: what counts as a change since the
// install, and the answers to the question whether to archive first.
#include "ArchiveFixture.h"

#include "catalogue/ArchiveBeforeUninstall.h"
#include "catalogue/GameArchiving.h"

#include <functional>

namespace {

// The question's third button, "Annulla".
constexpr UserAnswer cancelButton = UserAnswer::YesToAll;

// Builds games that look freshly installed and checks two things: what
// GameArchiving::hasChangesSinceInstall counts as a change, and how archiveBeforeUninstall turns
// the user's answer into the list of games to uninstall. Each test queues scripted answers in the
// fixture's user interface before the call. Afterwards it reads back the questions and notices
// that were shown, and reads the package's entries with entryBytes. A failed archive is forced by
// putting a folder where the information file would be written. The package must then stay byte
// for byte the same, and the game must drop out of the result.
class ArchiveBeforeUninstallTest : public ArchiveFixture {
protected:
    // A game installed from its package as an install leaves it: the
    // package's files with the package's times, no information file.
    GameHandle installedGame(const QString &name) {
        // A fresh record per name gives every case its own install folder and its own package, so
        // no case sees another's files.
        auto installed = std::make_shared<Game>();
        const QString folder =
            main.file(QStringLiteral("Data/InstalledGames/") + name + QLatin1Char('/'));
        const QString zip =
            main.file(QStringLiteral("Data/ZipGames/") + name + QStringLiteral(".zip"));
        setUpGame(*installed, name, folder, zip);
        QDir().mkpath(folder + QStringLiteral("SAVES"));
        writeFile(folder + QStringLiteral("GAME.EXE"), QByteArray(3000, 'x'));
        writeFile(folder + QStringLiteral("SAVES/1.SAV"), "first save");
        // The folder is zipped first so that a package exists, and is then deleted and extracted
        // from that package. This leaves files that match the package in content and times, which
        // is the state a real install leaves.
        EXPECT_TRUE(GameArchiving(*installed).zipInstallFolder(QString()));
        QDir(folder).removeRecursively();
        GamePackage reader;
        reader.setPath(zip);
        EXPECT_TRUE(reader.OpenZip() && reader.extractAll(folder));
        // The archive puts the information file into the package, so the extraction brings it
        // back. Deleting it leaves the folder as an install would.
        QFile::remove(folder + QStringLiteral("Pelmaro.dat"));
        return installed;
    }

    // The parent folders are made first so that nested paths like SAVES/2.SAV can be written.
    // ASSERT_TRUE in this void helper ends only the helper, not the calling test.
    static void writeFile(const QString &path, const QByteArray &bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    static QString folderOf(const GameHandle &installed) { return installed->getInstallFolder(); }

    // Only shown items of kind "ask" are counted. Notices shown during the same call, such as the
    // list of games not uninstalled, do not raise the count.
    int questionsAsked() const {
        int count = 0;
        for (const auto &shown : user.shown)
            count += shown.kind == QLatin1String("ask") ? 1 : 0;
        return count;
    }
};

TEST_F(ArchiveBeforeUninstallTest, whatCountsAsAChangeSinceTheInstall) {
    // Each row names a change made to a fresh install and whether the comparison must report it.
    // The rows on either side of a boundary show the rules. Launch files and a leftover
    // information file at the top of the folder are ignored. A removed file loses nothing.
    // Rewriting the same bytes is not a change even though the file's time moves. Same-size
    // different bytes are a change, so the check looks at content, not only size or time.
    const struct {
        const char *label;
        std::function<void(const QString &folder)> change;
        bool changed;
    } cases[] = {
        {"nothing touched", [](const QString &) {}, false},
        {"launch files written",
         [](const QString &f) {
             // These launch-file names are ignored only at the folder's top level; the last row
             // puts one inside SAVES and expects a change.
             writeFile(f + QStringLiteral("Dosbox_cfg.txt"), "[cpu]\r\n");
             writeFile(f + QStringLiteral("Pelmaro_go.sh"), "#!/bin/sh\n");
             writeFile(f + QStringLiteral("Pelmaro.dat"), "left by a failed archive");
         },
         false},
        {"a file removed",
         [](const QString &f) { QFile::remove(f + QStringLiteral("SAVES/1.SAV")); }, false},
        {"a file rewritten as it was",
         [](const QString &f) { writeFile(f + QStringLiteral("SAVES/1.SAV"), "first save"); },
         false},
        {"a save changed, same size",
         [](const QString &f) { writeFile(f + QStringLiteral("SAVES/1.SAV"), "other save"); },
         true},
        {"a save grown",
         [](const QString &f) { writeFile(f + QStringLiteral("SAVES/1.SAV"), "longer save"); },
         true},
        {"a save added",
         [](const QString &f) { writeFile(f + QStringLiteral("SAVES/2.SAV"), "new"); }, true},
        {"a launch file's name in a sub-folder",
         [](const QString &f) { writeFile(f + QStringLiteral("SAVES/Dosbox_cfg.txt"), "x"); },
         true},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // The counter gives Game1, Game2 and so on, one separate game per row.
        const GameHandle installed = installedGame(QStringLiteral("Game%1").arg(++n));
        c.change(folderOf(installed));
        EXPECT_EQ(GameArchiving(*installed).hasChangesSinceInstall(), c.changed);
    }

    // Without its package every file of the folder would be lost.
    const GameHandle orphan = installedGame(QStringLiteral("Orphan"));
    // With the package deleted there is nothing to compare against, and the whole folder counts as
    // changed.
    QFile::remove(orphan->getInputFile());
    EXPECT_TRUE(GameArchiving(*orphan).hasChangesSinceInstall());
    // A game that is not installed has nothing to lose.
    orphan->setInstallStatus(false);
    // The install status is checked before the package, so a game marked not installed reports no
    // change even with its package gone.
    EXPECT_FALSE(GameArchiving(*orphan).hasChangesSinceInstall());
}

TEST_F(ArchiveBeforeUninstallTest, theAnswersForOneGame) {
    // For each answer, uninstall says whether the game comes back in the result and archived says
    // whether the package afterwards holds the new save.
    const struct {
        const char *label;
        UserAnswer answer;
        bool uninstall;
        bool archived;
    } cases[] = {
        {"Sì", UserAnswer::Yes, true, true},
        {"No", UserAnswer::No, true, false},
        {"Annulla", cancelButton, false, false},
        {"closed", UserAnswer::Closed, false, false},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        user.shown.clear();
        const GameHandle installed = installedGame(QStringLiteral("Answer%1").arg(++n));
        // A save that is not in the package makes the game changed, so the question is asked.
        writeFile(folderOf(installed) + QStringLiteral("SAVES/2.SAV"), "new save");
        user.answers.enqueue(c.answer);
        const QList<GameHandle> result = archiveBeforeUninstall({installed});

        ASSERT_EQ(questionsAsked(), 1);
        const auto &question = user.shown.first();
        EXPECT_TRUE(question.text.contains(installed->getName()));
        EXPECT_TRUE(question.text.contains(QStringLiteral("Archiviare il gioco prima")));
        EXPECT_EQ(question.captions, QStringList({QStringLiteral("Sì"), QStringLiteral("No"),
                                                  QStringLiteral("Annulla")}));
        EXPECT_EQ(result.size(), c.uninstall ? 1 : 0);
        // entryBytes gives empty bytes when unzip fails to find the entry, so every answer except
        // "Sì" expects SAVES/2.SAV to be missing from the package.
        EXPECT_EQ(entryBytes(installed->getInputFile(), QStringLiteral("SAVES/2.SAV")),
                  c.archived ? QByteArray("new save") : QByteArray());
    }
}

TEST_F(ArchiveBeforeUninstallTest, noQuestionWithoutChanges) {
    const GameHandle installed = installedGame(QStringLiteral("Untouched"));
    writeFile(folderOf(installed) + QStringLiteral("Dosbox_cfg.txt"), "[cpu]\r\n");
    // Only a launch file was written, which is no change, so the game comes back as given and no
    // question is shown.
    EXPECT_EQ(archiveBeforeUninstall({installed}), QList<GameHandle>({installed}));
    EXPECT_TRUE(user.shown.isEmpty());
}

TEST_F(ArchiveBeforeUninstallTest, aFailedArchiveKeepsTheGameInstalled) {
    const GameHandle installed = installedGame(QStringLiteral("Stuck"));
    writeFile(folderOf(installed) + QStringLiteral("SAVES/2.SAV"), "new save");
    const QByteArray before = TestFolder::read(installed->getInputFile());
    // The information file cannot be written: the archive fails.
    QDir().mkpath(folderOf(installed) + QStringLiteral("Pelmaro.dat/inside"));
    user.answers.enqueue(UserAnswer::Yes);
    EXPECT_TRUE(archiveBeforeUninstall({installed}).isEmpty());
    // The package is compared byte for byte with its earlier copy, so a failed archive must leave
    // no partial rewrite behind.
    EXPECT_EQ(TestFolder::read(installed->getInputFile()), before);
    EXPECT_TRUE(user.sawText(QStringLiteral("questi giochi non sono stati disinstallati")));
}

// Of three games, two are changed and one is untouched. Stuck's archive is made to fail. The same
// list goes through three calls, each with a different queued answer.
TEST_F(ArchiveBeforeUninstallTest, uninstallingAllAsksOnceForEveryChangedGame) {
    const GameHandle saved = installedGame(QStringLiteral("Saved"));
    const GameHandle untouched = installedGame(QStringLiteral("Untouched"));
    const GameHandle stuck = installedGame(QStringLiteral("Stuck"));
    writeFile(folderOf(saved) + QStringLiteral("SAVES/2.SAV"), "saved");
    writeFile(folderOf(stuck) + QStringLiteral("SAVES/2.SAV"), "stuck");
    QDir().mkpath(folderOf(stuck) + QStringLiteral("Pelmaro.dat/inside"));
    const QList<GameHandle> all = {saved, untouched, stuck};

    user.answers.enqueue(cancelButton);
    // The cancel answer drops every game, including the untouched one that needed no question.
    EXPECT_TRUE(archiveBeforeUninstall(all).isEmpty()) << "Annulla stops them all";
    user.answers.enqueue(UserAnswer::No);
    // "No" uninstalls all three without archiving, so Saved's package still lacks the new save.
    EXPECT_EQ(archiveBeforeUninstall(all), all) << "No uninstalls them all";
    EXPECT_EQ(entryBytes(saved->getInputFile(), QStringLiteral("SAVES/2.SAV")), QByteArray());
    // Two calls gave two questions, so each call asks once, listing every changed game in the same
    // question.
    ASSERT_EQ(questionsAsked(), 2);
    const QString question = user.shown.first().text;
    EXPECT_TRUE(question.contains(QStringLiteral("Saved")));
    EXPECT_TRUE(question.contains(QStringLiteral("Stuck")));
    EXPECT_FALSE(question.contains(QStringLiteral("Untouched")));

    user.shown.clear();
    user.answers.enqueue(UserAnswer::Yes);
    // With "Sì", Saved is archived and Untouched passes unasked. Stuck's failed archive keeps it
    // out of the result, and the notice names it after the line break.
    EXPECT_EQ(archiveBeforeUninstall(all), QList<GameHandle>({saved, untouched}));
    EXPECT_EQ(questionsAsked(), 1);
    EXPECT_EQ(entryBytes(saved->getInputFile(), QStringLiteral("SAVES/2.SAV")), "saved");
    EXPECT_TRUE(user.sawText(QStringLiteral("disinstallati:\nStuck")));
}

// The catalogue's commands go through the question: a game whose archive
// failed keeps its folder and its place in the list.
TEST_F(ArchiveBeforeUninstallTest, removingAllKeepsTheGameWhoseArchiveFailed) {
    // Here the question is reached through Catalogue's own commands, not through a direct call to
    // archiveBeforeUninstall.
    const GameHandle saved = installedGame(QStringLiteral("Saved"));
    const GameHandle stuck = installedGame(QStringLiteral("Stuck"));
    writeFile(folderOf(saved) + QStringLiteral("SAVES/2.SAV"), "saved");
    writeFile(folderOf(stuck) + QStringLiteral("SAVES/2.SAV"), "stuck");
    QDir().mkpath(folderOf(stuck) + QStringLiteral("Pelmaro.dat/inside"));
    const QString stuckFolder = folderOf(stuck);
    Catalogue games;
    games.addGame(saved);
    games.addGame(stuck);

    user.answers.enqueue(cancelButton);
    // A cancelled uninstall reports false and leaves every game installed.
    EXPECT_FALSE(games.uninstallGames(Catalogue::GameSelection::Every)) << "Annulla";
    EXPECT_TRUE(saved->isInstalled());

    user.answers.enqueue(UserAnswer::Yes);
    EXPECT_TRUE(games.removeGames(Catalogue::GameSelection::Every));
    // After removeGames with "Sì", only the game whose archive failed stays in the list. Its
    // folder still holds the save, while Saved is archived and no longer installed.
    ASSERT_EQ(games.getList(), QList<GameHandle>({stuck}));
    EXPECT_TRUE(stuck->isInstalled());
    EXPECT_TRUE(QFileInfo::exists(stuckFolder + QStringLiteral("SAVES/2.SAV")));
    EXPECT_FALSE(saved->isInstalled());
    EXPECT_EQ(entryBytes(saved->getInputFile(), QStringLiteral("SAVES/2.SAV")), "saved");
}

} // namespace
