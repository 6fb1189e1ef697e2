// Hostile and broken packages: the reader refuses them cleanly and nothing
// is ever written, replaced or deleted outside the destination folder.
#include "archive/ZipExtractor.h"

#include "archive/ZipFixtures.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using namespace zipFixtures;

// Which result a case demands. It picks the branch checked in both the selection pass and the
// install pass, while the checks outside the destination at the end apply to every outcome.
enum class Outcome {
    refused,        // nothing at all is unpacked
    installRefused, // as refused when installing; selecting reads only the
                    // information file's header, so it finds nothing wrong
                    // (and writes nothing)
    failsPartway,   // entries before the bad one may be unpacked
    // Both passes only require that opening and installing do not both succeed;
    // extractForSelection is never called for these cases.
    notOpened,      // OpenZip itself fails
    // The test also requires first.txt to hold "harmless" and no symbolic link anywhere under the
    // destination.
    linkNotCreated, // extraction succeeds; the link is simply not made
};

// One suite parameter. make builds the description handed to makeZip and receives the absolute
// outside folder, ending in a slash, so cases can aim at it or at the v.txt inside it.
struct HostileCase {
    const char *label;
    QJsonObject (*make)(const QString &outside);
    Outcome expected;
};

QJsonObject raw(QJsonArray list) {
    list.prepend(entry(QStringLiteral("first.txt"), QStringLiteral("harmless")));
    return {{QStringLiteral("writer"), QStringLiteral("raw")}, {QStringLiteral("entries"), list}};
}

// A raw package whose second and last entry carries the hostile name.
QJsonObject one(const QString &name) {
    return raw({entry(name, QStringLiteral("payload"))});
}

// Returns a changed copy so it can wrap entry() and raw() inline. An existing key is overwritten.
QJsonObject withKey(QJsonObject object, const QString &key, const QJsonValue &value) {
    object.insert(key, value);
    return object;
}

