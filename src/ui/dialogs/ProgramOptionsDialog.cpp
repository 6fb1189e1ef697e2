/*
 * Builds the default-options dialog: six check boxes in a titled frame, grouped by spacing, a
 * wrapped warning label, then OK and Cancel. The boxes are filled from readDefaultOptions when the
 * dialog is constructed. applyQuickModeRule ties the missing-package box to quick mode, once after
 * loading and again on each toggle. Only OK gathers the boxes into a DefaultOptions and passes it
 * to storeDefaultOptions; Cancel and closing the window store nothing. edit wraps this in a modal
 * exec on a stack-held dialog.
 */
#include "ui/dialogs/ProgramOptionsDialog.h"

#include "language/CurrentMessage.h"
#include "language/Message.h"
#include "startup/DefaultOptions.h"
#include "ui/WindowPlacement.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Makes one option box captioned from the current message set, with an object name given as a
// Latin-1 C string.
QCheckBox *optionBox(QWidget *parent, const char *name, Message::Id message) {
    auto *box = new QCheckBox(literalCaption(currentMessage(message)), parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

} // namespace

ProgramOptionsDialog::ProgramOptionsDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("genericOptionsForm"));
    setModal(true);
    setWindowTitle(currentMessage(Message::DefaultOptions));

    auto *frame = new QGroupBox(currentMessage(Message::ChooseDefaultOptions), this);
    frame->setObjectName(QStringLiteral("optionsFrame"));
    m_fullScreen = optionBox(frame, "fullScreenCheck", Message::FullScreen);
    m_sound = optionBox(frame, "soundCheck", Message::Sound);
    m_showGameNotes = optionBox(frame, "showGameNotesCheck", Message::ShowNotesAtStart);
    m_quickMode = optionBox(frame, "quickModeCheck", Message::QuickMode);
    m_warnIfZipMiss = optionBox(frame, "WarnIfZipMissCheck", Message::TellWhenPackageMissing);
    m_playInSandbox = optionBox(frame, "playInSandboxCheck", Message::PlayInSandbox);
    auto *warning = new QLabel(currentMessage(Message::WindowsGamesIgnoreScreenAndSound), frame);
    warning->setObjectName(QStringLiteral("fullScreenAndSoundWarningLabel"));
    warning->setTextFormat(Qt::PlainText);
    warning->setWordWrap(true);
    auto *options = new QVBoxLayout(frame);
    options->addWidget(m_fullScreen);
    options->addWidget(m_sound);
    options->addWidget(m_showGameNotes);
    // The spacings split the boxes into groups: screen, sound and notes; quick mode and the
    // package warning; sandbox; then the warning text.
    options->addSpacing(6);
    options->addWidget(m_quickMode);
    options->addWidget(m_warnIfZipMiss);
    options->addSpacing(6);
    options->addWidget(m_playInSandbox);
    options->addSpacing(6);
    options->addWidget(warning);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("okCommand"));
    m_ok->setDefault(true);
    auto *cancel = new QPushButton(literalCaption(currentMessage(Message::Cancel)), this);
    cancel->setObjectName(QStringLiteral("cancelCommand"));
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(m_ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    connect(m_ok, &QPushButton::clicked, this, &ProgramOptionsDialog::okCommandClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(buttons);
    // The long captions wrap inside a dialog of a sensible width.
    warning->setMinimumWidth(460);
    // SetFixedSize makes the dialog's size follow the layout's size hint, so the user cannot
    // resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The boxes are loaded before toggled is connected, so loading fires no rule. The explicit
    // call below then covers stored settings that have both quick mode and the package warning on.
    const DefaultOptions options0 = readDefaultOptions();
    m_fullScreen->setChecked(options0.fullScreen);
    m_sound->setChecked(options0.sound);
    m_showGameNotes->setChecked(options0.showGameNotes);
    m_quickMode->setChecked(options0.quickMode);
    m_warnIfZipMiss->setChecked(options0.warnIfZipMissing);
    m_playInSandbox->setChecked(options0.playInSandbox);
    // Example: stored quickMode true and warnIfZipMissing true leave the warning box unticked and
    // disabled, so pressing OK stores the warning as false.
    applyQuickModeRule();
    connect(m_quickMode, &QCheckBox::toggled, this, &ProgramOptionsDialog::applyQuickModeRule);
    adjustSize();
    centreOnScreen(this);
}

bool ProgramOptionsDialog::edit(QWidget *parent) {
    // exec blocks until the dialog closes; the dialog is destroyed on return, and only its result
    // code is kept.
    ProgramOptionsDialog form(parent);
    return form.exec() == QDialog::Accepted;
}

void ProgramOptionsDialog::applyQuickModeRule() {
    // Quick mode never looks for packages: there is nothing to warn about.
    if (m_quickMode->isChecked())
        m_warnIfZipMiss->setChecked(false);
    // Unticking quick mode re-enables the warning box but does not tick it again; the earlier
    // value is lost.
    m_warnIfZipMiss->setEnabled(!m_quickMode->isChecked());
}

void ProgramOptionsDialog::okCommandClick() {
    DefaultOptions options;
    options.fullScreen = m_fullScreen->isChecked();
    options.sound = m_sound->isChecked();
    options.showGameNotes = m_showGameNotes->isChecked();
    options.quickMode = m_quickMode->isChecked();
    options.warnIfZipMissing = m_warnIfZipMiss->isChecked();
    options.playInSandbox = m_playInSandbox->isChecked();
    // Storing comes before accept, so edit returns true only after the options have been written.
    storeDefaultOptions(options);
    accept();
}
