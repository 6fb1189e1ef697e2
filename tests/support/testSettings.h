#pragma once

#include "settings/globalConfig.h"
#include "support/testFolder.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// Fresh settings whose main folder is the given test folder, with its Config/
// and Temp/ folders named (not created).
inline void useMainFolder(const testFolder &main) {
    globalConfig &config = globalConfig::instance();
    config.resetForTests();
    config.setHardDiskPelmaroPath(main.path());
    config.setHardDiskPelmaroConfigPath(main.file(QStringLiteral("Config/")));
    config.setTempPath(main.file(QStringLiteral("Temp/")));
}

// Sets an environment variable for the lifetime of the object.
class scopedEnvironment {
public:
    scopedEnvironment(const char *name, const QByteArray &value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
        qputenv(name, value);
    }
    scopedEnvironment(const char *name, const QString &value)
        : scopedEnvironment(name, QFile::encodeName(value)) {}
    scopedEnvironment(const char *name, const char *value)
        : scopedEnvironment(name, QByteArray(value)) {}
    ~scopedEnvironment() {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    scopedEnvironment(const scopedEnvironment &) = delete;
    scopedEnvironment &operator=(const scopedEnvironment &) = delete;

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};