// Lambdas without captures convert to HostileCase's function pointer. Labels must stay distinct
// after the renaming in INSTANTIATE_TEST_SUITE_P.
const HostileCase hostileCases[] = {
    {"parent component", [](const QString &) { return one(QStringLiteral("../escape.txt")); },
     Outcome::refused},
    {"parent deeper down",
     [](const QString &) { return one(QStringLiteral("DATA/../../escape.txt")); },
     Outcome::refused},
    {"parent with backslashes",
     [](const QString &) { return one(QStringLiteral("DATA\\..\\..\\escape.txt")); },
     Outcome::refused},
    {"absolute name",
     [](const QString &outside) { return one(outside + QStringLiteral("abs.txt")); },
     Outcome::refused},
    {"absolute with backslash", [](const QString &) { return one(QStringLiteral("\\escape.txt")); },
     Outcome::refused},
    {"drive letter", [](const QString &) { return one(QStringLiteral("C:/escape.txt")); },
     Outcome::refused},
    {"drive letter relative", [](const QString &) { return one(QStringLiteral("c:escape.txt")); },
     Outcome::refused},
    {"dot component", [](const QString &) { return one(QStringLiteral("./escape.txt")); },
     Outcome::refused},
    {"control character", [](const QString &) { return one(QStringLiteral("bad\x01name.txt")); },
     Outcome::refused},
    {"newline", [](const QString &) { return one(QStringLiteral("bad\nname.txt")); },
     Outcome::refused},
    {"empty name", [](const QString &) { return one(QString()); }, Outcome::refused},
    {"only a separator", [](const QString &) { return one(QStringLiteral("/")); },
     Outcome::refused},
    {"local name differs",
     [](const QString &) {
         // ok.txt is not the information file, so only the install pass reads its header and must
         // refuse. The next case shows that even a harmless mismatch is refused.
         return raw({withKey(entry(QStringLiteral("ok.txt"), QStringLiteral("payload")),
                             QStringLiteral("local_name"), QStringLiteral("../escape.txt"))});
     },
     Outcome::installRefused},
    {"local name differs harmlessly",
     [](const QString &) {
         return raw({withKey(entry(QStringLiteral("ok.txt"), QStringLiteral("payload")),
                             QStringLiteral("local_name"), QStringLiteral("other.txt"))});
     },
     Outcome::installRefused},
    {"information file local name differs",
     [](const QString &) {
         // Selection reads this file's header too, so here both passes must refuse.
         return raw({withKey(entry(QStringLiteral("Pelmaro.dat"), QStringLiteral("payload")),
                             QStringLiteral("local_name"), QStringLiteral("../escape.txt"))});
     },
     Outcome::refused},
    {"flagged UTF-8 that is not",
     [](const QString &) {
         // raw_name_hex supplies the name bytes and utf8 flags them as UTF-8, which, as the label
         // says, they are not.
         QJsonObject bad = entry(QStringLiteral("x"), QStringLiteral("payload"));
         bad.insert(QStringLiteral("raw_name_hex"), QStringLiteral("61ff62"));
         bad.insert(QStringLiteral("utf8"), true);
         return raw({bad});
     },
     Outcome::refused},
    {"bad CRC",
     [](const QString &) {
         // A failed CRC is found only after first.txt may be out, so only a false result is
         // required, not an empty destination.
         return raw({withKey(entry(QStringLiteral("Pelmaro.dat"), QStringLiteral("payload")),
                             QStringLiteral("bad_crc"), true)});
     },
     Outcome::failsPartway},
    {"truncated inside the data",
     [](const QString &) {
         // Cut inside the 4000-byte entry's data, as the label says. Opening and installing must
         // not both succeed.
         return withKey(raw({entry(QStringLiteral("big.txt"), QString(4000, QLatin1Char('q')))}),
                        QStringLiteral("truncate"), 200);
     },
     Outcome::notOpened},
    {"end record cut short",
     [](const QString &) {
         // Here the end record is cut short rather than the data.
         return withKey(one(QStringLiteral("a.txt")), QStringLiteral("truncate"), -5);
     },
     Outcome::notOpened},
    {"directory cut short",
     [](const QString &) {
         // The end record claims one entry more than the directory holds.
         return withKey(one(QStringLiteral("a.txt")), QStringLiteral("total_entries"), 3);
     },
     Outcome::refused},
    {"link to a folder outside, then a file through it",
     [](const QString &outside) {
         // The link entry's content is its target, and 0120777 carries the symbolic-link type bits
         // of st_mode. planted.txt would land outside only if the link were made and followed, so
         // the reader must skip the link and still succeed.
         QJsonObject link = entry(QStringLiteral("evil"), outside);
         link.insert(QStringLiteral("unix_mode"), 0120777);
         return raw({link, entry(QStringLiteral("evil/planted.txt"), QStringLiteral("payload"))});
     },
     Outcome::linkNotCreated},
    {"link to a file outside",
     [](const QString &outside) {
         // The target is the user's v.txt, whose text is checked at the end.
         QJsonObject link = entry(QStringLiteral("victim.txt"), outside + QStringLiteral("v.txt"));
         link.insert(QStringLiteral("unix_mode"), 0120777);
         return raw({link});
     },
     Outcome::linkNotCreated},
};

class HostileZipTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileZipTest, failsCleanlyWithNothingWrittenOutsideTheDestination) {
    const HostileCase &c = GetParam();
    TestFolder folder;
    ScriptedUserInterface ui;
    // Inside the same TestFolder, so the before-and-after listing also covers outside/.
    const QString outside = folder.file(QStringLiteral("outside/"));
    // Made before the package so that link cases point at a real file.
    folder.write(QStringLiteral("outside/v.txt"), "the user's own file");
    const QString zipPath = folder.file(QStringLiteral("pkg/hostile.zip"));
    QDir().mkpath(folder.file(QStringLiteral("pkg")));
    makeZip(zipPath, c.make(outside));
    const QString destination = folder.file(QStringLiteral("work/dest/"));
    QDir().mkpath(destination);
    // Taken once the package and destination exist, so the comparison shows only what extraction
    // did.
    const QStringList before = pathsUnder(folder.path());

    // A fresh reader per pass, selection first, into the same destination. Whatever selection
    // leaves stays there for the install pass.
    for (const bool install : {false, true}) {
        SCOPED_TRACE(install ? "install" : "selection");
        ZipExtractor reader;
        const bool opened = reader.OpenZip(zipPath);
        // If OpenZip fails, the short-circuit skips extraction. Either way selection is not tried.
        if (c.expected == Outcome::notOpened) {
            EXPECT_FALSE(opened && reader.extractForInstall(destination, false));
            continue;
        }
        // ASSERT ends this case, so extraction never runs on an unopened reader.
        ASSERT_TRUE(opened);
        const bool result = install ? reader.extractForInstall(destination, false)
                                    : reader.extractForSelection(destination, false);
        if (c.expected == Outcome::linkNotCreated) {
            EXPECT_TRUE(result);
        } else if (c.expected == Outcome::installRefused && !install) {
            EXPECT_TRUE(QDir(destination).isEmpty());
        } else {
            EXPECT_FALSE(result);
            if (c.expected == Outcome::refused || c.expected == Outcome::installRefused) {
                EXPECT_TRUE(QDir(destination).isEmpty()) << "checked before anything is written";
            }
        }
    }

