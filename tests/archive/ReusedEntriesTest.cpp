// Packing a folder again over its old package: the entries whose file did
// not change are copied from the old package as they are, the rest is
// compressed, and the archive is the one a full pack would write.
#include "archive/DiskFolder.h"
#include "archive/PackageDirectory.h"
#include "archive/ZipArchive.h"
#include "archive/ZipExtractor.h"

#include "archive/ZipFixtures.h"
#include "settings/Settings.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestFolder.h"
#include "support/TestSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace zipFixtures;

QByteArray compressible(int size, const char *words = "saved games and level data ") {
    QByteArray bytes;
    while (bytes.size() < size)
        bytes += words;
    return bytes.left(size);
}

// Letters of a small alphabet: deflates to about half.
QByteArray letters(int size, quint32 seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(seed);
    for (int i = 0; i < size; ++i)
        bytes[i] = char('a' + random.bounded(16));
    return bytes;
}

QByteArray noise(int size, quint32 seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(seed);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(random.bounded(256));
    return bytes;
}

class ReusedEntriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        useMainFolder(tmp);
        QDir().mkpath(tmp.file(QStringLiteral("Temp")));
        tmp.write(QStringLiteral("info/Pelmaro.dat"), "information");
        tmp.write(QStringLiteral("game/GAME.EXE"), compressible(40000, "machine code "));
        tmp.write(QStringLiteral("game/MUSIC.DAT"), noise(30000, 1)); // stored: does not shrink
        tmp.write(QStringLiteral("game/EMPTY.CFG"), QByteArray());
        tmp.write(QStringLiteral("game/DATA/LEVEL1.DAT"), compressible(9000));
        tmp.write(QStringLiteral("game/DATA/LEVEL2.DAT"), compressible(9000, "second level "));
        tmp.write(QStringLiteral("game/SAVES/1.SAV"), compressible(3000, "first save "));
        tmp.write(QStringLiteral("game/SAVES/2.SAV"), compressible(3000, "second save "));
        oldPackage = tmp.file(QStringLiteral("Game.zip"));
        ASSERT_TRUE(pack(tmp.file(QStringLiteral("game/")), oldPackage));
    }
    void TearDown() override { Settings::instance().resetForTests(); }

    // Packs folder into zip with the information folder, copying what it can
    // from reused; the number of copied entries goes to copied.
    bool pack(const QString &folder, const QString &zip, const QString &reused = QString(),
              int *copied = nullptr) {
        ZipArchive component;
        DiskFolder packed;
        packed.setPath(folder);
        packed.setZipComponent(&component);
        packed.setReusedPackage(reused);
        const bool good = packed.zipToFile(zip, info());
        if (copied != nullptr)
            *copied = component.reusedEntries();
        return good;
    }

    QString info() const { return tmp.file(QStringLiteral("info/")); }

    // The package as an install leaves it (an empty file the reader may
    // skip is made all the same).
    QString install(const QString &zip, const QString &name) {
        const QString folder = tmp.file(name + QLatin1Char('/'));
        ZipExtractor reader;
        EXPECT_TRUE(reader.OpenZip(zip) && reader.extractForInstall(folder, false));
        QFile::remove(folder + QStringLiteral("Pelmaro.dat"));
        PackageDirectory package;
        PackageDirectory::Entry empty;
        if (package.open(zip) && package.find(QStringLiteral("EMPTY.CFG"), empty) &&
            !QFileInfo::exists(folder + QStringLiteral("EMPTY.CFG")))
            write(folder + QStringLiteral("EMPTY.CFG"), QByteArray());
        return folder;
    }

    // Every file below a folder with its bytes.
    static QMap<QString, QByteArray> contents(const QString &folder) {
        QMap<QString, QByteArray> files;
        for (const QString &path : pathsUnder(folder))
            if (QFileInfo(folder + path).isFile())
                files.insert(path, TestFolder::read(folder + path));
        return files;
    }

    void write(const QString &path, const QByteArray &bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    TestFolder tmp;
    ScriptedUserInterface user;
    QString oldPackage;
};

