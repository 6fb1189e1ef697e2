#pragma once

#include "catalogue/MainConfigFile.h"
#include "platform/DriveInfo.h"
#include "platform/RegistryStore.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"
#include "support/QtPrinters.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestFolder.h"
#include "util/FoldersUtils.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

// Drives for the start-up: every path lies on "/", of the kind given for the
// folders that start with a listed prefix, fixed otherwise.
class StartupDrives : public DriveInfoSource {
public:
    StartupDrives() : m_previous(setDriveInfo(this)) {}
    ~StartupDrives() override { setDriveInfo(m_previous); }
    StartupDrives(const StartupDrives &) = delete;
    StartupDrives &operator=(const StartupDrives &) = delete;

    void setKind(const QString &prefix, DriveKind kind) { m_kinds.append({prefix, kind}); }

    QString mountPoint(const QString &) const override { return QStringLiteral("/"); }
    DriveKind kind(const QString &path) const override {
        const QString normal = normalizeFolderPath(path);
        for (const auto &entry : m_kinds)
            if (normal.startsWith(entry.first))
                return entry.second;
        return DriveKind::fixed;
    }

private:
    QList<QPair<QString, DriveKind>> m_kinds;
    const DriveInfoSource *m_previous = nullptr;
};

// A valid main configuration file in folder whose language setting is the
// given mark, so that a test can tell which file was read.
inline void writeMainConfig(const QString &folder, const QString &mark) {
    Settings &config = Settings::instance();
    const QString previous = config.getLanguageString();
    config.setLanguageString(mark);
    MainConfigFile file;
    file.setConfigFilePath(folder + QStringLiteral("Config/Pelmaro.cfg"));
    EXPECT_TRUE(file.save());
    config.setLanguageString(previous);
}

// The language setting stored in the configuration file at path.
inline QString configMark(const QString &path) {
    Settings &config = Settings::instance();
    const QString previous = config.getLanguageString();
    MainConfigFile file;
    file.setConfigFilePath(path);
    const bool read = file.readConfigFile();
    const QString mark = read ? config.getLanguageString() : QStringLiteral("<unreadable>");
    config.setLanguageString(previous);
    return mark;
}

// A program folder (app/) and a hard-disk folder (hard/) in a temporary
// folder, fresh settings whose executable folder is app/, and a registry
// without the program's key.
class StartupFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Settings::setExecutableFolderForTests(app());
        Settings::instance().resetForTests();
        clearRegistry();
        QDir().mkpath(app());
    }
    void TearDown() override {
        clearRegistry();
        Settings::setExecutableFolderForTests(QString());
        Settings::instance().resetForTests();
    }

    QString app() const { return root.file(QStringLiteral("app/")); }
    QString hard() const { return root.file(QStringLiteral("hard/")); }
    static QString configOf(const QString &folder) {
        return folder + QStringLiteral("Config/Pelmaro.cfg");
    }

    static void clearRegistry() {
        static_cast<void>(SettingsStore().remove(key())); // may be missing
    }
    static QString key() { return QStringLiteral("Pelmaro"); }
    static QString readValue(const QString &name) { return SettingsStore().value(key(), name); }
    static void writeValue(const QString &name, QString value) {
        ASSERT_TRUE(SettingsStore().setValue(key(), name, value));
    }
    static bool hasValue(const QString &name) {
        QString ignored;
        return RegistryStore().readValue(key(), name, &ignored);
    }

    static void writeConfig(const QString &folder, const QString &mark) {
        writeMainConfig(folder, mark);
    }
    static QString markOf(const QString &path) { return configMark(path); }

    static bool exists(const QString &path) { return QFileInfo::exists(path); }

    TestFolder root;
    StartupDrives drives;
    ScriptedUserInterface ui;
};
