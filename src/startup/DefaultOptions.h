#pragma once

// The program-wide options of the default options dialog, as the dialog
// shows them: the defaults for games whose own choice is "default", quick
// mode, the warning about missing packages and the sandbox games play in.
struct DefaultOptions {
    bool fullScreen = false;
    bool sound = true;
    bool showGameNotes = true;
    bool quickMode = false;
    bool warnIfZipMissing = true;
    bool playInSandbox = true;
};

// The options as the settings hold them now; in quick mode the warning is
// off (the start-up does not look for packages then).
DefaultOptions readDefaultOptions();

// Stores the options in the settings; they reach the main configuration file
// at its next save (the sandbox choice is stored at once, beside it). Quick mode also forgets the
// remembered answer about missing packages.
void storeDefaultOptions(const DefaultOptions &options);
