// DiskFolder: listing, copying, deleting and packing a folder tree. Archives
// are written with the real zip component and read back with unzip.
#include "archive/DiskFolder.h"

#include "archive/ZipArchive.h"
#include "settings/Settings.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Entry names of an archive, in archive order, as unzip reads them.
QStringList unzipNames(const QString &archive) {
    // unzip -Z1 prints one entry name per line. A failed or timed-out run (60 s) gives the single
    // name "<unreadable>", which no expected list holds, rather than an empty list.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), archive});
    if (!unzip.waitForFinished(60000) || unzip.exitCode() != 0)
        return {QStringLiteral("<unreadable>")};
    return QString::fromUtf8(unzip.readAllStandardOutput())
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The bytes of one entry, as unzip extracts them.
QByteArray unzipBytes(const QString &archive, const QString &entry) {
    // unzip -p writes the entry's bytes to standard output. On failure the "<unreadable>" bytes
    // are returned, which no expected content matches.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, entry});
    if (!unzip.waitForFinished(60000) || unzip.exitCode() != 0)
        return QByteArrayLiteral("<unreadable>");
    return unzip.readAllStandardOutput();
}

bool makeLink(const QString &target, const QString &link) {
    // Makes a symbolic link named link that points to target.
    return QFile::link(target, link);
}

// Files left beside a package besides the package itself.
QStringList leftovers(const QString &folder, const QString &packageName) {
    // Hidden and System widen the listing, so dot-named and special entries left beside the
    // package are reported too. Folders are not listed.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.removeAll(packageName);
    return names;
}

// Each test gets its own temporary folder and scripted interface. SetUp resets the shared Settings
// instance so values changed by one test do not reach the next.
class DiskFolderTest : public ::testing::Test {
protected:
    void SetUp() override { Settings::instance().resetForTests(); }

    // A game folder with files at several depths.
    QString makeGame() const {
        // Names mix cases (A.exe, b.txt, data, Data2) so ordering that ignores case can be
        // checked. game/empty holds nothing and must still count as a folder.
        tmp.write(QStringLiteral("game/b.txt"), "b");
        tmp.write(QStringLiteral("game/A.exe"), "a");
        tmp.write(QStringLiteral("game/data/c.dat"), "c");
        tmp.write(QStringLiteral("game/data/Sub/d.dat"), "d");
        tmp.write(QStringLiteral("game/Data2/e.dat"), "e");
        QDir().mkpath(tmp.file(QStringLiteral("game/empty")));
        return tmp.file(QStringLiteral("game/"));
    }

    TestFolder tmp;
    // Records what the code under test shows: message texts, progress modes, progress items and
    // progress unloads.
    ScriptedUserInterface ui;
};

TEST_F(DiskFolderTest, listsFilesAndFoldersInNameOrderIgnoringCase) {
    DiskFolder folder;
    folder.setPath(makeGame());
    // getFiles appends to the list it receives, so the entry already there stays first.
    QStringList files{QStringLiteral("kept")};
    folder.getFiles(files);
    // Paths are relative to the game folder and compared ignoring case: "a.exe" < "b.txt" <
    // "data/..." < "data2/...", because '/' sorts before '2'.
    EXPECT_EQ(files, (QStringList{u"kept"_s, u"A.exe"_s, u"b.txt"_s, u"data/c.dat"_s,
                                  u"data/Sub/d.dat"_s, u"Data2/e.dat"_s}));
    // A folder comes after its own sub-folders.
    EXPECT_EQ(folder.getFolders(), (QStringList{u"data/Sub"_s, u"data"_s, u"Data2"_s, u"empty"_s}));

    DiskFolder flat;
    // A second object on the same folder, without recursion, lists only the two top-level files
    // and no folders at all.
    flat.setPath(tmp.file(QStringLiteral("game/")));
    flat.setNoRecursive();
    QStringList top;
    flat.getFiles(top);
    EXPECT_EQ(top, (QStringList{u"A.exe"_s, u"b.txt"_s}));
    EXPECT_TRUE(flat.getFolders().isEmpty());
    // Nothing above needed a message, since each object had its path set.
    EXPECT_TRUE(ui.shown.isEmpty());
}

TEST_F(DiskFolderTest, linksAreNeitherFilesNorFolders) {
    const QString game = makeGame();
    const QString outside = tmp.write(QStringLiteral("outside/secret.txt"), "secret");
    // One link to a file and one to a folder, both pointing outside the game folder. Neither may
    // show up, nor anything reached through them.
    ASSERT_TRUE(makeLink(outside, game + QStringLiteral("link.txt")));
    ASSERT_TRUE(makeLink(tmp.file(QStringLiteral("outside")), game + QStringLiteral("linkdir")));
    DiskFolder folder;
    folder.setPath(game);
    QStringList files;
    folder.getFiles(files);
    EXPECT_FALSE(files.join(QLatin1Char(' ')).contains(QStringLiteral("link")));
    EXPECT_FALSE(files.join(QLatin1Char(' ')).contains(QStringLiteral("secret")));
    EXPECT_FALSE(folder.getFolders().contains(QStringLiteral("linkdir")));
}

TEST_F(DiskFolderTest, pathIsSetOnceAndNeededFirst) {
    DiskFolder unset;
    // isEmpty and exists answer without a message on an unset object. getFiles, deleteTree and
    // zipToFile each show the not-set text once, which gives three texts.
    EXPECT_TRUE(unset.isEmpty());
    EXPECT_FALSE(unset.exists());
    EXPECT_TRUE(ui.shown.isEmpty());
    QStringList files;
    unset.getFiles(files);
    EXPECT_FALSE(unset.deleteTree());
    EXPECT_FALSE(unset.zipToFile(tmp.file(QStringLiteral("x.zip")), QString()));
    ASSERT_EQ(ui.texts().size(), 3);
    for (const QString &text : ui.texts())
        EXPECT_EQ(text, QStringLiteral("Directory NON allocata, richiamare la init"));

    DiskFolder twice;
    // The first path is stored with its surrounding blanks trimmed. The second call is refused,
    // leaves the path as it was and shows a message.
    twice.setPath(QStringLiteral("  ") + tmp.path() + QStringLiteral("  "));
    twice.setPath(QStringLiteral("/elsewhere/"));
    EXPECT_EQ(twice.getPath(), tmp.path());
    EXPECT_EQ(ui.texts().last(), QStringLiteral("Directory già allocata"));
}

TEST_F(DiskFolderTest, emptinessCountsEveryEntry) {
    struct EmptinessCase {
        const char *name;
        std::function<void(const QString &)> fill;
        bool empty;
    };
    // Any entry makes a folder non-empty, even an empty sub-folder, a hidden file or a link whose
    // target is missing.
    const QList<EmptinessCase> cases{
        {"nothing", [](const QString &) {}, true},
        {"an empty sub-folder", [](const QString &f) { QDir().mkpath(f + u"sub"_s); }, false},
        {"a hidden file",
         [](const QString &f) {
             // Opening for writing creates the empty hidden file; it closes when the lambda
             // returns.
             QFile file(f + u".hidden"_s);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         },
         false},
        {"a dangling link", [](const QString &f) { makeLink(f + u"nowhere"_s, f + u"link"_s); },
         false},
    };
    for (const EmptinessCase &c : cases) {
        // Each case gets its own folder named after its label.
        const QString folder = tmp.file(QString::fromLatin1(c.name) + QLatin1Char('/'));
        QDir().mkpath(folder);
        c.fill(folder);
        DiskFolder checked;
        checked.setPath(folder);
        EXPECT_EQ(checked.isEmpty(), c.empty) << c.name;
    }
    // A folder that does not exist counts as empty.
    DiskFolder missing;
    missing.setPath(tmp.file(QStringLiteral("missing/")));
    EXPECT_TRUE(missing.isEmpty());
}

TEST_F(DiskFolderTest, copiesTheTreeOverwritingWithoutFollowingLinks) {
    const QString game = makeGame();
    const QString outside = tmp.write(QStringLiteral("outside/secret.txt"), "secret");
    ASSERT_TRUE(makeLink(outside, game + QStringLiteral("link.txt")));
    // A link in the destination where a file lands: the link is replaced,
    // what it points to stays as it is.
    const QString victim = tmp.write(QStringLiteral("victim.txt"), "victim");
    // The destination already holds an extra file (data/old.dat) and an older A.exe, so the copy
    // must overwrite the files it brings and keep the others.
    tmp.write(QStringLiteral("copy/data/old.dat"), "old");
    ASSERT_TRUE(makeLink(victim, tmp.file(QStringLiteral("copy/b.txt"))));
    tmp.write(QStringLiteral("copy/A.exe"), "previous");

    DiskFolder folder;
    folder.setPath(game);
    // Afterwards, A.exe is replaced and old.dat stays. The empty folder is created. b.txt becomes
    // a regular file with the source bytes while victim.txt is unchanged. The source's link.txt is
    // not copied.
    ASSERT_TRUE(folder.copyToFolder(tmp.file(QStringLiteral("copy"))));

    const QString copy = tmp.file(QStringLiteral("copy/"));
    EXPECT_EQ(TestFolder::read(copy + QStringLiteral("A.exe")), "a");
    EXPECT_EQ(TestFolder::read(copy + QStringLiteral("data/Sub/d.dat")), "d");
    EXPECT_EQ(TestFolder::read(copy + QStringLiteral("data/old.dat")), "old");
    EXPECT_TRUE(QFileInfo(copy + QStringLiteral("empty")).isDir());
    EXPECT_FALSE(QFileInfo(copy + QStringLiteral("b.txt")).isSymLink());
    EXPECT_EQ(TestFolder::read(copy + QStringLiteral("b.txt")), "b");
    EXPECT_EQ(TestFolder::read(victim), "victim");
    EXPECT_FALSE(QFileInfo::exists(copy + QStringLiteral("link.txt")));
}

TEST_F(DiskFolderTest, copyingOntoItselfLosesNothing) {
    const QString game = makeGame();
    // alias is a symbolic link to game, giving a third way to name the same folder.
    ASSERT_TRUE(makeLink(tmp.file(QStringLiteral("game")), tmp.file(QStringLiteral("alias"))));
    // The same folder as written, written otherwise, and through a link to it.
    for (const QString &destination :
         {game, tmp.file(QStringLiteral("game")), tmp.file(QStringLiteral("alias/"))}) {
        SCOPED_TRACE(destination.toStdString());
        DiskFolder folder;
        folder.setPath(game);
        // Copying a folder onto itself must succeed and leave every file's bytes as they were.
        EXPECT_TRUE(folder.copyToFolder(destination));
        EXPECT_EQ(TestFolder::read(game + QStringLiteral("A.exe")), "a");
        EXPECT_EQ(TestFolder::read(game + QStringLiteral("data/Sub/d.dat")), "d");
    }
    // A hard link at the target is the same file: still whole afterwards.
    tmp.write(QStringLiteral("other/x.dat"), "x");
    QDir().mkpath(tmp.file(QStringLiteral("twin")));
    // ::link makes a hard link, so twin/x.dat and other/x.dat are one file. Copying other into
    // twin therefore writes that file onto itself.
    ASSERT_EQ(::link(QFile::encodeName(tmp.file(QStringLiteral("other/x.dat"))).constData(),
                     QFile::encodeName(tmp.file(QStringLiteral("twin/x.dat"))).constData()),
              0);
    DiskFolder other;
    other.setPath(tmp.file(QStringLiteral("other/")));
    EXPECT_TRUE(other.copyToFolder(tmp.file(QStringLiteral("twin/"))));
    EXPECT_EQ(TestFolder::read(tmp.file(QStringLiteral("twin/x.dat"))), "x");
    EXPECT_EQ(TestFolder::read(tmp.file(QStringLiteral("other/x.dat"))), "x");
}

TEST_F(DiskFolderTest, copyFailureIsReported) {
    const QString game = makeGame();
    // A regular file sits where the destination folder would go, so the folder cannot be made and
    // copyToFolder must return false.
    tmp.write(QStringLiteral("blocked"), "a file where the copy's folder should be");
    DiskFolder folder;
    folder.setPath(game);
    EXPECT_FALSE(folder.copyToFolder(tmp.file(QStringLiteral("blocked/"))));
}

TEST_F(DiskFolderTest, deletesNestedAndReadOnlyFoldersButNeverLinkTargets) {
    const QString game = makeGame();
    tmp.write(QStringLiteral("game/a/b/c/d/e/deep.txt"), "deep");
    const QString outside = tmp.write(QStringLiteral("outside/keep.txt"), "keep");
    // Links to an outside folder and an outside file: deleting the tree removes the links, never
    // what they point to.
    ASSERT_TRUE(makeLink(tmp.file(QStringLiteral("outside")), game + QStringLiteral("a/b/out")));
    ASSERT_TRUE(makeLink(outside, game + QStringLiteral("data/keep.txt")));
    // The folder keeps read and search permission but loses write, and the file inside is
    // read-only. deleteTree must still remove them both.
    QFile::setPermissions(game + QStringLiteral("data/Sub"),
                          QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QFile::setPermissions(game + QStringLiteral("data/Sub/d.dat"), QFileDevice::ReadOwner);

    DiskFolder folder;
    folder.setPath(game);
    EXPECT_TRUE(folder.deleteTree());
    EXPECT_FALSE(QFileInfo::exists(game));
    EXPECT_EQ(TestFolder::read(outside), "keep");

    // Deleting a folder that no longer exists reports false.
    DiskFolder missing;
    missing.setPath(game);
    EXPECT_FALSE(missing.deleteTree());
}

TEST_F(DiskFolderTest, aFolderThatIsALinkLosesOnlyTheLink) {
    const QString game = makeGame();
    const QString link = tmp.file(QStringLiteral("alias"));
    ASSERT_TRUE(makeLink(game, link));
    DiskFolder folder;
    // The path names the link with a trailing '/', yet only the link goes. isSymLink is false once
    // the link is removed, and the game tree stays intact.
    folder.setPath(link + QLatin1Char('/'));
    EXPECT_TRUE(folder.deleteTree());
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(TestFolder::read(game + QStringLiteral("data/Sub/d.dat")), "d");
}

// --- Packing ----------------------------------------------------------------

// Records every call on the component and lets the real one do the work;
// can be told to fail a call or to spoil what close() wrote.
class RecordingComponent : public ZipArchive {
public:
    // Each call in order: "create", "add <path> <level>", "folder <folder> <name> <level>",
    // "close".
    QStringList calls;
    // The 1-based position in calls at which addFile or addFolderFiles returns false; -1 never
    // matches.
    int failAtCall = -1;
    // When set, addFolderFiles reports success without adding anything.
    bool dropFolderFiles = false;
    // When set, the written archive is cut to half its size after a successful close.
    bool spoilOnClose = false;
    // The path given to createArchive, used by the spoiling and by the replacement test.
    QString archive;

    bool createArchive(const QString &zipPath) override {
        archive = zipPath;
        calls << QStringLiteral("create");
        // The component ends any earlier work through close() first.
        m_creating = true;
        // While m_creating is set, close() calls made inside the base createArchive pass straight
        // through. The log therefore starts with "create", and no spoiling happens there.
        const bool created = ZipArchive::createArchive(zipPath);
        m_creating = false;
        return created;
    }
    bool addFile(const QString &filePath, int level) override {
        calls << QStringLiteral("add %1 %2").arg(filePath).arg(level);
        // The size of calls right after appending is this call's position, e.g. 3 for the third
        // logged call.
        if (calls.size() == failAtCall)
            return false;
        return ZipArchive::addFile(filePath, level);
    }
    bool addFolderFiles(const QString &folderPath, const QString &fileName, int level) override {
        calls << QStringLiteral("folder %1 %2 %3").arg(folderPath, fileName).arg(level);
        if (calls.size() == failAtCall)
            return false;
        // With dropFolderFiles set, the || short-circuits, so the base is never called and the
        // entry is missing from the archive.
        return dropFolderFiles || ZipArchive::addFolderFiles(folderPath, fileName, level);
    }
    bool close() override {
        if (m_creating)
            return ZipArchive::close();
        calls << QStringLiteral("close");
        const bool closed = ZipArchive::close();
        if (closed && spoilOnClose) {
            QFile file(archive);
            // Opening for ReadWrite keeps the content, and resize then keeps only the first half.
            if (file.open(QIODevice::ReadWrite))
                file.resize(file.size() / 2);
        }
        return closed;
    }

private:
    bool m_creating = false;
};

TEST_F(DiskFolderTest, packingMakesTheComponentCallsInOrder) {
    tmp.write(QStringLiteral("game/a.exe"), "a");
    tmp.write(QStringLiteral("game/DATA/x.dat"), "x");
    tmp.write(QStringLiteral("game/DATA/y.dat"), "y");
    tmp.write(QStringLiteral("game/DATA/SUB/x.dat"), "sub x");
    tmp.write(QStringLiteral("info/Pelmaro.dat"), "info");
    const QString game = tmp.file(QStringLiteral("game/"));
    const QString info = tmp.file(QStringLiteral("info/"));

    DiskFolder planned;
    planned.setPath(game);
    using Call = DiskFolder::ZipCall;
    // getZipCalls plans without writing. First comes the info folder's Pelmaro.dat, then top-level
    // files by addFile, then one addFromFolder per file directly in DATA. DATA/SUB has no call of
    // its own.
    EXPECT_EQ(planned.getZipCalls(info),
              (QList<Call>{{Call::Kind::addFile, info + u"Pelmaro.dat"_s, {}},
                           {Call::Kind::addFile, game + u"a.exe"_s, {}},
                           {Call::Kind::addFromFolder, game + u"DATA/"_s, u"x.dat"_s},
                           {Call::Kind::addFromFolder, game + u"DATA/"_s, u"y.dat"_s}}));

    RecordingComponent component;
    DiskFolder folder;
    folder.setPath(game);
    folder.setZipComponent(&component);
    const QString package = tmp.file(QStringLiteral("out/game.zip"));
    // Every add runs at level 9, and close is logged once at the end.
    ASSERT_TRUE(folder.zipToFile(package, info));
    EXPECT_EQ(
        component.calls.join(u'\n'),
        (QStringList{u"create"_s, u"add "_s + info + u"Pelmaro.dat 9"_s,
                     u"add "_s + game + u"a.exe 9"_s, u"folder "_s + game + u"DATA/ x.dat 9"_s,
                     u"folder "_s + game + u"DATA/ y.dat 9"_s, u"close"_s})
            .join(u'\n'));
    // DATA/SUB/x.dat is in the archive though no call names it. The test expects the folder call
    // for x.dat in DATA to bring it in, between DATA/x.dat and DATA/y.dat.
    EXPECT_EQ(unzipNames(package), (QStringList{u"Pelmaro.dat"_s, u"a.exe"_s, u"DATA/x.dat"_s,
                                                u"DATA/SUB/x.dat"_s, u"DATA/y.dat"_s}));
    EXPECT_EQ(unzipBytes(package, QStringLiteral("DATA/SUB/x.dat")), "sub x");
    EXPECT_EQ(leftovers(tmp.file(QStringLiteral("out")), QStringLiteral("game.zip")),
              QStringList());
    // Progress: the mode, then every listed file.
    EXPECT_EQ(ui.progressModes, (QStringList{QStringLiteral("Compressione di")}));
    // Progress items are relative to the game folder and include DATA/SUB/x.dat, but not the info
    // file.
    EXPECT_EQ(ui.progressItems,
              (QStringList{u"a.exe"_s, u"DATA/x.dat"_s, u"DATA/y.dat"_s, u"DATA/SUB/x.dat"_s}));
    EXPECT_GE(ui.progressUnloads, 1);
    EXPECT_TRUE(ui.texts().isEmpty());
}

TEST_F(DiskFolderTest, packageInformationFileComesOnlyFromTheInfoFolder) {
    // Three candidates: one in the parent folder, a differently cased stale one inside game, and
    // the fresh one in info.
    tmp.write(QStringLiteral("Pelmaro.dat"), "parent's");
    tmp.write(QStringLiteral("game/GAME.EXE"), "g");
    tmp.write(QStringLiteral("game/pelmaro.DAT"), "stale");
    tmp.write(QStringLiteral("info/Pelmaro.dat"), "fresh");
    const QString game = tmp.file(QStringLiteral("game/"));

    // No info folder: the folder's own files only, the parent's file ignored.
    DiskFolder plain;
    plain.setPath(game);
    // Without an info folder, the game's own pelmaro.DAT is packed like any other file and the
    // parent's file is ignored.
    ASSERT_TRUE(plain.zipToFile(tmp.file(QStringLiteral("plain.zip")), QString()));
    EXPECT_EQ(unzipNames(tmp.file(QStringLiteral("plain.zip"))),
              (QStringList{u"GAME.EXE"_s, u"pelmaro.DAT"_s}));

    // With an info folder its file is first and the stale one stays out.
    DiskFolder withInfo;
    withInfo.setPath(game);
    // With an info folder, its Pelmaro.dat comes first with the fresh bytes. The game's
    // pelmaro.DAT matches it ignoring case and is left out.
    ASSERT_TRUE(
        withInfo.zipToFile(tmp.file(QStringLiteral("info.zip")), tmp.file(QStringLiteral("info"))));
    EXPECT_EQ(unzipNames(tmp.file(QStringLiteral("info.zip"))),
              (QStringList{u"Pelmaro.dat"_s, u"GAME.EXE"_s}));
    EXPECT_EQ(unzipBytes(tmp.file(QStringLiteral("info.zip")), QStringLiteral("Pelmaro.dat")),
              "fresh");
}

TEST_F(DiskFolderTest, packingSkipsLinksAndEmptyFolders) {
    const QString game = makeGame();
    const QString outside = tmp.write(QStringLiteral("outside/secret.txt"), "secret");
    ASSERT_TRUE(makeLink(outside, game + QStringLiteral("secret.txt")));
    ASSERT_TRUE(makeLink(outside, game + QStringLiteral("data/secret.txt")));
    ASSERT_TRUE(makeLink(tmp.file(QStringLiteral("outside")), game + QStringLiteral("data/out")));
    DiskFolder folder;
    folder.setPath(game);
    const QString package = tmp.file(QStringLiteral("game.zip"));
    // Two file links and one folder link are skipped, and game/empty adds no entry, leaving
    // exactly the five real files.
    ASSERT_TRUE(folder.zipToFile(package, QString()));
    EXPECT_EQ(unzipNames(package), (QStringList{u"A.exe"_s, u"b.txt"_s, u"data/c.dat"_s,
                                                u"data/Sub/d.dat"_s, u"Data2/e.dat"_s}));
}

TEST_F(DiskFolderTest, namesThatDifferOnlyInCaseAreAllPacked) {
    tmp.write(QStringLiteral("game/DATA/x.dat"), "1");
    tmp.write(QStringLiteral("game/DATA/SUB/X.DAT"), "2");
    tmp.write(QStringLiteral("game/DATA/SUB/x.dat"), "3");
    DiskFolder folder;
    folder.setPath(tmp.file(QStringLiteral("game")));
    const QString package = tmp.file(QStringLiteral("game.zip"));
    ASSERT_TRUE(folder.zipToFile(package, QString()));
    // Sorted because only the set of names is checked, not their order.
    QStringList names = unzipNames(package);
    names.sort();
    EXPECT_EQ(names, (QStringList{u"DATA/SUB/X.DAT"_s, u"DATA/SUB/x.dat"_s, u"DATA/x.dat"_s}));
}

TEST_F(DiskFolderTest, aGoodPackReplacesTheOldPackage) {
    const QString game = makeGame();
    const QString package = tmp.write(QStringLiteral("out/game.zip"), "old package");
    // The old package has owner read/write and group read; the replacement must carry the same
    // permissions.
    QFile::setPermissions(package, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                       QFileDevice::ReadGroup);
    RecordingComponent component;
    DiskFolder folder;
    folder.setPath(game);
    folder.setZipComponent(&component);
    ASSERT_TRUE(folder.zipToFile(package, QString()));
    // Written beside the package under another name, then put in its place.
    EXPECT_NE(component.archive, package);
    EXPECT_EQ(QFileInfo(component.archive).absolutePath(), QFileInfo(package).absolutePath());
    EXPECT_EQ(unzipNames(package).size(), 5);
    // QFile::permissions also reports ReadUser and WriteUser because the current user owns the
    // file, so these join the three set above.
    EXPECT_EQ(QFile::permissions(package), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ReadGroup | QFileDevice::ReadUser |
                                               QFileDevice::WriteUser);
    // The temporary archive is gone after it was put in the package's place.
    EXPECT_EQ(leftovers(tmp.file(QStringLiteral("out")), QStringLiteral("game.zip")),
              QStringList());
}

TEST_F(DiskFolderTest, aFailedPackLeavesTheOldPackageWhole) {
    struct FailureCase {
        const char *name;
        std::function<void(RecordingComponent &)> arrange;
    };
    // Without an info folder the calls run create (1), add A.exe (2), add b.txt (3), folder …data/
    // c.dat (4). So 3 fails a file and 4 fails a folder call.
    const QList<FailureCase> cases{
        {"the component refuses a file", [](RecordingComponent &c) { c.failAtCall = 3; }},
        {"the component refuses a folder", [](RecordingComponent &c) { c.failAtCall = 4; }},
        {"the archive lacks entries", [](RecordingComponent &c) { c.dropFolderFiles = true; }},
        {"the written archive is damaged", [](RecordingComponent &c) { c.spoilOnClose = true; }},
    };
    const QString game = makeGame();
    int run = 0;
    for (const FailureCase &c : cases) {
        // Each case runs once over an existing package and once with none, each run in a fresh
        // folder outN: eight runs in all.
        for (const bool withOld : {true, false}) {
            // A fresh interface for each run; its texts must hold exactly the one write-failure
            // message.
            ScriptedUserInterface seen;
            const QString folderName = QStringLiteral("out%1").arg(++run);
            const QString package = tmp.file(folderName + QStringLiteral("/game.zip"));
            QDir().mkpath(tmp.file(folderName));
            if (withOld)
                tmp.write(folderName + QStringLiteral("/game.zip"), "old package");
            RecordingComponent component;
            c.arrange(component);
            DiskFolder folder;
            folder.setPath(game);
            folder.setZipComponent(&component);
            EXPECT_FALSE(folder.zipToFile(package, QString())) << c.name;
            // An old package keeps its bytes; without one, no package appears.
            if (withOld)
                EXPECT_EQ(TestFolder::read(package), "old package") << c.name;
            else
                EXPECT_FALSE(QFileInfo::exists(package)) << c.name;
            // No temporary archive is left beside it either.
            EXPECT_EQ(leftovers(tmp.file(folderName), QStringLiteral("game.zip")), QStringList())
                << c.name;
            EXPECT_EQ(seen.texts(),
                      (QStringList{QStringLiteral("Impossibile scrivere il file zip\nVerificare "
                                                  "lo spazio disponibile e i permessi di "
                                                  "scrittura.")}))
                << c.name;
            // The progress display is unloaded on failure as well.
            EXPECT_GE(seen.progressUnloads, 1) << c.name;
        }
    }
}

TEST_F(DiskFolderTest, packingAMissingFolderDoesNothing) {
    DiskFolder folder;
    folder.setPath(tmp.file(QStringLiteral("missing/")));
    // A missing folder gives false, with no archive, no message and no progress.
    EXPECT_FALSE(folder.zipToFile(tmp.file(QStringLiteral("game.zip")), QString()));
    EXPECT_FALSE(QFileInfo::exists(tmp.file(QStringLiteral("game.zip"))));
    EXPECT_TRUE(ui.shown.isEmpty());
    EXPECT_TRUE(ui.progressModes.isEmpty());
}

TEST_F(DiskFolderTest, anEmptyFolderGivesAnEmptyReadableArchive) {
    // The only entry is an empty sub-folder, which adds no archive entry.
    QDir().mkpath(tmp.file(QStringLiteral("game/empty")));
    DiskFolder folder;
    folder.setPath(tmp.file(QStringLiteral("game/")));
    const QString package = tmp.file(QStringLiteral("game.zip"));
    ASSERT_TRUE(folder.zipToFile(package, QString()));
    QProcess python;
    // Python's zipfile opens the archive and prints its entry count, which must be 0. An archive
    // it cannot read makes the script exit non-zero.
    python.start(
        QStringLiteral("python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import sys, zipfile; print(len(zipfile.ZipFile(sys.argv[1]).namelist()))"),
         package});
    ASSERT_TRUE(python.waitForFinished(60000));
    EXPECT_EQ(python.exitCode(), 0);
    EXPECT_EQ(python.readAllStandardOutput().trimmed(), "0");
}

} // namespace