TEST_F(ReusedEntriesTest, onlyWhatChangedIsCompressedAndTheArchiveIsAFullPacksTwin) {
    const QString installed = install(oldPackage, QStringLiteral("installed"));
    write(installed + QStringLiteral("SAVES/1.SAV"),
          compressible(3000, "other save ")); // same size
    write(installed + QStringLiteral("SAVES/2.SAV"), compressible(5000, "longer save "));
    write(installed + QStringLiteral("SAVES/3.SAV"), compressible(2000, "new save "));
    write(installed + QStringLiteral("DATA/LEVEL1.DAT"), compressible(9000)); // as it was
    QFile::remove(installed + QStringLiteral("DATA/LEVEL2.DAT"));

    const QString reusing = tmp.file(QStringLiteral("reusing.zip"));
    const QString full = tmp.file(QStringLiteral("full.zip"));
    int copied = -1;
    ASSERT_TRUE(pack(installed, reusing, oldPackage, &copied));
    ASSERT_TRUE(pack(installed, full));
    EXPECT_TRUE(user.shown.isEmpty());

    // The information file (the same bytes), GAME.EXE, MUSIC.DAT (stored),
    // EMPTY.CFG and LEVEL1.DAT (rewritten with the same bytes); the saves
    // are compressed.
    EXPECT_EQ(copied, 5);
    // The same entries, in the same order, with the same methods and sizes.
    EXPECT_EQ(pythonListing(reusing), pythonListing(full));
    EXPECT_EQ(pythonListing(reusing).size(), 8);
    EXPECT_TRUE(pythonListing(reusing).contains(QStringLiteral("MUSIC.DAT 0 30000")));
    EXPECT_EQ(
        runTool(QStringLiteral("unzip"), {QStringLiteral("-t"), QStringLiteral("-q"), reusing})
            .exitCode,
        0);
    // bsdtar unpacks the copied entries, stored and deflated, as it does a
    // full pack's.
    const ToolResult unpacked = bsdtarOutput(reusing);
    EXPECT_EQ(unpacked.exitCode, 0) << unpacked.output.constData();
    EXPECT_TRUE(unpacked.output == bsdtarOutput(full).output);
    // The program's own reader gives back the folder as it is.
    EXPECT_EQ(contents(install(reusing, QStringLiteral("again"))), contents(installed));
}

TEST_F(ReusedEntriesTest, aPackageReplacesItselfWithWhatDidNotChangeCopied) {
    const QString installed = install(oldPackage, QStringLiteral("installed"));
    write(installed + QStringLiteral("SAVES/2.SAV"), compressible(3000, "third save "));
    int copied = -1;
    ASSERT_TRUE(pack(installed, oldPackage, oldPackage, &copied));
    EXPECT_EQ(copied, 7);
    EXPECT_EQ(contents(install(oldPackage, QStringLiteral("again"))), contents(installed));
    EXPECT_EQ(QDir(tmp.path()).entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden),
              QStringList());
}

TEST_F(ReusedEntriesTest, whatCannotBeReusedIsCompressed) {
    const QString installed = install(oldPackage, QStringLiteral("installed"));
    const QString broken = tmp.write(QStringLiteral("broken.zip"), "not a zip file");
    const struct {
        const char *label;
        QString reused;
    } cases[] = {{"no such package", tmp.file(QStringLiteral("none.zip"))},
                 {"not a zip file", broken},
                 {"a folder", tmp.file(QStringLiteral("game"))}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const QString zip = tmp.file(QStringLiteral("out.zip"));
        int copied = -1;
        ASSERT_TRUE(pack(installed, zip, c.reused, &copied));
        EXPECT_EQ(copied, 0);
        EXPECT_EQ(contents(install(zip, QStringLiteral("again"))), contents(installed));
    }
}

// Another tool's package: names in the code page, a file whose time the
// install did not give it (so its CRC-32 decides).
TEST_F(ReusedEntriesTest, entriesOfAnotherToolsPackageAreFoundAndChecked) {
    const QString other = tmp.file(QStringLiteral("other.zip"));
    makeZip(other,
            QJsonObject{{QStringLiteral("entries"),
                         QJsonArray{entry(QStringLiteral("Pelmaro.dat"), QStringLiteral("info")),
                                    entry(QStringLiteral("CITT\u00c0.SAV"),
                                          QString::fromLatin1(compressible(4000))),
                                    entry(QStringLiteral("DATA/MAP.DAT"),
                                          QString::fromLatin1(compressible(4000, "map ")))}}});
    const QString installed = install(other, QStringLiteral("installed"));
    // Touched, not changed: read and found the same.
    const QString map = installed + QStringLiteral("DATA/MAP.DAT");
    write(map, TestFolder::read(map));

    int copied = -1;
    const QString zip = tmp.file(QStringLiteral("out.zip"));
    ASSERT_TRUE(pack(installed, zip, other, &copied));
    EXPECT_EQ(copied, 2);
    EXPECT_EQ(contents(install(zip, QStringLiteral("again"))), contents(installed));
}

