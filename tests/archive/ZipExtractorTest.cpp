// The zip reader on archives made by zip and Python: finding the end record,
// listing, the two extraction modes and what the progress window is told.
#include "archive/ZipExtractor.h"

#include "archive/ZipFixtures.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

using namespace zipFixtures;

// Turns name and content pairs into an array of fixture entries. For example, {{"a.txt", "a"}}
// gives one entry named a.txt holding a.
QJsonArray entries(std::initializer_list<std::pair<const char *, const char *>> list) {
    QJsonArray array;
    for (const auto &[name, data] : list)
        array.append(entry(QString::fromUtf8(name), QString::fromUtf8(data)));
    return array;
}

// Wraps the entries in a description that selects the fixture's raw writer, the form makeZip
// receives in most tests here.
QJsonObject raw(const QJsonArray &list) {
    return {{QStringLiteral("writer"), QStringLiteral("raw")}, {QStringLiteral("entries"), list}};
}

// Each test gets a fresh folder and a ScriptedUserInterface whose recorded progress calls the
// tests inspect after extracting.
class ZipExtractorTest : public ::testing::Test {
protected:
    // Gives the path of an archive inside the test folder, game.zip unless another name is passed.
    QString zip(const QString &name = QStringLiteral("game.zip")) const {
        return m_folder.file(name);
    }
    // The destination ends in a slash, so unpacked joins by plain concatenation, and a relative
    // path passed to it must not start with a slash.
    QString destination() const { return m_folder.file(QStringLiteral("dest/")); }
    QString unpacked(const QString &relative) const { return destination() + relative; }

    TestFolder m_folder;
    ScriptedUserInterface m_ui;
};

// --- Finding the end record ------------------------------------------------

TEST_F(ZipExtractorTest, findsTheEndRecordBehindCommentsOfAnyLength) {
    // 9979 to 9981 put the signature across the first window's start.
    for (int comment : {0, 100, 9970, 9978, 9979, 9980, 9981, 9982, 19977, 30000, 65535}) {
        SCOPED_TRACE(comment);
        // Stored random bytes before the directory make room for more
        // than two windows.
        QJsonObject padding{{QStringLiteral("name"), QStringLiteral("PAD.BIN")},
                            {QStringLiteral("size"), 40000},
                            {QStringLiteral("method"), QStringLiteral("store")}};
        // The 40000 stored padding bytes come before GAME.EXE and the directory. comment_len then
        // adds a comment of that many bytes after the end record.
        QJsonObject description =
            raw(QJsonArray{padding, entry(QStringLiteral("GAME.EXE"), QStringLiteral("game"))});
        description.insert(QStringLiteral("comment_len"), comment);
        makeZip(zip(), description);
        const qint64 size = QFileInfo(zip()).size();

        ZipExtractor reader;
        ASSERT_TRUE(reader.OpenZip(zip()));
        EXPECT_TRUE(reader.isZipOpened());
        // The position is one-based. With no comment, the 22-byte record starts at size - 22
        // counted from zero and is reported as size - 21. A comment of 65535 moves it back by that
        // many bytes.
        EXPECT_EQ(reader.getEndRecordPosition(), size - 22 - comment + 1);
        EXPECT_TRUE(reader.isPresent(QStringLiteral("GAME.EXE")));
        // closeZip clears the open state and resets the stored position to 0.
        reader.closeZip();
        EXPECT_FALSE(reader.isZipOpened());
        EXPECT_EQ(reader.getEndRecordPosition(), 0);
    }
}

