// The per-game DOSBox configuration file "Dosbox_cfg.txt" in an install
// folder: read (its settings kept, through the allow-list) and written back
// with a fresh [autoexec]; the same bytes as a CD image or cue sheet checked.
#include "launch/DosboxConfigFile.h"
#include "fuzzSupport.h"
#include "launch/CdImageCheck.h"
#include "launch/GameLaunchInfo.h"
#include "platform/Windows1252.h"

PELMARO_FUZZ_INITIALIZE

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray input = fuzzSupport::bytes(data, size);
    dosboxSettingsLines(windows1252::toUnicode(input), false);

    const QString folder = fuzzSupport::folder() + QStringLiteral("Install/");
    QDir().mkpath(folder);
    fuzzSupport::write(QStringLiteral("Install/") + QLatin1String(dosboxConfigFileName), input);
    GameLaunchInfo game;
    game.loader = LoaderKind::dosbox;
    game.usesCdrom = size % 2 == 1;
    game.cdromType = CdromKind::dosboxImage;
    game.cdromImageFile = QStringLiteral("CD/GAME.ISO");
    game.installFolder = folder;
    createOrUpdateDosboxFile(game, folder);

    QDir().mkpath(folder + QStringLiteral("CD"));
    fuzzSupport::write(QStringLiteral("Install/CD/GAME.ISO"), input);
    cdImageStaysInside(folder, game.cdromImageFile);
    return 0;
}
