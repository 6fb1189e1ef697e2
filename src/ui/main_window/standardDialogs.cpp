#include "ui/main_window/standardDialogs.h"

#include "ui/dialogs/aboutForm.h"
#include "ui/dialogs/archiveGameForm.h"
#include "ui/dialogs/createGameForm.h"
#include "ui/dialogs/gameOptionsForm.h"
#include "ui/dialogs/genericOptionsForm.h"
#include "ui/dialogs/importFolderForm.h"
#include "ui/dialogs/importGameForm.h"
#include "ui/dialogs/installGameForm.h"
#include "ui/dialogs/languageSetupForm.h"

// Bundles the main window's dialogs as callbacks that all open with owner as their parent, so the
// window can open them without knowing the dialog classes. owner is captured as a plain pointer
// and must still exist when a callback runs.
mainWindowDialogs standardDialogs(QWidget *owner) {
    mainWindowDialogs dialogs;
    // What each ask returns is passed straight back to the caller.
    dialogs.importGame = [owner] { return importGameForm::askForPackage(owner); };
    dialogs.importFolder = [owner] { return importFolderForm::askForFolder(owner); };
    // The wizard writes the package and adds the game itself.
    dialogs.createGame = [owner](gamesClass &games) { createGameForm::createGame(games, owner); };
    // The game handle is dereferenced here and in installGame, so it must not be empty.
    dialogs.archiveGame = [owner](const gameHandle &game) {
        return archiveGameForm::askForArchive(*game, owner);
    };
    dialogs.installGame = [owner](const gameHandle &game) {
        installGameForm::askInstallFolder(*game, owner);
    };
    dialogs.gameOptions = [owner](const gameHandle &game, gamesClass &games) {
        gameOptionsForm::edit(owner, games, game);
    };
    dialogs.defaultOptions = [owner] { genericOptionsForm::edit(owner); };
    dialogs.about = [owner] { aboutForm::showModal(owner); };
    dialogs.languageEditor = [owner](languagesClass &languages, bool createMode) {
        languageSetupForm::edit(owner, languages, createMode);
    };
    return dialogs;
}