TEST_F(ZipExtractorTest, refusesFilesWithoutAnEndRecord) {
    // Ten bytes containing the signature are shorter than the 22-byte record.
    const QByteArray shortSignature("PK\x05\x06 short", 10);
    // 100 filler bytes, the signature and 10 zeros make 114 bytes, so only 14 bytes follow the
    // signature's start.
    const QByteArray cutRecord = QByteArray(100, 'x') + QByteArray("PK\x05\x06", 4) +
                                 QByteArray(10, '\0'); // the record would run past the end
    // 25000 bytes that never contain the signature.
    const QByteArray none(25000, 'z');
    // The empty file is tried as well. Each case must leave the reader closed, so listing and
    // unpacking fail too.
    for (const QByteArray &bytes : {QByteArray(), shortSignature, cutRecord, none}) {
        m_folder.write(QStringLiteral("bad.zip"), bytes);
        ZipExtractor reader;
        EXPECT_FALSE(reader.OpenZip(zip(QStringLiteral("bad.zip")))) << bytes.size();
        EXPECT_FALSE(reader.isZipOpened());
        EXPECT_FALSE(reader.isPresent(QStringLiteral("x")));
        EXPECT_FALSE(reader.extractForInstall(destination(), true));
    }
    ZipExtractor reader;
    // A path that does not exist fails the same way.
    EXPECT_FALSE(reader.OpenZip(zip(QStringLiteral("missing.zip"))));
}

TEST_F(ZipExtractorTest, anArchiveOnSeveralDisksIsNeitherListedNorUnpacked) {
    QJsonObject description = raw(entries({{"Pelmaro.dat", "info"}, {"GAME.EXE", "game"}}));
    // The disk field makes the end record describe a multi-disk archive. The record is still
    // found, but listing and both extraction modes fail and dest stays empty.
    description.insert(QStringLiteral("disk"), QJsonArray{1, 0});
    makeZip(zip(), description);
    ZipExtractor reader;
    ASSERT_TRUE(reader.OpenZip(zip())) << "the end record itself is found";
    EXPECT_FALSE(reader.isPresent(QStringLiteral("Pelmaro.dat")));
    EXPECT_FALSE(reader.extractForSelection(destination(), false));
    EXPECT_FALSE(reader.extractForInstall(destination(), false));
    EXPECT_TRUE(QDir(destination()).isEmpty());
}

// --- Listing ---------------------------------------------------------------

TEST_F(ZipExtractorTest, isPresentComparesWholeNamesIgnoringCase) {
    m_folder.write(QStringLiteral("src/Pelmaro.dat"), "info");
    m_folder.write(QStringLiteral("src/DATA/Level1.dat"), "level");
    // SUB/Pelmaro.dat shares the info file's name but sits in a folder, so only a whole-name match
    // may tell them apart.
    m_folder.write(QStringLiteral("src/SUB/Pelmaro.dat"), "not at the root");
    zipWithTool(m_folder.file(QStringLiteral("src")), zip());

    ZipExtractor reader;
    ASSERT_TRUE(reader.OpenZip(zip()));
    // Case and separator style are ignored, but the full path must match, so Level1.dat alone is
    // not DATA/Level1.dat.
    EXPECT_TRUE(reader.isPresent(QStringLiteral("PELMARO.DAT")));
    EXPECT_TRUE(reader.isPresent(QStringLiteral("data/level1.DAT")));
    EXPECT_TRUE(reader.isPresent(QStringLiteral("DATA\\Level1.dat")));
    EXPECT_TRUE(reader.isPresent(QStringLiteral("DATA/"))) << "zip stores folder entries";
    EXPECT_FALSE(reader.isPresent(QStringLiteral("Level1.dat")));
    // zip stores the folder as SUB/, so the name without the trailing slash is not present.
    EXPECT_FALSE(reader.isPresent(QStringLiteral("SUB")));

    // Here the only Pelmaro.dat is nested, so the root has no info file. Selection still succeeds
    // and writes nothing.
    ZipExtractor nested;
    m_folder.write(QStringLiteral("src2/SUB/Pelmaro.dat"), "not at the root");
    zipWithTool(m_folder.file(QStringLiteral("src2")), zip(QStringLiteral("nested.zip")));
    ASSERT_TRUE(nested.OpenZip(zip(QStringLiteral("nested.zip"))));
    EXPECT_FALSE(nested.isPresent(QStringLiteral("Pelmaro.dat")));
    EXPECT_TRUE(nested.extractForSelection(destination(), false));
    EXPECT_FALSE(QFileInfo::exists(unpacked(QStringLiteral("Pelmaro.dat"))));
    EXPECT_FALSE(QFileInfo::exists(unpacked(QStringLiteral("SUB/Pelmaro.dat"))));
}

