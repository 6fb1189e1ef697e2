// The zip component on libzip: archives it writes are read back by Python's
// zipfile and by unzip; archives made by those tools are unpacked by it, and
// nothing it writes ever leaves the destination folder.
#include "archive/ZipArchive.h"

#include "archive/ZipFixtures.h"
#include "support/TestFolder.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

using namespace zipFixtures;

// Builds exactly size bytes by repeating a 44-character sentence and cutting the tail. For 5000,
// the loop stops at 114 repeats (5016 bytes) and left keeps the first 5000, so the data deflates
// well and has an exact length.
QByteArray compressible(int size) {
    QByteArray bytes;
    while (bytes.size() < size)
        bytes += "the quick brown fox jumps over the lazy dog ";
    return bytes.left(size);
}

// --- Writing ---------------------------------------------------------------

TEST(ZipComponentWrite, packsInfoFileFolderFilesAndSubFoldersInCallOrder) {
    TestFolder folder;
    folder.write(QStringLiteral("info/Pelmaro.dat"), "info");
    folder.write(QStringLiteral("game/a.exe"), compressible(5000));
    folder.write(QStringLiteral("game/DATA/x.dat"), "x top");
    folder.write(QStringLiteral("game/DATA/y.dat"), "y top");
    folder.write(QStringLiteral("game/DATA/SUB/x.dat"), "x sub");
    // other.dat matches neither pattern given below, so it must stay out of the archive.
    folder.write(QStringLiteral("game/DATA/SUB/other.dat"), "not asked for");
    const QString zipPath = folder.file(QStringLiteral("out/game.zip"));
    QDir().mkpath(folder.file(QStringLiteral("out")));

    // addFile stores a file under its bare name. addFolderFiles walks the folder and its
    // subfolders and stores each match under a path starting with the folder's own name, as
    // DATA/x.dat and DATA/SUB/x.dat in the listing show.
    ZipArchive component;
    ASSERT_TRUE(component.createArchive(zipPath));
    ASSERT_TRUE(component.addFile(folder.file(QStringLiteral("info/Pelmaro.dat"))));
    ASSERT_TRUE(component.addFile(folder.file(QStringLiteral("game/a.exe"))));
    // There is one call per pattern. The x.dat matches from DATA and DATA/SUB come before y.dat,
    // so entry order follows the calls, not the folder layout.
    ASSERT_TRUE(component.addFolderFiles(folder.file(QStringLiteral("game/DATA/")),
                                         QStringLiteral("x.dat")));
    ASSERT_TRUE(component.addFolderFiles(folder.file(QStringLiteral("game/DATA/")),
                                         QStringLiteral("y.dat")));
    EXPECT_FALSE(QFileInfo::exists(zipPath)) << "the archive is written when it is closed";
    ASSERT_TRUE(component.close()) << component.lastError().toStdString();

    // Files too small to shrink are stored, as zip -9 stores them.
    EXPECT_EQ(pythonListing(zipPath),
              QStringList({QStringLiteral("Pelmaro.dat 0 4"), QStringLiteral("a.exe 8 5000"),
                           QStringLiteral("DATA/x.dat 0 5"), QStringLiteral("DATA/SUB/x.dat 0 5"),
                           QStringLiteral("DATA/y.dat 0 5")}));
    // 5000 bytes of repeated text deflate far below 1500, so an archive this small can only hold
    // a.exe compressed.
    EXPECT_LT(QFileInfo(zipPath).size(), 1500) << "a.exe is deflated";

    // unzip agrees and reads maximum compression from the entry flags.
    const ToolResult tested = runTool(QStringLiteral("unzip"), {QStringLiteral("-tq"), zipPath});
    // unzip -tq checks each entry's CRC and exits with 0 only when all of them pass.
    EXPECT_EQ(tested.exitCode, 0) << tested.output.constData();
    // Listing only a.exe keeps the stored entries from counting toward the defX check.
    const ToolResult info = runTool(QStringLiteral("zipinfo"), {zipPath, QStringLiteral("a.exe")});
    EXPECT_TRUE(info.output.contains("defX")) << info.output.constData();
    // So does bsdtar, with every entry's bytes.
    const ToolResult unpacked = bsdtarOutput(zipPath);
    EXPECT_EQ(unpacked.exitCode, 0) << unpacked.output.constData();
    EXPECT_EQ(unpacked.output, "info" + compressible(5000) + "x topx suby top");
}

