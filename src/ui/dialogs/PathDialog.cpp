/*
 * Builds the dialog that the single-path dialogs share: a group box holding a line edit and a
 * Browse button, an OK/Cancel button box, and a note label that stays hidden until setCaptions
 * gives it text. Subclasses construct it with their own object names, then call setCaptions and
 * setPathText. Browse reaches their browse override, and OK runs confirm, which asks their
 * acceptedPath for the path to keep. A non-empty result is appended to the list given to
 * setPathHandler before accept, so that list tells the caller whether OK went through; Cancel only
 * rejects.
 */
#include "ui/dialogs/PathDialog.h"

#include "language/CurrentMessage.h"
#include "language/Message.h"
#include "platform/UserInterface.h"
#include "ui/PathField.h"
#include "ui/WindowPlacement.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The window's width; the path box takes what the Browse button leaves.
constexpr int windowWidth = 656;

} // namespace

// The flags ask for a fixed-size dialog whose title bar carries only a close button, with no
// minimise or maximise.
PathDialog::PathDialog(const QString &formName, const QString &pathBoxName, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
    setObjectName(formName);
    setModal(true);
    m_frame = new QGroupBox(this);
    m_frame->setObjectName(QStringLiteral("Frame"));
    m_pathText = new QLineEdit(m_frame);
    m_pathText->setObjectName(pathBoxName);
    makePathField(m_pathText);
    m_browse = new QPushButton(m_frame);
    m_browse->setObjectName(QStringLiteral("browseCommand"));
    // Without auto-default, Browse never becomes the default button when it has focus, so Enter
    // keeps pressing OK.
    m_browse->setAutoDefault(false);
    auto *row = new QHBoxLayout(m_frame);
    // Stretch factor 1 gives the line edit all the width that Browse leaves.
    row->addWidget(m_pathText, 1);
    row->addWidget(m_browse);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("okCommand"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("cancelCommand"));
    m_cancel->setAutoDefault(false);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(m_ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(m_cancel, QDialogButtonBox::RejectRole);

    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("noteLabel"));
    m_note->setTextFormat(Qt::PlainText);
    m_note->setWordWrap(true);
    m_note->hide();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_frame);
    layout->addWidget(buttons);
    layout->addWidget(m_note);
    // Only the width is fixed; the height follows from adjustSize in setCaptions, once the note's
    // text is known.
    setFixedWidth(windowWidth);

    connect(m_ok, &QPushButton::clicked, this, &PathDialog::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The lambda runs at click time, after construction, so the virtual call reaches the
    // subclass's browse rather than the pure base declaration.
    connect(m_browse, &QPushButton::clicked, this, [this] { browse(); });
}

void PathDialog::setCaptions(const QString &title, const QString &frameCaption,
                             const QString &note) {
    setWindowTitle(title);
    m_frame->setTitle(frameCaption);
    // The Browse and Cancel captions are read from the current message set each time setCaptions
    // runs, not in the constructor.
    m_browse->setText(literalCaption(currentMessage(Message::Browse)));
    m_cancel->setText(literalCaption(currentMessage(Message::Cancel)));
    m_note->setText(note);
    // An empty note is hidden so that it takes no room, and adjustSize then shrinks the height to
    // fit.
    m_note->setVisible(!note.isEmpty());
    adjustSize();
    centreOnScreen(this);
}

QString PathDialog::getPathText() const {
    return m_pathText->text();
}

void PathDialog::setPathText(const QString &text) {
    m_pathText->setText(text);
}

void PathDialog::tellInvalidPath() {
    currentUserInterface().showMessage(currentMessage(Message::ChooseValidPath), QString(),
                                       MessageIcon::none);
}

void PathDialog::confirm() {
    const QString path = acceptedPath(m_pathText->text());
    // Empty means refused: the dialog stays open with its text untouched, since acceptedPath has
    // already told the user.
    if (path.isEmpty())
        return;
    hide();
    // With no handler the path is dropped, but the dialog is still accepted.
    if (m_paths != nullptr)
        m_paths->append(path);
    accept();
}
