/*
 * Runs a four-page wizard that gathers a new game's source and package paths, name, description,
 * picture and launch parameters, turns the widgets into a NewGameRequest and builds the game on
 * Finish. Each page is a CreateGamePage that asks isPageComplete for its button state, and the
 * widgets' change signals call refreshComplete so the wizard asks again. m_loaded guards the
 * handlers: while the code fills combos or shows a copied request it is false, so those changes
 * trigger no emulator rules or configuration copies. createGame sets the catalogue with setGames
 * before exec and returns the built game.
 */
#include "ui/dialogs/CreateGameWizard.h"

#include "catalogue/GameCreationRules.h"
#include "catalogue/NewGameBuilder.h"
#include "language/CurrentMessage.h"
#include "language/Message.h"
#include "platform/OperationProgress.h"
#include "platform/UserInterface.h"
#include "settings/Settings.h"
#include "ui/PathField.h"
#include "ui/WindowPlacement.h"
#include "util/FilesUtils.h"
#include "util/FoldersUtils.h"
#include "util/Utils.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWizardPage>

// A page whose Next or Fine is enabled by the wizard's rule for it.
class CreateGamePage : public QWizardPage {
public:
    // The page holds the wizard and its own id, so every page's completion rule stays in the one
    // switch in isPageComplete.
    CreateGamePage(CreateGameWizard *form, int id) : QWizardPage(form), m_form(form), m_id(id) {}
    bool isComplete() const override { return m_form->isPageComplete(m_id); }
    // QWizard reads isComplete again only after completeChanged, so each input that a page rule
    // reads has to call this when it changes.
    void refreshComplete() { emit completeChanged(); }

private:
    CreateGameWizard *m_form;
    int m_id;
};

