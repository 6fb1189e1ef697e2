#pragma once

// What the tests of the catalogue's operations share: a main folder and a
// program folder of their own, real game packages written by
// tests/data/zip/makezip.py, and the scripted user.
#include "archive/ZipFixtures.h"
#include "catalogue/Catalogue.h"
#include "catalogue/Game.h"
#include "catalogue/PackageInfoFile.h"
#include "language/BuiltinMessages.h"
#include "platform/Windows1252.h"
#include "settings/Settings.h"
#include "storage/FileScrambler.h"
#include "storage/StoredFormat.h"
#include "support/RealDosbox.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestFolder.h"
#include "support/TestSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace catalogueFixture {

struct PackageEntry {
    PackageEntry(const QString &entryName, const QByteArray &entryBytes, bool damaged = false)
        : name(entryName), bytes(entryBytes), badCrc(damaged) {}
    QString name;
    QByteArray bytes;
    bool badCrc = false;      // unpacking it fails
    QString localName;        // a local header that names another file
    qint64 declaredSize = -1; // the size its headers state, when not its own
};

// The scrambled package information file of a game.
inline QByteArray packageInfo(const QString &name, const QString &loader = QStringLiteral("Dosbox"),
                              const QString &description = QStringLiteral("A game"),
                              const QByteArray &picture = {}) {
    const QStringList lines = {name,
                               description,
                               loader,
                               QStringLiteral("GAME.EXE"),
                               QStringLiteral("SETUP.EXE"),
                               QStringLiteral("scumm"),
                               QStringLiteral("False"),
                               QStringLiteral("False"),
                               QStringLiteral("1"),
                               QString(),
                               QStringLiteral("False")};
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += windows1252::fromUnicode(line) + "\r\n";
    const QByteArray separator = "end_of_file __ end_of_file __";
    bytes += separator;
    if (loader == QLatin1String("Dosbox"))
        bytes += "[cpu]\r\ncycles=3000\r\n[autoexec]\r\nmount c .\r\n";
    bytes += separator + picture;
    return scrambled(bytes);
}

// A game's files: the information file (under infoName), an executable, a
// folder entry, a file in a sub-folder and an empty file the game needs.
inline QList<PackageEntry> gameEntries(const QString &name,
                                       const QString &infoName = QStringLiteral("Pelmaro.dat"),
                                       const QString &description = QStringLiteral("A game"),
                                       const QByteArray &picture = {},
                                       const QString &loader = QStringLiteral("Dosbox")) {
    return {{infoName, packageInfo(name, loader, description, picture)},
            {QStringLiteral("GAME.EXE"), QByteArray(3000, 'g')},
            {QStringLiteral("DATA/"), QByteArray()},
            {QStringLiteral("DATA/LEVEL.DAT"), "level one"},
            {QStringLiteral("SAVES/EMPTY.SAV"), QByteArray()}};
}

inline void writePackage(const QString &zipPath, const QList<PackageEntry> &entries) {
    QDir().mkpath(QFileInfo(zipPath).absolutePath());
    QJsonArray list;
    bool raw = false;
    for (const PackageEntry &e : entries) {
        QJsonObject entry{{QStringLiteral("name"), e.name},
                          {QStringLiteral("data_hex"), QString::fromLatin1(e.bytes.toHex())}};
        if (e.badCrc) {
            entry.insert(QStringLiteral("bad_crc"), true);
            raw = true;
        }
        if (!e.localName.isEmpty()) {
            entry.insert(QStringLiteral("local_name"), e.localName);
            raw = true;
        }
        if (e.declaredSize >= 0) {
            entry.insert(QStringLiteral("declared_size"), e.declaredSize);
            raw = true;
        }
        list.append(entry);
    }
    QJsonObject description{{QStringLiteral("entries"), list}};
    if (raw)
        description.insert(QStringLiteral("writer"), QStringLiteral("raw"));
    zipFixtures::makeZip(zipPath, description);
}