// The pattern SOUND.dat must match Sound.DAT and deep/sound.dat despite case, while both links
// lead to outside/sound.dat, which must not appear in the listing.
TEST(ZipComponentWrite, matchesNamesIgnoringCaseAndNeverFollowsLinks) {
    TestFolder folder;
    folder.write(QStringLiteral("game/DATA/Sound.DAT"), "upper");
    folder.write(QStringLiteral("game/DATA/deep/sound.dat"), "lower");
    folder.write(QStringLiteral("outside/sound.dat"), "outside the game");
    // The link named linked inside DATA points at the outside folder, whose sound.dat would match
    // the pattern if the walk entered it.
    ASSERT_TRUE(QFile::link(folder.file(QStringLiteral("outside")),
                            folder.file(QStringLiteral("game/DATA/linked"))));
    ASSERT_TRUE(QDir().mkpath(folder.file(QStringLiteral("game/DATA/more"))));
    // A second link, this one to a file, sits where the folder walk would find it by name.
    ASSERT_TRUE(QFile::link(folder.file(QStringLiteral("outside/sound.dat")),
                            folder.file(QStringLiteral("game/DATA/more/sound.dat"))));
    const QString zipPath = folder.file(QStringLiteral("game.zip"));

    ZipArchive component;
    ASSERT_TRUE(component.createArchive(zipPath));
    ASSERT_TRUE(component.addFolderFiles(folder.file(QStringLiteral("game/DATA")),
                                         QStringLiteral("SOUND.dat")));
    // addFile refuses the link outright instead of packing the file it points to.
    EXPECT_FALSE(component.addFile(folder.file(QStringLiteral("game/DATA/more/sound.dat"))))
        << "a link is not packed";
    ASSERT_TRUE(component.close());
    EXPECT_EQ(pythonListing(zipPath), QStringList({QStringLiteral("DATA/Sound.DAT 0 5"),
                                                   QStringLiteral("DATA/deep/sound.dat 0 5")}));
}

// Both files would be stored as Pelmaro.dat, and the second addFile still returns true. Both texts
// are 23 bytes long, so the check rests on the listing holding a single entry.
TEST(ZipComponentWrite, keepsTheFirstFileStoredUnderAName) {
    TestFolder folder;
    folder.write(QStringLiteral("info/Pelmaro.dat"), "the package information");
    folder.write(QStringLiteral("game/Pelmaro.dat"), "left in the game folder");
    const QString zipPath = folder.file(QStringLiteral("game.zip"));

    ZipArchive component;
    ASSERT_TRUE(component.createArchive(zipPath));
    ASSERT_TRUE(component.addFile(folder.file(QStringLiteral("info/Pelmaro.dat"))));
    ASSERT_TRUE(component.addFile(folder.file(QStringLiteral("game/Pelmaro.dat"))));
    ASSERT_TRUE(component.close());
    EXPECT_EQ(pythonListing(zipPath), QStringList({QStringLiteral("Pelmaro.dat 0 23")}));
}

TEST(ZipComponentWrite, anArchiveWithoutEntriesIsStillAZipFile) {
    TestFolder folder;
    const QString zipPath = folder.file(QStringLiteral("empty.zip"));
    // An older file already at the path is replaced when close writes the new archive.
    folder.write(QStringLiteral("empty.zip"), "an older package");
    ZipArchive component;
    ASSERT_TRUE(component.createArchive(zipPath));
    ASSERT_TRUE(component.close());
    // 22 bytes is the bare end-of-central-directory record, the smallest valid zip, with no local
    // headers or directory records before it.
    EXPECT_EQ(QFileInfo(zipPath).size(), 22);
    EXPECT_EQ(pythonListing(zipPath), QStringList());
}

