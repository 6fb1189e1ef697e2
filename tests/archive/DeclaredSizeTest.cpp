// An entry never puts more into its file than its directory record declares,
// nor less: in memory, in pieces and straight into a mapped file, deflated
// and stored. What failed leaves no file behind.
#include "archive/FileDescriptor.h"
#include "archive/PackageDirectory.h"
#include "archive/ZipArchive.h"
#include "archive/ZipEntryInflater.h"
#include "archive/ZipErrorText.h"
#include "archive/ZipExtractor.h"

#include "archive/ZipFixtures.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

namespace {

using namespace zipFixtures;

// Entries larger than this go through the inflater's pieces here.
constexpr quint64 smallLimit = 4096;

// Larger than the pieces the inflater reads and writes.
constexpr qint64 large = 3 * 1024 * 1024 + 17;

struct SizeCase {
    const char *label;
    qint64 holds;    // zero bytes the data holds
    qint64 declares; // the size the headers state
    const char *method;
    bool badCrc;
    bool unpacks;
    const char *why; // part of the failure's text
};

const SizeCase sizeCases[] = {
    // libarchive's test archive of this kind declares 10 bytes for 262,150.
    {"deflated, more than declared", 262150, 10, "deflate", false, false, "more than"},
    {"deflated, less than declared", 3000, 5000, "deflate", false, false, "less than"},
    {"deflated, declares nothing", 4000, 0, "deflate", false, false, "more than"},
    {"stored, more than declared", 3000, 1000, "store", false, false, "more than"},
    {"stored, less than declared", 1000, 3000, "store", false, false, "less than"},
    {"large, more than declared", large + 1, large, "deflate", false, false, "more than"},
    {"large, less than declared", large, large + 1, "deflate", false, false, "less than"},
    {"large, small declared", large, 1000, "deflate", false, false, "more than"},
    {"large, bad CRC", large, large, "deflate", true, false, "CRC"},
    {"large, as declared", large, large, "deflate", false, true, ""},
    {"as declared", 262150, 262150, "deflate", false, true, ""},
    {"empty", 0, 0, "deflate", false, true, ""},
};

class DeclaredSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(DeclaredSizeTest, anEntryHoldsItsDeclaredSizeOrFails) {
    const SizeCase &c = GetParam();
    TestFolder folder;
    ScriptedUserInterface ui;
    const QString zipPath = folder.file(QStringLiteral("liar.zip"));
    QJsonObject liar{{QStringLiteral("name"), QStringLiteral("DATA/BIG.DAT")},
                     {QStringLiteral("zeros"), c.holds},
                     {QStringLiteral("declared_size"), c.declares},
                     {QStringLiteral("method"), QLatin1String(c.method)},
                     {QStringLiteral("bad_crc"), c.badCrc}};
    makeZip(zipPath,
            {{QStringLiteral("writer"), QStringLiteral("raw")},
             {QStringLiteral("entries"),
              QJsonArray{entry(QStringLiteral("Pelmaro.dat"), QStringLiteral("info")), liar}}});
    const QString destination = folder.file(QStringLiteral("dest/"));
    QDir().mkpath(destination);
    const QString unpacked = destination + QStringLiteral("DATA/BIG.DAT");

    // The component alone, which tells why.
    {
        ZipArchive component;
        EXPECT_EQ(component.extractEntry(zipPath, QStringLiteral("DATA/BIG.DAT"), destination),
                  c.unpacks);
        EXPECT_TRUE(component.lastError().contains(QLatin1String(c.why)))
            << component.lastError().toStdString();
        EXPECT_EQ(QFileInfo::exists(unpacked), c.unpacks) << "a failed entry leaves no file";
        if (c.unpacks) {
            EXPECT_EQ(QFileInfo(unpacked).size(), c.holds);
            QFile::remove(unpacked);
        }
    }

    // A whole install, with its workers.
    {
        ZipExtractor reader;
        ASSERT_TRUE(reader.OpenZip(zipPath));
        EXPECT_EQ(reader.extractForInstall(destination, false), c.unpacks);
        EXPECT_EQ(QFileInfo::exists(unpacked), c.unpacks);
        if (c.unpacks) {
            EXPECT_EQ(QFileInfo(unpacked).size(), c.holds);
            EXPECT_EQ(TestFolder::read(destination + QStringLiteral("Pelmaro.dat")), "info");
        }
    }

