#pragma once

#include <QDialog>

// The about box: the program's name and version, the versions of Qt, libzip,
// zlib and libdeflate in use, and the emulators found with their paths.
class aboutForm : public QDialog {
    Q_OBJECT

public:
    explicit aboutForm(QWidget *parent = nullptr);

    // Shows the box modally.
    static void showModal(QWidget *parent);

    // The program's version as the caption shows it.
    static QString versionText();
};
