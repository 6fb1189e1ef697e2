// The zip component's worker threads: archives deflated on workers read back
// byte for byte with Python's zipfile and unzip, in the order the files were
// added; a failure on a worker fails the whole pack or install.
#include "archive/ZipArchive.h"
#include "archive/ZipExtractor.h"

#include "archive/ZipFixtures.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace zipFixtures;

QByteArray textBytes(qsizetype size, int seed) {
    std::mt19937 random{quint32(seed)};
    static const char *const words[] = {"level ", "sound ", "player ", "door ", "key\n", "map "};
    QByteArray bytes;
    bytes.reserve(size + 8);
    while (bytes.size() < size)
        bytes += words[random() % 6];
    bytes.truncate(size);
    return bytes;
}

QByteArray randomBytes(qsizetype size, int seed) {
    std::mt19937 random{quint32(seed)};
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &c : bytes)
        c = char(random());
    return bytes;
}

struct PackedFile {
    QString name;
    QByteArray bytes;
    int method; // what the entry must use: 8 deflated, 0 stored
};

// name, method and SHA-1 of every entry, in stored order, as Python reads
// them (reading checks every CRC).
QStringList pythonDigests(const QString &zipPath) {
    const ToolResult listed =
        runTool(python(), {QStringLiteral("-c"),
                           QStringLiteral("import hashlib, sys, zipfile\n"
                                          "z = zipfile.ZipFile(sys.argv[1])\n"
                                          "for i in z.infolist():\n"
                                          "    d = hashlib.sha1(z.read(i)).hexdigest()\n"
                                          "    print(i.filename, i.compress_type, d)\n"),
                           zipPath});
    if (listed.exitCode != 0)
        return {QStringLiteral("error: ") + QString::fromUtf8(listed.output)};
    return QString::fromUtf8(listed.output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString digestLine(const PackedFile &file) {
    return QStringLiteral("%1 %2 %3")
        .arg(file.name)
        .arg(file.method)
        .arg(QString::fromLatin1(
            QCryptographicHash::hash(file.bytes, QCryptographicHash::Sha1).toHex()));
}

// Many files of every kind, among them files larger than what is deflated
// in memory (they go through a temporary file): the workers run ahead of
// the writer and the order must still be the order of the calls.
TEST(ZipWorkers, packedArchiveReadsBackInOrderWithEveryFileStoredOrDeflatedAsItShrinks) {
    TestFolder folder;
    QList<PackedFile> files;
    for (int i = 0; i < 300; ++i) {
        const QString name =
            QStringLiteral("GAME/D%1/F%2.DAT").arg(i % 7).arg(299 - i, 3, 10, QLatin1Char('0'));
        switch (i % 4) {
        case 0:
            files.append({name, textBytes(1000 + i * 97, i), 8});
            break;
        case 1:
            files.append({name, randomBytes(500 + i * 131, i), 0});
            break;
        case 2:
            files.append({name, QByteArray(), 0});
            break;
        default:
            files.append({name, QByteArrayLiteral("ab"), 0}); // too small to shrink
            break;
        }
    }
    files.insert(10, {QStringLiteral("GAME/BIG/CD.ISO"), textBytes(17 * 1024 * 1024, 1), 8});
    files.insert(20, {QStringLiteral("GAME/BIG/MOVIE.AVI"), randomBytes(17 * 1024 * 1024, 2), 0});
    // Incompressible bytes around compressible ones still make a file worth
    // deflating, wherever the compressible part lies.
    files.insert(30, {QStringLiteral("GAME/BIG/SPEECH.VOC"),
                      randomBytes(1024 * 1024, 3) + textBytes(256 * 1024, 3), 8});
    files.insert(
        40,
        {QStringLiteral("GAME/BIG/LEVELS.WAD"),
         randomBytes(600 * 1024, 4) + textBytes(200 * 1024, 4) + randomBytes(600 * 1024, 5), 8});
    files.insert(50, {QStringLiteral("GAME/BIG/MUSIC.OGG"), randomBytes(2 * 1024 * 1024, 6), 0});

    const QString zipPath = folder.file(QStringLiteral("out/game.zip"));
    QDir().mkpath(folder.file(QStringLiteral("out")));
    ZipArchive component;
    ASSERT_TRUE(component.createArchive(zipPath));
    for (const PackedFile &file : std::as_const(files))
        folder.write(QStringLiteral("disk/") + file.name, file.bytes);
    // Every name is unique, so each call adds one file, in call order.
    QStringList expected;
    for (const PackedFile &file : std::as_const(files)) {
        ASSERT_TRUE(component.addFolderFiles(folder.file(QStringLiteral("disk/GAME")),
                                             QFileInfo(file.name).fileName()))
            << component.lastError().toStdString();
        expected.append(digestLine(file));
    }
    ASSERT_TRUE(component.close()) << component.lastError().toStdString();
    EXPECT_EQ(component.addedEntries().size(), files.size());

    EXPECT_EQ(pythonDigests(zipPath), expected);
    const ToolResult tested = runTool(QStringLiteral("unzip"), {QStringLiteral("-tq"), zipPath});
    EXPECT_EQ(tested.exitCode, 0) << tested.output.constData();
    // bsdtar checks each entry's CRC-32 as it unpacks it.
    const ToolResult unpacked =
        runTool(QStringLiteral("bsdtar"), {QStringLiteral("-xOf"), zipPath});
    EXPECT_EQ(unpacked.exitCode, 0);
    qsizetype total = 0;
    for (const PackedFile &file : std::as_const(files))
        total += file.bytes.size();
    EXPECT_EQ(unpacked.output.size(), total);
    // Deflated entries say maximum compression, as libzip's own level 9 does.
    const ToolResult info =
        runTool(QStringLiteral("zipinfo"), {zipPath, QStringLiteral("GAME/BIG/CD.ISO")});
    EXPECT_TRUE(info.output.contains("defX")) << info.output.constData();
    // No temporary file is left beside the archive.
    EXPECT_EQ(QDir(folder.file(QStringLiteral("out")))
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("game.zip")});
}

TEST(ZipWorkers, aFileThatCannotBeReadOnAWorkerFailsTheArchive) {
    TestFolder folder;
    const QString zipPath = folder.file(QStringLiteral("game.zip"));
    ZipArchive component;
    ASSERT_TRUE(component.createArchive(zipPath));
    // Before close() the workers deflate at most a few hundred files ahead:
    // the file after the first 300 is read only once the archive is being
    // written, when it is gone.
    for (int i = 0; i < 300; ++i)
        ASSERT_TRUE(
            component.addFile(folder.write(QStringLiteral("f%1.txt").arg(i), textBytes(2000, i))));
    const QString vanishing = folder.write(QStringLiteral("gone.txt"), textBytes(20000, 999));
    ASSERT_TRUE(component.addFile(vanishing));
    for (int i = 300; i < 320; ++i)
        ASSERT_TRUE(
            component.addFile(folder.write(QStringLiteral("f%1.txt").arg(i), textBytes(2000, i))));
    ASSERT_TRUE(QFile::remove(vanishing));
    EXPECT_FALSE(component.close());
    EXPECT_FALSE(component.lastError().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(zipPath));
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("*.zip*")}, QDir::Files | QDir::Hidden),
              QStringList());
}

