#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The hard-disk folder dialog of a CD/DVD start: welcomes the user, says
// that some files must be copied to a folder on the hard disk, and asks for
// it. It opens on the registered folder, or on the user's data folder
// ~/.local/share/Pelmaro/ when there is none. OK stores the folder
// (normalised, one trailing '/') as the registered folder setting, after
// asking whether an existing folder may be used; Escape stores nothing.
class RegistryKeySelectionDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int formWidth = 656;

    explicit RegistryKeySelectionDialog(QWidget *parent = nullptr);

    // The folder proposed when the registry names none.
    static QString proposedFolder();

private:
    void browseCommandClick();
    void okCommandClick();

    QLabel *m_message = nullptr;
    QGroupBox *m_folderFrame = nullptr;
    QLineEdit *m_path = nullptr;
    QPushButton *m_browse = nullptr;
    QPushButton *m_ok = nullptr;
};
