/*
 * Builds the modal settings dialog for one game. It has a general tab (name, description, package,
 * identifier and three yes/no/default choices), a snapshot tab, a parameters tab, and a fourth tab
 * that is present only for the Dosbox and ScummVM loaders. A GameOptions object, made from the
 * catalogue and the game, supplies the current values and the configuration list; when OK is
 * pressed it also validates and applies what collectValues gathers. m_loaded stays false while the
 * constructor and the fill helpers set widgets, so their signals do not load configurations, run
 * loader rules or mark the package as typed. Snapshot edits are only recorded as a choice and a
 * path until they are applied.
 */
#include "ui/dialogs/GameOptionsDialog.h"

#include "catalogue/GameShortcut.h"
#include "language/CurrentMessage.h"
#include "language/Message.h"
#include "launch/EmulatorsFound.h"
#include "launch/ScummvmEmulator.h"
#include "launch/WindowsCommand.h"
#include "settings/Settings.h"
#include "ui/PathField.h"
#include "ui/WindowPlacement.h"
#include "util/FilesUtils.h"
#include "util/FoldersUtils.h"
#include "util/Utils.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// This is the fixed size of the snapshot box. Pictures are scaled to 4 pixels less each way so
// that they fit inside its frame.
constexpr QSize snapSize(400, 300);

// Labels are set to plain text, so message texts are always shown literally and never read as rich
// text.
QLabel *plainLabel(const QString &text, QWidget *parent, const char *name = nullptr) {
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    if (name != nullptr)
        label->setObjectName(QLatin1String(name));
    return label;
}

// The buttons are not auto-default, so Return in a field reaches OK, the one default button, and
// not whichever button has the focus.
QPushButton *button(Message::Id message, QWidget *parent, const char *name) {
    auto *made = new QPushButton(literalCaption(currentMessage(message)), parent);
    made->setObjectName(QLatin1String(name));
    made->setAutoDefault(false);
    return made;
}

// A frame of three options (yes, no, default) numbered 0, 1, 2.
QGroupBox *choiceFrame(Message::Id title, const char *name, QButtonGroup *group, QWidget *parent) {
    auto *frame = new QGroupBox(currentMessage(title), parent);
    auto *layout = new QVBoxLayout(frame);
    const Message::Id captions[] = {Message::Yes, Message::No, Message::Default};
    for (int i = 0; i < 3; ++i) {
        auto *option = new QRadioButton(literalCaption(currentMessage(captions[i])), frame);
        // The option's index is added to each object name: the No option of the sound frame is
        // "soundRadioOption(1)".
        option->setObjectName(QLatin1String(name) + QStringLiteral("(%1)").arg(i));
        group->addButton(option, i);
        layout->addWidget(option);
    }
    return frame;
}

// choiceIndex and choiceAt undo each other for on, off and byDefault. Any other index, including
// -1 from a group with nothing checked, reads as byDefault.
int choiceIndex(GameChoice choice) {
    return choice == GameChoice::on ? 0 : choice == GameChoice::off ? 1 : 2;
}

GameChoice choiceAt(int index) {
    return index == 0 ? GameChoice::on : index == 1 ? GameChoice::off : GameChoice::byDefault;
}

} // namespace

