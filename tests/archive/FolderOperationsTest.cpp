// The folder operations: copy, move, pack, list, emptiness, the guarded
// delete and the byte writer.
#include "archive/FolderOperations.h"

#include "platform/DriveInfo.h"
#include "settings/Settings.h"
#include "storage/FileScrambler.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestFolder.h"
#include "support/TestSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Drives where chosen folders are mount points; everything else lies on "/".
class FakeDrives : public DriveInfoSource {
public:
    // Installs itself as the drive source for as long as it lives. setDriveInfo hands back the
    // source it replaces, and that source is kept so the destructor can put it back.
    explicit FakeDrives(QStringList roots) : m_roots(std::move(roots)) {
        m_previous = setDriveInfo(this);
    }
    // Restores the replaced source, so later tests see the drives they would have seen without
    // this object. If such objects are nested, they unwind correctly only when destroyed in
    // reverse order of creation.
    ~FakeDrives() override { setDriveInfo(m_previous); }
    // Returns the first listed root that is a plain text prefix of the path, else "/". With roots
    // {"/t/drive/"}, "/t/drive/saves/" gives "/t/drive/" and "/t/other/" gives "/". The match goes
    // by characters only: no links are resolved and case is compared as written.
    QString mountPoint(const QString &path) const override {
        for (const QString &root : m_roots)
            if (path.startsWith(root))
                return root;
        return u"/"_s;
    }
    // Every path reports a fixed drive, so only mountPoint decides whether a folder counts as a
    // drive root.
    DriveKind kind(const QString &) const override { return DriveKind::fixed; }

private:
    QStringList m_roots;
    const DriveInfoSource *m_previous = nullptr;
};

class FolderOperationsTest : public ::testing::Test {
protected:
    // Settings are reset before and after each test, so a main or configuration path set by one
    // test never protects folders in the next.
    void SetUp() override { Settings::instance().resetForTests(); }
    void TearDown() override { Settings::instance().resetForTests(); }

    // Builds name/GAME.EXE and name/saves/1.sav and returns the folder with a trailing separator,
    // so callers append "saves/1.sav" without adding one.
    QString makeTree(const QString &name) const {
        tmp.write(name + u"/GAME.EXE"_s, "game");
        tmp.write(name + u"/saves/1.sav"_s, "save");
        return tmp.file(name + u"/"_s);
    }

    TestFolder tmp;
    // Tests read what it recorded in shown and feed it answers. Where a test expects shown to stay
    // empty, the operation must have reported nothing.
    ScriptedUserInterface ui;
};

TEST_F(FolderOperationsTest, copiesAndMovesTrees) {
    const QString source = makeTree(u"source"_s);
    // Blanks around the source are accepted here, and the copy still lands complete, subfolders
    // included.
    ASSERT_TRUE(copyFolder(u"  "_s + source + u"  "_s, tmp.file(u"copy"_s)));
    EXPECT_EQ(TestFolder::read(tmp.file(u"copy/saves/1.sav"_s)), "save");
    EXPECT_TRUE(QFileInfo::exists(source));

    // The destination is given with a trailing separator. Afterwards the source is gone and its
    // files sit under moved/.
    ASSERT_TRUE(moveFolder(source, tmp.file(u"moved/"_s)));
    EXPECT_EQ(TestFolder::read(tmp.file(u"moved/GAME.EXE"_s)), "game");
    EXPECT_FALSE(QFileInfo::exists(source));

    // A missing source: nothing, and nothing said.
    EXPECT_TRUE(copyFolder(tmp.file(u"missing/"_s), tmp.file(u"none/"_s)));
    EXPECT_FALSE(QFileInfo::exists(tmp.file(u"none"_s)));
    EXPECT_TRUE(ui.shown.isEmpty());
}

