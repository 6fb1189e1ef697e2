#pragma once

#include "catalogue/configFileClass.h"
#include "platform/driveInfo.h"
#include "platform/registryStore.h"
#include "settings/SettingsStore.h"
#include "settings/globalConfig.h"
#include "support/qtPrinters.h"
#include "support/scriptedUserInterface.h"
#include "support/testFolder.h"
#include "util/foldersUtils.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

// Drives for the start-up: every path lies on "/", of the kind given for the
// folders that start with a listed prefix, fixed otherwise.
class startupDrives : public driveInfoSource {
public:
    startupDrives() : m_previous(setDriveInfo(this)) {}
    ~startupDrives() override { setDriveInfo(m_previous); }
    startupDrives(const startupDrives &) = delete;
    startupDrives &operator=(const startupDrives &) = delete;

    void setKind(const QString &prefix, driveKind kind) { m_kinds.append({prefix, kind}); }

    QString mountPoint(const QString &) const override { return QStringLiteral("/"); }
    driveKind kind(const QString &path) const override {
        const QString normal = normalizeFolderPath(path);
        for (const auto &entry : m_kinds)
            if (normal.startsWith(entry.first))
                return entry.second;
        return driveKind::fixed;
    }

private:
    QList<QPair<QString, driveKind>> m_kinds;
    const driveInfoSource *m_previous = nullptr;
};

// A valid main configuration file in folder whose language setting is the
// given mark, so that a test can tell which file was read.
inline void writeMainConfig(const QString &folder, const QString &mark) {
    globalConfig &config = globalConfig::instance();
    const QString previous = config.getLanguageString();
    config.setLanguageString(mark);
    configFileClass file;
    file.setConfigFilePath(folder + QStringLiteral("Config/Pelmaro.cfg"));
    EXPECT_TRUE(file.save());
    config.setLanguageString(previous);
}

// The language setting stored in the configuration file at path.
inline QString configMark(const QString &path) {
    globalConfig &config = globalConfig::instance();
    const QString previous = config.getLanguageString();
    configFileClass file;
    file.setConfigFilePath(path);
    const bool read = file.readConfigFile();
    const QString mark = read ? config.getLanguageString() : QStringLiteral("<unreadable>");
    config.setLanguageString(previous);
    return mark;
}

// A program folder (app/) and a hard-disk folder (hard/) in a temporary
// folder, fresh settings whose executable folder is app/, and a registry
// without the program's key.
class startupFixture : public ::testing::Test {
protected:
    void SetUp() override {
        globalConfig::setExecutableFolderForTests(app());
        globalConfig::instance().resetForTests();
        clearRegistry();
        QDir().mkpath(app());
    }
    void TearDown() override {
        clearRegistry();
        globalConfig::setExecutableFolderForTests(QString());
        globalConfig::instance().resetForTests();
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
        return registryStore().readValue(key(), name, &ignored);
    }

    static void writeConfig(const QString &folder, const QString &mark) {
        writeMainConfig(folder, mark);
    }
    static QString markOf(const QString &path) { return configMark(path); }

    static bool exists(const QString &path) { return QFileInfo::exists(path); }

    testFolder root;
    startupDrives drives;
    scriptedUserInterface ui;
};
