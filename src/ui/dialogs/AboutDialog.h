#pragma once

#include <QDialog>

// The about box: the program's name and version, the versions of Qt, libzip,
// zlib and libdeflate in use, and the emulators found with their paths.
class AboutDialog : public QDialog {
    Q_OBJECT

public:
    explicit AboutDialog(QWidget *parent = nullptr);

    // Shows the box modally.
    static void showModal(QWidget *parent);

    // The program's version as the caption shows it.
    static QString versionText();
};