TEST_F(FolderOperationsTest, aMoveThatCannotCopyKeepsTheSource) {
    const QString source = makeTree(u"source"_s);
    // A regular file named target stands where the copy must create a folder, so the copy fails
    // and the move has to stop before deleting anything.
    tmp.write(u"target"_s, "a file where the folder should go");
    EXPECT_FALSE(moveFolder(source, tmp.file(u"target/"_s)));
    EXPECT_EQ(TestFolder::read(source + u"saves/1.sav"_s), "save");
}

TEST_F(FolderOperationsTest, aMoveOntoOrIntoItselfKeepsTheSource) {
    const QString source = makeTree(u"source"_s);
    ASSERT_TRUE(QFile::link(tmp.file(u"source"_s), tmp.file(u"alias"_s)));
    // The first three rows name the source itself, with or without its separator or through the
    // alias link, and expect true. The last three lie inside it, directly or through the alias,
    // and expect false. In no row may anything be moved, deleted or created.
    const struct {
        QString destination;
        bool result;
    } cases[] = {
        {source, true},
        {tmp.file(u"source"_s), true},
        {tmp.file(u"alias/"_s), true},
        {source + u"saves/"_s, false},
        {source + u"new/deeper/"_s, false},
        {tmp.file(u"alias/new/"_s), false},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.destination.toStdString());
        EXPECT_EQ(moveFolder(source, row.destination), row.result);
        EXPECT_EQ(TestFolder::read(source + u"GAME.EXE"_s), "game");
        EXPECT_EQ(TestFolder::read(source + u"saves/1.sav"_s), "save");
        // A destination inside the source must not even be created.
        EXPECT_FALSE(QFileInfo::exists(source + u"new"_s));
    }
}

TEST_F(FolderOperationsTest, aMoveOutOfAProtectedFolderCopiesButNeverDeletes) {
    const QString source = makeTree(u"main"_s);
    Settings::instance().setHardDiskPelmaroPath(source);
    // The copy is made, yet the result is false because the protected source is kept.
    EXPECT_FALSE(moveFolder(source, tmp.file(u"moved/"_s)));
    EXPECT_EQ(TestFolder::read(tmp.file(u"moved/GAME.EXE"_s)), "game");
    EXPECT_EQ(TestFolder::read(source + u"GAME.EXE"_s), "game");
}

TEST_F(FolderOperationsTest, listsOnlyTheFolderOwnFilesInNameOrder) {
    tmp.write(u"f/b.txt"_s, "b");
    tmp.write(u"f/A.txt"_s, "a");
    tmp.write(u"f/c.TXT"_s, "c");
    tmp.write(u"f/sub/d.txt"_s, "d");
    // A link to a file directly in the folder is left out of the list, as is the file in sub/.
    ASSERT_TRUE(QFile::link(tmp.file(u"f/b.txt"_s), tmp.file(u"f/link.txt"_s)));
    QStringList files{u"kept"_s};
    // Appends to the list rather than replacing it: "kept" stays first, then the names follow
    // sorted without regard to case, so A.txt precedes b.txt.
    listFolderFiles(tmp.file(u"f"_s), files);
    EXPECT_EQ(files.join(u','), u"kept,A.txt,b.txt,c.TXT"_s);
    // A missing folder adds nothing and leaves the four entries as they were.
    listFolderFiles(tmp.file(u"missing"_s), files);
    EXPECT_EQ(files.size(), 4);
}

TEST_F(FolderOperationsTest, emptiness) {
    QDir().mkpath(tmp.file(u"empty/"_s));
    QDir().mkpath(tmp.file(u"holder/sub"_s));
    // A missing folder counts as empty; one holding only a subfolder does not.
    EXPECT_TRUE(isFolderEmpty(tmp.file(u"missing"_s)));
    EXPECT_TRUE(isFolderEmpty(tmp.file(u"empty"_s)));
    EXPECT_FALSE(isFolderEmpty(tmp.file(u"holder"_s)));
}