namespace {

// Labels are plain text and word-wrapped because setCaptions fills them with messages from the
// current language.
QLabel *plainLabel(const QString &name, QWidget *parent) {
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// Makes a widget of type T with the given object name; the Qt parent owns and deletes it.
template <typename T> T *named(const QString &name, QWidget *parent) {
    auto *widget = new T(parent);
    widget->setObjectName(name);
    return widget;
}

const QString zipFilter() {
    return currentMessage(Message::ZipFiles) + QStringLiteral(" (*.zip);*.zip");
}

// The emulators offered, in the list's order.
const QList<LoaderKind> &emulators() {
    // The emulator combo's rows follow this list: row i is emulators().at(i), and every reader
    // maps index -1, no choice, to LoaderKind::none.
    static const QList<LoaderKind> list = {LoaderKind::dosbox, LoaderKind::scummVM,
                                           LoaderKind::windows};
    return list;
}

} // namespace

CreateGameWizard::CreateGameWizard(QWidget *parent) : QWizard(parent) {
    setObjectName(QStringLiteral("createGameForm"));
    // Modal to its owner only: the progress window of the build is a window
    // of its own, and its Cancel button must stay within reach.
    setWindowModality(Qt::WindowModal);
    setOption(QWizard::HaveHelpButton, false);

    // m_pages is filled in id order and indexed by page id, so m_pages.at(id) is that id's page
    // only while the ids run consecutively from 0.
    for (int id = sourcePage; id <= parametersPage; ++id)
        m_pages.append(new CreateGamePage(this, id));
    auto fill = [](CreateGamePage *page, QWidget *frame) {
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(frame);
    };
    // The make functions create every widget that setCaptions and the rest of the constructor use,
    // so they must run first.
    fill(m_pages.at(sourcePage), makeSourcePage());
    fill(m_pages.at(generalPage), makeGeneralPage());
    fill(m_pages.at(snapPage), makeSnapPage());
    fill(m_pages.at(parametersPage), makeParametersPage());
    // Explicit ids keep currentId() equal to these constants, which validateCurrentPage switches
    // on.
    for (int id = sourcePage; id <= parametersPage; ++id)
        setPage(id, m_pages.at(id));

    button(QWizard::NextButton)->setObjectName(QStringLiteral("nextCommand"));
    button(QWizard::BackButton)->setObjectName(QStringLiteral("previousCommand"));
    button(QWizard::FinishButton)->setObjectName(QStringLiteral("okCommand"));
    button(QWizard::CancelButton)->setObjectName(QStringLiteral("cancelCommand"));
    setCaptions();

    // The picture chooser first opens in the Snaps folder under the hard-disk path from the
    // settings; changeSnap then moves it to the folder of the last picture chosen.
    m_pictureFolder = normalizeFolderPath(Settings::instance().getHardDiskPelmaroPath()) +
                      QStringLiteral("Snaps/");
    m_scummVMIdCombo->addItems(scummVMIdentifiers());
    // Starting with no ScummVM id selected; applyEmulatorStates picks the first id once
    // LoaderKind::scummVM is chosen.
    m_scummVMIdCombo->setCurrentIndex(-1);
    m_inputPathText->setText(defaultGameSourcePath());
    m_outputPathText->setText(defaultGamePackagePath());
    m_lastSource = m_inputPathText->text();
    m_lastPackage = m_outputPathText->text();
    // Called directly here, with no emulator chosen: the game command line stays enabled, while
    // the bootable check, the id combo, the CD-ROM options and the image field are disabled.
    applyEmulatorStates();
    // From here on, user changes to the emulator, the message check and the configuration combo
    // run their full handlers.
    m_loaded = true;
    // Room for the parameters page, the fullest, without squeezed rows.
    setMinimumSize(660, 580);
    adjustSize();
    centreOnScreen(this);
}

QWidget *CreateGameWizard::makeSourcePage() {
    auto *frame = named<QGroupBox>(QStringLiteral("mainWizardFrame"), this);
    m_mainWizardLabel = plainLabel(QStringLiteral("mainWizardLabel"), frame);
    m_zipFileOption = named<QRadioButton>(QStringLiteral("zipFileOption"), frame);
    m_folderOption = named<QRadioButton>(QStringLiteral("folderOption"), frame);
    m_zipFileOption->setChecked(true);
    m_inputPathText = named<QLineEdit>(QStringLiteral("inputPathText"), frame);
    m_browseForInput = named<QPushButton>(QStringLiteral("browseForInputCommand"), frame);
    m_outputZipFileLabel = plainLabel(QStringLiteral("outputZipFileLabel"), frame);
    m_outputPathText = named<QLineEdit>(QStringLiteral("outputPathText"), frame);
    m_browseForOutput = named<QPushButton>(QStringLiteral("browseForOutputCommand"), frame);
    m_clickNextLabel = plainLabel(QStringLiteral("clickNextToContinueLabel"), frame);
    makePathField(m_inputPathText);
    makePathField(m_outputPathText);

    auto *layout = new QGridLayout(frame);
    layout->addWidget(m_mainWizardLabel, 0, 0, 1, 2);
    auto *options = new QHBoxLayout;
    options->addWidget(m_zipFileOption);
    options->addWidget(m_folderOption);
    options->addStretch(1);
    layout->addLayout(options, 1, 0, 1, 2);
    layout->addWidget(m_inputPathText, 2, 0);
    layout->addWidget(m_browseForInput, 2, 1);
    layout->addWidget(m_outputZipFileLabel, 3, 0, 1, 2);
    layout->addWidget(m_outputPathText, 4, 0);
    layout->addWidget(m_browseForOutput, 4, 1);
    // Row 5 takes the spare height, which keeps the Next hint at the bottom of the page.
    layout->setRowStretch(5, 1);
    layout->addWidget(m_clickNextLabel, 6, 0, 1, 2);

    // Both paths feed the source page's rule, which needs each of them non-blank after trimming.
    auto pathChanged = [this] { m_pages.at(sourcePage)->refreshComplete(); };
    connect(m_inputPathText, &QLineEdit::textChanged, this, pathChanged);
    connect(m_outputPathText, &QLineEdit::textChanged, this, pathChanged);
    // textEdited fires for the user's typing but not for setText, so only typing or
    // browseForOutput marks the package as chosen and stops it following the game name.
    connect(m_outputPathText, &QLineEdit::textEdited, this, [this] { m_packageChosen = true; });
    connect(m_browseForInput, &QPushButton::clicked, this, &CreateGameWizard::browseForInput);
    connect(m_browseForOutput, &QPushButton::clicked, this, &CreateGameWizard::browseForOutput);
    return frame;
}

QWidget *CreateGameWizard::makeGeneralPage() {
    auto *page = new QWidget(this);
    m_generalLabel = plainLabel(QStringLiteral("insertGameAndDescriptionLabel"), page);
    auto *frame = named<QGroupBox>(QStringLiteral("generalFrame"), page);
    m_gameNameLabel = plainLabel(QStringLiteral("gameNameLabel"), frame);
    m_gameNameText = named<QLineEdit>(QStringLiteral("gameNameText"), frame);
    m_gameNameText->setMaxLength(87);
    m_gameDescriptionLabel = plainLabel(QStringLiteral("gameDescriptionLabel"), frame);
    m_gameDescriptionText = named<QPlainTextEdit>(QStringLiteral("gameDescriptionText"), frame);
    m_gameDescriptionText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *inner = new QVBoxLayout(frame);
    inner->addWidget(m_gameNameLabel);
    inner->addWidget(m_gameNameText);
    inner->addWidget(m_gameDescriptionLabel);
    inner->addWidget(m_gameDescriptionText, 1);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_generalLabel);
    layout->addWidget(frame, 1);
    connect(m_gameNameText, &QLineEdit::textChanged, this, [this](const QString &name) {
        // The package is named after the game until the user names it.
        if (!m_packageChosen)
            m_outputPathText->setText(packagePathForName(m_outputPathText->text(), name));
        // The name also decides the general page's Next button, which needs a name that is not
        // blank.
        m_pages.at(generalPage)->refreshComplete();
    });
    return page;
}