TEST_F(ZipExtractorTest, aDamagedCentralRecordEndsTheWalkWithAFailure) {
    QJsonObject description = raw(entries({{"a.txt", "a"}, {"b.txt", "b"}, {"c.txt", "c"}}));
    // Spoils the central signature of the record at index 1, so the walk stops after a.txt.
    description.insert(QStringLiteral("bad_central_signature_at"), 1);
    makeZip(zip(), description);
    ZipExtractor reader;
    ASSERT_TRUE(reader.OpenZip(zip()));
    EXPECT_TRUE(reader.isPresent(QStringLiteral("a.txt")));
    EXPECT_FALSE(reader.isPresent(QStringLiteral("c.txt")));
    // Install checks the whole directory first, so the bad record fails it before a.txt is
    // written.
    EXPECT_FALSE(reader.extractForInstall(destination(), true));
    EXPECT_FALSE(QFileInfo::exists(unpacked(QStringLiteral("a.txt"))))
        << "the directory is checked before anything is written";
}

TEST_F(ZipExtractorTest, readsMoreThan32767EntriesAndTheZip64EndRecordPythonWrites) {
    // More than 65535 entries: Python writes the ZIP64 end record and
    // locator, and the plain end record holds 0xFFFF.
    const ToolResult made = runTool(
        python(), {QStringLiteral("-c"),
                   QStringLiteral("import sys, zipfile\n"
                                  "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                                  "    for i in range(70000): z.writestr('e/%05d' % i, '')\n"
                                  "    z.writestr('last.txt', 'the last one')\n"),
                   zip()});
    // Python's run is checked first, so a missing interpreter shows up as its own failure rather
    // than as a reader failure.
    ASSERT_EQ(made.exitCode, 0) << made.output.constData();

    ZipExtractor reader;
    ASSERT_TRUE(reader.OpenZip(zip()));
    // e/40000 is entry 40001, past the 32767 a signed 16-bit count can hold. last.txt is entry
    // 70001, past 65535.
    EXPECT_TRUE(reader.isPresent(QStringLiteral("e/40000")));
    EXPECT_TRUE(reader.isPresent(QStringLiteral("last.txt")));
    ASSERT_TRUE(reader.extractForInstall(destination(), false));
    EXPECT_EQ(TestFolder::read(unpacked(QStringLiteral("last.txt"))), "the last one");
    // The 70000 e/ entries hold no bytes and must still unpack as files.
    EXPECT_TRUE(QFileInfo(unpacked(QStringLiteral("e/69999"))).isFile())
        << "empty files are files too";
    EXPECT_EQ(m_ui.progressItems.size(), 100) << "the window gets at most 100 steps";
}

