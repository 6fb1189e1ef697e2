#pragma once

// What the archiving tests share: a main folder, an installed DOSBox game
// with its package, and ways to look into packages.
#include "archive/ZipFixtures.h"
#include "catalogue/Game.h"
#include "catalogue/GamePackage.h"
#include "settings/Settings.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestFolder.h"
#include "support/TestSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <memory>

class ArchiveFixture : public ::testing::Test {
protected:
    void SetUp() override {
        useMainFolder(main);
        QDir().mkpath(main.file(QStringLiteral("Temp")));
        QDir().mkpath(main.file(QStringLiteral("Config/Games")));
        QDir().mkpath(main.file(QStringLiteral("Data/ZipGames")));
        installFolder = main.file(QStringLiteral("Data/InstalledGames/Game/"));
        package = main.file(QStringLiteral("Data/ZipGames/Game.zip"));
        game = std::make_shared<Game>();
        setUpGame(*game, QStringLiteral("Archived Game"), installFolder, package);
    }
    void TearDown() override { Settings::instance().resetForTests(); }

    static void setUpGame(Game &record, const QString &name, const QString &folder,
                          const QString &zip) {
        record.setId(name);
        record.setName(name);
        record.setDescription(QStringLiteral("Saved games_aCapo_and all"));
        record.setLoader(LoaderKind::dosbox);
        record.setGameCommandLine(QStringLiteral("GAME.EXE"));
        record.setInstallFolder(folder);
        record.setInstallStatus(true);
        record.setInputFile(zip);
    }

    // Writes the game's files into its install folder: the game itself, a
    // saved game and the files a launch leaves behind.
    void writeInstalledFiles() const {
        write(QStringLiteral("GAME.EXE"), QByteArray(3000, 'x'));
        write(QStringLiteral("SAVES/1.SAV"), "first save");
        write(QStringLiteral("Dosbox_cfg.txt"), "[cpu]\r\ncycles=3000\r\n[autoexec]\r\n");
        write(QStringLiteral("Pelmaro_go.sh"), "#!/bin/sh\n");
        write(QStringLiteral("Pelmaro_go.bat"), "@echo off\r\n");
    }

    QString write(const QString &relative, const QByteArray &bytes) const {
        const QString path = installFolder + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(bytes);
        return path;
    }

    // Every path in the install folder, sorted.
    QStringList installedPaths() const { return zipFixtures::pathsUnder(installFolder); }

    // Entry names of a package in stored order.
    static QStringList entryNames(const QString &zip) {
        QStringList names;
        for (const QString &line : zipFixtures::pythonListing(zip))
            names.append(line.section(QLatin1Char(' '), 0, -3));
        return names;
    }

    // The bytes of an entry; empty when there is no such entry.
    static QByteArray entryBytes(const QString &zip, const QString &name) {
        const zipFixtures::ToolResult read =
            zipFixtures::runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, name});
        return read.exitCode == 0 ? read.output : QByteArray();
    }

    // Bytes that do not compress.
    static QByteArray noise(qsizetype size, quint32 seed = 1) {
        QByteArray bytes(size, Qt::Uninitialized);
        QRandomGenerator random(seed);
        for (qsizetype i = 0; i < size; ++i)
            bytes[i] = char(random.bounded(256));
        return bytes;
    }

    static bool passesUnzipTest(const QString &zip) {
        return zipFixtures::runTool(QStringLiteral("unzip"),
                                    {QStringLiteral("-t"), QStringLiteral("-q"), zip})
                   .exitCode == 0;
    }

    // The record the program's own reader makes of the package; null when
    // it is not a usable package.
    static std::shared_ptr<Game> readBack(const QString &zip) {
        GamePackage reader;
        reader.setPath(zip);
        return reader.isValid(true) ? reader.getNewGame() : nullptr;
    }

    // Files of the temporary folder and of the packages' folder, to show
    // that nothing was left behind (the files the package reader writes
    // into the temporary folder aside).
    QStringList leftovers() const {
        QStringList paths = zipFixtures::pathsUnder(main.file(QStringLiteral("Temp")));
        paths.removeAll(QStringLiteral("Pelmaro.dat"));
        paths.removeAll(QStringLiteral("tmpsnap.jpg"));
        return paths + QDir(main.file(QStringLiteral("Data/ZipGames")))
                           .entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    TestFolder main;
    ScriptedUserInterface user;
    QString installFolder;
    QString package;
    std::shared_ptr<Game> game;
};
