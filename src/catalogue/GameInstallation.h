#pragma once

#include <QString>

class Game;
class OperationProgress;

// Installing one game of the catalogue: its package extracted into its
// install folder, and that folder deleted again. The record only says where
// and whether; this is what touches the disk.
class GameInstallation {
public:
    explicit GameInstallation(Game &game);

    // Extracts the package into the install folder and marks the game
    // installed; the package information file is then deleted from the
    // folder under the name it has in the package. False when the package
    // could not be opened or extracted (what came out stays for the caller,
    // see InstallRollback). The extraction steps progress.
    [[nodiscard]] bool install(OperationProgress *progress = nullptr);
    // Deletes the install folder with the guarded delete, and its parent
    // when that is left empty and not protected. A folder that holds more
    // than the game (isKeptInstallFolder) is not touched; the user is told.
    // Whatever happened, the game is then not installed and has no install
    // folder. True when the folder is gone; when it could not be deleted the
    // user has been told.
    [[nodiscard]] bool uninstall();
    // Extracts the whole package into folder; true when opening and
    // extracting both succeeded.
    [[nodiscard]] bool extractFiles(const QString &folder);

private:
    Game &m_game;
};
