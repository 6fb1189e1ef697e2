#pragma once

#include <QString>

// Registry access for the program: the two values of its own under the key
// "Pelmaro" of the current user (PelmaroPath, PelmaroExecutable), and the
// keys read to find Daemon Tools. On Linux the current user's registry is the
// INI store of registryStore.h; the other root keys hold nothing.

using registryRootKey = unsigned int;

inline constexpr registryRootKey HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr registryRootKey HKEY_CURRENT_USER = 0x80000001u;
inline constexpr registryRootKey HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr registryRootKey HKEY_USERS = 0x80000003u;
inline constexpr registryRootKey HKEY_PERFORMANCE_DATA = 0x80000004u;
inline constexpr registryRootKey HKEY_CURRENT_CONFIG = 0x80000005u;
inline constexpr registryRootKey HKEY_DYN_DATA = 0x80000006u;

class registryClass {
public:
    // Values longer than this many characters read as empty text.
    static constexpr int maximumValueLength = 254;

    registryRootKey getHCUkey() const { return HKEY_CURRENT_USER; }

    // One value; empty text when the root key is not a predefined one, the
    // key or the value is missing, or the value is longer than
    // maximumValueLength. Numbers read as their decimal text.
    QString RegGetValue(registryRootKey mainKey, const QString &SubKey,
                        const QString &valueName) const;

    // Writes one string value, creating the key. An empty value is stored as
    // one space, and RegValue receives the space too. Failures are silent.
    void RegSetValue(registryRootKey H_KEY, const QString &RSubKey, const QString &ValueName,
                     QString &RegValue) const;

    // Deletes the key; a key with sub-keys of its own is kept. Silent.
    void regDelKey(registryRootKey mainKey, const QString &subKey) const;

    // The name of the key's value whose data equals data ignoring case; the
    // last such value in the key's order; empty when none or when the key is
    // missing.
    QString getUnknownKeyStringVal(registryRootKey mainKey, const QString &subKey,
                                   const QString &data) const;
};
