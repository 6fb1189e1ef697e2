#pragma once

#include "catalogue/Catalogue.h"
#include "catalogue/NewGameRequest.h"

#include <QWizard>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class CreateGamePage;

// The creation wizard: four pages (the game's files and the package to
// create; name and description; snapshot; launch parameters) that build a
// new package and add its game to the catalogue. Next on the first page
// runs its checks; Fine runs its own, then builds the package with the
// progress window (Cancel stops it, and a cancelled or failed build leaves
// nothing behind). Cancel and Escape close it without creating anything.
class CreateGameWizard : public QWizard {
    Q_OBJECT

public:
    enum PageId { sourcePage, generalPage, snapPage, parametersPage };

    explicit CreateGameWizard(QWidget *parent = nullptr);

    // The catalogue the new game joins; fills the list of configurations
    // whose parameters can be copied.
    void setGames(Catalogue *games);

    // The game built by Fine; null until then (or when nothing was built).
    GameHandle getNewGame() const { return m_newGame; }

    // What the pages hold now.
    NewGameRequest getRequest() const;

    // Shows the wizard modally over the catalogue: the new game (already in
    // the catalogue and current), or null when nothing was created.
    static GameHandle createGame(Catalogue &games, QWidget *parent = nullptr);

protected:
    [[nodiscard]] bool validateCurrentPage() override;

private:
    friend class CreateGamePage;

    QWidget *makeSourcePage();
    QWidget *makeGeneralPage();
    QWidget *makeSnapPage();
    QWidget *makeParametersPage();
    void setCaptions();

    [[nodiscard]] bool isPageComplete(int page) const;
    void browseForInput();
    void browseForOutput();
    void changeSnap();
    void clearSnap();
    void loadParametersFile();
    void copyParametersOf(const QString &configName);
    void applyEmulatorStates();
    void applyCdromRule();
    void showRequest(const NewGameRequest &request);
    [[nodiscard]] bool build();

    Catalogue *m_games = nullptr;
    GameHandle m_newGame;
    bool m_loaded = false;
    QString m_picturePath;
    QString m_pictureFolder;
    QString m_lastSource;
    QString m_lastPackage;
    // The user typed or browsed a package path: the game's name no longer
    // names it.
    bool m_packageChosen = false;
    QList<CreateGamePage *> m_pages;

    QLabel *m_mainWizardLabel = nullptr;
    QRadioButton *m_zipFileOption = nullptr;
    QRadioButton *m_folderOption = nullptr;
    QLineEdit *m_inputPathText = nullptr;
    QPushButton *m_browseForInput = nullptr;
    QLabel *m_outputZipFileLabel = nullptr;
    QLineEdit *m_outputPathText = nullptr;
    QPushButton *m_browseForOutput = nullptr;
    QLabel *m_clickNextLabel = nullptr;

    QLabel *m_generalLabel = nullptr;
    QLabel *m_gameNameLabel = nullptr;
    QLineEdit *m_gameNameText = nullptr;
    QLabel *m_gameDescriptionLabel = nullptr;
    QPlainTextEdit *m_gameDescriptionText = nullptr;

    QLabel *m_snapLabel = nullptr;
    QLabel *m_snapImage = nullptr;
    QPushButton *m_changeSnap = nullptr;
    QPushButton *m_noSnap = nullptr;

    QLabel *m_parametersLabel = nullptr;
    QLabel *m_importConfigurationLabel = nullptr;
    QComboBox *m_configurationsCombo = nullptr;
    QPushButton *m_loadFile = nullptr;
    QLabel *m_emulatorLabel = nullptr;
    QComboBox *m_emulatorCombo = nullptr;
    QLabel *m_scummVMIdLabel = nullptr;
    QComboBox *m_scummVMIdCombo = nullptr;
    QLabel *m_gameCommandLineLabel = nullptr;
    QLineEdit *m_gameCommandLineText = nullptr;
    QLabel *m_setupCommandLineLabel = nullptr;
    QLineEdit *m_setupCommandLineText = nullptr;
    QCheckBox *m_bootableCheck = nullptr;
    QCheckBox *m_messageCheck = nullptr;
    QCheckBox *m_setupAtFirstLaunchCheck = nullptr;
    QCheckBox *m_cdromCheck = nullptr;
    QRadioButton *m_physicalDriveOption = nullptr;
    QRadioButton *m_daemonToolsImageOption = nullptr;
    QRadioButton *m_dosboxImageOption = nullptr;
    QLabel *m_imageFileLabel = nullptr;
    QLineEdit *m_imageFileText = nullptr;
};
