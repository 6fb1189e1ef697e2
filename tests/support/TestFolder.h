#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// A temporary folder for one test, removed afterwards.
class TestFolder {
public:
    TestFolder() : m_dir(QDir::tempPath() + QStringLiteral("/pelmaro-XXXXXX")) {}

    // Absolute path with one trailing '/'.
    QString path() const { return m_dir.path() + QLatin1Char('/'); }
    QString file(const QString &relative) const { return path() + relative; }

    // Writes bytes to a file below the folder, creating sub-folders.
    QString write(const QString &relative, const QByteArray &bytes) const {
        const QString full = file(relative);
        QDir().mkpath(QFileInfo(full).absolutePath());
        QFile f(full);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
        return full;
    }

    static QByteArray read(const QString &full) {
        QFile f(full);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_dir;
};
