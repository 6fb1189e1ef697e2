/*
 * Builds and runs the modal dialog that picks an install folder for one Game. setGameHandler must
 * come before the dialog is shown: it fills every caption, decides from the game's loader and
 * loader executable whether Install and play is offered, and puts the proposed folder in the text
 * box. browse replaces that text from a folder chooser. confirm checks the typed folder against
 * the game's input file, then writes the install folder and request flags onto the game.
 * askInstallFolder ties these together and reads the answer back from the game, not from the
 * dialog's result.
 */
#include "ui/dialogs/InstallGameDialog.h"

#include "catalogue/Game.h"
#include "catalogue/InstallFolderChoice.h"
#include "language/CurrentMessage.h"
#include "language/Message.h"
#include "platform/UserInterface.h"
#include "ui/PathField.h"
#include "ui/WindowPlacement.h"
#include "util/FilesUtils.h"
#include "util/FoldersUtils.h"
#include "util/Utils.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Fixed width in pixels, set once the layout is built; the height still follows adjustSize in
// setGameHandler.
constexpr int windowWidth = 656;

} // namespace

InstallGameDialog::InstallGameDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("installGameForm"));
    setModal(true);
    m_frame = new QGroupBox(this);
    m_frame->setObjectName(QStringLiteral("installFrame"));
    m_folderText = new QLineEdit(m_frame);
    m_folderText->setObjectName(QStringLiteral("folderPathText"));
    makePathField(m_folderText);
    m_browse = new QPushButton(m_frame);
    m_browse->setObjectName(QStringLiteral("browseCommand"));
    // Not an auto-default button, so Enter typed in the path field does not open the folder
    // chooser; keyPressEvent decides what Enter presses.
    m_browse->setAutoDefault(false);
    auto *row = new QHBoxLayout(m_frame);
    row->addWidget(m_folderText, 1);
    row->addWidget(m_browse);

    m_installAndPlay = new QPushButton(this);
    m_installAndPlay->setObjectName(QStringLiteral("installAndPlayCommand"));
    m_install = new QPushButton(this);
    m_install->setObjectName(QStringLiteral("installCommand"));
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("cancelCommand"));
    // With auto-default off, moving the focus between buttons never makes one of them the default;
    // setGameHandler picks the default explicitly.
    for (QPushButton *button : {m_installAndPlay, m_install, m_cancel})
        button->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_installAndPlay);
    buttons->addWidget(m_install);
    buttons->addWidget(m_cancel);

    m_emulatorMissing = new QLabel(this);
    m_emulatorMissing->setObjectName(QStringLiteral("emulatorNotAvailableLabel"));
    m_emulatorMissing->setTextFormat(Qt::PlainText);
    m_emulatorMissing->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Stays hidden until setGameHandler finds the emulator missing.
    m_emulatorMissing->hide();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_frame);
    layout->addLayout(buttons);
    layout->addWidget(m_emulatorMissing);
    setFixedWidth(windowWidth);

    // Both install buttons share confirm; only the play request flag differs.
    connect(m_install, &QPushButton::clicked, this, [this] { confirm(false); });
    connect(m_installAndPlay, &QPushButton::clicked, this, [this] { confirm(true); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_browse, &QPushButton::clicked, this, &InstallGameDialog::browse);
}

void InstallGameDialog::setGameHandler(Game *game) {
    m_game = game;
    // A null game still gets captions and a proposal, with an empty name in the title and in the
    // folder proposal.
    const QString name = game != nullptr ? game->getName() : QString();
    setWindowTitle(currentMessage(Message::Installing) + QLatin1Char(' ') + name);
    m_frame->setTitle(currentMessage(Message::ChooseInstallFolder));
    m_browse->setText(literalCaption(currentMessage(Message::Browse)));
    m_installAndPlay->setText(literalCaption(currentMessage(Message::InstallAndPlay)));
    m_install->setText(literalCaption(currentMessage(Message::Install)));
    m_cancel->setText(literalCaption(currentMessage(Message::Cancel)));
    m_emulatorMissing->setText(QLatin1Char('(') + currentMessage(Message::EmulatorNotAvailable) +
                               QLatin1Char(')'));

    // A missing emulator only stops the playing: installing stays possible.
    const bool emulatorMissing = game != nullptr && game->getLoader() != LoaderKind::windows &&
                                 !fileExists(game->getLoaderExecutablePath());
    // A game whose loader is windows is never reported missing. For any other loader, a missing
    // executable greys out Install and play, shows the note and makes Install the default button.
    m_installAndPlay->setEnabled(!emulatorMissing);
    m_emulatorMissing->setVisible(emulatorMissing);
    (emulatorMissing ? m_install : m_installAndPlay)->setDefault(true);

    // Kept as the fallback text that browse restores when the chooser is cancelled.
    m_lastAccepted = proposeInstallFolder(name);
    m_folderText->setText(m_lastAccepted);
    // Sizing and centring wait until now, since the captions just set and the note's visibility
    // decide the layout's size.
    adjustSize();
    centreOnScreen(this);
}

void InstallGameDialog::keyPressEvent(QKeyEvent *event) {
    // Enter presses Install and play when it can be pressed, else Install.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The press goes through click(), so confirm runs from the button's clicked signal just as
        // with the mouse; the focus moves to the button first.
        QPushButton *button = m_installAndPlay->isEnabled() ? m_installAndPlay : m_install;
        button->setFocus();
        button->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void InstallGameDialog::confirm(bool play) {
    const QString typed = m_folderText->text();
    // Without a game the input file is empty text. Any verdict other than accepted shows its text
    // and returns with the dialog still open and nothing set on the game.
    const InstallFolderVerdict verdict =
        checkInstallFolder(typed, m_game != nullptr ? m_game->getInputFile() : QString());
    if (verdict != InstallFolderVerdict::accepted) {
        currentUserInterface().showMessage(installFolderVerdictText(verdict), QString(),
                                           MessageIcon::none);
        return;
    }
    if (m_game != nullptr) {
        m_game->setInstallRequestStatus(true);
        // The folder is stored normalized, while the check above saw the raw typed text.
        m_game->setInstallFolder(normalizeFolderPath(typed));
        if (play)
            m_game->setPlayRequestStatus(true);
    }
    hide();
    accept();
}

void InstallGameDialog::browse() {
    const QString chosen = chooseFolder(currentMessage(Message::GameInstallFolder),
                                        findExistingAncestor(m_folderText->text()));
    // Cancelling the chooser restores the last accepted folder and drops anything typed since; a
    // choice becomes the new fallback. Example: typed C:/Games/x with D:/Play/Game/ last accepted,
    // then cancel gives D:/Play/Game/.
    QString text = chosen.isEmpty() ? m_lastAccepted : normalizeFolderPath(chosen);
    if (!chosen.isEmpty())
        m_lastAccepted = text;
    // A trailing slash is added so the box always shows a folder path; confirm normalizes the text
    // again before storing it.
    if (!text.endsWith(QLatin1Char('/')))
        text += QLatin1Char('/');
    m_folderText->setText(text);
}

bool InstallGameDialog::askInstallFolder(Game &game, QWidget *parent) {
    InstallGameDialog form(parent);
    form.setGameHandler(&game);
    form.exec();
    // The answer is read from the game's install request, which within this dialog only confirm
    // sets.
    return game.isInstallRequested();
}
