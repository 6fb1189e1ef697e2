#pragma once

#include "ui/dialogs/pathDialogForm.h"

class gameClass;

// Asks for the zip file into which an installed game is archived. It opens
// on the game's own package; OK takes an absolute path ending in ".zip"
// that is not a folder, and asks before an existing file is overwritten.
class archiveGameForm : public pathDialogForm {
    Q_OBJECT

public:
    explicit archiveGameForm(QWidget *parent = nullptr);

    // The game to archive; its package file is the first text.
    void setGame(gameClass *game);

    // Shows the dialog modally for the game: the chosen zip file, or empty
    // text when cancelled.
    static QString askForArchive(gameClass &game, QWidget *parent = nullptr);

protected:
    QString acceptedPath(const QString &text) override;
    void browse() override;
};