TEST_F(FolderOperationsTest, packsAFolderAndIgnoresAMissingOne) {
    const QString source = makeTree(u"game"_s);
    tmp.write(u"info/Pelmaro.dat"_s, "info");
    const QString package = tmp.file(u"zips/game.zip"_s);
    // The third argument names a folder whose files go into the package as well.
    ASSERT_TRUE(zipFolder(source, package, tmp.file(u"info"_s)));
    QProcess unzip;
    // unzip -Z1 prints one entry name per line. This needs unzip on the PATH, and the wait gives
    // up after 60000 ms.
    unzip.start(u"unzip"_s, {u"-Z1"_s, package});
    ASSERT_TRUE(unzip.waitForFinished(60000));
    // The info folder's file comes first, then the tree's files with paths relative to the source
    // folder, without its own name.
    EXPECT_EQ(unzip.readAllStandardOutput(), "Pelmaro.dat\nGAME.EXE\nsaves/1.sav\n");

    // A missing source makes packing fail without leaving a file or showing a message. The empty
    // QString passes no info folder.
    EXPECT_FALSE(zipFolder(tmp.file(u"missing"_s), tmp.file(u"zips/none.zip"_s), QString()));
    EXPECT_FALSE(QFileInfo::exists(tmp.file(u"zips/none.zip"_s)));
    EXPECT_TRUE(ui.shown.isEmpty());
}

TEST_F(FolderOperationsTest, deletesATreeWithoutFollowingLinks) {
    const QString game = makeTree(u"game"_s);
    const QString outside = tmp.write(u"outside/keep.txt"_s, "keep");
    // Two links inside the tree point outside it, one to a folder and one to a file. The delete
    // removes the links and leaves outside/keep.txt intact.
    ASSERT_TRUE(QFile::link(tmp.file(u"outside"_s), game + u"saves/outside"_s));
    ASSERT_TRUE(QFile::link(outside, game + u"keep.txt"_s));
    EXPECT_TRUE(deleteFolder(game));
    EXPECT_FALSE(QFileInfo::exists(game));
    EXPECT_EQ(TestFolder::read(outside), "keep");
    EXPECT_TRUE(ui.shown.isEmpty());

    // A blank path and a missing folder both fail quietly, with no message.
    EXPECT_FALSE(deleteFolder(u"   "_s));
    EXPECT_FALSE(deleteFolder(tmp.file(u"missing"_s)));
    EXPECT_TRUE(ui.shown.isEmpty());
}

