/*
 * Carries out the program's user-interface requests with Qt widgets: messages, questions, file and
 * folder choosers, the progress and wait windows, the language and folder dialogs, and a
 * game-notes window. While it lives it is registered as the current user interface and notes
 * window, and the registrations it replaced come back when it is destroyed. The progress and wait
 * windows are made on first use and kept. Messages, questions and choosers set a shown wait window
 * aside through WaitOutOfTheWay, and dialogs take their parent from owner().
 */
#include "ui/QtUserInterface.h"

#include "platform/OperationProgress.h"
#include "ui/DialogMnemonics.h"
#include "ui/dialogs/ChooseOptionDialog.h"
#include "ui/dialogs/GameNotesWindow.h"
#include "ui/dialogs/LanguageSelectionDialog.h"
#include "ui/dialogs/MessageDialog.h"
#include "ui/dialogs/PleaseWaitWindow.h"
#include "ui/dialogs/ProgressWindow.h"
#include "ui/dialogs/RegistryKeySelectionDialog.h"
#include "ui/main_window/ToolbarIcons.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>

namespace {

// MessageIcon::none gives NoIcon.
QMessageBox::Icon iconOf(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::information:
        return QMessageBox::Information;
    case MessageIcon::warning:
        return QMessageBox::Warning;
    case MessageIcon::critical:
        return QMessageBox::Critical;
    case MessageIcon::question:
        return QMessageBox::Question;
    case MessageIcon::none:
        break;
    }
    return QMessageBox::NoIcon;
}

// Dialogs belong to the window the user works in, when there is one; never
// to the progress or wait window or the splash, which come and go on their
// own.
QWidget *owner() {
    // Returning nullptr makes the dialog a top-level window of its own.
    QWidget *active = QApplication::activeWindow();
    if (active == nullptr || active->windowType() == Qt::Tool ||
        active->windowType() == Qt::SplashScreen)
        return nullptr;
    return active;
}

// The wait window stays above every window and would cover a question
// asked during a long operation: it steps aside while the question is up and
// comes back afterwards, if it was shown.
class WaitOutOfTheWay {
public:
    explicit WaitOutOfTheWay(QWidget *wait)
        : m_wait(wait != nullptr && wait->isVisible() ? wait : nullptr) {
        if (m_wait)
            m_wait->hide();
    }
    ~WaitOutOfTheWay() {
        if (m_wait) {
            m_wait->show();
            m_wait->raise();
        }
    }
    // Copies are forbidden, since each copy would show the window again.
    WaitOutOfTheWay(const WaitOutOfTheWay &) = delete;
    WaitOutOfTheWay &operator=(const WaitOutOfTheWay &) = delete;

private:
    // A QPointer turns null if the wait window is destroyed during the question, so the destructor
    // then does nothing.
    QPointer<QWidget> m_wait;
};

} // namespace

QtUserInterface::QtUserInterface()
    : m_previous(setUserInterface(this)), m_previousNotes(setNotesWindow(this)) {
    // When the application object is not a QApplication, the window icon and the mnemonic filter
    // are skipped.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()) == nullptr)
        return;
    // Every window without an icon of its own shows the program's.
    QApplication::setWindowIcon(toolbarIcons::programIcon());
    // Every dialog's buttons answer to Alt and a letter.
    m_mnemonics = std::make_unique<DialogMnemonicsFilter>();
    // Installed on the application object, the filter sees every object's events, so each dialog's
    // Show reaches it.
    QCoreApplication::instance()->installEventFilter(m_mnemonics.get());
}

QtUserInterface::~QtUserInterface() {
    // The notes window goes first, then the registrations are restored in the reverse order of the
    // constructor.
    m_notes.reset();
    setNotesWindow(m_previousNotes);
    setUserInterface(m_previous);
}

UserReply QtUserInterface::askUser(const QString &text, const QString &title, bool withRememberBox,
                                   const QStringList &captions) {
    // aside lives until the function returns, so the wait window comes back only after the dialog
    // closes.
    const WaitOutOfTheWay aside(m_wait.get());
    return MessageDialog::askUser(text, title, withRememberBox, captions, owner());
}

void QtUserInterface::showMessage(const QString &text, const QString &title, MessageIcon icon) {
    const WaitOutOfTheWay aside(m_wait.get());
    QMessageBox box(iconOf(icon), title, text, QMessageBox::Ok, owner());
    box.setObjectName(QStringLiteral("messageBox"));
    // Plain text keeps markup-like characters in the message from being read as rich text.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QString QtUserInterface::chooseOption(const QString &firstOption, const QString &secondOption) {
    const WaitOutOfTheWay aside(m_wait.get());
    return ChooseOptionDialog::chooseOption(firstOption, secondOption, owner());
}

