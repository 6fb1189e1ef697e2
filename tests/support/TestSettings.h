#pragma once

#include "settings/Settings.h"
#include "support/TestFolder.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// Fresh settings whose main folder is the given test folder, with its Config/
// and Temp/ folders named (not created).
inline void useMainFolder(const TestFolder &main) {
    Settings &config = Settings::instance();
    config.resetForTests();
    config.setHardDiskPelmaroPath(main.path());
    config.setHardDiskPelmaroConfigPath(main.file(QStringLiteral("Config/")));
    config.setTempPath(main.file(QStringLiteral("Temp/")));
}

// Sets an environment variable for the lifetime of the object.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char *name, const QByteArray &value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
        qputenv(name, value);
    }
    ScopedEnvironment(const char *name, const QString &value)
        : ScopedEnvironment(name, QFile::encodeName(value)) {}
    ScopedEnvironment(const char *name, const char *value)
        : ScopedEnvironment(name, QByteArray(value)) {}
    ~ScopedEnvironment() {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    ScopedEnvironment(const ScopedEnvironment &) = delete;
    ScopedEnvironment &operator=(const ScopedEnvironment &) = delete;

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};