    // Inflated in pieces (what larger files take), the declared size holds
    // as well: never a byte more is written.
    PackageDirectory directory;
    ASSERT_TRUE(directory.open(zipPath));
    PackageDirectory::Entry found;
    ASSERT_TRUE(directory.find(QStringLiteral("DATA/BIG.DAT"), found));
    const QString target = folder.file(QStringLiteral("pieces.dat"));
    const FileDescriptor file(::open(QFile::encodeName(target).constData(),
                                     O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    ASSERT_TRUE(file.isOpen());
    ZipEntryInflater inflater(smallLimit);
    QString why;
    EXPECT_EQ(inflater.write(*directory.file(), directory.fileSize(), found.place, file, &why),
              c.unpacks);
    EXPECT_TRUE(why.contains(QLatin1String(c.why))) << why.toStdString();
    EXPECT_LE(QFileInfo(target).size(), c.declares);
    if (c.unpacks) {
        EXPECT_EQ(QFileInfo(target).size(), c.holds);
    }

    // Inflated straight into its mapped file, whatever its size: the file
    // gets the declared room and not a byte more, and what it holds is what
    // the entry holds.
    const QString mappedTarget = folder.file(QStringLiteral("mapped.dat"));
    const FileDescriptor mappedFile(::open(QFile::encodeName(mappedTarget).constData(),
                                           O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    ASSERT_TRUE(mappedFile.isOpen());
    ZipEntryInflater mapped(ZipEntryInflater::defaultInMemoryLimit, 1);
    QString mappedWhy;
    EXPECT_EQ(
        mapped.write(*directory.file(), directory.fileSize(), found.place, mappedFile, &mappedWhy),
        c.unpacks);
    EXPECT_TRUE(mappedWhy.contains(QLatin1String(c.why))) << mappedWhy.toStdString();
    EXPECT_LE(QFileInfo(mappedTarget).size(), c.declares);
    if (c.unpacks) {
        EXPECT_EQ(TestFolder::read(mappedTarget), QByteArray(c.holds, '\0'));
    }
}

INSTANTIATE_TEST_SUITE_P(entries, DeclaredSizeTest, ::testing::ValuesIn(sizeCases),
                         [](const ::testing::TestParamInfo<SizeCase> &caseInfo) {
                             QString name = QString::fromLatin1(caseInfo.param.label);
                             name.replace(QLatin1Char(' '), QLatin1Char('_'));
                             name.remove(QLatin1Char(','));
                             return name.toStdString();
                         });

// Text of many different lines: a mistake in where a piece lands shows.
QString numberedLines(int count) {
    QString text;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("line %1 of the large file, %2\n").arg(i).arg(i * 7919 % 100003);
    return text;
}

// A large file, more than the inflater maps from, packed with a small one.
QString largeFilePackage(const TestFolder &folder, const QString &text) {
    const QString zipPath = folder.file(QStringLiteral("large.zip"));
    makeZip(zipPath, {{QStringLiteral("entries"),
                       QJsonArray{entry(QStringLiteral("Pelmaro.dat"), QStringLiteral("info")),
                                  entry(QStringLiteral("DATA/MOVIE.DAT"), text)}}});
    return zipPath;
}

TEST(MappedEntryTest, aLargeFileIsUnpackedWholeWhetherMappedOrWritten) {
    TestFolder folder;
    ScriptedUserInterface ui;
    const QString text = numberedLines(140000);
    const QByteArray expected = text.toUtf8();
    ASSERT_GT(quint64(expected.size()), ZipEntryInflater::defaultMappedFrom);
    const QString zipPath = largeFilePackage(folder, text);

    // An install, whose workers map the large file.
    const QString destination = folder.file(QStringLiteral("dest/"));
    QDir().mkpath(destination);
    {
        ZipExtractor reader;
        ASSERT_TRUE(reader.OpenZip(zipPath));
        ASSERT_TRUE(reader.extractForInstall(destination, false));
    }
    EXPECT_TRUE(TestFolder::read(destination + QStringLiteral("DATA/MOVIE.DAT")) == expected);
    EXPECT_EQ(TestFolder::read(destination + QStringLiteral("Pelmaro.dat")), "info");

    // A file open for writing only cannot be mapped: the entry goes through
    // the buffer, and bytes written after it follow it.
    PackageDirectory directory;
    ASSERT_TRUE(directory.open(zipPath));
    PackageDirectory::Entry found;
    ASSERT_TRUE(directory.find(QStringLiteral("DATA/MOVIE.DAT"), found));
    const QString target = folder.file(QStringLiteral("written.dat"));
    const FileDescriptor file(::open(QFile::encodeName(target).constData(),
                                     O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    ASSERT_TRUE(file.isOpen());
    ZipEntryInflater inflater(ZipEntryInflater::defaultInMemoryLimit, 1);
    QString why;
    ASSERT_TRUE(inflater.write(*directory.file(), directory.fileSize(), found.place, file, &why))
        << why.toStdString();
    ASSERT_TRUE(file.writeAll("end", 3));
    EXPECT_TRUE(TestFolder::read(target) == expected + "end");

    // The same into a file that can be mapped: the next write starts where
    // the entry ends too.
    const QString mappedTarget = folder.file(QStringLiteral("mapped.dat"));
    const FileDescriptor mappedFile(::open(QFile::encodeName(mappedTarget).constData(),
                                           O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    ASSERT_TRUE(mappedFile.isOpen());
    ASSERT_TRUE(
        inflater.write(*directory.file(), directory.fileSize(), found.place, mappedFile, &why))
        << why.toStdString();
    ASSERT_TRUE(mappedFile.writeAll("end", 3));
    EXPECT_TRUE(TestFolder::read(mappedTarget) == expected + "end");
}

// Files may not grow past a limit here, as a full disk would refuse them:
// the room a mapped file needs is refused before anything is mapped, and
// the entry fails with the system's reason instead of the program dying.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        m_previousSignal = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit lower = m_previous;
        lower.rlim_cur = bytes;
        m_set = ::setrlimit(RLIMIT_FSIZE, &lower) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousSignal);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    bool isSet() const { return m_set; }

private:
    rlimit m_previous{};
    void (*m_previousSignal)(int) = nullptr;
    bool m_set = false;
};

TEST(MappedEntryTest, aLargeFileWithoutRoomFailsAndLeavesNothing) {
    TestFolder folder;
    ScriptedUserInterface ui;
    const QString zipPath = largeFilePackage(folder, numberedLines(140000));
    const QString destination = folder.file(QStringLiteral("dest/"));
    QDir().mkpath(destination + QStringLiteral("DATA"));
    ZipArchive component;
    bool unpacked = true;
    {
        const FileSizeLimit limit(1024 * 1024);
        ASSERT_TRUE(limit.isSet());
        unpacked = component.extractEntry(zipPath, QStringLiteral("DATA/MOVIE.DAT"), destination);
    }
    EXPECT_FALSE(unpacked);
    EXPECT_TRUE(component.lastError().contains(zipErrorText::ofSystem(EFBIG)))
        << component.lastError().toStdString();
    EXPECT_FALSE(QFileInfo::exists(destination + QStringLiteral("DATA/MOVIE.DAT")));
    // With the room there, the same entry unpacks.
    EXPECT_TRUE(component.extractEntry(zipPath, QStringLiteral("DATA/MOVIE.DAT"), destination))
        << component.lastError().toStdString();
}

// Entries whose data cannot be unpacked as they are stored fail too.
TEST(EntryDataTest, encryptedEntriesAndOtherMethodsAreRefused) {
    TestFolder folder;
    ScriptedUserInterface ui;
    const QString zipPath = folder.file(QStringLiteral("odd.zip"));
    QJsonObject encrypted = entry(QStringLiteral("secret.txt"), QStringLiteral("payload"));
    encrypted.insert(QStringLiteral("encrypted"), true);
    encrypted.insert(QStringLiteral("method"), QStringLiteral("store"));
    // Method 12 is bzip2.
    QJsonObject bzip2 = entry(QStringLiteral("packed.txt"), QStringLiteral("payload"));
    bzip2.insert(QStringLiteral("method"), QStringLiteral("store"));
    bzip2.insert(QStringLiteral("method_number"), 12);
    makeZip(zipPath, {{QStringLiteral("writer"), QStringLiteral("raw")},
                      {QStringLiteral("entries"), QJsonArray{encrypted, bzip2}}});
    const QString destination = folder.file(QStringLiteral("dest/"));
    QDir().mkpath(destination);
    ZipArchive component;
    for (const auto &[name, why] :
         {std::pair{"secret.txt", "encrypted"}, std::pair{"packed.txt", "method 12"}}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(component.extractEntry(zipPath, QLatin1String(name), destination));
        EXPECT_TRUE(component.lastError().contains(QLatin1String(why)))
            << component.lastError().toStdString();
        EXPECT_FALSE(QFileInfo::exists(destination + QLatin1String(name)));
    }
}

} // namespace