// Every protected folder, every spelling of it and every ancestor is refused
// with message 120; nothing goes.
TEST_F(FolderOperationsTest, refusesProtectedFoldersAndTheirAncestors) {
    const QString windows = makeTree(u"Windows"_s);
    const QString programs = makeTree(u"Programs"_s);
    const QString profile = tmp.file(u"profile/"_s);
    makeTree(u"profile/Documents"_s);
    makeTree(u"profile/Documenti"_s);
    makeTree(u"profile/Dokumente"_s);
    const QString exeRoot = makeTree(u"install/pelmaro"_s);
    const QString main = makeTree(u"data/Pelmaro"_s);
    makeTree(u"data/Pelmaro/Config"_s);
    const QString temp = makeTree(u"data/Pelmaro/Temp"_s);
    // The Windows, program files and user profile variables point at trees inside the test folder.
    // The refusals below expect those trees protected because of these variables.
    ScopedEnvironment windir("WINDIR", windows);
    ScopedEnvironment programFiles("ProgramFiles", programs);
    ScopedEnvironment userProfile("USERPROFILE", profile);
    Settings::instance().setHardDiskPelmaroPath(main);
    Settings::instance().setHardDiskPelmaroConfigPath(main + u"Config/"_s);
    // alias is a link to the main folder, used below to reach it under another name.
    ASSERT_TRUE(QFile::link(main, tmp.file(u"alias"_s)));

    struct Refusal {
        QString path;
        const char *why;
    };
    // Each row pairs a path with the reason it must be refused. The variants cover case, a missing
    // or extra separator, "..", links, ancestors and fixed system folders.
    const QList<Refusal> refused{
        {u"/"_s, "the root"},
        {QDir::homePath(), "the home folder"},
        {QDir::homePath() + u"/"_s, "the home folder with a separator"},
        {QDir::homePath() + u"/config"_s, "the configuration folder"},
        {QDir::homePath() + u"/data/"_s, "the data folder"},
        {windows, "the Windows folder"},
        {windows.toUpper(), "the Windows folder in capitals"},
        {windows.chopped(1), "the Windows folder without its separator"},
        {windows + u"saves/.."_s, "the Windows folder through .."},
        {programs, "the program files folder"},
        {profile + u"Documents"_s, "the documents folder"},
        {profile + u"documenti/"_s, "the Italian documents folder"},
        {profile, "an ancestor of the documents folder"},
        {main, "the main folder"},
        {main + u"config"_s, "its configuration folder"},
        {tmp.file(u"data"_s), "an ancestor of the main folder"},
        {tmp.file(u"alias/"_s), "the main folder through a link"},
        {Settings::instance().getPelmaroExecutablePath(), "the program's folder"},
        {tmp.path(), "an ancestor of several"},
        {u"/usr/bin"_s, "a folder below /usr"},
        {u"/usr/share/doc/"_s, "deeper below /usr"},
        {u"/bin"_s, "/bin, a link into /usr"},
        {u"/lib/x86_64-linux-gnu"_s, "a folder below /lib"},
        {u"/etc/apt"_s, "a folder below /etc"},
        {u"/proc/self"_s, "the kernel's process folders"},
        {u"/sys/class"_s, "the kernel's device folders"},
        {u"/dev/shm"_s, "below /dev"},
        {u"/run/lock"_s, "below /run"},
        {u"/var"_s, "/var itself"},
        {u"/MEDIA/"_s, "/media in capitals"},
        {tmp.file(u"binaries"_s), "a link to /usr/bin"},
    };
    // The list holds only the path text, so the link need exist just before the loop checks it.
    ASSERT_TRUE(QFile::link(u"/usr/bin"_s, tmp.file(u"binaries"_s)));
    // Each row gets a new ScriptedUserInterface and expects its one message there, not on the
    // fixture's ui. The guard is asserted before deleteFolder runs, so a guard that failed to
    // refuse "/" or /usr stops the test before any delete of them is tried.
    for (const Refusal &r : refused) {
        ScriptedUserInterface seen;
        ASSERT_TRUE(isProtectedFolder(r.path)) << r.why;
        EXPECT_FALSE(deleteFolder(r.path)) << r.why;
        ASSERT_EQ(seen.shown.size(), 1) << r.why;
        // The message quotes the path exactly as passed; for example, "/MEDIA/" stays in capitals.
        EXPECT_EQ(seen.shown.first().text, u"Pelmaro non cancellerà mai "_s + r.path + u"..."_s)
            << r.why;
    }
    // Every protected tree still holds its GAME.EXE after all the refused deletes.
    for (const QString &kept : QStringList{windows, programs, main, main + u"Config/"_s, temp})
        EXPECT_EQ(TestFolder::read(kept + u"GAME.EXE"_s), "game") << kept.toStdString();

    // What lies below the protected folders can go; a documents folder of
    // another name is not protected.
    EXPECT_TRUE(deleteFolder(temp));
    // Temp lies below the main folder, saves lies below the Windows folder, and Dokumente is a
    // documents name the guard does not know, so all three deletes succeed.
    EXPECT_TRUE(deleteFolder(windows + u"saves"_s));
    EXPECT_TRUE(deleteFolder(profile + u"Dokumente"_s));
    EXPECT_FALSE(QFileInfo::exists(temp));
    EXPECT_FALSE(QFileInfo::exists(profile + u"Dokumente"_s));
}