QWidget *CreateGameWizard::makeSnapPage() {
    auto *page = new QWidget(this);
    m_snapLabel = plainLabel(QStringLiteral("snapLabel"), page);
    auto *frame = named<QGroupBox>(QStringLiteral("snapFrame"), page);
    m_snapImage = named<QLabel>(QStringLiteral("snapImage"), frame);
    // The label has a fixed size and scaled contents, so every picture is stretched to 320 by 240
    // whatever its own proportions.
    m_snapImage->setFixedSize(320, 240);
    m_snapImage->setFrameShape(QFrame::StyledPanel);
    m_snapImage->setScaledContents(true);
    m_changeSnap = named<QPushButton>(QStringLiteral("changeSnapCommand"), frame);
    m_noSnap = named<QPushButton>(QStringLiteral("noSnapCommand"), frame);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_changeSnap);
    buttons->addWidget(m_noSnap);
    buttons->addStretch(1);
    // As in the game options: the picture at the top, the buttons beside it
    // at their own width.
    auto *inner = new QHBoxLayout(frame);
    inner->addWidget(m_snapImage, 0, Qt::AlignTop);
    inner->addSpacing(8);
    inner->addLayout(buttons);
    inner->addStretch(1);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_snapLabel);
    layout->addWidget(frame, 1);
    connect(m_changeSnap, &QPushButton::clicked, this, &CreateGameWizard::changeSnap);
    connect(m_noSnap, &QPushButton::clicked, this, &CreateGameWizard::clearSnap);
    return page;
}

