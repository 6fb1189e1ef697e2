/*
 * Builds the folder-choice dialog at a fixed width: a wrapped welcome message, a framed path box
 * with Browse, and a right-aligned OK. The path box starts on the text from readRegisteredPath, or
 * on proposedFolder when that is empty, passed through normalizeFolderPath. Browse opens a folder
 * chooser at the nearest existing ancestor of the typed text. OK normalises the text and asks a
 * Yes/No question when the folder already exists; only then does it write the path with
 * Settings::setRegistryPath and accept. There is no Cancel button, and closing the window rejects
 * without storing anything.
 */
#include "ui/dialogs/RegistryKeySelectionDialog.h"

#include "language/CurrentMessage.h"
#include "language/Message.h"
#include "platform/UserInterface.h"
#include "settings/Settings.h"
#include "startup/MainFolder.h"
#include "ui/PathField.h"
#include "ui/WindowPlacement.h"
#include "util/FoldersUtils.h"
#include "util/Utils.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

RegistryKeySelectionDialog::RegistryKeySelectionDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("registryKeySelectionForm"));
    setModal(true);
    setWindowTitle(currentMessage(Message::ChooseMainFolder));

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("message"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setText(currentMessage(Message::Welcome) + QStringLiteral("\n\n") +
                       currentMessage(Message::CopyFilesToHardDisk));

    m_folderFrame = new QGroupBox(literalCaption(currentMessage(Message::ChooseFolder)), this);
    m_folderFrame->setObjectName(QStringLiteral("folderFrame"));
    m_path = new QLineEdit(m_folderFrame);
    m_path->setObjectName(QStringLiteral("pathFileText"));
    makePathField(m_path);
    m_browse = new QPushButton(literalCaption(currentMessage(Message::Browse)), m_folderFrame);
    m_browse->setObjectName(QStringLiteral("browseCommand"));
    // Browse never turns default on focus, so Enter keeps pressing OK.
    m_browse->setAutoDefault(false);
    connect(m_browse, &QPushButton::clicked, this, &RegistryKeySelectionDialog::browseCommandClick);
    auto *folderRow = new QHBoxLayout(m_folderFrame);
    folderRow->setSpacing(7);
    folderRow->addWidget(m_path, 1);
    folderRow->addWidget(m_browse);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("okCommand"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &RegistryKeySelectionDialog::okCommandClick);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(m_ok);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 12, 10, 12);
    layout->setSpacing(12);
    layout->addWidget(m_message);
    layout->addWidget(m_folderFrame);
    layout->addLayout(buttonRow);
    // The wrapped welcome text decides the height at the fixed width.
    setFixedWidth(formWidth);
    // heightForWidth measures the wrapped message at exactly formWidth; when the layout does not
    // report height-for-width, the plain size hint is used.
    setFixedHeight(layout->hasHeightForWidth() ? layout->heightForWidth(formWidth)
                                               : sizeHint().height());

    const QString registered = readRegisteredPath();
    // An empty stored path falls back to the proposed folder, and either one is normalised before
    // it is shown.
    m_path->setText(normalizeFolderPath(registered.isEmpty() ? proposedFolder() : registered));
    // Typing goes straight into the path box when the dialog opens.
    m_path->setFocus();
    centreOnScreen(this);
}

QString RegistryKeySelectionDialog::proposedFolder() {
    // Adds a fixed subfolder to the platform's generic data location and normalises the result.
    return normalizeFolderPath(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
        QStringLiteral("/Pelmaro/"));
}

void RegistryKeySelectionDialog::browseCommandClick() {
    const QString previous = m_path->text();
    // The chooser starts at the nearest ancestor that exists, so a folder not yet created still
    // opens close to where it will go.
    const QString chosen = normalizeFolderPath(chooseFolder(
        currentMessage(Message::ChooseFolder), findExistingAncestor(previous.trimmed())));
    // When the normalised choice is empty, the box keeps its earlier text exactly as typed,
    // untrimmed.
    m_path->setText(chosen.isEmpty() ? previous : chosen);
}

void RegistryKeySelectionDialog::okCommandClick() {
    // Trimming and normalising apply only to the value that is checked and stored; the box's own
    // text is not changed.
    const QString path = normalizeFolderPath(m_path->text().trimmed());
    // Only a folder that already exists needs confirmation; any other path is stored without a
    // question.
    if (folderExists(path)) {
        const UserReply answer = currentUserInterface().askUser(
            currentMessage(Message::FolderExistsUseAnyway),
            currentMessage(Message::UseExistingFolderTitle), false,
            {currentMessage(Message::Yes), currentMessage(Message::No)});
        // Every answer but Yes, including closing the question, leaves this dialog open with the
        // text unchanged.
        if (answer.button != UserAnswer::Yes)
            return;
    }
    Settings::instance().setRegistryPath(path);
    accept();
}
