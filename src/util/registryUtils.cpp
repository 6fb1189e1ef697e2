#include "util/registryUtils.h"

#include "platform/registryStore.h"

namespace {

bool isPredefinedRoot(registryRootKey key) {
    return key >= HKEY_CLASSES_ROOT && key <= HKEY_DYN_DATA;
}

} // namespace

QString registryClass::RegGetValue(registryRootKey mainKey, const QString &SubKey,
                                   const QString &valueName) const {
    if (!isPredefinedRoot(mainKey) || mainKey != HKEY_CURRENT_USER)
        return {};
    QString value;
    if (!registryStore().readValue(SubKey, valueName, &value))
        return {};
    // The value did not fit the reading buffer of 255 characters with its
    // terminating zero.
    if (value.size() > maximumValueLength)
        return {};
    return value;
}

void registryClass::RegSetValue(registryRootKey H_KEY, const QString &RSubKey,
                                const QString &ValueName, QString &RegValue) const {
    // The registry never holds an empty text written by the program: readers
    // that trim see an empty text anyway.
    if (RegValue.isEmpty())
        RegValue = QStringLiteral(" ");
    if (H_KEY != HKEY_CURRENT_USER)
        return;
    registryStore().writeValue(RSubKey, ValueName, RegValue);
}

void registryClass::regDelKey(registryRootKey mainKey, const QString &subKey) const {
    if (mainKey != HKEY_CURRENT_USER)
        return;
    registryStore().deleteKey(subKey);
}

QString registryClass::getUnknownKeyStringVal(registryRootKey mainKey, const QString &subKey,
                                              const QString &data) const {
    if (mainKey != HKEY_CURRENT_USER)
        return {};
    QString found;
    const QList<QPair<QString, QString>> values = registryStore().values(subKey);
    for (const QPair<QString, QString> &value : values) {
        // Data is read as RegGetValue reads it, so over-long data never
        // matches.
        if (RegGetValue(mainKey, subKey, value.first).toUpper() == data.toUpper())
            found = value.first;
    }
    return found;
}