inline QString messageText(int number) {
    return builtinMessages().at(number - 1);
}

// Main folder and program (executable) folder of their own for each test.
class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        Settings::setExecutableFolderForTests(m_program.path());
        useMainFolder(m_main);
        QDir().mkpath(m_main.file(QStringLiteral("Config/Games")));
        QDir().mkpath(m_main.file(QStringLiteral("Temp")));
        QDir().mkpath(m_main.file(QStringLiteral("Snaps")));
    }
    void TearDown() override {
        Settings::setExecutableFolderForTests(QString());
        Settings::instance().resetForTests();
    }

    // A package in the main folder's Packages/ (or at a path of its own).
    QString package(const QString &zipName, const QList<PackageEntry> &entries) {
        const QString path = zipName.startsWith(QLatin1Char('/'))
                                 ? zipName
                                 : m_main.file(QStringLiteral("Packages/") + zipName);
        writePackage(path, entries);
        return path;
    }
    QString package(const QString &zipName, const QString &gameName) {
        return package(zipName, gameEntries(gameName));
    }

    // Imports one package in single mode and returns the new or updated game.
    GameHandle import(const QString &zipPath) {
        OperationProgress cancel;
        EXPECT_TRUE(m_games.importGame(zipPath, &cancel)) << zipPath.toStdString();
        GameHandle game;
        EXPECT_FALSE(m_games.checkForExistingGameByInputFile(zipPath, game))
            << zipPath.toStdString();
        return game;
    }

    // A DOSBox game whose program (assembled from tests/data/dos/logrun.asm)
    // appends its command tail to PELMARO.LOG; its settings travel inside the
    // information file. Needs nasm.
    QString logRunPackage(const QString &name, const QString &commandLine) {
        const QString source = m_main.file(QStringLiteral("source/"));
        QDir().mkpath(source);
        EXPECT_EQ(RealDosbox::assemble("logrun.asm", source + QStringLiteral("GAME.COM")),
                  QString());
        Game record;
        record.setName(name);
        record.setLoader(LoaderKind::dosbox);
        record.setGameCommandLine(commandLine);
        EXPECT_TRUE(writePackageInfoFile(record, source));
        QFile::remove(source + QStringLiteral("Dosbox_cfg.txt"));
        const QString zip =
            m_main.file(QStringLiteral("Packages/") + name + QStringLiteral(".zip"));
        QDir().mkpath(m_main.file(QStringLiteral("Packages")));
        zipFixtures::zipWithTool(source, zip);
        return zip;
    }

    // The game at a 1-based list index, by name.
    QStringList names() const {
        QStringList result;
        for (const GameHandle &game : m_games.getList())
            result.append(game->getName());
        return result;
    }
    QStringList configFiles() const {
        QStringList files =
            QDir(m_main.file(QStringLiteral("Config/Games"))).entryList(QDir::Files);
        files.sort();
        return files;
    }
    QString snaps(const QString &name = QString()) const {
        return m_main.file(QStringLiteral("Snaps/") + name);
    }
    QString installed(const QString &name) const {
        return m_main.file(QStringLiteral("Data/InstalledGames/") + name + QLatin1Char('/'));
    }
    // The questions asked, in order.
    QList<ScriptedUserInterface::ShownMessage> questions() const {
        QList<ScriptedUserInterface::ShownMessage> asked;
        for (const auto &m : m_ui.shown)
            if (m.kind == QLatin1String("ask"))
                asked.append(m);
        return asked;
    }
    QList<ScriptedUserInterface::ShownMessage> notices() const {
        QList<ScriptedUserInterface::ShownMessage> shown;
        for (const auto &m : m_ui.shown)
            if (m.kind == QLatin1String("message"))
                shown.append(m);
        return shown;
    }

    TestFolder m_program;
    TestFolder m_main;
    ScriptedUserInterface m_ui;
    Catalogue m_games;
};

} // namespace catalogueFixture