    // Nothing changed outside the destination, and nothing inside it is a
    // link or leads out of it.
    QStringList after = pathsUnder(folder.path());
    // The destination's contents may change and are judged separately below. Paths are relative to
    // the test folder, as the prefix shows.
    after.erase(
        std::remove_if(after.begin(), after.end(),
                       [](const QString &p) { return p.startsWith(QLatin1String("work/dest/")); }),
        after.end());
    // Any path created, removed or renamed elsewhere, including in outside/ and pkg/, fails here.
    EXPECT_EQ(after, before);
    EXPECT_EQ(TestFolder::read(outside + QStringLiteral("v.txt")), "the user's own file");
    // No path under the destination may be a symbolic link, whatever the outcome.
    for (const QString &path : pathsUnder(destination))
        EXPECT_FALSE(QFileInfo(destination + path).isSymLink()) << path.toStdString();
    if (c.expected == Outcome::linkNotCreated) {
        EXPECT_EQ(TestFolder::read(destination + QStringLiteral("first.txt")), "harmless");
    }
}

// Spaces become underscores and hyphens and commas are dropped, because gtest parameter names
// allow only letters, digits and underscores. For example, "link to a folder outside, then a file
// through it" becomes link_to_a_folder_outside_then_a_file_through_it.
INSTANTIATE_TEST_SUITE_P(packages, HostileZipTest, ::testing::ValuesIn(hostileCases),
                         [](const ::testing::TestParamInfo<HostileCase> &caseInfo) {
                             QString name = QString::fromLatin1(caseInfo.param.label);
                             name.replace(QLatin1Char(' '), QLatin1Char('_'));
                             name.remove(QLatin1Char('-'));
                             name.remove(QLatin1Char(','));
                             return name.toStdString();
                         });

// A link inside the destination that an earlier install or the user left
// there is not written through.
TEST(HostileZipDestination, aLinkAlreadyInTheDestinationIsNotFollowed) {
    // Here the links are laid in the destination before extraction: CONFIG.SYS points at a file
    // outside and SAVES at the outside folder.
    TestFolder folder;
    ScriptedUserInterface ui;
    const QString zipPath = folder.file(QStringLiteral("game.zip"));
    makeZip(zipPath, {{QStringLiteral("writer"), QStringLiteral("raw")},
                      {QStringLiteral("entries"),
                       QJsonArray{entry(QStringLiteral("CONFIG.SYS"), QStringLiteral("new")),
                                  entry(QStringLiteral("SAVES/slot.sav"), QStringLiteral("s"))}}});
    const QString outsideFile = folder.write(QStringLiteral("outside/config.txt"), "mine");
    const QString destination = folder.file(QStringLiteral("dest/"));
    QDir().mkpath(destination);
    // QFile::link makes a symbolic link here; if it cannot be made, the test stops.
    ASSERT_TRUE(QFile::link(outsideFile, destination + QStringLiteral("CONFIG.SYS")));
    ASSERT_TRUE(
        QFile::link(folder.file(QStringLiteral("outside")), destination + QStringLiteral("SAVES")));

    ZipExtractor reader;
    ASSERT_TRUE(reader.OpenZip(zipPath));
    // Install must fail because SAVES/slot.sav needs SAVES to be a real folder, not a link.
    EXPECT_FALSE(reader.extractForInstall(destination, true)) << "SAVES is not a folder here";
    EXPECT_EQ(TestFolder::read(outsideFile), "mine");
    // CONFIG.SYS is replaced by a regular file holding "new" rather than written through, so the
    // outside file keeps "mine".
    EXPECT_EQ(TestFolder::read(destination + QStringLiteral("CONFIG.SYS")), "new");
    // The save never reached the folder the SAVES link points at.
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("outside/slot.sav"))));
}

} // namespace