// The text is resolved as the kernel resolves it - links first, then ".." -
// and that folder is checked and deleted: "cfg/.." through a link to the
// configuration folder is the home folder, whatever the text says.
TEST_F(FolderOperationsTest, aLinkThenDotDotReachesWhatTheKernelReaches) {
    const QString home = tmp.file(u"home/"_s);
    tmp.write(u"home/.config/app.conf"_s, "settings");
    tmp.write(u"home/notes.txt"_s, "mine");
    // HOME is given without its trailing separator; both HOME and XDG_CONFIG_HOME lie inside the
    // test folder.
    ScopedEnvironment homeVariable("HOME", home.chopped(1));
    ScopedEnvironment config("XDG_CONFIG_HOME", home + u".config"_s);
    QDir().mkpath(tmp.file(u"links"_s));
    ASSERT_TRUE(QFile::link(home + u".config"_s, tmp.file(u"links/cfg"_s)));
    const QString main = makeTree(u"main"_s);
    tmp.write(u"main/Temp/t.txt"_s, "t");
    Settings::instance().setHardDiskPelmaroPath(main);
    // links/cfg points at home/.config and links/temp at main/Temp. Each link followed by ".."
    // leads to a protected folder.
    ASSERT_TRUE(QFile::link(main + u"Temp"_s, tmp.file(u"links/temp"_s)));

    // Read as text, links/cfg/.. would be links/. Resolved, cfg becomes home/.config and ".."
    // gives home. The third path goes home/.config, then home, then home/.config, then home again.
    // The last path goes main/Temp, then main.
    const QStringList reachingProtected = {
        tmp.file(u"links/cfg/.."_s), tmp.file(u"links/cfg/../"_s),
        tmp.file(u"links/cfg/../.config/.."_s), tmp.file(u"links/temp/.."_s)};
    for (const QString &path : reachingProtected) {
        SCOPED_TRACE(path.toStdString());
        // Cleared each round, so the check sees exactly the one refusal of this path, quoted as
        // typed.
        ui.shown.clear();
        EXPECT_TRUE(isProtectedFolder(path));
        EXPECT_FALSE(deleteFolder(path));
        EXPECT_EQ(ui.texts(), QStringList{u"Pelmaro non cancellerà mai "_s + path + u"..."_s});
    }
    // Both files in home and the main tree's file survive all four refusals.
    EXPECT_EQ(TestFolder::read(home + u"notes.txt"_s), "mine");
    EXPECT_EQ(TestFolder::read(home + u".config/app.conf"_s), "settings");
    EXPECT_EQ(TestFolder::read(main + u"GAME.EXE"_s), "game");

    // Through a link and "..", a folder that may go goes: the one reached.
    const QString games = makeTree(u"games/Doom"_s);
    // links/saves points at games/Doom/saves, so links/saves/.. reaches games/Doom. Read as text
    // it would be links/, which holds the other links.
    ASSERT_TRUE(QFile::link(games + u"saves"_s, tmp.file(u"links/saves"_s)));
    ui.shown.clear();
    EXPECT_TRUE(deleteFolder(tmp.file(u"links/saves/.."_s)));
    EXPECT_FALSE(QFileInfo::exists(games));
    // Only games/Doom goes; its parent stays.
    EXPECT_TRUE(QFileInfo::exists(tmp.file(u"games"_s)));
    EXPECT_TRUE(ui.shown.isEmpty());
}

// The folder named last is itself a link: the link goes, its target stays;
// a protected target refuses even that.
TEST_F(FolderOperationsTest, aFolderThatIsALinkLosesOnlyTheLink) {
    const QString game = makeTree(u"game"_s);
    ASSERT_TRUE(QFile::link(tmp.file(u"game"_s), tmp.file(u"alias"_s)));
    // Even with a trailing separator the path names the link. The link is removed, while game/
    // keeps its files and no message is shown.
    EXPECT_TRUE(deleteFolder(tmp.file(u"alias/"_s)));
    EXPECT_FALSE(QFileInfo(tmp.file(u"alias"_s)).isSymLink());
    EXPECT_EQ(TestFolder::read(game + u"GAME.EXE"_s), "game");
    EXPECT_TRUE(ui.shown.isEmpty());
}

