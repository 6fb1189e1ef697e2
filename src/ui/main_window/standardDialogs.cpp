#include "ui/main_window/standardDialogs.h"

#include "ui/dialogs/aboutForm.h"
#include "ui/dialogs/gameOptionsForm.h"
#include "ui/dialogs/genericOptionsForm.h"
#include "ui/dialogs/languageSetupForm.h"

mainWindowDialogs standardDialogs(QWidget *owner) {
    mainWindowDialogs dialogs;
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
