#pragma once

#include "ui/dialogs/PathDialog.h"

// Asks for the package file of one game to import. It opens on the last
// import folder (or the program's Data/ZipGames/); OK takes any absolute
// path that is not a folder: whether it is a package is the import's
// business.
class ImportGameDialog : public PathDialog {
    Q_OBJECT

public:
    explicit ImportGameDialog(QWidget *parent = nullptr);

    // Shows the dialog modally: the chosen package path, or empty text when
    // cancelled.
    static QString askForPackage(QWidget *parent = nullptr);

protected:
    QString acceptedPath(const QString &text) override;
    void browse() override;
};
