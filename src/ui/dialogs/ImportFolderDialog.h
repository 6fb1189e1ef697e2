#pragma once

#include "ui/dialogs/PathDialog.h"

// Asks for a folder whose packages are all to be imported. OK takes an
// existing folder and gives it normalised, with one trailing "/".
class ImportFolderDialog : public PathDialog {
    Q_OBJECT

public:
    explicit ImportFolderDialog(QWidget *parent = nullptr);

    // Shows the dialog modally: the chosen folder, or empty text when
    // cancelled.
    static QString askForFolder(QWidget *parent = nullptr);

protected:
    QString acceptedPath(const QString &text) override;
    void browse() override;
};
