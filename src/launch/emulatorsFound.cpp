/*
 * Reports the DOSBox and ScummVM executables for the configured paths, each given as an empty path
 * unless it names an existing executable file.
 */
#include "launch/emulatorsFound.h"

#include "launch/dosboxClass.h"
#include "launch/scummVMClass.h"
#include "settings/globalConfig.h"

#include <QFileInfo>

namespace {

QString executableOrNothing(const QString &path) {
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable() ? path : QString();
}

} // namespace

QList<emulatorFound> findEmulators() {
    const globalConfig &config = globalConfig::instance();
    dosboxClass dosbox;
    dosbox.setPath(config.getDosboxPath());
    scummVMClass scummVM;
    scummVM.setPath(config.getScummVMPath());
    // The handlers are used only to turn each configured path into an executable path, and they
    // are discarded on return.
    return {{QStringLiteral("DOSBox"), executableOrNothing(dosbox.getExecutablePath())},
            {QStringLiteral("ScummVM"), executableOrNothing(scummVM.getExecutablePath())}};
}