QWidget *CreateGameWizard::makeParametersPage() {
    auto *page = new QWidget(this);
    m_parametersLabel = plainLabel(QStringLiteral("parametersLabel"), page);
    auto *frame = named<QGroupBox>(QStringLiteral("parametersFrame"), page);
    m_importConfigurationLabel = plainLabel(QStringLiteral("importConfigurationLabel"), frame);
    m_configurationsCombo = named<QComboBox>(QStringLiteral("gamesConfigurationsCombo"), frame);
    m_loadFile = named<QPushButton>(QStringLiteral("loadFileCommand"), frame);
    m_emulatorLabel = plainLabel(QStringLiteral("emulatorLabel"), frame);
    m_emulatorCombo = named<QComboBox>(QStringLiteral("emulatorCombo"), frame);
    // Items are added in emulators() order, which keeps each combo row and its LoaderKind in step.
    for (LoaderKind loader : emulators())
        m_emulatorCombo->addItem(loaderText(loader));
    // With no emulator chosen, Finish is decided by canFinishNewGame with LoaderKind::none.
    m_emulatorCombo->setCurrentIndex(-1);
    m_scummVMIdLabel = plainLabel(QStringLiteral("scummvmIdGameNameLabel"), frame);
    m_scummVMIdCombo = named<QComboBox>(QStringLiteral("scummVmIdCombo"), frame);
    m_gameCommandLineLabel = plainLabel(QStringLiteral("gameCommandLineLabel"), frame);
    m_gameCommandLineText = named<QLineEdit>(QStringLiteral("gameCommandLineText"), frame);
    m_setupCommandLineLabel = plainLabel(QStringLiteral("setupCommandLineLabel"), frame);
    m_setupCommandLineText = named<QLineEdit>(QStringLiteral("setupCommandLineText"), frame);
    m_bootableCheck = named<QCheckBox>(QStringLiteral("bootableCheck"), frame);
    m_messageCheck = named<QCheckBox>(QStringLiteral("messageCheck"), frame);
    m_setupAtFirstLaunchCheck =
        named<QCheckBox>(QStringLiteral("executeSetupAtFirstLaunchCheck"), frame);
    m_cdromCheck = named<QCheckBox>(QStringLiteral("cdromCheck"), frame);
    m_physicalDriveOption = named<QRadioButton>(QStringLiteral("physicalDriveOption"), frame);
    m_daemonToolsImageOption = named<QRadioButton>(QStringLiteral("daemonToolsImageOption"), frame);
    m_dosboxImageOption = named<QRadioButton>(QStringLiteral("dosboxImageOption"), frame);
    m_physicalDriveOption->setChecked(true);
    m_imageFileLabel = plainLabel(QStringLiteral("cdromImageFileLabel"), frame);
    m_imageFileText = named<QLineEdit>(QStringLiteral("imageFileText"), frame);

    auto *layout = new QGridLayout(frame);
    int row = 0;
    layout->addWidget(m_importConfigurationLabel, row, 0);
    layout->addWidget(m_configurationsCombo, row, 1);
    layout->addWidget(m_loadFile, row++, 2);
    layout->addWidget(m_emulatorLabel, row, 0);
    layout->addWidget(m_emulatorCombo, row++, 1);
    layout->addWidget(m_scummVMIdLabel, row, 0);
    layout->addWidget(m_scummVMIdCombo, row++, 1);
    layout->addWidget(m_gameCommandLineLabel, row, 0);
    layout->addWidget(m_gameCommandLineText, row++, 1, 1, 2);
    layout->addWidget(m_setupCommandLineLabel, row, 0);
    layout->addWidget(m_setupCommandLineText, row++, 1, 1, 2);
    // One check or option per line: their captions are long in some
    // languages.
    auto *checks = new QGridLayout;
    checks->addWidget(m_bootableCheck, 0, 0);
    checks->addWidget(m_messageCheck, 0, 1);
    checks->addWidget(m_setupAtFirstLaunchCheck, 1, 0, 1, 2);
    checks->setColumnStretch(1, 1);
    layout->addLayout(checks, row++, 0, 1, 3);
    layout->addWidget(m_cdromCheck, row++, 0, 1, 3);
    auto *cdrom = new QVBoxLayout;
    cdrom->setContentsMargins(20, 0, 0, 0);
    cdrom->addWidget(m_physicalDriveOption);
    cdrom->addWidget(m_daemonToolsImageOption);
    cdrom->addWidget(m_dosboxImageOption);
    layout->addLayout(cdrom, row++, 0, 1, 3);
    layout->addWidget(m_imageFileLabel, row, 0);
    layout->addWidget(m_imageFileText, row++, 1, 1, 2);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(row, 1);

    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_parametersLabel);
    outer->addWidget(frame, 1);

    auto refreshFine = [this] { m_pages.at(parametersPage)->refreshComplete(); };
    // The Finish state is refreshed whatever m_loaded is, but the emulator rules run only after
    // loading, because the constructor and showRequest call applyEmulatorStates themselves.
    connect(m_emulatorCombo, &QComboBox::currentIndexChanged, this, [this, refreshFine] {
        if (m_loaded)
            applyEmulatorStates();
        refreshFine();
    });
    connect(m_gameCommandLineText, &QLineEdit::textChanged, this, refreshFine);
    // The message check takes part in the rules, since a checked message unchecks and disables the
    // run-setup check.
    connect(m_messageCheck, &QCheckBox::toggled, this, [this] {
        if (m_loaded)
            applyEmulatorStates();
    });
    // The CD-ROM check and every CD-ROM option decide which options and whether the image field
    // are enabled.
    connect(m_cdromCheck, &QCheckBox::toggled, this, &CreateGameWizard::applyCdromRule);
    for (QRadioButton *option :
         {m_physicalDriveOption, m_daemonToolsImageOption, m_dosboxImageOption})
        connect(option, &QRadioButton::toggled, this, &CreateGameWizard::applyCdromRule);
    // index >= 0 skips the -1 that clear and setCurrentIndex(-1) produce; each item's data is the
    // configuration name to copy.
    connect(m_configurationsCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_loaded && index >= 0)
            copyParametersOf(m_configurationsCombo->itemData(index).toString());
    });
    connect(m_loadFile, &QPushButton::clicked, this, &CreateGameWizard::loadParametersFile);
    return page;
}

