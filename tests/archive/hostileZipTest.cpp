// Hostile and broken packages: the reader refuses them cleanly and nothing
// is ever written, replaced or deleted outside the destination folder.
#include "archive/zipExtractionClass.h"

#include "archive/zipFixtures.h"
#include "support/scriptedUserInterface.h"
#include "support/testFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using namespace zipFixtures;

// How each row is judged, once by selection and once by install: refused and installRefused also
// require the destination to stay empty, failsPartway and notOpened only require failure, and
// linkNotCreated requires success.
enum class outcome {
    refused,        // nothing at all is unpacked
    installRefused, // as refused when installing; selecting reads only the
                    // information file's header, so it finds nothing wrong
                    // (and writes nothing)
    failsPartway,   // entries before the bad one may be unpacked
    notOpened,      // OpenZip itself fails
    linkNotCreated, // extraction succeeds; the link is simply not made
};

// The label becomes the test's name, and make turns the path of the outside folder (ending in a
// slash) into the description that makezip.py writes as the package.
struct hostileCase {
    const char *label;
    QJsonObject (*make)(const QString &outside);
    outcome expected;
};

// Every package starts with a harmless first.txt, so the bad entry is never the first. The
// linkNotCreated cases later check that this entry was unpacked whole.
QJsonObject raw(QJsonArray list) {
    list.prepend(entry(QStringLiteral("first.txt"), QStringLiteral("harmless")));
    return {{QStringLiteral("writer"), QStringLiteral("raw")}, {QStringLiteral("entries"), list}};
}

QJsonObject one(const QString &name) {
    return raw({entry(name, QStringLiteral("payload"))});
}

// The object is taken by value, so the caller's copy is untouched. It adds keys both to single
// entries and to the whole description (truncate, total_entries).
QJsonObject withKey(QJsonObject object, const QString &key, const QJsonValue &value) {
    object.insert(key, value);
    return object;
}

