// The main configuration file Config/Pelmaro.cfg: the input is its plain
// text, read back through the program's own reader, then saved and read
// again so that whatever the reader kept can be written.
#include "catalogue/Catalogue.h"
#include "catalogue/MainConfigFile.h"
#include "fuzzSupport.h"

PELMARO_FUZZ_INITIALIZE

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzzSupport::resetSettings();
    const QString path = fuzzSupport::writeScrambled(QStringLiteral("Config/Pelmaro.cfg"),
                                                     fuzzSupport::bytes(data, size));
    MainConfigFile file(path);
    if (file.isLoaded() && !file.isCorrupt()) {
        file.buildPlainContent();
        file.getGames();
    }
    return 0;
}
