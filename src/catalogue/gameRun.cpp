// Running a game: the launch itself lives in launch/launchScripts.
#include "catalogue/gameClass.h"
#include "catalogue/gamesClass.h"
#include "launch/launchScripts.h"

void gameClass::runGame() {
    gameLauncher launcher(*this);
    launcher.run();
}

bool gameClass::writeLaunchScripts() {
    gameLauncher launcher(*this);
    return launcher.writeLaunchScripts();
}

void gamesClass::runCurrentGame() {
    if (const gameHandle game = getCurrentGame())
        game->runGame();
}