const hostileCase hostileCases[] = {
    {"parent component", [](const QString &) { return one(QStringLiteral("../escape.txt")); },
     outcome::refused},
    {"parent deeper down",
     [](const QString &) { return one(QStringLiteral("DATA/../../escape.txt")); },
     outcome::refused},
    {"parent with backslashes",
     [](const QString &) { return one(QStringLiteral("DATA\\..\\..\\escape.txt")); },
     outcome::refused},
    {"absolute name",
     [](const QString &outside) { return one(outside + QStringLiteral("abs.txt")); },
     outcome::refused},
    {"absolute with backslash", [](const QString &) { return one(QStringLiteral("\\escape.txt")); },
     outcome::refused},
    {"drive letter", [](const QString &) { return one(QStringLiteral("C:/escape.txt")); },
     outcome::refused},
    {"drive letter relative", [](const QString &) { return one(QStringLiteral("c:escape.txt")); },
     outcome::refused},
    {"dot component", [](const QString &) { return one(QStringLiteral("./escape.txt")); },
     outcome::refused},
    {"control character", [](const QString &) { return one(QStringLiteral("bad\x01name.txt")); },
     outcome::refused},
    {"newline", [](const QString &) { return one(QStringLiteral("bad\nname.txt")); },
     outcome::refused},
    {"empty name", [](const QString &) { return one(QString()); }, outcome::refused},
    {"only a separator", [](const QString &) { return one(QStringLiteral("/")); },
     outcome::refused},
    {"local name differs",
     [](const QString &) {
         // The local header names the entry differently from the central directory. Install must
         // refuse it. Selection only reads the information file's header, so that pass only checks
         // that nothing was written.
         return raw({withKey(entry(QStringLiteral("ok.txt"), QStringLiteral("payload")),
                             QStringLiteral("local_name"), QStringLiteral("../escape.txt"))});
     },
     outcome::installRefused},
    {"local name differs harmlessly",
     [](const QString &) {
         return raw({withKey(entry(QStringLiteral("ok.txt"), QStringLiteral("payload")),
                             QStringLiteral("local_name"), QStringLiteral("other.txt"))});
     },
     outcome::installRefused},
    {"information file local name differs",
     [](const QString &) {
         // The same mismatch on the information file itself is refused by both passes, since
         // selection reads exactly that entry.
         return raw({withKey(entry(QStringLiteral("Pelmaro.dat"), QStringLiteral("payload")),
                             QStringLiteral("local_name"), QStringLiteral("../escape.txt"))});
     },
     outcome::refused},
    {"flagged UTF-8 that is not",
     [](const QString &) {
         // The name's bytes come from raw_name_hex while the UTF-8 flag is set; per its label, the
         // reader must refuse such a name rather than convert it.
         QJsonObject bad = entry(QStringLiteral("x"), QStringLiteral("payload"));
         bad.insert(QStringLiteral("raw_name_hex"), QStringLiteral("61ff62"));
         bad.insert(QStringLiteral("utf8"), true);
         return raw({bad});
     },
     outcome::refused},
    {"bad CRC",
     [](const QString &) {
         // With a bad CRC, failure only shows once the bytes are checked, so failsPartway asserts
         // a false result and not an empty destination.
         return raw({withKey(entry(QStringLiteral("Pelmaro.dat"), QStringLiteral("payload")),
                             QStringLiteral("bad_crc"), true)});
     },
     outcome::failsPartway},
    {"truncated inside the data",
     [](const QString &) {
         // The truncate key is set on the whole description, cutting the file short inside the
         // entry's data.
         return withKey(raw({entry(QStringLiteral("big.txt"), QString(4000, QLatin1Char('q')))}),
                        QStringLiteral("truncate"), 200);
     },
     outcome::notOpened},
    {"end record cut short",
     [](const QString &) {
         return withKey(one(QStringLiteral("a.txt")), QStringLiteral("truncate"), -5);
     },
     outcome::notOpened},
    {"directory cut short",
     [](const QString &) {
         // The end record claims one entry more than the directory holds.
         return withKey(one(QStringLiteral("a.txt")), QStringLiteral("total_entries"), 3);
     },
     outcome::refused},
    {"link to a folder outside, then a file through it",
     [](const QString &outside) {
         // The mode 0120777 sets the symlink file type, and the entry's data is the link's target:
         // a folder outside. The next entry then tries to write through that link.
         QJsonObject link = entry(QStringLiteral("evil"), outside);
         link.insert(QStringLiteral("unix_mode"), 0120777);
         return raw({link, entry(QStringLiteral("evil/planted.txt"), QStringLiteral("payload"))});
     },
     outcome::linkNotCreated},
    {"link to a file outside",
     [](const QString &outside) {
         QJsonObject link = entry(QStringLiteral("victim.txt"), outside + QStringLiteral("v.txt"));
         link.insert(QStringLiteral("unix_mode"), 0120777);
         return raw({link});
     },
     outcome::linkNotCreated},
};

// The fixture is empty; each case's data comes only through GetParam().
class hostileZipTest : public ::testing::TestWithParam<hostileCase> {};