void CreateGameWizard::setCaptions() {
    setWindowTitle(currentMessage(Message::CreationWizardTitle));
    setButtonText(QWizard::CancelButton, literalCaption(currentMessage(Message::Cancel)));
    // The arrows are added before literalCaption, so an "&" in the language's word for Next or
    // Back still shows as typed.
    setButtonText(QWizard::NextButton,
                  literalCaption(currentMessage(Message::Next) + QStringLiteral("  >")));
    setButtonText(QWizard::BackButton,
                  literalCaption(QStringLiteral("<  ") + currentMessage(Message::Back)));
    setButtonText(QWizard::FinishButton, literalCaption(currentMessage(Message::Finish)));

    m_mainWizardLabel->setText(currentMessage(Message::WizardIntro) + QLatin1Char('\n') +
                               currentMessage(Message::WizardMakesPackage) +
                               QStringLiteral("\n\n\n") +
                               currentMessage(Message::WizardChooseGameFiles));
    m_zipFileOption->setText(literalCaption(currentMessage(Message::ZipFile)));
    m_folderOption->setText(literalCaption(currentMessage(Message::Folder)));
    m_browseForInput->setText(literalCaption(currentMessage(Message::Browse)));
    m_outputZipFileLabel->setText(currentMessage(Message::WizardChoosePackagePlace));
    m_browseForOutput->setText(literalCaption(currentMessage(Message::Browse)));
    m_clickNextLabel->setText(currentMessage(Message::WizardPressNext));

    m_generalLabel->setText(currentMessage(Message::WizardEnterNameAndDescription) +
                            QLatin1Char('\n') + currentMessage(Message::WizardPressNext));
    // These group boxes have no members and are found by object name, so they must keep the names
    // that makeGeneralPage, makeSnapPage and makeParametersPage give them.
    findChild<QGroupBox *>(QStringLiteral("generalFrame"))
        ->setTitle(currentMessage(Message::GeneralSettings));
    m_gameNameLabel->setText(currentMessage(Message::NameLabel));
    m_gameDescriptionLabel->setText(currentMessage(Message::DescriptionLabel));

    m_snapLabel->setText(currentMessage(Message::WizardChoosePicture) + QLatin1Char('\n') +
                         currentMessage(Message::WizardPressNext));
    findChild<QGroupBox *>(QStringLiteral("snapFrame"))
        ->setTitle(currentMessage(Message::SnapshotSettings));
    m_changeSnap->setText(literalCaption(currentMessage(Message::Change)));
    m_noSnap->setText(literalCaption(currentMessage(Message::None)));

    m_parametersLabel->setText(currentMessage(Message::WizardChooseParameters) + QLatin1Char('\n') +
                               currentMessage(Message::WizardPressFinish));
    findChild<QGroupBox *>(QStringLiteral("parametersFrame"))
        ->setTitle(currentMessage(Message::ParameterSettings));
    m_importConfigurationLabel->setText(currentMessage(Message::LoadParameters));
    m_loadFile->setText(literalCaption(currentMessage(Message::LoadFile)));
    m_emulatorLabel->setText(currentMessage(Message::Emulator));
    m_scummVMIdLabel->setText(currentMessage(Message::ScummvmId));
    // One label serves two captions because the field holds either the game's command line or its
    // boot file; the setup field likewise holds a command line or a message.
    m_gameCommandLineLabel->setText(currentMessage(Message::GameCommandLine) +
                                    QStringLiteral("/\n") + currentMessage(Message::BootFile));
    m_setupCommandLineLabel->setText(currentMessage(Message::SetupCommandLine) +
                                     QStringLiteral("/\n") + currentMessage(Message::SetupMessage));
    m_bootableCheck->setText(literalCaption(currentMessage(Message::Bootable)));
    m_messageCheck->setText(literalCaption(currentMessage(Message::MessageLabel)));
    m_setupAtFirstLaunchCheck->setText(
        literalCaption(currentMessage(Message::RunSetupOnFirstStart)));
    m_cdromCheck->setText(literalCaption(currentMessage(Message::UseCdrom)));
    m_physicalDriveOption->setText(literalCaption(currentMessage(Message::UseCdDrive)));
    m_daemonToolsImageOption->setText(
        literalCaption(currentMessage(Message::MountWithDaemonTools)));
    m_dosboxImageOption->setText(literalCaption(currentMessage(Message::MountWithDosbox)));
    m_imageFileLabel->setText(currentMessage(Message::ImageToMount));
}

// m_loaded is false while the combo is cleared and refilled, so the index changes do not copy a
// configuration.
void CreateGameWizard::setGames(Catalogue *games) {
    m_games = games;
    m_loaded = false;
    m_configurationsCombo->clear();
    if (games != nullptr) {
        QList<ConfigurationChoice> choices = configurationChoices(*games);
        // The choices are sorted case-insensitively by caption, so "alpha" comes before "Beta";
        // each item carries its configuration name as data.
        std::sort(choices.begin(), choices.end(),
                  [](const ConfigurationChoice &a, const ConfigurationChoice &b) {
                      return a.caption.compare(b.caption, Qt::CaseInsensitive) < 0;
                  });
        for (const ConfigurationChoice &choice : std::as_const(choices))
            m_configurationsCombo->addItem(choice.caption, choice.configName);
    }
    m_configurationsCombo->setCurrentIndex(-1);
    m_loaded = true;
}