TEST_F(ZipExtractorTest, readsSizesAndOffsetsFromTheZip64ExtraField) {
    // zip64 puts sizes and offsets in the ZIP64 extra field for Pelmaro.dat and the 5000-byte
    // entry, and zip64_end adds the ZIP64 end record too.
    QJsonObject big = entry(QStringLiteral("DATA/BIG.BIN"), QString(5000, QLatin1Char('b')));
    big.insert(QStringLiteral("zip64"), true);
    QJsonObject info = entry(QStringLiteral("Pelmaro.dat"), QStringLiteral("info"));
    info.insert(QStringLiteral("zip64"), true);
    QJsonObject description =
        raw(QJsonArray{entry(QStringLiteral("a.txt"), QStringLiteral("a")), info, big});
    description.insert(QStringLiteral("zip64_end"), true);
    makeZip(zip(), description);

    ZipExtractor reader;
    ASSERT_TRUE(reader.OpenZip(zip()));
    EXPECT_TRUE(reader.isPresent(QStringLiteral("data/big.bin")));
    // Selection and install run one after the other on the same open archive.
    ASSERT_TRUE(reader.extractForSelection(m_folder.file(QStringLiteral("temp/")), true));
    EXPECT_EQ(TestFolder::read(m_folder.file(QStringLiteral("temp/Pelmaro.dat"))), "info");
    ASSERT_TRUE(reader.extractForInstall(destination(), true));
    EXPECT_EQ(TestFolder::read(unpacked(QStringLiteral("DATA/BIG.BIN"))), QByteArray(5000, 'b'));
}

// --- Unpacking -------------------------------------------------------------

