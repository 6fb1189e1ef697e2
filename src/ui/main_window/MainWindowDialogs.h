#pragma once

#include "catalogue/Catalogue.h"

#include <QString>

#include <functional>

class AvailableLanguages;

// The dialogs that the main window's commands open but that live in their
// own windows. Whoever owns a dialog sets its opener; a command whose opener
// is not set stays disabled. Each opener shows its dialog modally and
// returns when it has closed.
struct MainWindowDialogs {
    // The package file chosen to import; empty when cancelled.
    std::function<QString()> importGame;
    // The folder chosen to import (normalised); empty when cancelled.
    std::function<QString()> importFolder;
    // The creation wizard over the catalogue (it appends the new game).
    std::function<void(Catalogue &)> createGame;
    // The zip file to archive the installed game into; empty when cancelled.
    std::function<QString(const GameHandle &)> archiveGame;
    // The install dialog: sets the game's install request, install folder
    // and, for "install and play", its play request.
    std::function<void(const GameHandle &)> installGame;
    // The game options dialog (sets the redump request to save into the
    // package too).
    std::function<void(const GameHandle &, Catalogue &)> gameOptions;
    std::function<void()> defaultOptions;
    std::function<void()> about;
    // The language editor; createMode for a new language.
    std::function<void(AvailableLanguages &, bool createMode)> languageEditor;
};