TEST_F(ReusedEntriesTest, aFileMatchesItsEntryBySizeTimeAndCrc) {
    PackageDirectory package;
    ASSERT_TRUE(package.open(oldPackage));
    PackageDirectory::Entry packed;
    EXPECT_FALSE(package.find(QStringLiteral("SAVES/9.SAV"), packed));
    ASSERT_TRUE(package.find(QStringLiteral("SAVES\\1.SAV"), packed)) << "either separator";
    EXPECT_TRUE(packed.copyable);
    EXPECT_TRUE(packed.deflated);

    const QString file = tmp.file(QStringLiteral("1.SAV"));
    const QByteArray same = compressible(3000, "first save ");
    write(file, same);
    EXPECT_TRUE(PackageDirectory::fileMatches(file, packed)) << "same bytes, other time";
    write(file, compressible(3000, "other save "));
    EXPECT_FALSE(PackageDirectory::fileMatches(file, packed)) << "same size, other bytes";
    write(file, same + "!");
    EXPECT_FALSE(PackageDirectory::fileMatches(file, packed)) << "other size";
    EXPECT_FALSE(PackageDirectory::fileMatches(tmp.file(QStringLiteral("none")), packed));

    // The time an install gives is trusted without reading the file.
    write(file, compressible(3000, "other save "));
    const struct timespec times[2] = {{0, UTIME_OMIT}, {packed.mtime, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
    EXPECT_TRUE(PackageDirectory::fileMatches(file, packed));
}

// Stored bytes damaged in the old package would get a CRC-32 of their own
// from libzip: the archive fails instead, and nothing is replaced.
TEST_F(ReusedEntriesTest, storedBytesDamagedInTheOldPackageFailTheArchive) {
    const QString installed = install(oldPackage, QStringLiteral("installed"));
    QByteArray bytes = TestFolder::read(oldPackage);
    const qsizetype at = bytes.indexOf(noise(30000, 1).mid(1000, 64));
    ASSERT_GT(at, 0);
    bytes[at] = char(bytes[at] ^ 0x55);
    const QString damaged = tmp.write(QStringLiteral("damaged.zip"), bytes);
    const QString zip = tmp.file(QStringLiteral("out.zip"));
    EXPECT_FALSE(pack(installed, zip, damaged));
    EXPECT_FALSE(QFileInfo::exists(zip));
    EXPECT_EQ(TestFolder::read(damaged), bytes);
    EXPECT_EQ(QDir(tmp.path()).entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden),
              QStringList());
    EXPECT_EQ(user.shown.size(), 1);
    // From the undamaged package the same folder comes back.
    ASSERT_TRUE(pack(installed, zip, oldPackage));
    EXPECT_EQ(contents(install(zip, QStringLiteral("again"))), contents(installed));
}

// Large deflated entries are copied by the kernel where it can, and read
// and written where it cannot (the old package on another file system).
TEST_F(ReusedEntriesTest, largeEntriesAreCopiedOnTheSameAndOnAnotherFileSystem) {
    tmp.write(QStringLiteral("large/BIG1.DAT"), letters(400000, 7));
    tmp.write(QStringLiteral("large/BIG2.DAT"), letters(300000, 8));
    tmp.write(QStringLiteral("large/MUSIC.DAT"), noise(100000, 9));
    tmp.write(QStringLiteral("large/SAVES/1.SAV"), compressible(3000, "first save "));
    const QString built = tmp.file(QStringLiteral("large.zip"));
    ASSERT_TRUE(pack(tmp.file(QStringLiteral("large/")), built));
    const QString installed = install(built, QStringLiteral("installed"));
    write(installed + QStringLiteral("SAVES/1.SAV"), compressible(3000, "other save "));
    const QString full = tmp.file(QStringLiteral("full.zip"));
    ASSERT_TRUE(pack(installed, full));

    // /dev/shm is a memory file system: the kernel does not copy from it to
    // a file on disk.
    struct stat here {
    }, shm{};
    const bool otherFileSystem = ::stat(QFile::encodeName(tmp.path()).constData(), &here) == 0 &&
                                 ::stat("/dev/shm", &shm) == 0 && here.st_dev != shm.st_dev &&
                                 ::access("/dev/shm", W_OK) == 0;
    const QString elsewhere = QStringLiteral("/dev/shm/pelmaro-reused-%1.zip").arg(::getpid());
    const struct {
        const char *label;
        QString reused;
    } cases[] = {{"same file system", built}, {"another file system", elsewhere}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        if (c.reused == elsewhere) {
            if (!otherFileSystem)
                continue;
            QFile::remove(elsewhere);
            ASSERT_TRUE(QFile::copy(built, elsewhere));
        }
        const QString zip = tmp.file(QStringLiteral("out.zip"));
        int copied = -1;
        const bool good = pack(installed, zip, c.reused, &copied);
        if (c.reused == elsewhere)
            QFile::remove(elsewhere);
        ASSERT_TRUE(good);
        EXPECT_EQ(copied, 4) << "all but the save";
        EXPECT_EQ(TestFolder::read(zip), TestFolder::read(full)) << "byte for byte a full pack";
        EXPECT_EQ(
            runTool(QStringLiteral("unzip"), {QStringLiteral("-t"), QStringLiteral("-q"), zip})
                .exitCode,
            0);
        EXPECT_EQ(bsdtarOutput(zip).exitCode, 0);
        EXPECT_EQ(contents(install(zip, QStringLiteral("again"))), contents(installed));
        QDir(tmp.file(QStringLiteral("again"))).removeRecursively();
    }
}

} // namespace