TEST_F(ZipExtractorTest, installUnpacksFilesFoldersAndEmptyFiles) {
    m_folder.write(QStringLiteral("src/Pelmaro.dat"), "info");
    m_folder.write(QStringLiteral("src/GAME.EXE"), QByteArray(3000, 'g'));
    m_folder.write(QStringLiteral("src/DATA/MAPS/E1M1.MAP"), "map");
    m_folder.write(QStringLiteral("src/DATA/EMPTY.TXT"), "");
    // SAVES/SLOT1 holds nothing, so zip stores only folder entries for it.
    QDir().mkpath(m_folder.file(QStringLiteral("src/SAVES/SLOT1")));
    zipWithTool(m_folder.file(QStringLiteral("src")), zip());
    // A file already at a target is replaced, even when it may not be written.
    m_folder.write(QStringLiteral("dest/GAME.EXE"), "old");
    // GAME.EXE is left read-only for its owner, so it cannot simply be opened for writing.
    QFile::setPermissions(unpacked(QStringLiteral("GAME.EXE")), QFileDevice::ReadOwner);

    ZipExtractor reader;
    ASSERT_TRUE(reader.OpenZip(zip()));
    ASSERT_TRUE(reader.extractForInstall(destination(), false));
    EXPECT_EQ(TestFolder::read(unpacked(QStringLiteral("GAME.EXE"))), QByteArray(3000, 'g'));
    EXPECT_EQ(TestFolder::read(unpacked(QStringLiteral("DATA/MAPS/E1M1.MAP"))), "map");
    EXPECT_EQ(TestFolder::read(unpacked(QStringLiteral("Pelmaro.dat"))), "info");
    const QFileInfo empty(unpacked(QStringLiteral("DATA/EMPTY.TXT")));
    EXPECT_TRUE(empty.isFile()) << "a game may need an empty file";
    EXPECT_EQ(empty.size(), 0);
    EXPECT_TRUE(QFileInfo(unpacked(QStringLiteral("SAVES/SLOT1"))).isDir())
        << "a folder entry creates its folder, also when empty";

    // One step per entry, named, except the package information file.
    EXPECT_EQ(m_ui.progressRuns, 1);
    QStringList expected;
    // zipinfo -1 prints one name per line in archive order, folder entries included. That is the
    // expected order of progress steps, minus Pelmaro.dat.
    const ToolResult listed = runTool(QStringLiteral("zipinfo"), {QStringLiteral("-1"), zip()});
    for (const QString &name :
         QString::fromUtf8(listed.output).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (name != QLatin1String("Pelmaro.dat"))
            expected.append(name);
    EXPECT_EQ(m_ui.progressItems, expected);

    // Unpacking again over the same folder gives the same result.
    ASSERT_TRUE(reader.extractForInstall(destination(), false));
    // A second run over the files of the first must succeed and leave the same content.
    EXPECT_EQ(TestFolder::read(unpacked(QStringLiteral("GAME.EXE"))), QByteArray(3000, 'g'));
}

// Local headers are read a window at a time behind small entries, and a small
// entry's data with its header: headers longer than the directory's name
// (extra fields of any length), entries larger than the window between small
// ones, and a directory in another order than the data must all unpack the
// same, and one spoiled header anywhere must still refuse the package whole.
TEST_F(ZipExtractorTest, localHeadersOfAnyLengthAndOrderAreCheckedAndUnpacked) {
    struct Entry {
        const char *name;
        int extra; // bytes of an extra field in the local header only
        const char *method;
        int randomSize; // 0: the entry holds its name, repeated
    };
    // The extras vary the local header length from 0 to 65531 bytes, within the 16-bit field's
    // limit of 65535. BIG.BIN and HUGE.BIN are random data of 100000 and 1100000 bytes between the
    // small text entries.
    const Entry entries[] = {
        {"A/ONE.TXT", 0, "deflate", 0},       {"A/TWO.TXT", 60, "deflate", 0},
        {"A/THREE.TXT", 61, "store", 0},      {"A/FOUR.TXT", 300, "deflate", 0},
        {"B/BIG.BIN", 0, "store", 100000},    {"B/FIVE.TXT", 65000, "store", 0},
        {"B/SIX.TXT", 5, "deflate", 0},       {"C/HUGE.BIN", 20, "deflate", 1100000},
        {"C/SEVEN.TXT", 65531, "deflate", 0}, {"C/EIGHT.TXT", 0, "store", 0},
    };
    // Small entries hold their name 40 times. For example, A/ONE.TXT has 9 characters and gives
    // 360 bytes.
    auto text = [](const char *name) { return QString::fromLatin1(name).repeated(40); };
    // spoiled is an index, or -1 for none. The spoiled entry's local header gets its name with
    // dots turned to underscores (A/ONE.TXT becomes A/ONE_TXT), so it no longer matches the
    // directory.
    auto describe = [&](bool reversed, int spoiled) {
        QJsonArray list;
        for (int i = 0; i < int(std::size(entries)); ++i) {
            const Entry &e = entries[i];
            QJsonObject item{{QStringLiteral("name"), QString::fromLatin1(e.name)},
                             {QStringLiteral("method"), QString::fromLatin1(e.method)},
                             {QStringLiteral("local_extra_len"), e.extra}};
            if (e.randomSize > 0)
                item.insert(QStringLiteral("size"), e.randomSize);
            else
                item.insert(QStringLiteral("data"), text(e.name));
            if (i == spoiled)
                item.insert(QStringLiteral("local_name"),
                            QString::fromLatin1(e.name).replace(QLatin1Char('.'), u'_'));
            list.append(item);
        }
        QJsonObject description = raw(list);
        // central_reversed writes the directory records in the opposite order to the data.
        description.insert(QStringLiteral("central_reversed"), reversed);
        return description;
    };
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "directory reversed" : "directory in data order");
        makeZip(zip(), describe(reversed, -1));
        // Clears dest so that leftovers from an earlier round can neither satisfy nor spoil the
        // checks.
        QDir(destination()).removeRecursively();
        ZipExtractor reader;
        ASSERT_TRUE(reader.OpenZip(zip()));
        ASSERT_TRUE(reader.extractForInstall(destination(), true));
        for (const Entry &e : entries) {
            SCOPED_TRACE(e.name);
            // The fixture makes the random data, so its expected bytes come from unzip -p. The
            // size check catches an unzip failure that would give empty output.
            const QByteArray expected =
                e.randomSize > 0 ? runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), zip(),
                                                                     QString::fromLatin1(e.name)})
                                       .output
                                 : text(e.name).toLatin1();
            if (e.randomSize > 0) {
                ASSERT_EQ(expected.size(), e.randomSize);
            }
            EXPECT_EQ(TestFolder::read(unpacked(QString::fromLatin1(e.name))), expected);
        }
        // The same reader is reopened for each spoiled archive below.
        reader.closeZip();

        // Indexes 0, 3, 6 and 9 spoil the first entry, the one with a 300-byte extra, SIX.TXT
        // after BIG.BIN and FIVE.TXT, and the last entry.
        for (const int spoiled : {0, 3, 6, 9}) {
            SCOPED_TRACE(entries[spoiled].name);
            makeZip(zip(), describe(reversed, spoiled));
            QDir(destination()).removeRecursively();
            ASSERT_TRUE(reader.OpenZip(zip()));
            EXPECT_FALSE(reader.extractForInstall(destination(), true));
            EXPECT_EQ(pathsUnder(destination()), QStringList()) << "nothing is written";
        }
    }
}