// Reads every widget into a request; the CD-ROM kind checks the two image options first, so the
// physical drive is the fallback.
NewGameRequest CreateGameWizard::getRequest() const {
    NewGameRequest request;
    request.sourceKind =
        m_folderOption->isChecked() ? GameSourceKind::folder : GameSourceKind::zipFile;
    request.source = m_inputPathText->text();
    request.package = m_outputPathText->text();
    request.name = m_gameNameText->text();
    request.description = m_gameDescriptionText->toPlainText();
    // The picture path is empty while no snap is chosen or after None clears it.
    request.picture = m_picturePath;
    const int emulator = m_emulatorCombo->currentIndex();
    request.loader = emulator >= 0 ? emulators().at(emulator) : LoaderKind::none;
    request.scummVMGameId = m_scummVMIdCombo->currentText();
    request.gameCommandLine = m_gameCommandLineText->text();
    request.setupCommandLine = m_setupCommandLineText->text();
    request.setupIsMessage = m_messageCheck->isChecked();
    request.bootable = m_bootableCheck->isChecked();
    request.runSetupAtFirstLaunch = m_setupAtFirstLaunchCheck->isChecked();
    request.usesCdrom = m_cdromCheck->isChecked();
    request.cdromType = m_dosboxImageOption->isChecked()        ? CdromKind::dosboxImage
                        : m_daemonToolsImageOption->isChecked() ? CdromKind::daemonToolsImage
                                                                : CdromKind::physicalDrive;
    request.cdromImageFile = m_imageFileText->text();
    return request;
}

// Source needs both paths non-blank, general needs a non-blank name, and parameters defers to
// canFinishNewGame with the loader and game command line; the snap page is always complete, so a
// picture is optional.
bool CreateGameWizard::isPageComplete(int page) const {
    switch (page) {
    case sourcePage:
        return !m_inputPathText->text().trimmed().isEmpty() &&
               !m_outputPathText->text().trimmed().isEmpty();
    case generalPage:
        return !m_gameNameText->text().trimmed().isEmpty();
    case parametersPage: {
        const int emulator = m_emulatorCombo->currentIndex();
        return canFinishNewGame(emulator >= 0 ? emulators().at(emulator) : LoaderKind::none,
                                m_gameCommandLineText->text());
    }
    default:
        return true;
    }
}

bool CreateGameWizard::validateCurrentPage() {
    switch (currentId()) {
    case sourcePage:
        // Leaving the source page checks the source and package of the whole request; a false
        // result keeps the wizard on that page.
        return checkGameSourceAndPackage(getRequest());
    case parametersPage:
        // Finish builds the game, and QWizard closes only when build returns true.
        return build();
    default:
        return true;
    }
}

bool CreateGameWizard::build() {
    // Without a catalogue Finish does nothing and the wizard stays open.
    if (m_games == nullptr)
        return false;
    const NewGameRequest request = getRequest();
    if (!checkNewGame(request, *m_games))
        return false;
    OperationProgress progress;
    // The wizard is disabled while buildNewGame runs so its buttons cannot be pressed; being only
    // window-modal, it leaves the progress window usable.
    setEnabled(false);
    m_newGame = buildNewGame(request, *m_games, &progress);
    setEnabled(true);
    // An empty handle means the build failed or was cancelled; isStopped tells the two apart, and
    // the failure's reject is queued with a zero delay so that it runs after validateCurrentPage
    // has returned false.
    if (m_newGame)
        return true;
    // A cancelled build goes back to the wizard; a failed one (already
    // reported) closes it, as nothing more can be done from here.
    if (!progress.isStopped())
        QTimer::singleShot(0, this, &QWizard::reject);
    return false;
}

void CreateGameWizard::browseForInput() {
    const QString start = findExistingAncestor(m_inputPathText->text());
    // The source option picks a zip chooser or a folder chooser; a cancelled chooser leaves the
    // text as it was.
    if (m_zipFileOption->isChecked()) {
        const QString chosen = chooseFile(start, zipFilter(), currentMessage(Message::ChooseFile));
        if (!chosen.isEmpty())
            m_inputPathText->setText(chosen);
    } else {
        const QString chosen = chooseFolder(currentMessage(Message::ChooseGameFilesFolder), start);
        if (!chosen.isEmpty())
            m_inputPathText->setText(normalizeFolderPath(chosen));
    }
    // m_lastSource is updated only for a non-blank text, including one the user typed before
    // browsing and then kept by cancelling.
    if (!m_inputPathText->text().trimmed().isEmpty())
        m_lastSource = m_inputPathText->text();
}

