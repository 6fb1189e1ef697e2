/*
 * Wraps another user interface so that each question and message is also written to standard error
 * as one line, prefixed with "pelmaro: " and the title unless the title is blank or exactly
 * "Pelmaro". Construction installs the wrapper as the current interface and destruction restores
 * the one it replaced, so nested wrappers must be destroyed in reverse order of creation. Every
 * other call goes to the wrapped interface when there is one; without it, questions answer Closed,
 * choosers give empty text and the two hide flags are kept locally.
 */
#include "platform/terminalUserInterface.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

// Encodes in the locale's 8-bit encoding, adds the newline and flushes at once, so each line is
// out on stderr before the call goes on.
void writeLine(const QString &text) {
    const QByteArray bytes = text.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

} // namespace

// shown may be null, which selects the stand-alone answers below; m_previous keeps whatever was
// current before, null meaning the silent default.
terminalUserInterface::terminalUserInterface(userInterface *shown)
    : m_shown(shown), m_previous(setUserInterface(this)) {}

// Puts back the interface this one replaced, even if another was installed after it and is still
// alive.
terminalUserInterface::~terminalUserInterface() {
    setUserInterface(m_previous);
}

// Example: text "Disk full" with title "Copy" gives "pelmaro: Copy: Disk full"; with title
// "Pelmaro" or "  " it gives "pelmaro: Disk full". The comparison is case-sensitive, so "pelmaro"
// is still repeated.
QString terminalUserInterface::terminalText(const QString &text, const QString &title) {
    QString line = QStringLiteral("pelmaro: ");
    if (!title.trimmed().isEmpty() && title.compare(QStringLiteral("Pelmaro")) != 0)
        line += title + QStringLiteral(": ");
    return line + text;
}

UserReply terminalUserInterface::askUser(const QString &text, const QString &title,
                                         bool withRememberBox, const QStringList &captions) {
    // Written before forwarding, so the line is on the terminal while the wrapped dialog waits for
    // an answer.
    writeLine(terminalText(text, title));
    if (m_shown != nullptr)
        return m_shown->askUser(text, title, withRememberBox, captions);
    // Without a wrapped interface the answer is the same as the silent interface's.
    return UserAnswer::Closed;
}

void terminalUserInterface::showMessage(const QString &text, const QString &title,
                                        messageIcon icon) {
    writeLine(terminalText(text, title));
    if (m_shown != nullptr)
        m_shown->showMessage(text, title, icon);
}

// Choosers and progress calls write nothing to the terminal; they are only forwarded.
QString terminalUserInterface::chooseOption(const QString &firstOption,
                                            const QString &secondOption) {
    return m_shown != nullptr ? m_shown->chooseOption(firstOption, secondOption) : QString();
}

void terminalUserInterface::progressSetMode(const QString &mode) {
    if (m_shown != nullptr)
        m_shown->progressSetMode(mode);
}

void terminalUserInterface::progressSetCancelStr(const QString &caption) {
    if (m_shown != nullptr)
        m_shown->progressSetCancelStr(caption);
}

void terminalUserInterface::progressSetCancelHandler(cancelList *list) {
    if (m_shown != nullptr)
        m_shown->progressSetCancelHandler(list);
}

void terminalUserInterface::progressSetNumberOfFiles(int count) {
    if (m_shown != nullptr)
        m_shown->progressSetNumberOfFiles(count);
}

void terminalUserInterface::progressSetCurrentFile(const QString &name) {
    if (m_shown != nullptr)
        m_shown->progressSetCurrentFile(name);
}

void terminalUserInterface::progressForceUnload() {
    if (m_shown != nullptr)
        m_shown->progressForceUnload();
}

void terminalUserInterface::progressSetHideNames(bool hide) {
    // The local copy is always updated, but the getter reads it only when no interface is wrapped.
    m_hideNames = hide;
    if (m_shown != nullptr)
        m_shown->progressSetHideNames(hide);
}

bool terminalUserInterface::progressGetHideNames() const {
    return m_shown != nullptr ? m_shown->progressGetHideNames() : m_hideNames;
}

void terminalUserInterface::progressSetImportingGame(const QString &name) {
    if (m_shown != nullptr)
        m_shown->progressSetImportingGame(name);
}

void terminalUserInterface::progressSetHideMe(bool hide) {
    m_hideMe = hide;
    if (m_shown != nullptr)
        m_shown->progressSetHideMe(hide);
}

bool terminalUserInterface::progressIsHide() const {
    return m_shown != nullptr ? m_shown->progressIsHide() : m_hideMe;
}

void terminalUserInterface::waitShow(const QString &text) {
    if (m_shown != nullptr)
        m_shown->waitShow(text);
}

void terminalUserInterface::waitHide() {
    if (m_shown != nullptr)
        m_shown->waitHide();
}

QString terminalUserInterface::chooseFile(const QString &title, const QString &startFolder,
                                          const QStringList &filters) {
    return m_shown != nullptr ? m_shown->chooseFile(title, startFolder, filters) : QString();
}

QString terminalUserInterface::chooseFolder(const QString &title, const QString &startFolder) {
    return m_shown != nullptr ? m_shown->chooseFolder(title, startFolder) : QString();
}

void terminalUserInterface::showLanguageSelection(const QStringList &names, int preselected,
                                                  const QStringList &questions) {
    if (m_shown != nullptr)
        m_shown->showLanguageSelection(names, preselected, questions);
}

void terminalUserInterface::showHardDiskFolderDialog() {
    if (m_shown != nullptr)
        m_shown->showHardDiskFolderDialog();
}

// Without a wrapped interface, Qt events are processed only when an application object exists, so
// the call is harmless in a program without one.
void terminalUserInterface::processEvents() {
    if (m_shown != nullptr)
        m_shown->processEvents();
    else if (QCoreApplication::instance() != nullptr)
        QCoreApplication::processEvents();
}
