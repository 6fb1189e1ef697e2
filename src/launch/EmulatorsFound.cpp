/*
 * Reports where DOSBox and ScummVM would be found, using fresh handlers set from the configured
 * folders.
 */
#include "launch/EmulatorsFound.h"

#include "launch/DosboxEmulator.h"
#include "launch/ScummvmEmulator.h"
#include "settings/Settings.h"

#include <QFileInfo>

namespace {

// getExecutablePath still returns a path when nothing was found, so only an executable file is
// reported; anything else becomes empty text.
QString executableOrNothing(const QString &path) {
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable() ? path : QString();
}

} // namespace

QList<EmulatorFound> findEmulators() {
    const Settings &config = Settings::instance();
    DosboxEmulator dosbox;
    dosbox.setPath(config.getDosboxPath());
    ScummvmEmulator scummVM;
    scummVM.setPath(config.getScummVMPath());
    return {{QStringLiteral("DOSBox"), executableOrNothing(dosbox.getExecutablePath())},
            {QStringLiteral("ScummVM"), executableOrNothing(scummVM.getExecutablePath())}};
}
