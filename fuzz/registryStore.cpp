// The registry store, an INI file shared by several processes: looked up,
// then changed (a write and a delete rewrite the whole file from what was
// read).
#include "platform/RegistryStore.h"
#include "fuzzSupport.h"

PELMARO_FUZZ_INITIALIZE

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString path =
        fuzzSupport::write(QStringLiteral("registry.ini"), fuzzSupport::bytes(data, size));
    RegistryStore store(path);
    const QString run = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Run");
    const QString game = QStringLiteral("Software/Pelmaro/Game");
    QString value;
    store.keyExists(run);
    static_cast<void>(store.readValue(run, QStringLiteral("Pelmaro"), &value));
    for (const auto &pair : store.values(game))
        static_cast<void>(store.readValue(game, pair.first, &value));
    static_cast<void>(
        store.writeValue(game, QStringLiteral("Path"), QStringLiteral(" \"C:\\Giochi\\x\"\n ")));
    static_cast<void>(store.deleteKey(run));
    store.values(game);
    return 0;
}