TEST_F(ZipExtractorTest, selectionUnpacksOnlyThePackageInformationFile) {
    QJsonArray list;
    for (int i = 1; i <= 10; ++i) {
        // Only the fourth entry is the info file. Every other entry sits in its own folder, F1 to
        // F10 without F4.
        const QString name =
            i == 4 ? QStringLiteral("Pelmaro.dat") : QStringLiteral("F%1/file%1.txt").arg(i);
        list.append(entry(name, QStringLiteral("content %1").arg(i)));
    }
    makeZip(zip(), raw(list));
    const QString temp = m_folder.file(QStringLiteral("temp/"));

    ZipExtractor reader;
    ASSERT_TRUE(reader.OpenZip(zip()));
    ASSERT_TRUE(reader.extractForSelection(temp, false));
    EXPECT_EQ(TestFolder::read(temp + QStringLiteral("Pelmaro.dat")), "content 4");
    EXPECT_EQ(pathsUnder(temp), QStringList(QStringLiteral("Pelmaro.dat")))
        << "not even the folders of the other entries";
    // There are ten progress items, one per entry. The three entries before the info file are
    // named, and the seven from it onward are empty strings. Seven empty modes are recorded too.
    EXPECT_EQ(m_ui.progressItems, QStringList({QStringLiteral("F1/file1.txt"),
                                               QStringLiteral("F2/file2.txt"),
                                               QStringLiteral("F3/file3.txt"),
                                               {},
                                               {},
                                               {},
                                               {},
                                               {},
                                               {},
                                               {}}));
    EXPECT_EQ(m_ui.progressModes, QStringList(7, QString()));
}

TEST_F(ZipExtractorTest, importModeAndAHiddenWindowGetNoProgressCalls) {
    // Passing true as the second argument selects import mode, which must make no progress calls.
    // The third run makes none either once the window is hidden.
    makeZip(zip(), raw(entries({{"a.txt", "a"}, {"Pelmaro.dat", "info"}, {"b/c.txt", "c"}})));
    ZipExtractor reader;
    ASSERT_TRUE(reader.OpenZip(zip()));
    ASSERT_TRUE(reader.extractForInstall(destination(), true));
    ASSERT_TRUE(reader.extractForSelection(m_folder.file(QStringLiteral("temp/")), true));
    m_ui.progressSetHideMe(true);
    ASSERT_TRUE(reader.extractForInstall(destination(), false));
    EXPECT_EQ(m_ui.progressRuns, 0);
    EXPECT_EQ(m_ui.progressUnloads, 0);
    EXPECT_TRUE(m_ui.progressItems.isEmpty());
    EXPECT_TRUE(m_ui.progressModes.isEmpty());
    EXPECT_EQ(TestFolder::read(unpacked(QStringLiteral("b/c.txt"))), "c");
}