GameOptionsDialog::GameOptionsDialog(Catalogue &games, GameHandle game, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_options(games, game), m_game(std::move(game)) {
    // The hints leave only a title and a close button. Together with setFixedSize below, they keep
    // the window from being resized.
    setObjectName(QStringLiteral("gameOptionsForm"));
    setModal(true);
    setWindowTitle(currentMessage(Message::SettingsFor) + QLatin1Char(' ') + m_game->getName());

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabStrip"));
    m_tabs->addTab(buildGeneralTab(), QLatin1Char('&') + currentMessage(Message::GeneralTab));
    m_tabs->addTab(buildSnapTab(), QLatin1Char('&') + currentMessage(Message::SnapshotTab));
    m_tabs->addTab(buildParametersTab(), QLatin1Char('&') + currentMessage(Message::ParametersTab));
    // The emulator tab is built now but is added to the strip only by applyLoaderState, depending
    // on the loader.
    m_emulatorTab = buildEmulatorTab();

    m_storeToInput =
        new QCheckBox(literalCaption(currentMessage(Message::AlsoSaveInPackage)), this);
    m_storeToInput->setObjectName(QStringLiteral("storeToInputCheck"));
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("okCommand"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(literalCaption(currentMessage(Message::Cancel)), this);
    cancel->setObjectName(QStringLiteral("cancelCommand"));
    cancel->setAutoDefault(false);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    // OK runs okCommandClick rather than accept, so the dialog stays open when validation refuses
    // the values.
    connect(ok, &QPushButton::clicked, this, &GameOptionsDialog::okCommandClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_storeToInput);
    bottom->addStretch(1);
    bottom->addWidget(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(bottom);

    // Opening: the snapshot, the values, the configurations, then the game's
    // own configuration selected (which fills the parameters).
    m_pictureFolder = Settings::instance().getHardDiskPelmaroPath() + QStringLiteral("Snaps/");
    const QString snapshot = m_game->getSnapFilePath();
    // A snapshot counts only if its path names a regular file that is not empty. This flag later
    // decides what Restore shows and whether None enables Restore.
    m_hadSnapshot =
        !snapshot.isEmpty() && QFileInfo(snapshot).isFile() && QFileInfo(snapshot).size() > 0;
    if (m_hadSnapshot)
        showPicture(snapshot);
    // There is nothing to restore yet. Restore becomes available after Change, after a reload, or
    // after None when a snapshot existed.
    m_restoreSnap->setEnabled(false);
    const GameOptionsValues values = m_options.currentValues();
    showValues(values);
    m_items = m_options.configurations();
    const int own = m_options.ownConfigurationIndex(m_items);
    // The combo is filled while m_loaded is still false, so selecting the game's own configuration
    // here does not load it. configurationSelected is called explicitly once m_loaded is true.
    fillConfigurations(own >= 0 ? m_items.at(own).baseName : QString());
    m_tabs->setCurrentIndex(0);
    m_loaded = true;
    if (own >= 0)
        configurationSelected();
    else
        m_thisGameParameters->setVisible(false);
    // This runs last, after the values are shown, so the loader-dependent enables, the fourth tab
    // and the native-program note all match the loaded loader.
    applyLoaderState();

    // The dialog is at least 640 wide, with the height the layout asks for: a hint of 580x470
    // becomes 640x470.
    setFixedSize(sizeHint().expandedTo(QSize(640, 0)));
    centreOnScreen(this);
}

// A null game returns false without showing anything. Otherwise the result is true only when OK
// passed validation and the values were applied.
bool GameOptionsDialog::edit(QWidget *parent, Catalogue &games, const GameHandle &game) {
    if (!game)
        return false;
    GameOptionsDialog form(games, game, parent);
    return form.exec() == QDialog::Accepted;
}

QWidget *GameOptionsDialog::buildGeneralTab() {
    auto *page = new QWidget;
    auto *frame = new QGroupBox(currentMessage(Message::GeneralSettings), page);
    frame->setObjectName(QStringLiteral("generalFrame"));

    m_name = new QLineEdit(frame);
    m_name->setObjectName(QStringLiteral("gameNameText"));
    m_name->setMaxLength(87);
    m_description = new QPlainTextEdit(frame);
    m_description->setObjectName(QStringLiteral("gameDescriptionText"));
    m_description->setTabChangesFocus(true);
    // The box is five lines of the current font plus 12 pixels high: with a line spacing of 16 it
    // is 92 pixels.
    m_description->setFixedHeight(m_description->fontMetrics().lineSpacing() * 5 + 12);
    m_inputFile = new QLineEdit(frame);
    m_inputFile->setObjectName(QStringLiteral("inputFileText"));
    makePathField(m_inputFile);
    // Only edits the user makes after loading mark the package path as typed. Loading uses
    // setText, which does not fire textEdited, and browsing clears the flag again.
    connect(m_inputFile, &QLineEdit::textEdited, this, [this] {
        if (m_loaded)
            m_inputFileTyped = true;
    });
    auto *browse = button(Message::Browse, frame, "browseForInputFileCommand");
    connect(browse, &QPushButton::clicked, this, &GameOptionsDialog::browseForInputFile);
    auto *package = new QHBoxLayout;
    package->addWidget(m_inputFile, 1);
    package->addWidget(browse);
    m_installFolder = new QLineEdit(frame);
    m_installFolder->setObjectName(QStringLiteral("installFolderText"));
    // The install folder is shown read-only; collectValues never reads it.
    m_installFolder->setReadOnly(true);

    auto *fields = new QFormLayout;
    fields->addRow(plainLabel(currentMessage(Message::NameLabel), frame, "gameNameLabel"), m_name);
    fields->addRow(plainLabel(currentMessage(Message::DescriptionLabel), frame), m_description);
    fields->addRow(plainLabel(currentMessage(Message::PackageLabel), frame), package);
    fields->addRow(plainLabel(currentMessage(Message::InstallFolderLabel), frame), m_installFolder);
    // The identifier that --play takes, and a shortcut that passes it.
    auto *id = new QLineEdit(m_game->getId(), frame);
    id->setObjectName(QStringLiteral("gameIdText"));
    id->setReadOnly(true);
    auto *shortcut =
        new QPushButton(literalCaption(currentMessage(Message::CreateShortcut)), frame);
    shortcut->setObjectName(QStringLiteral("createShortcutCommand"));
    m_shortcutOnDesktop =
        new QCheckBox(literalCaption(currentMessage(Message::ShortcutOnDesktop)), frame);
    m_shortcutOnDesktop->setObjectName(QStringLiteral("shortcutOnDesktopCheck"));
    connect(shortcut, &QPushButton::clicked, this, &GameOptionsDialog::createShortcut);
    auto *identity = new QHBoxLayout;
    identity->addWidget(id, 1);
    identity->addWidget(shortcut);
    identity->addWidget(m_shortcutOnDesktop);
    fields->addRow(plainLabel(currentMessage(Message::GameIdentifier), frame, "gameIdLabel"),
                   identity);

    // The groups belong to the dialog. Their ids 0 to 2 come from choiceFrame, and collectValues
    // reads them back with checkedId.
    m_fullScreen = new QButtonGroup(this);
    m_sound = new QButtonGroup(this);
    m_showGameNotes = new QButtonGroup(this);
    auto *choices = new QHBoxLayout;
    choices->addWidget(
        choiceFrame(Message::FullScreen, "fullScreenradioOption", m_fullScreen, frame));
    choices->addWidget(choiceFrame(Message::Sound, "soundRadioOption", m_sound, frame));
    choices->addWidget(
        choiceFrame(Message::ShowNotes, "showGameNotesRadioOption", m_showGameNotes, frame));
    auto *warning = plainLabel(currentMessage(Message::WindowsGamesIgnoreScreenAndSound), frame,
                               "fullScreenAndSoundWarningLabel");
    warning->setWordWrap(true);

    auto *layout = new QVBoxLayout(frame);
    layout->addLayout(fields);
    layout->addLayout(choices);
    layout->addWidget(warning);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(frame);
    return page;
}

QWidget *GameOptionsDialog::buildSnapTab() {
    auto *page = new QWidget;
    auto *frame = new QGroupBox(currentMessage(Message::SnapshotSettings), page);
    frame->setObjectName(QStringLiteral("snapFrame"));
    m_snapImage = new QLabel(frame);
    m_snapImage->setObjectName(QStringLiteral("snapImage"));
    m_snapImage->setFixedSize(snapSize);
    m_snapImage->setAlignment(Qt::AlignCenter);
    m_snapImage->setFrameShape(QFrame::StyledPanel);
    m_snapImage->setFrameShadow(QFrame::Sunken);
    m_snapImage->setTextFormat(Qt::PlainText);

    m_restoreSnap = button(Message::Restore, frame, "restorePreviousSnapCommand");
    auto *change = button(Message::Change, frame, "changeSnapCommand");
    auto *none = button(Message::None, frame, "noSnapCommand");
    auto *reload = button(Message::ReloadFromPackage, frame, "reloadSnapFromZipCommand");
    connect(m_restoreSnap, &QPushButton::clicked, this, &GameOptionsDialog::restorePreviousSnap);
    connect(change, &QPushButton::clicked, this, &GameOptionsDialog::changeSnap);
    connect(none, &QPushButton::clicked, this, &GameOptionsDialog::noSnap);
    connect(reload, &QPushButton::clicked, this, &GameOptionsDialog::reloadSnapFromZip);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(change);
    buttons->addWidget(none);
    buttons->addWidget(m_restoreSnap);
    buttons->addSpacing(12);
    buttons->addWidget(reload);
    buttons->addStretch(1);

    auto *layout = new QHBoxLayout(frame);
    layout->addWidget(m_snapImage, 0, Qt::AlignTop);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    layout->addStretch(1);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(frame);
    return page;
}

QWidget *GameOptionsDialog::buildParametersTab() {
    auto *page = new QWidget;
    auto *frame = new QGroupBox(currentMessage(Message::ParameterSettings), page);
    frame->setObjectName(QStringLiteral("parametersFrame"));

    m_configurations = new QComboBox(frame);
    m_configurations->setObjectName(QStringLiteral("gamesConfigurationsCombo"));
    m_configurations->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_configurations->setMinimumContentsLength(24);
    // This reacts only after loading; configurationSelected returns at once while m_loaded is
    // false.
    connect(m_configurations, &QComboBox::currentIndexChanged, this,
            &GameOptionsDialog::configurationSelected);
    m_thisGameParameters = plainLabel(
        QLatin1Char('(') + currentMessage(Message::CurrentGameParameters) + QLatin1Char(')'), frame,
        "thisGameParametersLabel");
    auto *reload = button(Message::ReloadFromPackage, frame, "reloadFromZipCommand");
    auto *load = button(Message::LoadFile, frame, "loadFileCommand");
    connect(reload, &QPushButton::clicked, this, &GameOptionsDialog::reloadParametersFromZip);
    connect(load, &QPushButton::clicked, this, &GameOptionsDialog::loadConfigurationFile);
    auto *source = new QHBoxLayout;
    source->addWidget(m_configurations, 1);
    source->addWidget(reload);
    source->addWidget(load);

    m_emulator = new QComboBox(frame);
    m_emulator->setObjectName(QStringLiteral("emulatorCombo"));
    // Each item's data holds its LoaderKind as an int, and currentLoader and setLoader work
    // through that data, not through the row order.
    m_emulator->addItem(QStringLiteral("Dosbox"), int(LoaderKind::dosbox));
    m_emulator->addItem(QStringLiteral("ScummVM"), int(LoaderKind::scummVM));
    m_emulator->addItem(QStringLiteral("Windows"), int(LoaderKind::windows));
    // While values are being shown m_loaded is false, so setLoader does not apply the loader rules
    // halfway through an update.
    connect(m_emulator, &QComboBox::currentIndexChanged, this, [this] {
        if (m_loaded)
            applyLoaderState();
    });
    m_scummVMId = new QComboBox(frame);
    m_scummVMId->setObjectName(QStringLiteral("scummVmIdCombo"));
    // The identifiers are sorted ignoring case. An identifier that showParameters adds later goes
    // at the end, outside this order.
    QStringList ids = GameOptions::scummVMIds();
    ids.sort(Qt::CaseInsensitive);
    m_scummVMId->addItems(ids);
    m_maskId = new QComboBox(frame);
    m_maskId->setObjectName(QStringLiteral("MaskIdCombo"));
    m_maskId->addItem(QString());
    m_maskId->setEnabled(false);
    m_idStack = new QStackedWidget(frame);
    m_idStack->addWidget(m_scummVMId);
    m_idStack->addWidget(m_maskId);
    m_idStack->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *loaderRow = new QHBoxLayout;
    loaderRow->addWidget(m_emulator);
    loaderRow->addSpacing(16);
    loaderRow->addWidget(
        plainLabel(currentMessage(Message::ScummvmId), frame, "scummvmIdGameNameLabel"));
    loaderRow->addWidget(m_idStack, 1);

    m_gameCommandLine = new QLineEdit(frame);
    m_gameCommandLine->setObjectName(QStringLiteral("gameCommandLineText"));
    m_setupCommandLine = new QLineEdit(frame);
    m_setupCommandLine->setObjectName(QStringLiteral("setupCommandLineText"));
    m_bootable = new QCheckBox(literalCaption(currentMessage(Message::Bootable)), frame);
    m_bootable->setObjectName(QStringLiteral("bootableCheck"));
    m_message = new QCheckBox(literalCaption(currentMessage(Message::MessageLabel)), frame);
    m_message->setObjectName(QStringLiteral("messageCheck"));
    connect(m_message, &QCheckBox::toggled, this, &GameOptionsDialog::messageToggled);
    m_firstLaunch =
        new QCheckBox(literalCaption(currentMessage(Message::RunSetupOnFirstStart)), frame);
    m_firstLaunch->setObjectName(QStringLiteral("executeSetupAtFirstLaunchCheck"));
    auto *gameRow = new QHBoxLayout;
    gameRow->addWidget(m_gameCommandLine, 1);
    gameRow->addWidget(m_bootable);
    auto *setupRow = new QHBoxLayout;
    setupRow->addWidget(m_setupCommandLine, 1);
    setupRow->addWidget(m_message);

    m_cdrom = new QCheckBox(literalCaption(currentMessage(Message::UseCdrom)), frame);
    m_cdrom->setObjectName(QStringLiteral("cdromCheck"));
    m_physicalDrive = new QRadioButton(literalCaption(currentMessage(Message::UseCdDrive)), frame);
    m_physicalDrive->setObjectName(QStringLiteral("physicalDriveOption"));
    m_dosboxImage =
        new QRadioButton(literalCaption(currentMessage(Message::MountWithDosbox)), frame);
    m_dosboxImage->setObjectName(QStringLiteral("dosboxImageOption"));
    m_daemonToolsImage =
        new QRadioButton(literalCaption(currentMessage(Message::MountWithDaemonTools)), frame);
    m_daemonToolsImage->setObjectName(QStringLiteral("daemonToolsImageOption"));
    // The physical drive is the default until values are shown. The three radio buttons share the
    // frame as parent, so Qt's auto-exclusive rule keeps only one of them checked.
    m_physicalDrive->setChecked(true);
    // Every toggle of the CD-ROM box or of a mount option works out again which options and the
    // image field are enabled.
    for (QAbstractButton *control :
         {static_cast<QAbstractButton *>(m_cdrom), static_cast<QAbstractButton *>(m_physicalDrive),
          static_cast<QAbstractButton *>(m_dosboxImage),
          static_cast<QAbstractButton *>(m_daemonToolsImage)})
        connect(control, &QAbstractButton::toggled, this, &GameOptionsDialog::refreshCdromControls);
    m_imageFileLabel =
        plainLabel(currentMessage(Message::ImageToMount), frame, "cdromImageFileLabel");
    m_imageFile = new QLineEdit(frame);
    m_imageFile->setObjectName(QStringLiteral("imageFileText"));
    auto *cdOptions = new QHBoxLayout;
    cdOptions->addWidget(m_cdrom);
    cdOptions->addWidget(m_physicalDrive);
    cdOptions->addWidget(m_dosboxImage);
    cdOptions->addWidget(m_daemonToolsImage);
    cdOptions->addStretch(1);

    auto *fields = new QFormLayout;
    fields->addRow(
        plainLabel(currentMessage(Message::LoadParameters), frame, "importConfigurationLabel"),
        source);
    fields->addRow(QString(), m_thisGameParameters);
    fields->addRow(plainLabel(currentMessage(Message::Emulator), frame), loaderRow);
    fields->addRow(plainLabel(currentMessage(Message::GameCommandLine) + QStringLiteral(" /\n") +
                                  currentMessage(Message::BootFile),
                              frame),
                   gameRow);
    fields->addRow(plainLabel(currentMessage(Message::SetupCommandLine) + QStringLiteral(" /\n") +
                                  currentMessage(Message::SetupMessage),
                              frame),
                   setupRow);
    m_nativeProgram =
        plainLabel(currentMessage(Message::NativeProgramOfPackage), frame, "nativeProgramLabel");
    m_nativeProgram->setWordWrap(true);
    m_nativeProgram->hide();
    // Unlike textEdited, textChanged also fires when showParameters sets the text, so the note
    // follows loaded values as well as typing.
    connect(m_gameCommandLine, &QLineEdit::textChanged, this,
            &GameOptionsDialog::refreshNativeProgramNote);
    fields->addRow(QString(), m_nativeProgram);
    fields->addRow(QString(), m_firstLaunch);
    fields->addRow(QString(), cdOptions);
    fields->addRow(m_imageFileLabel, m_imageFile);

    auto *layout = new QVBoxLayout(frame);
    layout->addLayout(fields);
    layout->addStretch(1);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(frame);
    return page;
}

QWidget *GameOptionsDialog::buildEmulatorTab() {
    // The tab is parented to the dialog and hidden, so it lives on while it is out of the strip.
    // Removing it in applyLoaderState does not destroy it.
    auto *page = new QWidget(this);
    page->hide();
    auto *frame = new QGroupBox(page);
    frame->setObjectName(QStringLiteral("emulatorFrame"));
    QString paths;
    // Each emulator that findEmulators reports gets one line: "Path " and its name, then its
    // executable or the not-available text. trimmed drops the last newline.
    for (const EmulatorFound &emulator : findEmulators())
        paths += QStringLiteral("Path ") + emulator.name + QStringLiteral(" = ") +
                 (emulator.executablePath.isEmpty() ? currentMessage(Message::NotAvailable)
                                                    : emulator.executablePath) +
                 QLatin1Char('\n');
    m_emulatorInfo = plainLabel(paths.trimmed(), frame, "emulatorInfoLabel");
    m_emulatorInfo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_dosboxLinesLabel = plainLabel(currentMessage(Message::DosboxSettingsLines), frame);
    m_dosboxLinesLabel->setWordWrap(true);
    m_dosboxLines = new QPlainTextEdit(frame);
    m_dosboxLines->setObjectName(QStringLiteral("dosboxLinesText"));
    m_dosboxLines->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_dosboxLines->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_network = new QCheckBox(literalCaption(currentMessage(Message::NetworkAccess)), frame);
    m_network->setObjectName(QStringLiteral("networkCheck"));
    auto *layout = new QVBoxLayout(frame);
    layout->addWidget(m_emulatorInfo);
    layout->addSpacing(6);
    layout->addWidget(m_dosboxLinesLabel);
    layout->addWidget(m_dosboxLines, 1);
    layout->addWidget(m_network);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(frame);
    return page;
}

void GameOptionsDialog::showValues(const GameOptionsValues &values) {
    m_name->setText(values.name);
    m_description->setPlainText(values.description);
    m_inputFile->setText(values.inputFile);
    m_installFolder->setText(m_game->isInstalled()
                                 ? m_game->getInstallFolder()
                                 : QLatin1Char('(') + currentMessage(Message::NotInstalled) +
                                       QLatin1Char(')'));
    // choiceIndex always gives 0, 1 or 2, so button() finds one of the three options made by
    // choiceFrame.
    m_fullScreen->button(choiceIndex(values.fullScreen))->setChecked(true);
    m_sound->button(choiceIndex(values.sound))->setChecked(true);
    m_showGameNotes->button(choiceIndex(values.showGameNotes))->setChecked(true);
    showParameters(values);
}

void GameOptionsDialog::showParameters(const GameOptionsValues &values) {
    // The flag is saved and cleared so that changing the emulator here does not run
    // applyLoaderState in the middle of the update. It is then restored to its earlier value
    // rather than set to true.
    const bool loaded = m_loaded;
    m_loaded = false;
    setLoader(values.loader);
    if (!values.scummVMGameId.isEmpty()) {
        // MatchFixedString compares the whole text ignoring case, so "ABC" selects a listed "abc".
        int index = m_scummVMId->findText(values.scummVMGameId, Qt::MatchFixedString);
        // An identifier the list lacks is offered too, so that OK keeps it.
        if (index < 0 && ScummvmEmulator::isGameIdentifier(values.scummVMGameId)) {
            m_scummVMId->addItem(values.scummVMGameId);
            index = m_scummVMId->count() - 1;
        }
        // An identifier that is neither listed nor accepted by isGameIdentifier leaves the earlier
        // selection in place.
        if (index >= 0)
            m_scummVMId->setCurrentIndex(index);
    }
    m_gameCommandLine->setText(values.gameCommandLine);
    m_setupCommandLine->setText(values.setupCommandLine);
    m_message->setChecked(values.setupMessage);
    m_firstLaunch->setChecked(values.runSetupAtFirstLaunch);
    m_bootable->setChecked(values.bootable);
    m_network->setChecked(values.networkAllowed);
    m_cdrom->setChecked(values.usesCdrom);
    if (values.cdromType == CdromKind::dosboxImage)
        m_dosboxImage->setChecked(true);
    else if (values.cdromType == CdromKind::daemonToolsImage)
        m_daemonToolsImage->setChecked(true);
    else
        m_physicalDrive->setChecked(true);
    m_imageFile->setText(values.cdromImageFile);
    m_dosboxLines->setPlainText(values.dosboxLines.join(QLatin1Char('\n')));
    m_loaded = loaded;
    // One final pass brings the CD-ROM enables in line with all the values just set, whatever
    // order their toggles fired in.
    refreshCdromControls();
}

GameOptionsValues GameOptionsDialog::collectValues() const {
    GameOptionsValues values;
    values.name = m_name->text();
    values.description = m_description->toPlainText();
    values.inputFile = m_inputFile->text();
    values.fullScreen = choiceAt(m_fullScreen->checkedId());
    values.sound = choiceAt(m_sound->checkedId());
    values.showGameNotes = choiceAt(m_showGameNotes->checkedId());
    values.loader = currentLoader();
    // The ScummVM identifier is kept only while its combo is showing, which applyLoaderState
    // arranges for the ScummVM loader. Otherwise the identifier is empty.
    values.scummVMGameId =
        m_idStack->currentWidget() == m_scummVMId ? m_scummVMId->currentText() : QString();
    values.gameCommandLine = m_gameCommandLine->text();
    values.setupCommandLine = m_setupCommandLine->text();
    values.setupMessage = m_message->isChecked();
    values.bootable = m_bootable->isChecked();
    values.networkAllowed = m_network->isChecked();
    values.runSetupAtFirstLaunch = m_firstLaunch->isChecked();
    values.usesCdrom = m_cdrom->isChecked();
    values.cdromType = m_dosboxImage->isChecked()        ? CdromKind::dosboxImage
                       : m_daemonToolsImage->isChecked() ? CdromKind::daemonToolsImage
                                                         : CdromKind::physicalDrive;
    values.cdromImageFile = m_imageFile->text();
    const QString lines = m_dosboxLines->toPlainText();
    // A field that holds only whitespace leaves dosboxLines empty. Otherwise every line is kept,
    // blank ones included.
    if (!lines.trimmed().isEmpty())
        values.dosboxLines = lines.split(QLatin1Char('\n'));
    values.inputFileTyped = m_inputFileTyped;
    values.repackRequested = m_storeToInput->isChecked();
    return values;
}

void GameOptionsDialog::fillConfigurations(const QString &selectBaseName) {
    const bool loaded = m_loaded;
    m_loaded = false;
    m_configurations->clear();
    int selected = -1;
    for (const ConfigurationItem &item : std::as_const(m_items)) {
        // The first item whose base name matches, ignoring case, is selected; later items with the
        // same name are added but not selected. If nothing matches, selected stays -1 and the
        // combo is left without a selection.
        if (item.baseName.compare(selectBaseName, Qt::CaseInsensitive) == 0 && selected < 0)
            selected = m_configurations->count();
        m_configurations->addItem(item.text, item.baseName);
    }
    m_configurations->setCurrentIndex(selected);
    m_loaded = loaded;
}

// Loads the chosen configuration's parameters on top of what the dialog holds now. collectValues
// gathers every current value, takeParameters changes them from the item, and only on success are
// the parameters shown again. The name, description and choices are never shown again here.
void GameOptionsDialog::configurationSelected() {
    if (!m_loaded)
        return;
    const int index = m_configurations->currentIndex();
    // An index of -1 (no selection) or one past the end of m_items hides the note and changes
    // nothing.
    if (index < 0 || index >= m_items.size()) {
        m_thisGameParameters->setVisible(false);
        return;
    }
    const ConfigurationItem item = m_items.at(index);
    m_thisGameParameters->setVisible(m_options.isOwnConfiguration(item));
    GameOptionsValues values = collectValues();
    if (m_options.takeParameters(item, values))
        showParameters(values);
    // This also runs when takeParameters fails, so the loader rules hold for the values still on
    // screen.
    applyLoaderState();
}

LoaderKind GameOptionsDialog::currentLoader() const {
    const int index = m_emulator->currentIndex();
    // The index is -1 when setLoader found no item for a loader, and that reads as none.
    return index < 0 ? LoaderKind::none : LoaderKind(m_emulator->itemData(index).toInt());
}

void GameOptionsDialog::setLoader(LoaderKind loader) {
    m_emulator->setCurrentIndex(m_emulator->findData(int(loader)));
}

void GameOptionsDialog::applyLoaderState() {
    const LoaderKind loader = currentLoader();
    const bool scummVM = loader == LoaderKind::scummVM;
    const bool dosbox = loader == LoaderKind::dosbox;
    // ScummVM disables the game command line, forces the setup message on and turns bootable and
    // first launch off. Bootable is offered only for Dosbox, and it is cleared for every other
    // loader.
    m_gameCommandLine->setEnabled(!scummVM);
    if (scummVM) {
        m_message->setChecked(true);
        m_bootable->setChecked(false);
        m_firstLaunch->setChecked(false);
        m_idStack->setCurrentWidget(m_scummVMId);
        // With ScummVM, one identifier is always selected as long as the list has any, so a filled
        // list never yields an empty identifier.
        if (m_scummVMId->currentIndex() < 0 && m_scummVMId->count() > 0)
            m_scummVMId->setCurrentIndex(0);
    } else {
        m_idStack->setCurrentWidget(m_maskId);
        if (!dosbox)
            m_bootable->setChecked(false);
    }
    m_message->setEnabled(!scummVM);
    m_bootable->setEnabled(dosbox);
    // First launch is offered only when the setup message is off and the loader is not ScummVM;
    // messageToggled keeps the same rule when the box changes.
    m_firstLaunch->setEnabled(!scummVM && !m_message->isChecked());
    // Mounting an image with Dosbox makes sense only under Dosbox, so other loaders fall back to
    // the physical drive.
    if (!dosbox && m_dosboxImage->isChecked())
        m_physicalDrive->setChecked(true);

    // The fourth tab follows the loader.
    const int tab = m_tabs->indexOf(m_emulatorTab);
    if (scummVM || dosbox) {
        const QString caption = scummVM ? QStringLiteral("ScummVM") : QStringLiteral("Dosbox");
        // The tab is added at the end, as the fourth, or only renamed if it is already there. For
        // Windows or none it is removed and kept for later.
        if (tab < 0)
            m_tabs->addTab(m_emulatorTab, caption);
        else
            m_tabs->setTabText(tab, caption);
    } else if (tab >= 0) {
        m_tabs->removeTab(tab);
    }
    m_dosboxLinesLabel->setVisible(dosbox);
    m_dosboxLines->setVisible(dosbox);
    m_network->setVisible(dosbox);
    refreshNativeProgramNote();
    refreshCdromControls();
}

void GameOptionsDialog::refreshCdromControls() {
    // Every mount option stays disabled while the CD-ROM box is off. The Dosbox image option also
    // needs the Dosbox loader, and the image field is needed only for the two image mounts.
    const bool cdrom = m_cdrom->isChecked();
    m_physicalDrive->setEnabled(cdrom);
    m_daemonToolsImage->setEnabled(cdrom);
    m_dosboxImage->setEnabled(cdrom && currentLoader() == LoaderKind::dosbox);
    const bool image = cdrom && !m_physicalDrive->isChecked();
    m_imageFile->setEnabled(image);
    m_imageFileLabel->setEnabled(image);
}

void GameOptionsDialog::messageToggled() {
    // A setup message and running setup at first launch exclude each other, so checking the
    // message clears first launch.
    if (m_message->isChecked())
        m_firstLaunch->setChecked(false);
    m_firstLaunch->setEnabled(!m_message->isChecked() && currentLoader() != LoaderKind::scummVM);
}

bool GameOptionsDialog::showPicture(const QString &path) {
    QImageReader reader(path);
    // The orientation stored in the file is applied, so a picture saved turned on its side shows
    // upright.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    // A file that cannot be read yields a null image. The box is then cleared, and false lets the
    // caller fall back.
    if (image.isNull()) {
        m_snapImage->clear();
        return false;
    }
    m_snapImage->setPixmap(QPixmap::fromImage(
        image.scaled(snapSize - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    return true;
}

void GameOptionsDialog::browseForInputFile() {
    // The chooser opens at the nearest existing folder of the path the field holds.
    QString chosen =
        chooseFile(findExistingAncestor(m_inputFile->text()),
                   currentMessage(Message::ZipFiles) + QStringLiteral(" (*.zip);*.zip"),
                   currentMessage(Message::ChooseFile));
    if (chosen.isEmpty())
        return;
    // ".zip" is added only when the name lacks it, checked ignoring case, so "game.ZIP" is kept as
    // it is.
    if (!chosen.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive))
        chosen += QStringLiteral(".zip");
    m_inputFile->setText(chosen);
    // A browsed path does not count as a typed one; collectValues passes this flag on.
    m_inputFileTyped = false;
}

void GameOptionsDialog::changeSnap() {
    const QString chosen =
        chooseFile(m_pictureFolder, QStringLiteral("Jpg files;*.jpg|Bmp files;*.bmp"),
                   currentMessage(Message::ChooseFile));
    // A cancelled chooser keeps the choice made before.
    if (chosen.isEmpty())
        return;
    // Only a picture that reads whole is taken (a file cut short may still
    // have a good header). One that does not empties the choice, an earlier
    // "None" too, and the game's own snapshot shows again: what the box
    // shows is what OK keeps.
    if (!showPicture(chosen)) {
        restorePreviousSnap();
        return;
    }
    m_pictureChoice = SnapshotChoice::file;
    m_picture = chosen;
    // The next Change opens in the folder of the picture just taken.
    m_pictureFolder = normalizeFolderPath(QFileInfo(chosen).absolutePath());
    m_restoreSnap->setEnabled(true);
}

void GameOptionsDialog::restorePreviousSnap() {
    // Returns to the game's own snapshot: no replacement is recorded, and the box shows the
    // original only if one existed when the dialog opened.
    m_pictureChoice = SnapshotChoice::unchanged;
    m_picture.clear();
    m_snapImage->clear();
    if (m_hadSnapshot)
        showPicture(m_game->getSnapFilePath());
    m_restoreSnap->setEnabled(false);
}

void GameOptionsDialog::noSnap() {
    m_pictureChoice = SnapshotChoice::none;
    m_picture.clear();
    m_snapImage->clear();
    // Restore is offered only when there was a snapshot to go back to.
    m_restoreSnap->setEnabled(m_hadSnapshot);
}

void GameOptionsDialog::reloadSnapFromZip() {
    // The dialog is disabled during the reload, so no click or edit can start while
    // reloadSnapshotFromZip works.
    setEnabled(false);
    QString picture;
    const bool reloaded = m_options.reloadSnapshotFromZip(picture);
    setEnabled(true);
    if (!reloaded)
        return;
    m_pictureChoice = SnapshotChoice::file;
    m_picture = picture;
    showPicture(picture);
    m_restoreSnap->setEnabled(true);
    // The next Change opens in the Snaps folder again, as it did when the dialog opened.
    m_pictureFolder = Settings::instance().getHardDiskPelmaroPath() + QStringLiteral("Snaps/");
}

// On success, the item from the package joins the list. The list is sorted again by caption
// ignoring case, and the sort is stable, so items with the same caption keep their order. The item
// is then selected and its parameters are loaded.
void GameOptionsDialog::reloadParametersFromZip() {
    setEnabled(false);
    ConfigurationItem item;
    const bool reloaded = m_options.reloadParametersFromZip(item);
    setEnabled(true);
    if (!reloaded)
        return;
    m_items.append(item);
    std::stable_sort(m_items.begin(), m_items.end(),
                     [](const ConfigurationItem &a, const ConfigurationItem &b) {
                         return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
                     });
    // If another item shares the base name and sorts before the new one, that other item is the
    // one selected.
    fillConfigurations(item.baseName);
    // This is called explicitly because fillConfigurations silences the combo's own signal.
    configurationSelected();
}

void GameOptionsDialog::loadConfigurationFile() {
    // The chooser opens in the Games folder under the configuration path, or at its nearest
    // existing ancestor.
    const QString folder = findExistingAncestor(
        Settings::instance().getHardDiskPelmaroConfigPath() + QStringLiteral("Games/"));
    const QString chosen =
        chooseFile(folder, QStringLiteral("Pmr files;*.pmr"), currentMessage(Message::ChooseFile));
    if (chosen.isEmpty())
        return;
    ConfigurationItem item;
    // A file that GameOptions refuses adds nothing to the list.
    if (!m_options.loadConfigurationFile(chosen, item))
        return;
    m_items.append(item);
    std::stable_sort(m_items.begin(), m_items.end(),
                     [](const ConfigurationItem &a, const ConfigurationItem &b) {
                         return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
                     });
    fillConfigurations(item.baseName);
    configurationSelected();
}

void GameOptionsDialog::okCommandClick() {
    const GameOptionsValues values = collectValues();
    // When validation refuses the values, the dialog stays open with everything as it was entered.
    if (!m_options.validate(values))
        return;
    // The values go through with the snapshot choice; m_picture is empty for the unchanged and
    // none choices.
    m_options.apply(values, m_pictureChoice, m_picture);
    accept();
}

void GameOptionsDialog::refreshNativeProgramNote() {
    // A program of the package itself, not one wine runs: say plainly that
    // it runs as the user.
    bool native = false;
    // This is checked only for the Windows loader of an installed game, because resolving the
    // command needs the install folder.
    if (currentLoader() == LoaderKind::windows && m_game && m_game->isInstalled()) {
        const QString folder = normalizeFolderPath(m_game->getInstallFolder());
        const WindowsCommand command = resolveWindowsCommand(m_gameCommandLine->text(), folder);
        // The program counts as native when the command was not refused and its first word, the
        // program, starts with the install folder. That is a plain case-sensitive prefix test.
        native = command.refused == WindowsCommand::Refusal::none && !command.words.isEmpty() &&
                 command.words.first().startsWith(folder);
    }
    m_nativeProgram->setVisible(native);
}

void GameOptionsDialog::createShortcut() {
    // The shortcut is also put on the desktop when the box is checked. Success gives an
    // information message listing the files written; each failure gives a warning naming the
    // identifier, folder or file involved.
    const GameShortcut::Outcome made =
        GameShortcut::create(*m_game, m_shortcutOnDesktop->isChecked());
    QString text;
    MessageIcon icon = MessageIcon::warning;
    switch (made.what) {
    case GameShortcut::Result::written:
        text = currentMessage(Message::ShortcutCreated) + QLatin1Char('\n') +
               made.files.join(QLatin1Char('\n'));
        icon = MessageIcon::information;
        break;
    case GameShortcut::Result::badIdentifier:
        text = currentMessage(Message::ShortcutBadId) + QLatin1Char(' ') + m_game->getId();
        break;
    case GameShortcut::Result::noDesktopFolder:
        text = currentMessage(Message::NoDesktopFolder) + QLatin1Char(' ') +
               QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        break;
    case GameShortcut::Result::notWritten:
        text = currentMessage(Message::ShortcutNotWritten) + QLatin1Char(' ') + made.failedPath;
        break;
    }
    currentUserInterface().showMessage(text, m_game->getName(), icon);
}
