#pragma once

// The program-wide options of the default options dialog, as the dialog
// shows them: the defaults for games whose own choice is "default", quick
// mode and the warning about missing packages.
struct defaultOptions {
    bool fullScreen = false;
    bool sound = true;
    bool showGameNotes = true;
    bool quickMode = false;
    bool warnIfZipMissing = true;
};

// The options as the settings hold them now; in quick mode the warning is
// off (the start-up does not look for packages then).
defaultOptions readDefaultOptions();

// Stores the options in the settings; they reach the main configuration file
// at its next save. Quick mode also forgets the remembered answer about
// missing packages.
void storeDefaultOptions(const defaultOptions &options);
