#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The stand-in for the current user's registry: an INI file, one group per
// key path ("[Software\Microsoft\Windows\CurrentVersion\Run]"), one
// "name=value" line per value. Key paths and value names are looked up
// ignoring case; '/' and '\' both separate the parts of a key path. The file
// is read afresh before every lookup and written (whole, atomically, under a
// lock) at every change, since several processes share it.
//
// Values that need it (surrounding spaces, quotes, line breaks) are written
// in double quotes with backslash escapes; everything else is written as it
// is, so that the file stays easy to edit by hand. The file is UTF-8.
class RegistryStore {
public:
    // $XDG_CONFIG_HOME/Pelmaro/registry.ini
    static QString defaultFilePath();

    RegistryStore();
    explicit RegistryStore(const QString &filePath);

    QString filePath() const { return m_filePath; }

    bool keyExists(const QString &keyPath) const;
    // False when the key or the value is missing.
    [[nodiscard]] bool readValue(const QString &keyPath, const QString &name, QString *value) const;
    // The key's values in file order; empty when the key is missing.
    QList<QPair<QString, QString>> values(const QString &keyPath) const;

    // Creates the key when missing; keeps the spelling of an existing key and
    // value name. False when the file cannot be written.
    [[nodiscard]] bool writeValue(const QString &keyPath, const QString &name,
                                  const QString &value);
    // Removes a key without sub-keys. False when the key is missing, has
    // sub-keys or the file cannot be written.
    [[nodiscard]] bool deleteKey(const QString &keyPath);

private:
    QString m_filePath;
};
