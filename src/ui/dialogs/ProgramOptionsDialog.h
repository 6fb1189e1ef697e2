#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;

// The default options dialog: the defaults for games whose own choice is
// "default", quick mode and the warning about missing packages. It reads the
// settings when it is made and writes them on OK only.
class ProgramOptionsDialog : public QDialog {
    Q_OBJECT

public:
    explicit ProgramOptionsDialog(QWidget *parent = nullptr);

    // Shows the dialog modally; true when OK stored the options.
    static bool edit(QWidget *parent);

private:
    void applyQuickModeRule();
    void okCommandClick();

    QCheckBox *m_fullScreen = nullptr;
    QCheckBox *m_sound = nullptr;
    QCheckBox *m_showGameNotes = nullptr;
    QCheckBox *m_quickMode = nullptr;
    QCheckBox *m_warnIfZipMiss = nullptr;
    QCheckBox *m_playInSandbox = nullptr;
    QPushButton *m_ok = nullptr;
};
