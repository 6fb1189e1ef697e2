/*
 * Sits in front of an optional window implementation: each notice and question is written to
 * standard error as one line, then forwarded. Without a window implementation, askUser answers
 * Closed, choosers return empty, progress calls do nothing, and the two hide flags are kept
 * locally so their getters still answer. The object installs itself as the current user interface
 * on construction and reinstalls the one it replaced on destruction, so nested instances must be
 * destroyed in reverse order of creation.
 */
#include "platform/TerminalUserInterface.h"
#include "platform/OperationProgress.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

void writeLine(const QString &text) {
    // Uses the locale's 8-bit encoding, so the line reads correctly in the user's terminal.
    const QByteArray bytes = text.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    // Flushed at once, so the line is out before a forwarded window blocks or the process ends.
    std::fflush(stderr);
}

} // namespace

TerminalUserInterface::TerminalUserInterface(UserInterface *shown)
    : m_shown(shown), m_previous(setUserInterface(this)) {}

TerminalUserInterface::~TerminalUserInterface() {
    setUserInterface(m_previous);
}

QString TerminalUserInterface::terminalText(const QString &text, const QString &title) {
    QString line = QStringLiteral("pelmaro: ");
    // The case-sensitive comparison drops a title that is exactly "Pelmaro". For example, text "No
    // disc" with title "Play" gives "pelmaro: Play: No disc", while title "Pelmaro" or a blank
    // title gives "pelmaro: No disc".
    if (!title.trimmed().isEmpty() && title.compare(QStringLiteral("Pelmaro")) != 0)
        line += title + QStringLiteral(": ");
    return line + text;
}

UserReply TerminalUserInterface::askUser(const QString &text, const QString &title,
                                         bool withRememberBox, const QStringList &captions) {
    // The line is written before forwarding, so a script sees the question even while the window
    // waits for an answer.
    writeLine(terminalText(text, title));
    if (m_shown != nullptr)
        return m_shown->askUser(text, title, withRememberBox, captions);
    // Without a window implementation this answers as if the window had been closed, and the
    // remember box stays unticked.
    return UserAnswer::Closed;
}

void TerminalUserInterface::showMessage(const QString &text, const QString &title,
                                        MessageIcon icon) {
    writeLine(terminalText(text, title));
    if (m_shown != nullptr)
        m_shown->showMessage(text, title, icon);
}

QString TerminalUserInterface::chooseOption(const QString &firstOption,
                                            const QString &secondOption) {
    // Unlike the notices, this choice is not written to standard error.
    return m_shown != nullptr ? m_shown->chooseOption(firstOption, secondOption) : QString();
}

void TerminalUserInterface::progressSetMode(const QString &mode) {
    if (m_shown != nullptr)
        m_shown->progressSetMode(mode);
}

void TerminalUserInterface::progressSetCancelStr(const QString &caption) {
    if (m_shown != nullptr)
        m_shown->progressSetCancelStr(caption);
}

void TerminalUserInterface::progressSetCancelHandler(OperationProgress *progress) {
    if (m_shown != nullptr)
        m_shown->progressSetCancelHandler(progress);
}

void TerminalUserInterface::progressSetNumberOfFiles(int count) {
    if (m_shown != nullptr)
        m_shown->progressSetNumberOfFiles(count);
}

void TerminalUserInterface::progressSetCurrentFile(const QString &name) {
    if (m_shown != nullptr)
        m_shown->progressSetCurrentFile(name);
}

void TerminalUserInterface::progressForceUnload() {
    if (m_shown != nullptr)
        m_shown->progressForceUnload();
}

void TerminalUserInterface::progressSetHideNames(bool hide) {
    // Stored even when forwarding, so that removing nothing later leaves a consistent local copy.
    m_hideNames = hide;
    if (m_shown != nullptr)
        m_shown->progressSetHideNames(hide);
}

bool TerminalUserInterface::progressGetHideNames() const {
    // The window implementation's own answer wins when there is one; otherwise the value last set
    // here is returned.
    return m_shown != nullptr ? m_shown->progressGetHideNames() : m_hideNames;
}

void TerminalUserInterface::progressSetImportingGame(const QString &name) {
    if (m_shown != nullptr)
        m_shown->progressSetImportingGame(name);
}

void TerminalUserInterface::progressSetHideMe(bool hide) {
    m_hideMe = hide;
    if (m_shown != nullptr)
        m_shown->progressSetHideMe(hide);
}

bool TerminalUserInterface::progressIsHide() const {
    return m_shown != nullptr ? m_shown->progressIsHide() : m_hideMe;
}

void TerminalUserInterface::waitShow(const QString &text) {
    if (m_shown != nullptr)
        m_shown->waitShow(text);
}

void TerminalUserInterface::waitHide() {
    if (m_shown != nullptr)
        m_shown->waitHide();
}

QString TerminalUserInterface::chooseFile(const QString &title, const QString &startFolder,
                                          const QStringList &filters) {
    return m_shown != nullptr ? m_shown->chooseFile(title, startFolder, filters) : QString();
}

QString TerminalUserInterface::chooseFolder(const QString &title, const QString &startFolder) {
    return m_shown != nullptr ? m_shown->chooseFolder(title, startFolder) : QString();
}

void TerminalUserInterface::showLanguageSelection(const QStringList &names, int preselected,
                                                  const QStringList &questions) {
    if (m_shown != nullptr)
        m_shown->showLanguageSelection(names, preselected, questions);
}

void TerminalUserInterface::showHardDiskFolderDialog() {
    if (m_shown != nullptr)
        m_shown->showHardDiskFolderDialog();
}

void TerminalUserInterface::processEvents() {
    if (m_shown != nullptr)
        m_shown->processEvents();
    else if (QCoreApplication::instance() != nullptr)
        QCoreApplication::processEvents();
}
