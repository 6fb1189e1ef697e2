#pragma once

#include "language/Message.h"
#include "ui/main_window/ListFilters.h"

#include <QHash>
#include <QSet>
#include <QString>

// What one menu item or toolbar button shows: enabled, pressed (a button's
// pressed look, a menu item's check mark), its caption or tooltip. A null
// text leaves the control's text as it is.
struct ControlState {
    bool enabled = false;
    bool pressed = false;
    QString text;
};

// Everything the command surface depends on.
struct WindowSituation {
    bool gameShown = false; // a line is visible and selected
    bool installed = false; // of the current game
    bool favourite = false; // of the current game
    bool catalogueEmpty = true;
    int installedCount = 0;
    ListFlags flags;
    bool gridView = false; // the games shown as picture tiles
    bool builtinLanguageChosen = true;
    // Which dialogs the program has (see MainWindowDialogs).
    bool importGameDialog = false;
    bool importFolderDialog = false;
    bool createGameDialog = false;
    bool archiveGameDialog = false;
    bool installGameDialog = false;
    bool gameOptionsDialog = false;
    bool defaultOptionsDialog = false;
    bool aboutDialog = false;
    bool languageEditor = false;
    // Buttons whose command is running; they show pressed.
    QSet<QString> running;
};

// The state table of the main window's menus, pop-up menu and toolbar: one
// entry per control, keyed by its object name. Menu entries carry their
// caption, toolbar entries their tooltip.
namespace commandStates {

QHash<QString, ControlState> compute(const WindowSituation &situation);

// The object names of the filter controls, in menu order, with their flag.
struct FilterControl {
    const char *menu;
    const char *button;
    ListFlag flag;
    Message::Id caption; // also the tooltip when off
    Message::Id whenOn;  // tooltip when on
};
const FilterControl (&filterControls())[7];

} // namespace commandStates