TEST(ZipComponentWrite, failuresAreReportedAndLeaveNoArchive) {
    TestFolder folder;
    ZipArchive component;
    // Before createArchive there is no archive to add to, so addFile fails.
    EXPECT_FALSE(component.addFile(folder.file(QStringLiteral("x")))) << "nothing was created";

    const QString zipPath = folder.file(QStringLiteral("game.zip"));
    ASSERT_TRUE(component.createArchive(zipPath));
    // A missing file and a missing folder both fail without ending the session. discard then drops
    // everything, so no archive appears at zipPath.
    EXPECT_FALSE(component.addFile(folder.file(QStringLiteral("missing.exe"))));
    EXPECT_FALSE(
        component.addFolderFiles(folder.file(QStringLiteral("missing/")), QStringLiteral("a")));
    component.discard();
    EXPECT_FALSE(QFileInfo::exists(zipPath));

    // The folder of the archive is gone by the time it is written.
    folder.write(QStringLiteral("gone/placeholder"), "");
    folder.write(QStringLiteral("a.txt"), "a");
    // Writing placeholder created the gone folder. Removing it after createArchive leaves close
    // nowhere to write, so close returns false and sets lastError.
    ASSERT_TRUE(component.createArchive(folder.file(QStringLiteral("gone/game.zip"))));
    ASSERT_TRUE(component.addFile(folder.file(QStringLiteral("a.txt"))));
    ASSERT_TRUE(QDir(folder.file(QStringLiteral("gone"))).removeRecursively());
    EXPECT_FALSE(component.close());
    EXPECT_FALSE(component.lastError().isEmpty());
}

// --- Reading ---------------------------------------------------------------

