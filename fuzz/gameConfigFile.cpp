// A game configuration file "<name>.pmr": the input is its plain text.
#include "storage/GameConfigFile.h"
#include "fuzzSupport.h"

PELMARO_FUZZ_INITIALIZE

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString path = fuzzSupport::writeScrambled(QStringLiteral("Config/Games/Game.pmr"),
                                                     fuzzSupport::bytes(data, size));
    GameConfigFile config;
    config.setPath(path);
    if (config.isValid())
        config.buildFileText();
    return 0;
}
