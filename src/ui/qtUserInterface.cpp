/*
 * Puts the program's prompts, messages, choosers, progress and wait windows and the notes window
 * on Qt widgets. The constructor installs this object as the current user interface and notes
 * window, and the destructor restores the ones it replaced. The questions and choosers built on
 * waitOutOfTheWay are parented to the window the user works in and move a visible wait window
 * aside while they are up. The progress and wait windows are made on first use and kept, whereas
 * showNotes replaces the notes window each time.
 */
#include "ui/qtUserInterface.h"

#include "ui/dialogMnemonics.h"
#include "ui/dialogs/chooseAnOptionForm.h"
#include "ui/dialogs/gameNotesForm.h"
#include "ui/dialogs/languageSelectionForm.h"
#include "ui/dialogs/messageBoxForm.h"
#include "ui/dialogs/pleaseWaitForm.h"
#include "ui/dialogs/progressBarForm.h"
#include "ui/dialogs/registryKeySelectionForm.h"
#include "ui/main_window/toolbarIcons.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>

namespace {

// Maps the program's message icons to Qt's. none, and any value outside the listed cases, gives no
// icon.
QMessageBox::Icon iconOf(messageIcon icon) {
    switch (icon) {
    case messageIcon::information:
        return QMessageBox::Information;
    case messageIcon::warning:
        return QMessageBox::Warning;
    case messageIcon::critical:
        return QMessageBox::Critical;
    case messageIcon::question:
        return QMessageBox::Question;
    case messageIcon::none:
        break;
    }
    return QMessageBox::NoIcon;
}

// Dialogs belong to the window the user works in, when there is one; never
// to the progress or wait window or the splash, which come and go on their
// own.
QWidget *owner() {
    // A null owner makes the dialog a top-level window of its own.
    QWidget *active = QApplication::activeWindow();
    if (active == nullptr || active->windowType() == Qt::Tool ||
        active->windowType() == Qt::SplashScreen)
        return nullptr;
    return active;
}

// The wait window stays above every window and would cover a question
// asked during a long operation: it steps aside while the question is up and
// comes back afterwards, if it was shown.
class waitOutOfTheWay {
public:
    // Only a wait window that is visible now is remembered, so one that was hidden is not shown
    // afterwards.
    explicit waitOutOfTheWay(QWidget *wait)
        : m_wait(wait != nullptr && wait->isVisible() ? wait : nullptr) {
        if (m_wait)
            m_wait->hide();
    }
    ~waitOutOfTheWay() {
        if (m_wait) {
            m_wait->show();
            m_wait->raise();
        }
    }
    waitOutOfTheWay(const waitOutOfTheWay &) = delete;
    waitOutOfTheWay &operator=(const waitOutOfTheWay &) = delete;

private:
    // A QPointer becomes null if the wait window is destroyed while the question is up, and the
    // destructor then does nothing.
    QPointer<QWidget> m_wait;
};

} // namespace

// setUserInterface and setNotesWindow each return the one they replace, and the destructor
// restores it.
qtUserInterface::qtUserInterface()
    : m_previous(setUserInterface(this)), m_previousNotes(setNotesWindow(this)) {
    // Without a QApplication there are no widgets, so the window icon and the mnemonic filter are
    // skipped.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()) == nullptr)
        return;
    // Every window without an icon of its own shows the program's.
    QApplication::setWindowIcon(toolbarIcons::programIcon());
    // Every dialog's buttons answer to Alt and a letter.
    m_mnemonics = std::make_unique<dialogMnemonicsFilter>();
    QCoreApplication::instance()->installEventFilter(m_mnemonics.get());
}

qtUserInterface::~qtUserInterface() {
    // The notes window goes before the previous notes window and user interface come back.
    m_notes.reset();
    setNotesWindow(m_previousNotes);
    setUserInterface(m_previous);
}

UserReply qtUserInterface::askUser(const QString &text, const QString &title, bool withRememberBox,
                                   const QStringList &captions) {
    // aside lives until the return, so the wait window comes back after the dialog closes.
    const waitOutOfTheWay aside(m_wait.get());
    return messageBoxForm::askUser(text, title, withRememberBox, captions, owner());
}

void qtUserInterface::showMessage(const QString &text, const QString &title, messageIcon icon) {
    const waitOutOfTheWay aside(m_wait.get());
    QMessageBox box(iconOf(icon), title, text, QMessageBox::Ok, owner());
    box.setObjectName(QStringLiteral("messageBox"));
    // Plain text makes markup-like characters in the message show as typed.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QString qtUserInterface::chooseOption(const QString &firstOption, const QString &secondOption) {
    const waitOutOfTheWay aside(m_wait.get());
    return chooseAnOptionForm::chooseOption(firstOption, secondOption, owner());
}