TEST(ZipComponentRead, unpacksEntriesOfAnArchiveMadeByZipAtTheirRelativePaths) {
    // zipWithTool packs src, so the archive read here comes from an outside zip tool rather than
    // from ZipArchive.
    TestFolder folder;
    folder.write(QStringLiteral("src/GAME.EXE"), compressible(70000));
    folder.write(QStringLiteral("src/DATA/LEVELS/L1.DAT"), "level one");
    folder.write(QStringLiteral("src/run.sh"), "#!/bin/sh\n");
    // Only run.sh gets the owner execute bit, which the unpacked copy must keep while GAME.EXE
    // stays non-executable.
    QFile::setPermissions(folder.file(QStringLiteral("src/run.sh")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString zipPath = folder.file(QStringLiteral("game.zip"));
    zipWithTool(folder.file(QStringLiteral("src")), zipPath);
    const QString destination = folder.file(QStringLiteral("dest/"));
    QDir().mkpath(destination);

    ZipArchive component;
    // The second name uses backslashes, yet it finds the entry stored with slashes and unpacks it
    // into DATA/LEVELS under the destination.
    for (const char *name : {"GAME.EXE", "DATA\\LEVELS\\L1.DAT", "run.sh"})
        ASSERT_TRUE(component.extractEntry(zipPath, QString::fromLatin1(name), destination))
            << name << ": " << component.lastError().toStdString();
    EXPECT_EQ(TestFolder::read(destination + QStringLiteral("GAME.EXE")), compressible(70000));
    EXPECT_EQ(TestFolder::read(destination + QStringLiteral("DATA/LEVELS/L1.DAT")), "level one");
    EXPECT_TRUE(QFileInfo(destination + QStringLiteral("run.sh")).isExecutable());
    EXPECT_FALSE(QFileInfo(destination + QStringLiteral("GAME.EXE")).isExecutable());
    // Zip times have a resolution of two seconds.
    const qint64 shift =
        QFileInfo(destination + QStringLiteral("GAME.EXE"))
            .lastModified()
            .secsTo(QFileInfo(folder.file(QStringLiteral("src/GAME.EXE"))).lastModified());
    EXPECT_LE(qAbs(shift), 2) << "the stored time is kept";

    // A name not in the archive fails. close afterwards still succeeds for a session that only
    // read.
    EXPECT_FALSE(component.extractEntry(zipPath, QStringLiteral("NOPE.EXE"), destination));
    EXPECT_TRUE(component.close());
}

TEST(ZipComponentRead, readsBackWhatItWrites) {
    // A second instance reads back what the writer made, covering a non-ASCII name and a file of 3
    // MiB plus 17, which is 3145745 bytes and no multiple of 1024.
    TestFolder folder;
    folder.write(QStringLiteral("game/Città.txt"), "accented");
    folder.write(QStringLiteral("game/D/big.bin"), compressible(3 * 1024 * 1024 + 17));
    const QString zipPath = folder.file(QStringLiteral("game.zip"));
    ZipArchive writer;
    ASSERT_TRUE(writer.createArchive(zipPath));
    ASSERT_TRUE(writer.addFile(folder.file(QStringLiteral("game/Città.txt"))));
    ASSERT_TRUE(
        writer.addFolderFiles(folder.file(QStringLiteral("game/D")), QStringLiteral("big.bin")));
    ASSERT_TRUE(writer.close());

    const QString destination = folder.file(QStringLiteral("dest/"));
    QDir().mkpath(destination);
    ZipArchive reader;
    // Città.txt was added with addFile, so its entry has no folder part. big.bin lies under D
    // because addFolderFiles keeps the folder's name.
    ASSERT_TRUE(reader.extractEntry(zipPath, QStringLiteral("Città.txt"), destination));
    ASSERT_TRUE(reader.extractEntry(zipPath, QStringLiteral("D/big.bin"), destination));
    EXPECT_EQ(TestFolder::read(destination + QStringLiteral("Città.txt")), "accented");
    EXPECT_EQ(TestFolder::read(destination + QStringLiteral("D/big.bin")),
              compressible(3 * 1024 * 1024 + 17));
}

TEST(ZipComponentRead, findsNamesStoredInTheCodePageAndFlaggedUtf8) {
    // The archive holds three kinds of name: Perù€.txt without the UTF-8 flag, Città/è.txt with
    // it, and raw bytes the fixture writes as given.
    TestFolder folder;
    const QString zipPath = folder.file(QStringLiteral("names.zip"));
    QJsonObject flagged = entry(QStringLiteral("Città/è.txt"), QStringLiteral("utf8"));
    flagged.insert(QStringLiteral("utf8"), true);
    // "ÉTÉ.TXT" as a DOS tool stores it, in code page 437.
    QJsonObject dos = entry(QStringLiteral("x"), QStringLiteral("dos"));
    // raw_name_hex replaces the name x with these exact bytes, so the lookup below must decode
    // them in the DOS code page to match.
    dos.insert(QStringLiteral("raw_name_hex"), QStringLiteral("9054902e545854"));
    makeZip(zipPath, {{QStringLiteral("writer"), QStringLiteral("raw")},
                      {QStringLiteral("entries"),
                       QJsonArray{entry(QStringLiteral("Perù€.txt"), QStringLiteral("code page")),
                                  flagged, dos}}});
    const QString destination = folder.file(QStringLiteral("dest/"));
    QDir().mkpath(destination);
    ZipArchive component;
    // Each lookup is by the decoded Unicode name, not by the bytes stored in the archive.
    ASSERT_TRUE(component.extractEntry(zipPath, QStringLiteral("Perù€.txt"), destination))
        << component.lastError().toStdString();
    ASSERT_TRUE(component.extractEntry(zipPath, QStringLiteral("Città/è.txt"), destination));
    EXPECT_EQ(TestFolder::read(destination + QStringLiteral("Perù€.txt")), "code page");
    EXPECT_EQ(TestFolder::read(destination + QStringLiteral("Città/è.txt")), "utf8");
    ASSERT_TRUE(component.extractEntry(zipPath, QStringLiteral("ÉTÉ.TXT"), destination));
    EXPECT_EQ(TestFolder::read(destination + QStringLiteral("ÉTÉ.TXT")), "dos");
}

// Both targets are links before unpacking: setup.cfg points to a file outside dest, and sub points
// to the outside folder.
TEST(ZipComponentRead, replacesALinkAtTheTargetInsteadOfWritingThroughIt) {
    TestFolder folder;
    const QString zipPath = folder.file(QStringLiteral("game.zip"));
    makeZip(zipPath,
            {{QStringLiteral("entries"),
              QJsonArray{entry(QStringLiteral("setup.cfg"), QStringLiteral("from the package")),
                         entry(QStringLiteral("sub/a.txt"), QStringLiteral("a"))}}});
    const QString outside = folder.write(QStringLiteral("outside/secret.cfg"), "keep me");
    const QString destination = folder.file(QStringLiteral("dest/"));
    QDir().mkpath(destination);
    ASSERT_TRUE(QFile::link(outside, destination + QStringLiteral("setup.cfg")));
    ASSERT_TRUE(
        QFile::link(folder.file(QStringLiteral("outside")), destination + QStringLiteral("sub")));

    ZipArchive component;
    // The link at setup.cfg is replaced by a regular file holding the entry's bytes, and the file
    // it pointed to keeps its old content.
    ASSERT_TRUE(component.extractEntry(zipPath, QStringLiteral("setup.cfg"), destination));
    EXPECT_FALSE(QFileInfo(destination + QStringLiteral("setup.cfg")).isSymLink());
    EXPECT_EQ(TestFolder::read(destination + QStringLiteral("setup.cfg")), "from the package");
    EXPECT_EQ(TestFolder::read(outside), "keep me");

    // A linked folder inside the destination is not entered.
    EXPECT_FALSE(component.extractEntry(zipPath, QStringLiteral("sub/a.txt"), destination));
    // Neither an entry nor createFolder may pass through the sub link, so nothing new appears in
    // outside.
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("outside/a.txt"))));
    EXPECT_FALSE(component.createFolder(destination, QStringLiteral("sub/new")));
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("outside/new"))));
}

