// Where archives are written: a temporary file beside the target, through a
// large buffer, put in place only when complete.
#include "archive/ZipArchive.h"

#include "archive/ZipFixtures.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using namespace zipFixtures;

QByteArray noise(int size, quint32 seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(seed);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(random.bounded(256));
    return bytes;
}

// Files of the folder besides the archive itself.
QStringList othersBeside(const TestFolder &folder, const QString &archiveName) {
    QStringList names = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    names.removeAll(archiveName);
    return names;
}

// Small entries before and after ones larger than the write buffer, so that
// local headers are rewritten both in the buffer and in the file.
TEST(ZipWriteTarget, anArchiveLargerThanTheBufferReadsBackWhole) {
    TestFolder folder;
    QStringList expected;
    for (int i = 0; i < 40; ++i) {
        const QString name = QStringLiteral("game/S%1.DAT").arg(i, 2, 10, QLatin1Char('0'));
        const int size = i % 10 == 9 ? 1500 * 1024 + i : 700 + 37 * i;
        folder.write(name, noise(size, quint32(i + 1)));
        expected.append(QStringLiteral("S%1.DAT 0 %2").arg(i, 2, 10, QLatin1Char('0')).arg(size));
    }
    const QString zipPath = folder.file(QStringLiteral("game.zip"));
    ZipArchive component;
    ASSERT_TRUE(component.createArchive(zipPath));
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(component.addFile(
            folder.file(QStringLiteral("game/S%1.DAT").arg(i, 2, 10, QLatin1Char('0')))));
    ASSERT_TRUE(component.close()) << component.lastError().toStdString();

    EXPECT_EQ(pythonListing(zipPath), expected);
    EXPECT_EQ(
        runTool(QStringLiteral("unzip"), {QStringLiteral("-t"), QStringLiteral("-q"), zipPath})
            .exitCode,
        0);
    EXPECT_EQ(
        runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), zipPath, QStringLiteral("S39.DAT")})
            .output,
        noise(1500 * 1024 + 39, 40));
    QByteArray all;
    for (int i = 0; i < 40; ++i)
        all += noise(i % 10 == 9 ? 1500 * 1024 + i : 700 + 37 * i, quint32(i + 1));
    const ToolResult unpacked = bsdtarOutput(zipPath);
    EXPECT_EQ(unpacked.exitCode, 0);
    EXPECT_TRUE(unpacked.output == all) << "bsdtar unpacks every entry's bytes";
    EXPECT_EQ(othersBeside(folder, QStringLiteral("game.zip")), QStringList());
    // A new file's permissions, not those of a temporary file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat written {};
    ASSERT_EQ(::stat(QFile::encodeName(zipPath).constData(), &written), 0);
    EXPECT_EQ(written.st_mode & 0777, 0666 & ~mask);
}

TEST(ZipWriteTarget, aWriteThatFailsLeavesTheOldFileAndNothingElse) {
    TestFolder folder;
    folder.write(QStringLiteral("big.dat"), noise(3 * 1024 * 1024, 7));
    const QString zipPath = folder.write(QStringLiteral("game.zip"), "the old package");
    ZipArchive component;
    ASSERT_TRUE(component.createArchive(zipPath));
    ASSERT_TRUE(component.addFile(folder.file(QStringLiteral("big.dat"))));
    {
        // Past this size every write fails, as on a full disk (also for root).
        rlimit old{};
        ::getrlimit(RLIMIT_FSIZE, &old);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = old;
        limited.rlim_cur = 1024 * 1024;
        ::setrlimit(RLIMIT_FSIZE, &limited);
        EXPECT_FALSE(component.close());
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
    }
    EXPECT_FALSE(component.lastError().isEmpty());
    EXPECT_EQ(TestFolder::read(zipPath), "the old package");
    QStringList others = othersBeside(folder, QStringLiteral("game.zip"));
    others.removeAll(QStringLiteral("big.dat"));
    EXPECT_EQ(others, QStringList());
}

} // namespace
