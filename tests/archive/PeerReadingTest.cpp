// Archives that other zip readers (bsdtar, unzip) unpack are unpacked the
// same way; what is unsafe stays refused or is not created.
#include "archive/PackageDirectory.h"
#include "archive/ZipExtractor.h"

#include "archive/ZipFixtures.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using namespace zipFixtures;

// Returns a changed copy so it can wrap entry() inline. QJsonObject::insert overwrites an existing
// key.
QJsonObject with(QJsonObject object, const QString &key, const QJsonValue &value) {
    object.insert(key, value);
    return object;
}

// extra adds top-level keys such as prefix, disk or false_zip64_locator next to writer and
// entries. A writer or entries key in extra would replace the ones set here.
QJsonObject rawArchive(const QJsonArray &entries, const QJsonObject &extra = {}) {
    QJsonObject description{{QStringLiteral("writer"), QStringLiteral("raw")},
                            {QStringLiteral("entries"), entries}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        description.insert(it.key(), it.value());
    return description;
}

// Every such entry is first named x. The raw_name_hex bytes then stand for the name, and the
// case's holds list says what that name must become on disk.
QJsonObject rawNamed(const char *hex, const QString &data) {
    return with(entry(QStringLiteral("x"), data), QStringLiteral("raw_name_hex"),
                QLatin1String(hex));
}

struct PeerCase {
    const char *label;
    QJsonObject (*make)();
    // Compared with the combined result of OpenZip and extractForInstall.
    bool unpacks;
    // What the destination holds afterwards: a path, and its content or
    // "<folder>".
    std::vector<std::pair<const char *, const char *>> holds;
};

// Cases from the first group must unpack; the cases after the marker comment must either be
// refused with an empty destination or unpack without the unsafe entry.
const PeerCase peerCases[] = {
    // What `printf X | zip a.zip -` writes: the entry keeps the pipe's type.
    {"pipe with data",
     [] {
         // 010644 carries the FIFO type bits of st_mode, yet the data must come out as a plain
         // file named "-".
         return rawArchive({with(entry(QStringLiteral("-"), QStringLiteral("X\n")),
                                 QStringLiteral("unix_mode"), 010644)});
     },
     true,
     {{"-", "X\n"}}},
    {"MS-DOS folder attribute without a separator",
     [] {
         // 0x10 is the MS-DOS directory attribute, so empty entries with it become folders without
         // a trailing slash. README's 0x21 lacks that bit.
         return rawArchive({with(entry(QStringLiteral("SAVES"), QString()),
                                 QStringLiteral("dos_attributes"), 0x10),
                            with(entry(QStringLiteral("DATA"), QString()),
                                 QStringLiteral("dos_attributes"), 0x10),
                            entry(QStringLiteral("DATA/LEVEL.DAT"), QStringLiteral("level")),
                            // The read-only and archive bits make no folder.
                            with(entry(QStringLiteral("README"), QStringLiteral("read me")),
                                 QStringLiteral("dos_attributes"), 0x21)});
     },
     true,
     {{"DATA", "<folder>"},
      {"DATA/LEVEL.DAT", "level"},
      {"README", "read me"},
      {"SAVES", "<folder>"}}},
    {"Unix folder type without a separator",
     [] {
         // 040755 carries the directory type bits, so SAVES becomes a folder even though it has no
         // trailing slash.
         return rawArchive({with(entry(QStringLiteral("SAVES"), QString()),
                                 QStringLiteral("unix_mode"), 040755)});
     },
     true,
     {{"SAVES", "<folder>"}}},
    {"bytes like a ZIP64 locator before the end record",
     [] {
         // Bytes that look like a ZIP64 locator must not make the reader refuse the archive or
         // misread its directory.
         return rawArchive({entry(QStringLiteral("GAME.EXE"), QStringLiteral("game")),
                            entry(QStringLiteral("DATA/A.DAT"), QStringLiteral("a"))},
                           {{QStringLiteral("false_zip64_locator"), true}});
     },
     true,
     {{"DATA", "<folder>"}, {"DATA/A.DAT", "a"}, {"GAME.EXE", "game"}}},
    {"unflagged UTF-8 names",
     [] {
         // "Città/è.txt" and "naïve.txt" in UTF-8, without the UTF-8 flag.
         return rawArchive({rawNamed("43697474c3a02fc3a82e747874", QStringLiteral("utf8")),
                            rawNamed("6e61c3af76652e747874", QStringLiteral("naive"))});
     },
     true,
     {{"Città", "<folder>"}, {"Città/è.txt", "utf8"}, {"naïve.txt", "naive"}}},
    {"unflagged names that are not UTF-8 keep the code page",
     [] {
         // "été.txt" in Windows-1252, "ÉTÉ.TXT" in code page 437.
         return rawArchive({rawNamed("e974e92e747874", QStringLiteral("cp")),
                            rawNamed("9054902e545854", QStringLiteral("dos"))});
     },
     true,
     {{"été.txt", "cp"}, {"ÉTÉ.TXT", "dos"}}},
    {"unflagged plain ASCII names",
     [] { return rawArchive({entry(QStringLiteral("GAME.EXE"), QStringLiteral("g"))}); },
     true,
     {{"GAME.EXE", "g"}}},

    // Still refused, or not created.
    {"symbolic link",
     [] {
         // The link is left out but the archive still unpacks. The final listing proves no "link"
         // path exists.
         return rawArchive({entry(QStringLiteral("GAME.EXE"), QStringLiteral("g")),
                            with(entry(QStringLiteral("link"), QStringLiteral("/etc/passwd")),
                                 QStringLiteral("unix_mode"), 0120777)});
     },
     true,
     {{"GAME.EXE", "g"}}},
    {"character device",
     [] {
         // 020644 carries the character-device type bits. The entry is not created, and GAME.EXE
         // is still unpacked.
         return rawArchive({entry(QStringLiteral("GAME.EXE"), QStringLiteral("g")),
                            with(entry(QStringLiteral("tty"), QStringLiteral("x")),
                                 QStringLiteral("unix_mode"), 020644)});
     },
     true,
     {{"GAME.EXE", "g"}}},
    {"encrypted entry",
     [] {
         // An encrypted stored entry is refused outright: unpacks is false and the destination
         // must stay empty.
         return rawArchive({with(with(entry(QStringLiteral("SECRET.DAT"), QStringLiteral("s")),
                                      QStringLiteral("encrypted"), true),
                                 QStringLiteral("method"), QStringLiteral("store"))});
     },
     false,
     {}},
    {"data before the archive",
     [] {
         // 100 bytes of data placed before the archive make the reader refuse it.
         return rawArchive({entry(QStringLiteral("GAME.EXE"), QStringLiteral("g"))},
                           {{QStringLiteral("prefix"), 100}});
     },
     false,
     {}},
    {"split archive",
     [] {
         // Split across disks, as the label says. It is refused with nothing unpacked.
         return rawArchive({entry(QStringLiteral("GAME.EXE"), QStringLiteral("g"))},
                           {{QStringLiteral("disk"), QJsonArray{1, 0}}});
     },
     false,
     {}},
};

class PeerReadingTest : public ::testing::TestWithParam<PeerCase> {};

TEST_P(PeerReadingTest, unpacksWhatOtherReadersUnpack) {
    const PeerCase &c = GetParam();
    TestFolder folder;
    ScriptedUserInterface ui;
    const QString zipPath = folder.file(QStringLiteral("peer.zip"));
    makeZip(zipPath, c.make());
    const QString destination = folder.file(QStringLiteral("dest/"));
    QDir().mkpath(destination);

    ZipExtractor reader;
    // The short-circuit means a failed OpenZip counts as not unpacked and skips extraction.
    const bool unpacked = reader.OpenZip(zipPath) && reader.extractForInstall(destination, true);
    EXPECT_EQ(unpacked, c.unpacks);
    QStringList expected;
    // Folders are checked with isDir and files by their exact bytes. Paths are converted from
    // UTF-8 to match the non-ASCII names.
    for (const auto &[path, content] : c.holds) {
        const QString where = destination + QString::fromUtf8(path);
        expected.append(QString::fromUtf8(path));
        if (QLatin1String(content) == QLatin1String("<folder>"))
            EXPECT_TRUE(QFileInfo(where).isDir()) << path;
        else
            EXPECT_EQ(TestFolder::read(where), QByteArray(content)) << path;
    }
    // Sorted so it can be compared with pathsUnder as a whole list. Any extra path, such as a
    // link, a device or an escaped file, fails the comparison.
    expected.sort();
    EXPECT_EQ(pathsUnder(destination), expected);

    // The free-space check reads the same directory.
    if (c.unpacks) {
        // Every archive the extractor unpacks must also be accepted by PackageDirectory.
        PackageDirectory directory;
        EXPECT_TRUE(directory.open(zipPath));
    }
}

// Spaces become underscores and hyphens and commas are dropped, because gtest parameter names
// allow only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(archives, PeerReadingTest, ::testing::ValuesIn(peerCases),
                         [](const ::testing::TestParamInfo<PeerCase> &caseInfo) {
                             QString name = QString::fromLatin1(caseInfo.param.label);
                             name.replace(QLatin1Char(' '), QLatin1Char('_'));
                             name.remove(QLatin1Char('-'));
                             name.remove(QLatin1Char(','));
                             return name.toStdString();
                         });

} // namespace