TEST(ZipComponentRead, refusesLinksBadDataAndUnsafeNames) {
    TestFolder folder;
    const QString zipPath = folder.file(QStringLiteral("bad.zip"));
    // unix_mode 0120777 is the symbolic-link file type with all permission bits set, so this entry
    // describes a link to /etc/passwd rather than a file.
    QJsonObject link = entry(QStringLiteral("link"), QStringLiteral("/etc/passwd"));
    link.insert(QStringLiteral("unix_mode"), 0120777);
    QJsonObject badCrc = entry(QStringLiteral("crc.bin"), QStringLiteral("payload"));
    // bad_crc makes the stored CRC disagree with the data, which shows only once the bytes have
    // been unpacked.
    badCrc.insert(QStringLiteral("bad_crc"), true);
    QJsonObject traversal = entry(QStringLiteral("../escape.txt"), QStringLiteral("x"));
    makeZip(zipPath, {{QStringLiteral("writer"), QStringLiteral("raw")},
                      {QStringLiteral("entries"), QJsonArray{link, badCrc, traversal}}});
    const QString destination = folder.file(QStringLiteral("dest/"));
    QDir().mkpath(destination);

    ZipArchive component;
    EXPECT_FALSE(component.extractEntry(zipPath, QStringLiteral("link"), destination));
    EXPECT_FALSE(QFileInfo::exists(destination + QStringLiteral("link")));
    EXPECT_FALSE(component.extractEntry(zipPath, QStringLiteral("crc.bin"), destination));
    EXPECT_FALSE(QFileInfo::exists(destination + QStringLiteral("crc.bin")))
        << "a file whose data does not check is removed";
    // A name that climbs out with .. is refused, and nothing lands in the folder above dest.
    EXPECT_FALSE(component.extractEntry(zipPath, QStringLiteral("../escape.txt"), destination));
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("escape.txt"))));
}

// The cases pin the rule. Backslash separators and a trailing slash are accepted, and .. counts
// only as a whole component, so ..data/x..y passes. Empty names, absolute paths, drive letters
// with or without a slash, any . or .. component (a final one too), and control characters,
// including DEL 0x7f and the C1 byte 0x85, are refused.
TEST(ZipComponentNames, safeEntryNames) {
    const struct {
        const char16_t *name;
        bool safe;
    } cases[] = {
        {u"GAME.EXE", true},
        {u"DATA/LEVELS/L1.DAT", true},
        {u"DATA\\L1.DAT", true},
        {u"DATA/", true},
        {u"..data/x..y", true},
        {u"", false},
        {u"/", false},
        {u"/etc/passwd", false},
        {u"\\windows\\win.ini", false},
        {u"C:/autoexec.bat", false},
        {u"c:autoexec.bat", false},
        {u"../x", false},
        {u"a/../../x", false},
        {u"a\\..\\x", false},
        {u"./x", false},
        {u"a/./x", false},
        {u"..", false},
        {u"a/b/..", false},
        {u"bad\nname", false},
        {u"tab\tname", false},
        {u"del\x7f", false},
        {u"c1\x85", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ZipArchive::isSafeEntryName(QString::fromUtf16(c.name)), c.safe)
            << QString::fromUtf16(c.name).toStdString();
}

} // namespace
