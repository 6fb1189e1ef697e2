// The package information file "Pelmaro.dat": the input is its plain bytes
// (eleven lines, the DOSBox file, the picture, joined by the separator).
#include "catalogue/PackageInfoFile.h"
#include "catalogue/Game.h"
#include "fuzzSupport.h"

PELMARO_FUZZ_INITIALIZE

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString path = fuzzSupport::writeScrambled(QStringLiteral("Temp/Pelmaro.dat"),
                                                     fuzzSupport::bytes(data, size));
    const QString picture = fuzzSupport::folder() + QStringLiteral("Temp/tmpsnap.jpg");
    std::unique_ptr<Game> game =
        readPackageInfoFile(path, fuzzSupport::folder() + QStringLiteral("Package.zip"), picture);
    QFile::remove(picture);
    return 0;
}