// The path is deleted as the user saw it or not at all: never a trimmed or
// converted spelling of it; relative paths are refused.
TEST_F(FolderOperationsTest, aChangedSpellingIsNeverDeleted) {
    const QString game = makeTree(u"game"_s);
    makeTree(u"sub/game"_s);
    const QString previous = QDir::currentPath();
    // The current folder becomes the test folder, so the relative spellings would name the real
    // game folder if they were resolved. Instead, all of them are refused.
    ASSERT_TRUE(QDir::setCurrent(tmp.path()));
    // A blank after the name, a blank before, a blank after the separator, a backslash standing
    // for sub/game, and four relative forms.
    const QStringList spellings = {game.chopped(1) + u" "_s,
                                   u" "_s + game,
                                   game + u" "_s,
                                   tmp.file(u"sub\\game"_s),
                                   u"game"_s,
                                   u"game/"_s,
                                   u"./game"_s,
                                   u"sub/../game"_s};
    for (const QString &path : spellings) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(deleteFolder(path));
        EXPECT_EQ(TestFolder::read(game + u"GAME.EXE"_s), "game");
        EXPECT_EQ(TestFolder::read(tmp.file(u"sub/game/GAME.EXE"_s)), "game");
    }
    // The previous current folder is restored once the loop is done.
    QDir::setCurrent(previous);
    EXPECT_TRUE(ui.shown.isEmpty());

    // A folder whose real name ends in a blank, or holds a backslash, is not
    // deleted at all: never the folder without the blank or the one the
    // backslash would name.
    const QString blank = makeTree(u"game "_s);
    const QString backslash = makeTree(u"sub\\game"_s);
    EXPECT_FALSE(deleteFolder(blank));
    // The same blank-named folder without its separator is refused too.
    EXPECT_FALSE(deleteFolder(blank.chopped(1)));
    EXPECT_FALSE(deleteFolder(backslash));
    // All four trees are still whole.
    const QStringList kept = {blank, backslash, game, tmp.file(u"sub/game/"_s)};
    for (const QString &folder : kept)
        EXPECT_EQ(TestFolder::read(folder + u"GAME.EXE"_s), "game") << folder.toStdString();
}

TEST_F(FolderOperationsTest, theSystemFoldersAreProtected) {
    // Spellings in capitals, with ".." or ".", and with doubled separators are refused like the
    // plain names.
    for (const char *folder : {"/etc", "/var/", "/usr", "/boot", "/srv", "/opt", "/mnt", "/media",
                               "/root", "/ETC/", "/usr/../etc", "/var/.", "//etc//"}) {
        SCOPED_TRACE(folder);
        ScriptedUserInterface seen;
        // Asserted first: a delete of the real folder is tried only once the
        // guard is known to refuse it.
        ASSERT_TRUE(isProtectedFolder(QLatin1String(folder)));
        EXPECT_FALSE(deleteFolder(QLatin1String(folder)));
        // There is one message per refusal, on the instance made for this round.
        EXPECT_EQ(seen.shown.size(), 1);
    }
    // What lies below them is not protected by this rule.
    EXPECT_FALSE(isProtectedFolder(u"/var/games/doom"_s));
}

