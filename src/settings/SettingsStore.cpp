#include "settings/SettingsStore.h"

QString SettingsStore::storedForm(const QString &value) {
    // Readers that trim see an empty text anyway; the space keeps the value
    // itself present in the file.
    if (value.isEmpty())
        return QStringLiteral(" ");
    if (value.size() > maximumValueLength)
        return {};
    return value;
}

QString SettingsStore::value(const QString &keyPath, const QString &name) const {
    QString found;
    if (!m_store.readValue(keyPath, name, &found))
        return {};
    // The value did not fit the reading buffer of 255 characters with its
    // terminating zero.
    if (found.size() > maximumValueLength)
        return {};
    return found;
}

bool SettingsStore::setValue(const QString &keyPath, const QString &name, const QString &value) {
    return m_store.writeValue(keyPath, name, value.isEmpty() ? QStringLiteral(" ") : value);
}

bool SettingsStore::remove(const QString &keyPath) {
    return m_store.deleteKey(keyPath);
}

QString SettingsStore::nameOfValue(const QString &keyPath, const QString &data) const {
    QString found;
    const QList<QPair<QString, QString>> values = m_store.values(keyPath);
    for (const QPair<QString, QString> &entry : values) {
        const QString stored = entry.second.size() > maximumValueLength ? QString() : entry.second;
        if (stored.toUpper() == data.toUpper())
            found = entry.first;
    }
    return found;
}