TEST_P(hostileZipTest, failsCleanlyWithNothingWrittenOutsideTheDestination) {
    const hostileCase &c = GetParam();
    testFolder folder;
    scriptedUserInterface ui;
    const QString outside = folder.file(QStringLiteral("outside/"));
    folder.write(QStringLiteral("outside/v.txt"), "the user's own file");
    const QString zipPath = folder.file(QStringLiteral("pkg/hostile.zip"));
    QDir().mkpath(folder.file(QStringLiteral("pkg")));
    makeZip(zipPath, c.make(outside));
    const QString destination = folder.file(QStringLiteral("work/dest/"));
    QDir().mkpath(destination);
    // The snapshot is taken after the package and the empty destination exist, so it only shows
    // what extraction changes.
    const QStringList before = pathsUnder(folder.path());

    // Selection runs first, then install, each with a new reader but on the same destination.
    // Anything the selection pass left would therefore still be there for the install pass's
    // emptiness check.
    for (const bool install : {false, true}) {
        SCOPED_TRACE(install ? "install" : "selection");
        zipExtractionClass reader;
        const bool opened = reader.OpenZip(zipPath);
        if (c.expected == outcome::notOpened) {
            // Extraction is tried only if opening succeeded, so the case passes whether OpenZip or
            // the extraction rejects the package.
            EXPECT_FALSE(opened && reader.extractForInstall(destination, false));
            continue;
        }
        ASSERT_TRUE(opened);
        const bool result = install ? reader.extractForInstall(destination, false)
                                    : reader.extractForSelection(destination, false);
        if (c.expected == outcome::linkNotCreated) {
            EXPECT_TRUE(result);
        } else if (c.expected == outcome::installRefused && !install) {
            EXPECT_TRUE(QDir(destination).isEmpty());
        } else {
            EXPECT_FALSE(result);
            if (c.expected == outcome::refused || c.expected == outcome::installRefused) {
                EXPECT_TRUE(QDir(destination).isEmpty()) << "checked before anything is written";
            }
        }
    }

    // Nothing changed outside the destination, and nothing inside it is a
    // link or leads out of it.
    QStringList after = pathsUnder(folder.path());
    // Everything inside the destination is dropped from the snapshot; any other path added or
    // removed anywhere in the test folder fails the comparison.
    after.erase(
        std::remove_if(after.begin(), after.end(),
                       [](const QString &p) { return p.startsWith(QLatin1String("work/dest/")); }),
        after.end());
    EXPECT_EQ(after, before);
    EXPECT_EQ(testFolder::read(outside + QStringLiteral("v.txt")), "the user's own file");
    // Because pathsUnder does not follow links, a link here is reported as itself and fails the
    // check instead of being entered.
    for (const QString &path : pathsUnder(destination))
        EXPECT_FALSE(QFileInfo(destination + path).isSymLink()) << path.toStdString();
    if (c.expected == outcome::linkNotCreated) {
        // When a link is skipped, extraction still goes on: the harmless entry before it must be
        // there in full.
        EXPECT_EQ(testFolder::read(destination + QStringLiteral("first.txt")), "harmless");
    }
}

// Test names may only hold letters, digits and underscores. Spaces become underscores and hyphens
// and commas are dropped; for example "link to a folder outside, then a file through it" becomes
// link_to_a_folder_outside_then_a_file_through_it.
INSTANTIATE_TEST_SUITE_P(packages, hostileZipTest, ::testing::ValuesIn(hostileCases),
                         [](const ::testing::TestParamInfo<hostileCase> &caseInfo) {
                             QString name = QString::fromLatin1(caseInfo.param.label);
                             name.replace(QLatin1Char(' '), QLatin1Char('_'));
                             name.remove(QLatin1Char('-'));
                             name.remove(QLatin1Char(','));
                             return name.toStdString();
                         });

// A link inside the destination that an earlier install or the user left
// there is not written through.
TEST(hostileZipDestination, aLinkAlreadyInTheDestinationIsNotFollowed) {
    testFolder folder;
    scriptedUserInterface ui;
    const QString zipPath = folder.file(QStringLiteral("game.zip"));
    makeZip(zipPath, {{QStringLiteral("writer"), QStringLiteral("raw")},
                      {QStringLiteral("entries"),
                       QJsonArray{entry(QStringLiteral("CONFIG.SYS"), QStringLiteral("new")),
                                  entry(QStringLiteral("SAVES/slot.sav"), QStringLiteral("s"))}}});
    const QString outsideFile = folder.write(QStringLiteral("outside/config.txt"), "mine");
    const QString destination = folder.file(QStringLiteral("dest/"));
    QDir().mkpath(destination);
    // Links left in the destination: CONFIG.SYS points at a file outside and SAVES at the outside
    // folder itself.
    ASSERT_TRUE(QFile::link(outsideFile, destination + QStringLiteral("CONFIG.SYS")));
    ASSERT_TRUE(
        QFile::link(folder.file(QStringLiteral("outside")), destination + QStringLiteral("SAVES")));

    zipExtractionClass reader;
    ASSERT_TRUE(reader.OpenZip(zipPath));
    // CONFIG.SYS comes first in the package, so it is written before SAVES makes the install fail.
    EXPECT_FALSE(reader.extractForInstall(destination, true)) << "SAVES is not a folder here";
    EXPECT_EQ(testFolder::read(outsideFile), "mine");
    // The destination's CONFIG.SYS now holds the new bytes while the outside file keeps "mine", so
    // the link was replaced rather than written through.
    EXPECT_EQ(testFolder::read(destination + QStringLiteral("CONFIG.SYS")), "new");
    // slot.sav must not reach the outside folder through the SAVES link.
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("outside/slot.sav"))));
}

} // namespace