void CreateGameWizard::browseForOutput() {
    const QString chosen =
        chooseFile(findExistingAncestor(getParentFolder(m_outputPathText->text())), zipFilter(),
                   currentMessage(Message::ChooseFile));
    if (chosen.isEmpty())
        return;
    // A browsed package counts as chosen, so later name changes no longer rename it.
    m_packageChosen = true;
    // ".zip" is appended unless the name already ends with it in any case: "game" becomes
    // "game.zip", while "GAME.ZIP" is kept.
    m_outputPathText->setText(chosen.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive)
                                  ? chosen
                                  : chosen + QStringLiteral(".zip"));
    m_lastPackage = m_outputPathText->text();
}

void CreateGameWizard::changeSnap() {
    const QString chosen =
        chooseFile(m_pictureFolder, QStringLiteral("Jpg files;*.jpg|Bmp files;*.bmp"),
                   currentMessage(Message::ChooseFile));
    // A cancelled chooser keeps the picture chosen before.
    if (chosen.isEmpty())
        return;
    const QPixmap picture(chosen);
    // The next chooser opens in this file's folder even if the file fails to load as a picture.
    m_pictureFolder = findExistingAncestor(getParentFolder(chosen));
    // A file that does not load as a picture clears the snap instead of keeping the old one.
    if (picture.isNull()) {
        clearSnap();
        return;
    }
    m_picturePath = chosen;
    m_snapImage->setPixmap(picture);
}

void CreateGameWizard::clearSnap() {
    m_picturePath.clear();
    m_snapImage->clear();
}

void CreateGameWizard::loadParametersFile() {
    if (m_games == nullptr)
        return;
    // The chooser opens in the Games folder under the configuration path from the settings, or its
    // nearest existing ancestor.
    const QString folder =
        normalizeFolderPath(Settings::instance().getHardDiskPelmaroConfigPath()) +
        QStringLiteral("Games/");
    const QString chosen = chooseFile(findExistingAncestor(folder),
                                      QStringLiteral("Pmr files;*.pmr|D-fend files;*.dfn"),
                                      currentMessage(Message::ChooseFile));
    if (chosen.isEmpty())
        return;
    UserInterface &ui = currentUserInterface();
    if (!fileExists(chosen)) {
        ui.showMessage(currentMessage(Message::FileNotFound), QString(), MessageIcon::none);
        return;
    }
    setEnabled(false);
    // The wizard is disabled while the file is read into the catalogue.
    const bool added = m_games->addConfigFile(chosen);
    ui.progressForceUnload();
    setEnabled(true);
    // Both the result and an empty list are checked, because the new configuration is then read
    // from the list's last entry.
    if (!added || m_games->getConfigs().isEmpty()) {
        ui.showMessage(currentMessage(Message::FileHoldsNoConfig), QString(), MessageIcon::none);
        return;
    }
    QString name = m_games->getConfigs().last()->getName();
    // A ".pmr" ending is chopped by 4 characters, so "mygame.pmr" gives "mygame"; the combo shows
    // the file's name and keeps this name as the data that findConfiguration looks up.
    if (name.endsWith(QLatin1String(".pmr"), Qt::CaseInsensitive))
        name.chop(4);
    m_configurationsCombo->addItem(QFileInfo(chosen).fileName(), name);
    // Selecting it copies the parameters.
    m_configurationsCombo->setCurrentIndex(m_configurationsCombo->count() - 1);
}

void CreateGameWizard::copyParametersOf(const QString &configName) {
    if (m_games == nullptr)
        return;
    const GameConfigFile *config = findConfiguration(*m_games, configName);
    if (config == nullptr)
        return;
    // copyParameters edits a request built from the current widgets, and showRequest writes only
    // the parameter widgets back, so the paths, name, description and picture are kept.
    NewGameRequest request = getRequest();
    copyParameters(*config, request);
    showRequest(request);
}

