/*
 * A user interface double that records what the program shows and answers from queues the test
 * fills. Constructing it replaces the current interface, and destroying it restores the one it
 * replaced, so nested instances must be destroyed in reverse order. Dialogs append a ShownMessage
 * and take their reply from a queue; an empty queue gives Closed or an empty string. Progress
 * calls only count runs, unloads and item names, except that reaching cancelAtItem stops the
 * registered OperationProgress.
 */
#include "support/ScriptedUserInterface.h"

#include "platform/OperationProgress.h"
#include "settings/Settings.h"

#include <QCoreApplication>

ScriptedUserInterface::ScriptedUserInterface() : m_previous(setUserInterface(this)) {}

ScriptedUserInterface::~ScriptedUserInterface() {
    setUserInterface(m_previous);
}

UserReply ScriptedUserInterface::askUser(const QString &text, const QString &title,
                                         bool withRememberBox, const QStringList &captions) {
    shown.append(
        {QStringLiteral("ask"), text, title, MessageIcon::question, captions, withRememberBox});
    // Runs after the question is recorded and before the answer is taken, so it can change state
    // that the caller checks once answered.
    if (whileAsking)
        whileAsking();
    return answers.isEmpty() ? UserReply(UserAnswer::Closed) : answers.dequeue();
}

void ScriptedUserInterface::showMessage(const QString &text, const QString &title,
                                        MessageIcon icon) {
    shown.append({QStringLiteral("message"), text, title, icon, {}, false});
}

QString ScriptedUserInterface::chooseOption(const QString &firstOption,
                                            const QString &secondOption) {
    shown.append(
        {QStringLiteral("option"), firstOption, secondOption, MessageIcon::none, {}, false});
    return options.isEmpty() ? QString() : options.dequeue();
}

void ScriptedUserInterface::progressSetMode(const QString &mode) {
    m_mode = mode;
    progressModes.append(mode);
}

void ScriptedUserInterface::progressSetCancelStr(const QString &caption) {
    m_cancelCaption = caption;
}

void ScriptedUserInterface::progressSetCancelHandler(OperationProgress *progress) {
    m_cancel = progress;
}

void ScriptedUserInterface::progressSetNumberOfFiles(int count) {
    // A positive count starts a run. Zero or less counts as an unload, in the same counter that
    // progressForceUnload uses.
    if (count > 0)
        ++progressRuns;
    else
        ++progressUnloads;
}

void ScriptedUserInterface::progressSetCurrentFile(const QString &name) {
    progressItems.append(name);
    // progressItems is never cleared, so the count spans every run of the test. With cancelAtItem
    // 3, the third name recorded stops the handler. Nothing stops if no handler is set or
    // cancelAtItem is 0 or less.
    if (cancelAtItem > 0 && progressItems.size() == cancelAtItem && m_cancel != nullptr)
        m_cancel->stop();
}

void ScriptedUserInterface::progressForceUnload() {
    ++progressUnloads;
}

void ScriptedUserInterface::waitShow(const QString &text) {
    waitTexts.append(text);
    m_waitShown = true;
}

QString ScriptedUserInterface::chooseFile(const QString &title, const QString &startFolder,
                                          const QStringList &filters) {
    // File dialogs keep the start folder in text and the filters in captions.
    shown.append({QStringLiteral("file"), startFolder, title, MessageIcon::none, filters, false});
    return chosenFiles.isEmpty() ? QString() : chosenFiles.dequeue();
}

QString ScriptedUserInterface::chooseFolder(const QString &title, const QString &startFolder) {
    shown.append({QStringLiteral("folder"), startFolder, title, MessageIcon::none, {}, false});
    return chosenFolders.isEmpty() ? QString() : chosenFolders.dequeue();
}

void ScriptedUserInterface::showLanguageSelection(const QStringList &names, int preselected,
                                                  const QStringList &questions) {
    preselectedLanguage = preselected;
    languageQuestions = questions;
    shown.append(
        {QStringLiteral("language"), QString(), QString(), MessageIcon::none, names, false});
    // Like the real dialog, the pick goes straight into Settings; an empty queue leaves the
    // language unchanged.
    if (!chosenLanguages.isEmpty())
        Settings::instance().setLanguageString(chosenLanguages.dequeue());
}

void ScriptedUserInterface::showHardDiskFolderDialog() {
    shown.append({QStringLiteral("hardDisk"), QString(), QString(), MessageIcon::none, {}, false});
    if (!hardDiskFolders.isEmpty())
        Settings::instance().setRegistryPath(hardDiskFolders.dequeue());
}

void ScriptedUserInterface::processEvents() {
    // The check lets tests that run without an application object still call this.
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::processEvents();
}

QStringList ScriptedUserInterface::texts() const {
    QStringList result;
    for (const ShownMessage &m : shown)
        if (m.kind == QLatin1String("ask") || m.kind == QLatin1String("message"))
            result.append(m.text);
    return result;
}

bool ScriptedUserInterface::sawText(const QString &piece) const {
    for (const QString &t : texts())
        if (t.contains(piece))
            return true;
    return false;
}
