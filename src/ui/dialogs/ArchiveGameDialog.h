#pragma once

#include "ui/dialogs/PathDialog.h"

class Game;

// Asks for the zip file into which an installed game is archived. It opens
// on the game's own package; OK takes an absolute path ending in ".zip"
// that is not a folder, and asks before an existing file is overwritten.
class ArchiveGameDialog : public PathDialog {
    Q_OBJECT

public:
    explicit ArchiveGameDialog(QWidget *parent = nullptr);

    // The game to archive; its package file is the first text.
    void setGame(Game *game);

    // Shows the dialog modally for the game: the chosen zip file, or empty
    // text when cancelled.
    static QString askForArchive(Game &game, QWidget *parent = nullptr);

protected:
    QString acceptedPath(const QString &text) override;
    void browse() override;
};
