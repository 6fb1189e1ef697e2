/*
 * Fills the main window's table of dialog callbacks. Each lambda opens one of the program's
 * dialogs with owner as its parent. The window reaches these dialogs only through the returned
 * MainWindowDialogs.
 */
#include "ui/main_window/StandardDialogs.h"

#include "ui/dialogs/AboutDialog.h"
#include "ui/dialogs/ArchiveGameDialog.h"
#include "ui/dialogs/CreateGameWizard.h"
#include "ui/dialogs/GameOptionsDialog.h"
#include "ui/dialogs/ImportFolderDialog.h"
#include "ui/dialogs/ImportGameDialog.h"
#include "ui/dialogs/InstallGameDialog.h"
#include "ui/dialogs/LanguageSetupDialog.h"
#include "ui/dialogs/ProgramOptionsDialog.h"

MainWindowDialogs standardDialogs(QWidget *owner) {
    // Every lambda captures the owner pointer by value, so the table may be used only while that
    // widget exists.
    MainWindowDialogs dialogs;
    dialogs.importGame = [owner] { return ImportGameDialog::askForPackage(owner); };
    dialogs.importFolder = [owner] { return ImportFolderDialog::askForFolder(owner); };
    // The wizard writes the package and adds the game itself.
    dialogs.createGame = [owner](Catalogue &games) { CreateGameWizard::createGame(games, owner); };
    // The game handle is dereferenced here and in installGame, so callers must pass a non-null
    // handle.
    dialogs.archiveGame = [owner](const GameHandle &game) {
        return ArchiveGameDialog::askForArchive(*game, owner);
    };
    dialogs.installGame = [owner](const GameHandle &game) {
        InstallGameDialog::askInstallFolder(*game, owner);
    };
    dialogs.gameOptions = [owner](const GameHandle &game, Catalogue &games) {
        GameOptionsDialog::edit(owner, games, game);
    };
    dialogs.defaultOptions = [owner] { ProgramOptionsDialog::edit(owner); };
    dialogs.about = [owner] { AboutDialog::showModal(owner); };
    dialogs.languageEditor = [owner](AvailableLanguages &languages, bool createMode) {
        LanguageSetupDialog::edit(owner, languages, createMode);
    };
    return dialogs;
}