void CreateGameWizard::showRequest(const NewGameRequest &request) {
    // With m_loaded false, the widget changes below run neither the emulator rules nor a
    // configuration copy; the rules are applied once near the end.
    m_loaded = false;
    // indexOf gives -1 for LoaderKind::none or any loader not offered, which clears the emulator
    // choice.
    m_emulatorCombo->setCurrentIndex(int(emulators().indexOf(request.loader)));
    // MatchFixedString compares case-insensitively; an id not in the list gives -1 and clears the
    // id combo.
    const int id = m_scummVMIdCombo->findText(request.scummVMGameId, Qt::MatchFixedString);
    m_scummVMIdCombo->setCurrentIndex(id);
    m_gameCommandLineText->setText(request.gameCommandLine);
    m_setupCommandLineText->setText(request.setupCommandLine);
    m_setupAtFirstLaunchCheck->setChecked(request.runSetupAtFirstLaunch);
    m_bootableCheck->setChecked(request.bootable);
    m_cdromCheck->setChecked(request.usesCdrom);
    switch (request.cdromType) {
    case CdromKind::dosboxImage:
        m_dosboxImageOption->setChecked(true);
        break;
    case CdromKind::daemonToolsImage:
        m_daemonToolsImageOption->setChecked(true);
        break;
    default:
        m_physicalDriveOption->setChecked(true);
        break;
    }
    m_imageFileText->setText(request.cdromImageFile);
    m_messageCheck->setChecked(request.setupIsMessage);
    applyCdromRule();
    // The emulator rules run last and may override copied values: with LoaderKind::scummVM the
    // message check is forced on and run-setup is cleared, whatever the configuration held.
    applyEmulatorStates();
    m_loaded = true;
    // The Finish state is read once more for the final values, because the emulator combo's
    // refresh ran before the command line was set.
    m_pages.at(parametersPage)->refreshComplete();
}

void CreateGameWizard::applyEmulatorStates() {
    const int emulator = m_emulatorCombo->currentIndex();
    const LoaderKind loader = emulator >= 0 ? emulators().at(emulator) : LoaderKind::none;
    const bool scummVM = loader == LoaderKind::scummVM;
    const bool dosbox = loader == LoaderKind::dosbox;
    m_gameCommandLineText->setEnabled(!scummVM);
    if (scummVM) {
        // The blocker stops toggled from running this method again through the message handler
        // while the check is forced on.
        const QSignalBlocker quiet(m_messageCheck);
        m_messageCheck->setChecked(true);
    }
    m_messageCheck->setEnabled(!scummVM);
    // Only LoaderKind::dosbox may be bootable; for any other loader the check is cleared and
    // disabled.
    if (!dosbox)
        m_bootableCheck->setChecked(false);
    m_bootableCheck->setEnabled(dosbox);
    m_scummVMIdCombo->setEnabled(scummVM);
    // LoaderKind::scummVM needs an id, so the first one is selected when none is and the list has
    // any.
    if (scummVM && m_scummVMIdCombo->currentIndex() < 0 && m_scummVMIdCombo->count() > 0)
        m_scummVMIdCombo->setCurrentIndex(0);
    // The image option for LoaderKind::dosbox is valid only with that loader; otherwise the
    // physical drive option takes its place.
    if (!dosbox && m_dosboxImageOption->isChecked())
        m_physicalDriveOption->setChecked(true);
    // This runs before the message rule, so a checked message disables run-setup for any loader;
    // LoaderKind::dosbox with the message checked leaves run-setup unchecked and disabled.
    m_setupAtFirstLaunchCheck->setEnabled(!scummVM);
    if (scummVM)
        m_setupAtFirstLaunchCheck->setChecked(false);
    // The message rule: a setup message is no setup program to run.
    if (m_messageCheck->isChecked()) {
        m_setupAtFirstLaunchCheck->setChecked(false);
        m_setupAtFirstLaunchCheck->setEnabled(false);
    }
    // Applied again because the LoaderKind::dosbox image option's enabled state depends on the
    // loader just set.
    applyCdromRule();
}

void CreateGameWizard::applyCdromRule() {
    const bool cdrom = m_cdromCheck->isChecked();
    const bool dosbox = m_emulatorCombo->currentIndex() >= 0 &&
                        emulators().at(m_emulatorCombo->currentIndex()) == LoaderKind::dosbox;
    m_physicalDriveOption->setEnabled(cdrom);
    m_daemonToolsImageOption->setEnabled(cdrom);
    m_dosboxImageOption->setEnabled(cdrom && dosbox);
    // The image field is enabled only when the CD-ROM is used with an image option, e.g. CD-ROM
    // checked with the daemonToolsImage option checked.
    const bool image = cdrom && !m_physicalDriveOption->isChecked();
    m_imageFileText->setEnabled(image);
    m_imageFileLabel->setEnabled(image);
}

// Returns getNewGame() after exec, whether the wizard finished or was cancelled.
GameHandle CreateGameWizard::createGame(Catalogue &games, QWidget *parent) {
    CreateGameWizard form(parent);
    form.setGames(&games);
    form.exec();
    return form.getNewGame();
}
