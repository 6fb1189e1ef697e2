#pragma once

// What the launch tests share: a main folder with Config/ and Temp/, an
// install folder, a game record, and small programs that record how they
// were called.

#include "catalogue/Game.h"
#include "launch/LaunchScripts.h"
#include "launch/SandboxSettings.h"
#include "platform/RegistryStore.h"
#include "settings/Settings.h"
#include "support/QtPrinters.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

class LaunchFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Settings &config = Settings::instance();
        config.resetForTests();
        mainFolder = dir.file(QStringLiteral("main/"));
        config.setHardDiskPelmaroPath(mainFolder);
        config.setHardDiskPelmaroConfigPath(mainFolder + QStringLiteral("Config/"));
        config.setTempPath(mainFolder + QStringLiteral("Temp/"));
        QDir().mkpath(mainFolder + QStringLiteral("Temp"));
        QFile::remove(RegistryStore::defaultFilePath());
        // The stand-ins record their calls in the test's folder, outside the
        // game's: they run without the sandbox unless a test turns it on.
        ASSERT_TRUE(setPlaysInSandbox(false));
        setInstallFolder(QStringLiteral("games/My Game/"));
        // No launch of a test may hang: every script the launch runs is
        // ended after two minutes at the latest.
        setLaunchWaitLimit(120000);
    }

    void TearDown() override {
        setLaunchWaitLimit(0);
        QFile::remove(RegistryStore::defaultFilePath());
        Settings::instance().resetForTests();
    }

    void setInstallFolder(const QString &relative) {
        installFolder = dir.file(relative);
        QDir().mkpath(installFolder);
        game.setInstallFolder(installFolder);
    }

    // The install folder without its final '/'.
    QString gameFolder() const { return installFolder.left(installFolder.size() - 1); }

    // An executable sh script that appends its arguments, one per line, and
    // then "--" to record (an absolute path).
    QString makeRecorder(const QString &relative, const QString &record,
                         const QString &extra = QString()) const {
        const QString path = dir.write(
            relative,
            QFile::encodeName(
                QStringLiteral("#!/bin/sh\n") + extra +
                QStringLiteral("for a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '") + record +
                QStringLiteral("'\necho -- >> '") + record + QStringLiteral("'\n")));
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ExeOwner);
        return path;
    }

    static QStringList recordedLines(const QString &record) {
        QString text = QString::fromUtf8(TestFolder::read(record));
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }

    // Registers a Daemon Tools stand-in the way Daemon Tools registers itself.
    void registerDaemonTools(const QString &path) {
        RegistryStore store;
        ASSERT_TRUE(
            store.writeValue(QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Run"),
                             QStringLiteral("daemon tools"),
                             QLatin1Char('"') + path + QStringLiteral("\" -autorun")));
    }

    TestFolder dir;
    QString mainFolder;
    QString installFolder;
    Game game;
    ScriptedUserInterface user;
};
