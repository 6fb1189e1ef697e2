/*
 * Turns a WindowSituation into the state table of every menu item and toolbar button, keyed by
 * object name. compute fills the table in a fixed order: the commands that are always there, then
 * the current game's commands once for the menu bar and once with a "popup" prefix, then the
 * toolbar buttons, and last one menu item and one button per entry of filterControls. Nothing is
 * kept between calls; the caller passes the whole situation each time and applies the returned
 * hash.
 */
#include "ui/main_window/CommandStates.h"

#include "language/CurrentMessage.h"
#include "language/Message.h"

namespace commandStates {

namespace {

// Captions of commands that open a window end in three dots.
QString dots(Message::Id message) {
    return currentMessage(message) + QStringLiteral("...");
}

} // namespace

// One static table, built on the first call and shared by every later call, returned by reference
// so that its length of 7 stays part of the type.
const FilterControl (&filterControls())[7] {
    static const FilterControl controls[7] = {
        {"filterForFavouriteMenu", "filterForFavouriteButton", ListFlag::favourite,
         Message::ShowOnlyFavouriteGames, Message::StopFavouritesFilter},
        {"filterForInstalledMenu", "filterForInstalledButton", ListFlag::installed,
         Message::ShowOnlyInstalledGames, Message::StopInstalledFilter},
        {"filterForScummVMMenu", "filterForScummVMButton", ListFlag::scummVM,
         Message::ShowOnlyScummvmGames, Message::StopScummvmFilter},
        {"filterForDosboxMenu", "filterForDosboxButton", ListFlag::dosbox,
         Message::ShowOnlyDosboxGames, Message::StopDosboxFilter},
        {"filterForWindowsMenu", "filterForWindowsButton", ListFlag::windows,
         Message::ShowOnlyWindowsGames, Message::StopWindowsFilter},
        {"filterForCDMenu", "filterForCDButton", ListFlag::cd, Message::ShowOnlyCdromGames,
         Message::StopCdromFilter},
        {"filterForAlphaMenu", "filterForAlphaButton", ListFlag::alpha, Message::SortAlphabetically,
         Message::StopSorting},
    };
    return controls;
}

QHash<QString, ControlState> compute(const WindowSituation &s) {
    QHash<QString, ControlState> states;
    const auto set = [&states](const char *name, bool enabled, const QString &text,
                               bool pressed = false) {
        // insert replaces an earlier entry with the same name, so each name must be set only once.
        states.insert(QString::fromLatin1(name), ControlState{enabled, pressed, text});
    };
    const bool game = s.gameShown;
    // Installed and favourite count only while a game is shown, so a leftover flag with no
    // selection enables nothing.
    const bool installed = game && s.installed;
    const bool favourite = game && s.favourite;
    // Install or play: playing needs only the game, installing the dialog.
    const bool canInstallOrPlay = game && (installed || s.installGameDialog);

    // Always there (when their dialog exists).
    set("addGameMenu", s.importGameDialog, currentMessage(Message::ImportGameMenu));
    set("addFolderMenu", s.importFolderDialog, currentMessage(Message::ImportFolderMenu));
    set("createGameMenu", s.createGameDialog, currentMessage(Message::CreateGameMenu));
    set("exitMenu", true, currentMessage(Message::Quit));
    set("emulatorsOptionsMenu", true, currentMessage(Message::SetUpEmulators));
    set("defaultOptionsMenu", s.defaultOptionsDialog, dots(Message::DefaultOptions));
    // Alt and "?" open it as well.
    set("aboutMenu", s.aboutDialog, QStringLiteral("&?"));
    set("modifyLanguageMenu", s.languageEditor && !s.builtinLanguageChosen,
        dots(Message::EditLanguage));
    set("createNewLanguageMenu", s.languageEditor, dots(Message::CreateLanguage));
    set("refreshListMenu", true, currentMessage(Message::RefreshList));
    // Finding narrows the list, and widens it again when nothing is shown.
    set("findGameMenu", !s.catalogueEmpty, currentMessage(Message::FindGame));
    set("gridViewMenu", true, currentMessage(Message::GridView), s.gridView);

    // The current game's commands, in the menu bar and the pop-up menu.
    const QString installOrPlay =
        currentMessage(installed ? Message::Play : Message::InstallOrPlay);
    const QString favouriteCaption =
        currentMessage(favourite ? Message::RemoveFromFavourites : Message::AddToFavourites);
    for (const char *prefix : {"", "popup"}) {
        // Builds the pop-up name from the menu-bar name: with the prefix "popup",
        // "installOrPlayMenu" becomes "popupInstallOrPlayMenu"; with the empty prefix the name
        // stays as it is.
        const auto named = [prefix](const char *name) {
            QByteArray full(prefix);
            if (full.isEmpty())
                return QByteArray(name);
            full += QByteArray(name).left(1).toUpper() + QByteArray(name).mid(1);
            return full;
        };
        set(named("installOrPlayMenu").constData(), canInstallOrPlay, installOrPlay);
        set(named("gameSetupMenu").constData(), installed, currentMessage(Message::RunSetup));
        set(named("uninstallGameMenu").constData(), installed,
            currentMessage(Message::UninstallGameMenu));
        set(named("removeGameFromListMenu").constData(), game,
            currentMessage(Message::RemoveGameMenu));
        set(named("addToFavouriteMenu").constData(), game, favouriteCaption);
        set(named("configureGameMenu").constData(), game && s.gameOptionsDialog,
            dots(Message::GameSettings));
    }
    set("archiveGameMenu", installed && s.archiveGameDialog, dots(Message::ArchiveGame));
    set("uninstallAllMenu", s.installedCount > 0, currentMessage(Message::UninstallAllGamesMenu));
    set("emptyListMenu", !s.catalogueEmpty, currentMessage(Message::EmptyListMenu));

    // Toolbar: the tooltip is empty on a disabled game button.
    const auto button = [&](const char *name, bool enabled, const QString &tip,
                            bool pressed = false) {
        // A button whose command is listed in running shows pressed, but only while it is enabled.
        // A disabled button gets an empty but non-null tooltip, because a null text would leave
        // its old tooltip in place.
        const bool running = s.running.contains(QString::fromLatin1(name));
        set(name, enabled, enabled ? tip : QString(QStringLiteral("")),
            enabled && (pressed || running));
    };
    button("addGameButton", s.importGameDialog, currentMessage(Message::ImportGameMenu));
    button("addFolderButton", s.importFolderDialog, currentMessage(Message::ImportFolderMenu));
    button("createGameButton", s.createGameDialog, currentMessage(Message::CreateGameMenu));
    button("archiveGameButton", installed && s.archiveGameDialog, dots(Message::ArchiveGame));
    // The install button doubles as uninstall: for an installed game it shows pressed and its
    // tooltip names uninstalling.
    button("installGameButton", game && (installed || s.installGameDialog),
           currentMessage(installed ? Message::UninstallGame : Message::InstallGame), installed);
    // The menu item opens a window and says so with "..."; the button's
    // tooltip names the command only.
    button("configureGameButton", game && s.gameOptionsDialog,
           currentMessage(Message::GameSettings));
    button("playGameButton", installed, currentMessage(Message::Play));
    button("setupGameButton", installed, currentMessage(Message::RunSetup));
    button("removeGameButton", game, currentMessage(Message::RemoveGame));
    button("addToFavouriteButton", game, favouriteCaption, favourite);
    button("aboutButton", s.aboutDialog, QStringLiteral("About"));

    // Filters: usable unless the catalogue is empty.
    for (const FilterControl &control : filterControls()) {
        // A filter shows as on only when its flag is set and the catalogue has games; an empty
        // catalogue disables every filter and shows it off, whatever the flags hold.
        const bool on = listFilters::isSet(s.flags, control.flag) && !s.catalogueEmpty;
        set(control.menu, !s.catalogueEmpty, currentMessage(control.caption), on);
        // The menu item keeps its caption and shows the state by its check mark, while the
        // button's tooltip switches to the text for stopping the filter.
        button(control.button, !s.catalogueEmpty,
               currentMessage(on ? control.whenOn : control.caption), on);
    }
    return states;
}

} // namespace commandStates