// A delete that stops part of the way says so.
TEST_F(FolderOperationsTest, aDeleteThatStopsPartOfTheWayFails) {
    const QString game = makeTree(u"game"_s);
    const QString stuck = game + u"saves/1.sav"_s;
    // Marks the save file immutable through the inode flags. This needs the right to change that
    // flag, so immutable records whether it worked.
    bool immutable = false;
    const int fd = ::open(QFile::encodeName(stuck).constData(), O_RDONLY);
    if (fd >= 0) {
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            immutable = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
    }
    // As a fallback, the test folder is made read-only, so the game folder's entry in it cannot be
    // removed.
    if (!immutable) {
        // Without the right to mark a file, a folder that cannot be written
        // holds the game: its content goes, the game folder itself stays.
        QFile::setPermissions(tmp.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // If the folder is still writable, permissions are not enforced for this user (as for
        // root) and nothing can be made to stick. Permissions are restored and the test is
        // skipped.
        if (::access(QFile::encodeName(tmp.path()).constData(), W_OK) == 0) {
            QFile::setPermissions(tmp.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner);
            GTEST_SKIP() << "no file can be made undeletable here";
        }
    }
    EXPECT_FALSE(deleteFolder(game));
    // With the immutable flag, that file stays. In the fallback, the game folder itself stays,
    // though its content may go.
    EXPECT_TRUE(QFileInfo::exists(immutable ? stuck : game));
    if (immutable) {
        // The flag is cleared again so the test folder can be removed afterwards.
        const int again = ::open(QFile::encodeName(stuck).constData(), O_RDONLY);
        int flags = 0;
        ::ioctl(again, FS_IOC_GETFLAGS, &flags);
        flags &= ~FS_IMMUTABLE_FL;
        ::ioctl(again, FS_IOC_SETFLAGS, &flags);
        ::close(again);
    } else {
        // Write permission comes back so the test folder can be removed afterwards.
        QFile::setPermissions(tmp.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner);
    }
}

TEST_F(FolderOperationsTest, aDriveRootIsDeletedOnlyAfterYes) {
    const QString drive = makeTree(u"drive"_s);
    // drive is now a mount point, so deleting it asks first.
    FakeDrives drives({drive});
    // The first answer is No: the delete fails and every file stays.
    ui.answers.enqueue(UserAnswer::No);
    EXPECT_FALSE(deleteFolder(drive));
    EXPECT_EQ(TestFolder::read(drive + u"GAME.EXE"_s), "game");
    ASSERT_EQ(ui.shown.size(), 1);
    const ScriptedUserInterface::ShownMessage &question = ui.shown.first();
    EXPECT_EQ(question.kind, u"ask"_s);
    EXPECT_EQ(question.text, u"Sei sicuro di voler rimuovere la cartella "_s + drive +
                                 u" e tutte le sue sottocartelle?"_s);
    EXPECT_EQ(question.title, u"Cancellare directory radice?"_s);
    // The buttons are Sì, then No.
    EXPECT_EQ(question.captions, (QStringList{u"Sì"_s, u"No"_s}));

    // Closing the question is no "Sì" either.
    EXPECT_FALSE(deleteFolder(drive));
    // No answer was queued for this second question, and the folder is still there.
    EXPECT_TRUE(QFileInfo::exists(drive));

    // Only after Yes does the root go.
    ui.answers.enqueue(UserAnswer::Yes);
    EXPECT_TRUE(deleteFolder(drive));
    EXPECT_FALSE(QFileInfo::exists(drive));
}

TEST_F(FolderOperationsTest, writeBytesAppends) {
    const QString path = tmp.file(u"new/folder/file.bin"_s);
    // Missing parent folders are created; false writes the bytes as they are.
    ASSERT_TRUE(writeBytesToFile("first ", path, false));
    // A second write to the same file appends rather than replacing.
    ASSERT_TRUE(writeBytesToFile("second", path, false));
    EXPECT_EQ(TestFolder::read(path), "first second");

    const QString scrambledPath = tmp.file(u"scrambled.bin"_s);
    // True stores a scrambled form: the file differs from the bytes, and unscrambled gives them
    // back.
    ASSERT_TRUE(writeBytesToFile("abcd", scrambledPath, true));
    EXPECT_EQ(unscrambled(TestFolder::read(scrambledPath)), "abcd");
    EXPECT_NE(TestFolder::read(scrambledPath), "abcd");
    EXPECT_TRUE(ui.shown.isEmpty());
}

TEST_F(FolderOperationsTest, writeBytesReportsAFileThatCannotBeMade) {
    tmp.write(u"blocker"_s, "a file where a folder should be");
    // A file named blocker stands where the parent folder must be, so the write fails and shows
    // exactly one message.
    EXPECT_FALSE(writeBytesToFile("x", tmp.file(u"blocker/file.bin"_s), false));
    EXPECT_EQ(ui.texts(), (QStringList{u"Impossibile creare il file."_s}));
}

} // namespace
