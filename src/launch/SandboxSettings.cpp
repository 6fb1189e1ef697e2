/*
 * Keeps the sandbox switch and the per-game network switches as text values in RegistryStore,
 * reading each back through readSwitch with a default for when no value exists.
 */
#include "launch/SandboxSettings.h"

#include "platform/RegistryStore.h"

namespace {

const QString optionsKey = QStringLiteral("Pelmaro\\Sandbox");
const QString sandboxValue = QStringLiteral("PlayInSandbox");
const QString networkKey = QStringLiteral("Pelmaro\\Network");

// Only "1", blanks aside, reads as on; any other stored text reads as off, and a value that cannot
// be read gives `missing`.
bool readSwitch(const QString &key, const QString &name, bool missing) {
    QString value;
    if (!RegistryStore().readValue(key, name, &value))
        return missing;
    return value.trimmed() == QLatin1String("1");
}

} // namespace

bool playsInSandbox() {
    return readSwitch(optionsKey, sandboxValue, true);
}

bool setPlaysInSandbox(bool on) {
    return RegistryStore().writeValue(optionsKey, sandboxValue,
                                      on ? QStringLiteral("1") : QStringLiteral("0"));
}

bool gameMayUseNetwork(const QString &gameId) {
    return !gameId.trimmed().isEmpty() && readSwitch(networkKey, gameId, false);
}

bool setGameMayUseNetwork(const QString &gameId, bool on) {
    // An empty identifier stores nothing: turning it off counts as done, turning it on as failed.
    if (gameId.trimmed().isEmpty())
        return !on;
    // Only games that were allowed leave a value behind.
    if (on || RegistryStore().readValue(networkKey, gameId, nullptr))
        return RegistryStore().writeValue(networkKey, gameId,
                                          on ? QStringLiteral("1") : QStringLiteral("0"));
    return true;
}