progressBarForm &qtUserInterface::progress() {
    // Made on first use and kept, so settings from one call carry to the next.
    if (!m_progress)
        m_progress = std::make_unique<progressBarForm>();
    return *m_progress;
}

pleaseWaitForm &qtUserInterface::wait() {
    if (!m_wait)
        m_wait = std::make_unique<pleaseWaitForm>();
    return *m_wait;
}

void qtUserInterface::progressSetMode(const QString &mode) {
    progress().setMode(mode);
}

void qtUserInterface::progressSetCancelStr(const QString &caption) {
    progress().setCancelStr(caption);
}

void qtUserInterface::progressSetCancelHandler(cancelList *list) {
    progress().setCancelHandler(list);
}

void qtUserInterface::progressSetNumberOfFiles(int count) {
    progress().setNumberOfFiles(count);
}

void qtUserInterface::progressSetCurrentFile(const QString &name) {
    progress().setCurrentFile(name);
}

void qtUserInterface::progressForceUnload() {
    progress().forceUnload();
}

void qtUserInterface::progressSetHideNames(bool hide) {
    progress().setHideNames(hide);
}

bool qtUserInterface::progressGetHideNames() const {
    // Reports false while no progress window exists, without making one.
    return m_progress && m_progress->getHideNames();
}

void qtUserInterface::progressSetImportingGame(const QString &name) {
    progress().setImportingGame(name);
}

void qtUserInterface::progressSetHideMe(bool hide) {
    progress().setHideMe(hide);
}

bool qtUserInterface::progressIsHide() const {
    return m_progress && m_progress->isHide();
}

void qtUserInterface::waitShow(const QString &text) {
    pleaseWaitForm &form = wait();
    form.setLabelString(text);
    form.show();
    form.raise();
    // Lets the window paint before the caller's long operation keeps the event loop busy.
    QCoreApplication::processEvents();
}

void qtUserInterface::waitHide() {
    // Hiding never makes a wait window that was not shown before.
    if (m_wait)
        m_wait->hide();
}

QString qtUserInterface::chooseFile(const QString &title, const QString &startFolder,
                                    const QStringList &filters) {
    const waitOutOfTheWay aside(m_wait.get());
    QFileDialog dialog(owner(), title, startFolder);
    dialog.setObjectName(QStringLiteral("fileDialog"));
    // The chooser also names a new file (an archive to write).
    dialog.setFileMode(QFileDialog::AnyFile);
    // Open mode together with AnyFile lets a name that does not exist yet be typed.
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(filters);
    // The first filter is the one in use when the dialog opens.
    if (!filters.isEmpty())
        dialog.selectNameFilter(filters.first());
    // Cancelling, or accepting with no selection, gives an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

QString qtUserInterface::chooseFolder(const QString &title, const QString &startFolder) {
    const waitOutOfTheWay aside(m_wait.get());
    QFileDialog dialog(owner(), title, startFolder);
    dialog.setObjectName(QStringLiteral("folderDialog"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

void qtUserInterface::showLanguageSelection(const QStringList &names, int preselected,
                                            const QStringList &questions) {
    // Runs modally, with no wait window stepped aside, and the result of exec is not used.
    languageSelectionForm form(owner());
    form.setList(names, preselected, questions);
    form.exec();
}

void qtUserInterface::showHardDiskFolderDialog() {
    registryKeySelectionForm form(owner());
    form.exec();
}

void qtUserInterface::processEvents() {
    QCoreApplication::processEvents();
}

bool qtUserInterface::showNotes(const QString &path, const QString &gameName) {
    // Any open notes are closed, and so saved, before the new ones open.
    closeNotes();
    auto notes = std::make_unique<gameNotesForm>();
    // When opening fails, the new form is discarded and no notes window remains.
    if (!notes->openNotes(path, gameName))
        return false;
    notes->show();
    m_notes = std::move(notes);
    return true;
}

void qtUserInterface::closeNotes() {
    // With no notes window this does nothing. Otherwise a hidden window is not closed but saved
    // directly when modified, and the form is then dropped.
    if (!m_notes)
        return;
    // Closing saves what was typed and not saved.
    if (m_notes->isVisible())
        m_notes->close();
    else if (m_notes->isModified())
        (void)m_notes->saveNotes(); // a failed save reports itself
    m_notes.reset();
}
