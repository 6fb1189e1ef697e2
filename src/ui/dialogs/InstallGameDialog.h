#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Game;

// Asks where a game of the catalogue is to be installed. It proposes a free
// folder named after the game, refuses folders that must never become an
// install folder, and says when the game's emulator is missing (Install and
// play is then disabled). It installs nothing: Install sets the game's
// install request and install folder, Install and play also its play
// request; Cancel, Escape and the close box set nothing.
class InstallGameDialog : public QDialog {
    Q_OBJECT

public:
    explicit InstallGameDialog(QWidget *parent = nullptr);

    // The game to install; read at once (captions, emulator, proposal).
    void setGameHandler(Game *game);

    // Shows the dialog modally for the game; true when the user confirmed
    // a folder (the game's request flags and install folder are then set).
    static bool askInstallFolder(Game &game, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void confirm(bool play);
    void browse();

    QGroupBox *m_frame = nullptr;
    QLineEdit *m_folderText = nullptr;
    QPushButton *m_browse = nullptr;
    QPushButton *m_installAndPlay = nullptr;
    QPushButton *m_install = nullptr;
    QPushButton *m_cancel = nullptr;
    QLabel *m_emulatorMissing = nullptr;
    Game *m_game = nullptr;
    QString m_lastAccepted;
};
