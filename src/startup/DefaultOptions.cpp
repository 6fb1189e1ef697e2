#include "startup/DefaultOptions.h"

#include "launch/SandboxSettings.h"
#include "settings/Settings.h"

DefaultOptions readDefaultOptions() {
    const Settings &config = Settings::instance();
    DefaultOptions options;
    options.fullScreen = config.getDefaultFullScreen();
    options.sound = config.getDefaultSound();
    options.showGameNotes = config.getDefaultShowGameNotes();
    options.quickMode = !config.getCheckForZipPresenceOnStart();
    options.warnIfZipMissing = !options.quickMode && !config.getDontAskAnyMoreStatus();
    options.playInSandbox = playsInSandbox();
    return options;
}

void storeDefaultOptions(const DefaultOptions &options) {
    Settings &config = Settings::instance();
    config.setDefaultFullScreen(options.fullScreen);
    config.setDefaultSound(options.sound);
    config.setDefaultShowGameNotes(options.showGameNotes);
    if (options.quickMode) {
        config.setCheckForZipPresenceOnStart(false);
        config.setDontAskAnyMoreAnswer(false);
    } else {
        config.setCheckForZipPresenceOnStart(true);
    }
    config.setDontAskAnyMoreStatus(options.quickMode || !options.warnIfZipMissing);
    // The dialog shows what is stored when it opens again, so a choice that
    // could not be stored is not hidden; a missing value means the sandbox.
    if (options.playInSandbox != playsInSandbox())
        static_cast<void>(setPlaysInSandbox(options.playInSandbox));
}