TEST_F(ZipExtractorTest, aDestinationThatCannotBeCreatedClosesTheArchive) {
    makeZip(zip(), raw(entries({{"a.txt", "a"}})));
    // blocker is a plain file, so no folder can be created under it.
    m_folder.write(QStringLiteral("blocker"), "a file where the folder should be");
    ZipExtractor reader;
    ASSERT_TRUE(reader.OpenZip(zip()));
    EXPECT_FALSE(reader.extractForInstall(m_folder.file(QStringLiteral("blocker/dest/")), false));
    // A failed destination closes the archive, and later calls fail until OpenZip runs again.
    EXPECT_FALSE(reader.isZipOpened());
    EXPECT_FALSE(reader.extractForInstall(destination(), false)) << "closed until opened again";
    ASSERT_TRUE(reader.OpenZip(zip()));
    EXPECT_TRUE(reader.extractForInstall(destination(), false));
}

TEST_F(ZipExtractorTest, namesInTheCodePageAndInUtf8) {
    QJsonObject flagged = entry(QStringLiteral("Città/è.txt"), QStringLiteral("utf8"));
    flagged.insert(QStringLiteral("utf8"), true);
    makeZip(zip(),
            raw(QJsonArray{entry(QStringLiteral("Perù€.txt"), QStringLiteral("cp")), flagged}));
    ZipExtractor reader;
    ASSERT_TRUE(reader.OpenZip(zip()));
    // Lookups fold case beyond ASCII, ù to Ù and è to È, and accept backslashes for slashes.
    EXPECT_TRUE(reader.isPresent(QStringLiteral("PERÙ€.TXT")));
    EXPECT_TRUE(reader.isPresent(QStringLiteral("città\\È.txt")));
    ASSERT_TRUE(reader.extractForInstall(destination(), true));
    EXPECT_EQ(TestFolder::read(unpacked(QStringLiteral("Perù€.txt"))), "cp");
    EXPECT_EQ(TestFolder::read(unpacked(QStringLiteral("Città/è.txt"))), "utf8");
}

// Old DOS tools stored names in code page 437: 0x81 is "ü" and 0x90 "É" there,
// and undefined in Windows-1252. A control byte stays unsafe in any reading.
TEST_F(ZipExtractorTest, namesWrittenByDosToolsAreReadInTheirCodePage) {
    // raw_name_hex sets the stored name bytes directly. This first archive places them beside an
    // ordinary Pelmaro.dat entry.
    QJsonObject dos = entry(QStringLiteral("x"), QStringLiteral("dos"));
    dos.insert(QStringLiteral("raw_name_hex"), QStringLiteral("4d81534943412f9054902e545854"));
    makeZip(zip(), raw(QJsonArray{entry(QStringLiteral("Pelmaro.dat"), QStringLiteral("i")), dos}));
    ZipExtractor reader;
    ASSERT_TRUE(reader.OpenZip(zip()));
    EXPECT_TRUE(reader.isPresent(QStringLiteral("MüSICA/ÉTÉ.TXT")));
    ASSERT_TRUE(reader.extractForInstall(destination(), true));
    EXPECT_EQ(TestFolder::read(unpacked(QStringLiteral("MüSICA/ÉTÉ.TXT"))), "dos");

    QJsonObject control = entry(QStringLiteral("x"), QStringLiteral("bad"));
    // The second archive's only name contains a control byte, so install must refuse it and the
    // decoded name must not appear.
    control.insert(QStringLiteral("raw_name_hex"), QStringLiteral("8101782e747874"));
    makeZip(zip(), raw(QJsonArray{control}));
    ZipExtractor refusing;
    ASSERT_TRUE(refusing.OpenZip(zip()));
    EXPECT_FALSE(refusing.extractForInstall(destination(), true));
    EXPECT_FALSE(QFileInfo::exists(destination() + QStringLiteral("ü\x01x.txt")));
}

TEST_F(ZipExtractorTest, zlibVersionComesFromTheLinkedLibrary) {
    ZipExtractor reader;
    // zlibVersion() from zlib.h returns the version string of the zlib linked at run time. The
    // reader must report it unchanged without showing any message.
    EXPECT_EQ(reader.ZLibVersion(), QString::fromLatin1(zlibVersion()));
    EXPECT_TRUE(m_ui.shown.isEmpty());
}

} // namespace