ProgressWindow &QtUserInterface::progress() {
    // Made on first use and kept for the rest of this object's life.
    if (!m_progress)
        m_progress = std::make_unique<ProgressWindow>();
    return *m_progress;
}

PleaseWaitWindow &QtUserInterface::wait() {
    if (!m_wait)
        m_wait = std::make_unique<PleaseWaitWindow>();
    return *m_wait;
}

void QtUserInterface::progressSetMode(const QString &mode) {
    progress().setMode(mode);
}

void QtUserInterface::progressSetCancelStr(const QString &caption) {
    progress().setCancelStr(caption);
}

void QtUserInterface::progressSetCancelHandler(OperationProgress *operation) {
    progress().setCancelHandler(operation);
}

void QtUserInterface::progressSetNumberOfFiles(int count) {
    progress().setNumberOfFiles(count);
}

void QtUserInterface::progressSetCurrentFile(const QString &name) {
    progress().setCurrentFile(name);
}

void QtUserInterface::progressForceUnload() {
    progress().forceUnload();
}

void QtUserInterface::progressSetHideNames(bool hide) {
    progress().setHideNames(hide);
}

bool QtUserInterface::progressGetHideNames() const {
    // Asking does not create the window, so before it exists the answer is false.
    return m_progress && m_progress->getHideNames();
}

void QtUserInterface::progressSetImportingGame(const QString &name) {
    progress().setImportingGame(name);
}

void QtUserInterface::progressSetHideMe(bool hide) {
    progress().setHideMe(hide);
}

bool QtUserInterface::progressIsHide() const {
    return m_progress && m_progress->isHide();
}

void QtUserInterface::waitShow(const QString &text) {
    PleaseWaitWindow &form = wait();
    form.setLabelString(text);
    form.show();
    form.raise();
    // Processing events lets the window paint before the caller goes on with its work.
    QCoreApplication::processEvents();
}

void QtUserInterface::waitHide() {
    // Does nothing if the wait window was never made.
    if (m_wait)
        m_wait->hide();
}

QString QtUserInterface::chooseFile(const QString &title, const QString &startFolder,
                                    const QStringList &filters) {
    const WaitOutOfTheWay aside(m_wait.get());
    QFileDialog dialog(owner(), title, startFolder);
    dialog.setObjectName(QStringLiteral("fileDialog"));
    // The chooser also names a new file (an archive to write).
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(filters);
    // The first filter is preselected, and with no filters the dialog keeps its default.
    if (!filters.isEmpty())
        dialog.selectNameFilter(filters.first());
    // Cancelling, or accepting with nothing selected, gives an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

QString QtUserInterface::chooseFolder(const QString &title, const QString &startFolder) {
    const WaitOutOfTheWay aside(m_wait.get());
    QFileDialog dialog(owner(), title, startFolder);
    dialog.setObjectName(QStringLiteral("folderDialog"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

void QtUserInterface::showLanguageSelection(const QStringList &names, int preselected,
                                            const QStringList &questions) {
    // These dialogs run modally without moving the wait window aside.
    LanguageSelectionDialog form(owner());
    form.setList(names, preselected, questions);
    form.exec();
}

void QtUserInterface::showHardDiskFolderDialog() {
    RegistryKeySelectionDialog form(owner());
    form.exec();
}

void QtUserInterface::processEvents() {
    QCoreApplication::processEvents();
}

bool QtUserInterface::showNotes(const QString &path, const QString &gameName) {
    // Any open notes window is closed first. If openNotes fails, the new window is discarded,
    // false is returned and no notes window is kept.
    closeNotes();
    auto notes = std::make_unique<GameNotesWindow>();
    if (!notes->openNotes(path, gameName))
        return false;
    notes->show();
    m_notes = std::move(notes);
    return true;
}

void QtUserInterface::closeNotes() {
    if (!m_notes)
        return;
    // Closing saves what was typed and not saved.
    if (m_notes->isVisible())
        m_notes->close();
    else if (m_notes->isModified())
        (void)m_notes->saveNotes(); // a failed save reports itself
    // The window is destroyed whether shown or hidden, and a hidden one with changes was saved
    // directly rather than closed.
    m_notes.reset();
}
