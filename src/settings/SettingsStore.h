#pragma once

#include "platform/RegistryStore.h"

#include <QString>

// The program's small persistent values beside the configuration file: its
// registered main folder, the running-instance marker, the list view
// choice, and the keys read to find Daemon Tools. They live in the user's
// INI store of RegistryStore.h, one group per key path ("Pelmaro",
// "Software\Microsoft\Windows\CurrentVersion\Run"); key paths and names are
// looked up ignoring case.
//
// Two rules the stored values have always followed: an empty value is
// stored as one space, and a value longer than maximumValueLength reads as
// empty text.
class SettingsStore {
public:
    static constexpr int maximumValueLength = 254;

    // The user's store file.
    SettingsStore() = default;
    // Another store file (tests).
    explicit SettingsStore(const QString &filePath) : m_store(filePath) {}

    // The value; empty text when the key or the value is missing or the
    // value is too long. Numbers read as their decimal text.
    QString value(const QString &keyPath, const QString &name) const;

    // Writes one value, creating the key. False when the file cannot be
    // written.
    [[nodiscard]] bool setValue(const QString &keyPath, const QString &name, const QString &value);

    // Removes the key with its values. A key with sub-keys of its own is
    // kept. False when the key is missing, is kept or the file cannot be
    // written.
    [[nodiscard]] bool remove(const QString &keyPath);

    // The name of the key's value whose data equals data ignoring case (read
    // as value() reads it); the last such value in the key's order; empty
    // when none or when the key is missing.
    QString nameOfValue(const QString &keyPath, const QString &data) const;

    // The text a value reads back as after setValue(value) stored it.
    static QString storedForm(const QString &value);

private:
    RegistryStore m_store;
};