// The bytes of many entries are written by the workers: every file comes
// out whole, with its time and its executable bit.
TEST(ZipWorkers, installWritesEveryEntryWhole) {
    TestFolder folder;
    ScriptedUserInterface ui;
    QJsonArray entries;
    QList<QPair<QString, QByteArray>> contents;
    for (int i = 0; i < 250; ++i) {
        const QString name = QStringLiteral("D%1/S%2/F%3.BIN").arg(i % 5).arg(i % 3).arg(i);
        const QByteArray bytes = i % 2 == 0 ? textBytes(3000 + i * 50, i) : randomBytes(700, i);
        QJsonObject item = entry(name, QString());
        item.remove(QStringLiteral("data"));
        if (i % 2 == 0)
            item.insert(QStringLiteral("data"), QString::fromLatin1(bytes));
        else
            item.insert(QStringLiteral("size"), 700);
        item.insert(QStringLiteral("method"),
                    i % 3 == 0 ? QStringLiteral("store") : QStringLiteral("deflate"));
        if (i == 7)
            item.insert(QStringLiteral("unix_mode"), 0100755);
        entries.append(item);
        contents.append({name, i % 2 == 0 ? bytes : QByteArray()});
    }
    const QString zipPath = folder.file(QStringLiteral("game.zip"));
    makeZip(zipPath, {{QStringLiteral("entries"), entries}});

    const QString destination = folder.file(QStringLiteral("dest/"));
    ZipExtractor reader;
    ASSERT_TRUE(reader.OpenZip(zipPath));
    ASSERT_TRUE(reader.extractForInstall(destination, false));
    for (const auto &[name, bytes] : std::as_const(contents)) {
        const QString path = destination + name;
        ASSERT_TRUE(QFileInfo::exists(path)) << name.toStdString();
        if (!bytes.isEmpty())
            EXPECT_EQ(TestFolder::read(path), bytes) << name.toStdString();
        else
            EXPECT_EQ(QFileInfo(path).size(), 700) << name.toStdString();
        EXPECT_EQ(QFileInfo(path).lastModified().date().year(), 2004) << name.toStdString();
    }
    EXPECT_TRUE(QFileInfo(destination + contents.at(7).first).isExecutable());
    EXPECT_FALSE(QFileInfo(destination + contents.at(8).first).isExecutable());
    EXPECT_EQ(pathsUnder(destination).size(), 250 + 5 + 15);
}

// A damaged entry among many: its worker fails, the install fails, and the
// damaged file is not left behind.
TEST(ZipWorkers, aDamagedEntryOnAWorkerFailsTheInstall) {
    TestFolder folder;
    ScriptedUserInterface ui;
    QJsonArray entries;
    for (int i = 0; i < 120; ++i) {
        QJsonObject item =
            entry(QStringLiteral("DATA/F%1.TXT").arg(i), QString::fromLatin1(textBytes(5000, i)));
        item.insert(QStringLiteral("method"), QStringLiteral("deflate"));
        if (i == 60)
            item.insert(QStringLiteral("bad_crc"), true);
        entries.append(item);
    }
    const QString zipPath = folder.file(QStringLiteral("game.zip"));
    makeZip(zipPath, {{QStringLiteral("writer"), QStringLiteral("raw")},
                      {QStringLiteral("entries"), entries}});

    const QString destination = folder.file(QStringLiteral("dest/"));
    ZipExtractor reader;
    ASSERT_TRUE(reader.OpenZip(zipPath));
    EXPECT_FALSE(reader.extractForInstall(destination, false));
    EXPECT_FALSE(QFileInfo::exists(destination + QStringLiteral("DATA/F60.TXT")));
    // Entries before the damaged one are written whole.
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(TestFolder::read(destination + QStringLiteral("DATA/F%1.TXT").arg(i)),
                  textBytes(5000, i))
            << i;
    EXPECT_GE(ui.progressUnloads, 1);

    // The reader is still usable for the next attempt.
    const QString second = folder.file(QStringLiteral("second/"));
    ASSERT_TRUE(reader.OpenZip(zipPath));
    EXPECT_FALSE(reader.extractForInstall(second, false));
}

} // namespace
