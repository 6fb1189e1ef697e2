#pragma once

#include "catalogue/GameOptions.h"

#include <QDialog>
#include <QList>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;

// The game options dialog: one game's name, description, package and
// per-game choices, its snapshot, and its technical parameters, which can
// also come from another game's configuration, a configuration file on disk
// or the game's package. OK validates, then stores everything in the game
// and rewrites its configuration file and snapshot.
class GameOptionsDialog : public QDialog {
    Q_OBJECT

public:
    GameOptionsDialog(Catalogue &games, GameHandle game, QWidget *parent = nullptr);

    // Shows the dialog modally for the game. True when OK stored the edits;
    // the caller then acts on the game's repack request and saves the main
    // configuration file.
    static bool edit(QWidget *parent, Catalogue &games, const GameHandle &game);

    GameOptions &options() { return m_options; }

private:
    QWidget *buildGeneralTab();
    QWidget *buildSnapTab();
    QWidget *buildParametersTab();
    QWidget *buildEmulatorTab();

    void showValues(const GameOptionsValues &values);
    void showParameters(const GameOptionsValues &values);
    GameOptionsValues collectValues() const;
    void fillConfigurations(const QString &selectBaseName);
    void configurationSelected();
    void applyLoaderState();
    void refreshNativeProgramNote();
    void refreshCdromControls();
    void messageToggled();
    LoaderKind currentLoader() const;
    void setLoader(LoaderKind loader);

    // Shows the picture at path; false (and an empty box) when it does not
    // read whole.
    bool showPicture(const QString &path);
    void browseForInputFile();
    void changeSnap();
    void restorePreviousSnap();
    void noSnap();
    void reloadSnapFromZip();
    void reloadParametersFromZip();
    void loadConfigurationFile();
    void okCommandClick();
    // Writes the game's desktop shortcut and says where, or why not.
    void createShortcut();

    GameOptions m_options;
    GameHandle m_game;
    QList<ConfigurationItem> m_items;
    bool m_loaded = false;
    bool m_hadSnapshot = false;
    bool m_inputFileTyped = false;
    SnapshotChoice m_pictureChoice = SnapshotChoice::unchanged;
    QString m_picture;
    QString m_pictureFolder;

    QTabWidget *m_tabs = nullptr;
    QWidget *m_emulatorTab = nullptr;
    QLineEdit *m_name = nullptr;
    QPlainTextEdit *m_description = nullptr;
    QLineEdit *m_inputFile = nullptr;
    QLineEdit *m_installFolder = nullptr;
    QButtonGroup *m_fullScreen = nullptr;
    QButtonGroup *m_sound = nullptr;
    QButtonGroup *m_showGameNotes = nullptr;
    QLabel *m_snapImage = nullptr;
    QPushButton *m_restoreSnap = nullptr;
    QComboBox *m_configurations = nullptr;
    QLabel *m_thisGameParameters = nullptr;
    QComboBox *m_emulator = nullptr;
    QStackedWidget *m_idStack = nullptr;
    QComboBox *m_scummVMId = nullptr;
    QComboBox *m_maskId = nullptr;
    QLineEdit *m_gameCommandLine = nullptr;
    QLineEdit *m_setupCommandLine = nullptr;
    QCheckBox *m_bootable = nullptr;
    QCheckBox *m_network = nullptr;
    QLabel *m_nativeProgram = nullptr;
    QCheckBox *m_message = nullptr;
    QCheckBox *m_firstLaunch = nullptr;
    QCheckBox *m_cdrom = nullptr;
    QRadioButton *m_physicalDrive = nullptr;
    QRadioButton *m_dosboxImage = nullptr;
    QRadioButton *m_daemonToolsImage = nullptr;
    QLabel *m_imageFileLabel = nullptr;
    QLineEdit *m_imageFile = nullptr;
    QLabel *m_emulatorInfo = nullptr;
    QLabel *m_dosboxLinesLabel = nullptr;
    QPlainTextEdit *m_dosboxLines = nullptr;
    QCheckBox *m_storeToInput = nullptr;
    QCheckBox *m_shortcutOnDesktop = nullptr;
};
