#pragma once

// What every fuzz target shares: one temporary folder per process that holds
// HOME, the XDG folders and the program's main folder, so that nothing a
// reader does touches the user's files; one application object; and writing
// an input where a reader takes a path.
#include "settings/Settings.h"
#include "storage/FileScrambler.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace fuzzSupport {

// The process's temporary folder, with one trailing '/'.
inline QString &folder() {
    static QString path;
    return path;
}

// Fresh settings whose main folder is the process's folder, so that every
// input starts from the same state.
inline void resetSettings() {
    Settings &config = Settings::instance();
    config.resetForTests();
    config.setHardDiskPelmaroPath(folder());
    config.setHardDiskPelmaroConfigPath(folder() + QStringLiteral("Config/"));
    config.setTempPath(folder() + QStringLiteral("Temp/"));
}

inline void initialize(int *argc, char ***argv) {
    static QTemporaryDir home(QDir::tempPath() + QStringLiteral("/pelmaro-fuzz-XXXXXX"));
    if (!home.isValid())
        std::abort();
    folder() = home.path() + QLatin1Char('/');
    const QByteArray root = QFile::encodeName(home.path());
    for (const char *sub : {"config", "runtime", "data", "cache", "Config/Games", "Temp"})
        QDir(home.path()).mkpath(QString::fromLatin1(sub));
    qputenv("HOME", root);
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_RUNTIME_DIR", root + "/runtime");
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_CACHE_HOME", root + "/cache");
    QFile::setPermissions(home.path() + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Readers report damage through Qt's log; thousands of runs a second
    // must not flood the output.
    qputenv("QT_LOGGING_RULES", "*=false");

    static QGuiApplication app(*argc, *argv);
    resetSettings();
}

inline QByteArray bytes(const uint8_t *data, size_t size) {
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// Writes the bytes to relative below the process's folder and gives the
// full path.
inline QString write(const QString &relative, const QByteArray &content) {
    const QString path = folder() + relative;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(content) != content.size())
        std::abort();
    return path;
}

// The program's own data files are stored scrambled: the inputs of their
// targets are the plain text, so that the fuzzer mutates lines and keys
// rather than scrambled bytes.
inline QString writeScrambled(const QString &relative, const QByteArray &plain) {
    return write(relative, scrambled(plain));
}

} // namespace fuzzSupport

#define PELMARO_FUZZ_INITIALIZE                                                                    \
    extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {                                 \
        fuzzSupport::initialize(argc, argv);                                                       \
        return 0;                                                                                  \
    }
