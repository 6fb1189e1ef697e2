// A language file ".lan": the input is its plain text. Every entry it holds
// is asked for, and the language is written back.
#include "fuzzSupport.h"
#include "language/Language.h"

PELMARO_FUZZ_INITIALIZE

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString path = fuzzSupport::writeScrambled(QStringLiteral("Config/Fuzz.lan"),
                                                     fuzzSupport::bytes(data, size));
    Language language(path);
    if (language.isValid()) {
        for (int n = 0; n <= language.getMsgCount() + 1; ++n)
            language.getMsg(n);
        language.writeFile(fuzzSupport::folder() + QStringLiteral("Temp/Written.lan"));
    }
    return 0;
}
