// The zip directory walk of a game package: end record, ZIP64 records,
// central and local headers, then both extractions into a folder that is
// emptied after every input.
#include "archive/ZipExtractor.h"
#include "fuzzSupport.h"

PELMARO_FUZZ_INITIALIZE

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString path =
        fuzzSupport::write(QStringLiteral("Package.zip"), fuzzSupport::bytes(data, size));
    const QString destination = fuzzSupport::folder() + QStringLiteral("Unpacked/");
    {
        ZipExtractor zip;
        if (zip.OpenZip(path)) {
            zip.isPresent(QStringLiteral("Pelmaro.dat"));
            zip.extractForSelection(destination, true);
            zip.extractForInstall(destination, false);
            zip.closeZip();
        }
    }
    QDir(destination).removeRecursively();
    return 0;
}
