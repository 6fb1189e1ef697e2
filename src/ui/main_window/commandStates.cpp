/*
 * Works out, from a description of the window's situation, whether each menu item and toolbar
 * button is enabled and pressed, and what text it shows, keyed by the control's object name.
 * compute fills one hash through two helpers: set for menu items, and button, which adds the
 * toolbar's tooltip and pressed rules. filterControls pairs each list filter with its menu item,
 * its button and the messages both show.
 */
#include "ui/main_window/commandStates.h"

#include "language/currentMessage.h"
#include "ui/main_window/listViewMessages.h"
#include "ui/main_window/mainWindowMessages.h"

namespace commandStates {

namespace {

// Appends three dots to a message, the caption form of a menu item that opens a window.
QString dots(int message) {
    return currentMessage(message) + QStringLiteral("...");
}

} // namespace

// A reference to a fixed array lets callers loop over it and keeps its size of seven known at
// compile time. Each row gives the menu name, the button name, the filter flag, the caption
// message and the message shown while the filter is on.
const filterControl (&filterControls())[7] {
    static const filterControl controls[7] = {
        {"filterForFavouriteMenu", "filterForFavouriteButton", listFlag::favourite, 31, 39},
        {"filterForInstalledMenu", "filterForInstalledButton", listFlag::installed, 30, 40},
        {"filterForScummVMMenu", "filterForScummVMButton", listFlag::scummVM, 28, 41},
        {"filterForDosboxMenu", "filterForDosboxButton", listFlag::dosbox, 27, 42},
        {"filterForWindowsMenu", "filterForWindowsButton", listFlag::windows, 29, 43},
        {"filterForCDMenu", "filterForCDButton", listFlag::cd, 257, 258},
        {"filterForAlphaMenu", "filterForAlphaButton", listFlag::alpha, 32, 44},
    };
    return controls;
}

QHash<QString, controlState> compute(const windowSituation &s) {
    QHash<QString, controlState> states;
    // QHash::insert replaces an existing entry, so a name set twice keeps its last state.
    const auto set = [&states](const char *name, bool enabled, const QString &text,
                               bool pressed = false) {
        states.insert(QString::fromLatin1(name), controlState{enabled, pressed, text});
    };
    const bool game = s.gameShown;
    // Installed and favourite count only while a game is shown, so their flags enable nothing when
    // no game is shown.
    const bool installed = game && s.installed;
    const bool favourite = game && s.favourite;
    // Install or play: playing needs only the game, installing the dialog.
    const bool canInstallOrPlay = game && (installed || s.installGameDialog);

    // Always there (when their dialog exists).
    set("addGameMenu", s.importGameDialog, currentMessage(85));
    set("addFolderMenu", s.importFolderDialog, currentMessage(86));
    set("createGameMenu", s.createGameDialog, currentMessage(87));
    set("exitMenu", true, currentMessage(88));
    set("emulatorsOptionsMenu", true, currentMessage(33));
    set("defaultOptionsMenu", s.defaultOptionsDialog, dots(34));
    // Alt and "?" open it as well.
    set("aboutMenu", s.aboutDialog, QStringLiteral("&?"));
    set("modifyLanguageMenu", s.languageEditor && !s.builtinLanguageChosen, dots(141));
    set("createNewLanguageMenu", s.languageEditor, dots(125));
    set("refreshListMenu", true, currentMessage(mainWindowMessages::msgRefreshList));
    // Finding narrows the list, and widens it again when nothing is shown.
    set("findGameMenu", !s.catalogueEmpty, currentMessage(mainWindowMessages::msgFindGame));
    set("gridViewMenu", true, currentMessage(listViewMessages::msgGridView), s.gridView);

    // The current game's commands, in the menu bar and the pop-up menu.
    const QString installOrPlay = currentMessage(installed ? 37 : 90);
    const QString favouriteCaption = currentMessage(favourite ? 36 : 96);
    // The same six commands are set twice: once under their own names and once under the pop-up
    // menu's names.
    for (const char *prefix : {"", "popup"}) {
        const auto named = [prefix](const char *name) {
            QByteArray full(prefix);
            if (full.isEmpty())
                return QByteArray(name);
            // For example, "popup" and "installOrPlayMenu" give "popupInstallOrPlayMenu".
            full += QByteArray(name).left(1).toUpper() + QByteArray(name).mid(1);
            return full;
        };
        set(named("installOrPlayMenu").constData(), canInstallOrPlay, installOrPlay);
        set(named("gameSetupMenu").constData(), installed, currentMessage(91));
        set(named("uninstallGameMenu").constData(), installed, currentMessage(92));
        set(named("removeGameFromListMenu").constData(), game, currentMessage(94));
        set(named("addToFavouriteMenu").constData(), game, favouriteCaption);
        set(named("configureGameMenu").constData(), game && s.gameOptionsDialog, dots(98));
    }
    set("archiveGameMenu", installed && s.archiveGameDialog, dots(233));
    set("uninstallAllMenu", s.installedCount > 0, currentMessage(93));
    set("emptyListMenu", !s.catalogueEmpty, currentMessage(95));

    // Toolbar: the tooltip is empty on a disabled game button.
    const auto button = [&](const char *name, bool enabled, const QString &tip,
                            bool pressed = false) {
        // A button also shows pressed while its name is in s.running, but only when it is enabled.
        const bool running = s.running.contains(QString::fromLatin1(name));
        set(name, enabled, enabled ? tip : QString(QStringLiteral("")),
            enabled && (pressed || running));
    };
    button("addGameButton", s.importGameDialog, currentMessage(85));
    button("addFolderButton", s.importFolderDialog, currentMessage(86));
    button("createGameButton", s.createGameDialog, currentMessage(87));
    button("archiveGameButton", installed && s.archiveGameDialog, dots(233));
    // While the game is installed, the button shows pressed and takes a different tooltip message.
    button("installGameButton", game && (installed || s.installGameDialog),
           currentMessage(installed ? 60 : 108), installed);
    // The menu item opens a window and says so with "..."; the button's
    // tooltip names the command only.
    button("configureGameButton", game && s.gameOptionsDialog, currentMessage(98));
    button("playGameButton", installed, currentMessage(37));
    button("setupGameButton", installed, currentMessage(91));
    button("removeGameButton", game, currentMessage(109));
    button("addToFavouriteButton", game, favouriteCaption, favourite);
    button("aboutButton", s.aboutDialog, QStringLiteral("About"));

    // Filters: usable unless the catalogue is empty.
    for (const filterControl &control : filterControls()) {
        // A set flag shows as off while the catalogue is empty, matching the disabled control.
        const bool on = listFilters::isSet(s.flags, control.flag) && !s.catalogueEmpty;
        set(control.menu, !s.catalogueEmpty, currentMessage(control.caption), on);
        // While the filter is on, the button's tooltip switches to the control's whenOn message.
        // The menu item keeps its caption.
        button(control.button, !s.catalogueEmpty,
               currentMessage(on ? control.whenOn : control.caption), on);
    }
    return states;
}

} // namespace commandStates
