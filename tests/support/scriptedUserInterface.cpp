/*
 * Stands in for the user interface while alive: the constructor installs it and the destructor
 * puts back the previous one. Each dialog call records what it would show in shown, under a kind
 * such as "ask", "message", "file" or "language", and takes its reply from the matching queue. An
 * empty queue gives Closed or an empty string, like a user who closes the dialog. Progress calls
 * are counted and listed so tests can check runs, unloads and items, and cancelAtItem lets a test
 * cancel a run at a chosen item.
 */
#include "support/scriptedUserInterface.h"

#include "settings/globalConfig.h"

#include <QCoreApplication>

scriptedUserInterface::scriptedUserInterface() : m_previous(setUserInterface(this)) {}

scriptedUserInterface::~scriptedUserInterface() {
    setUserInterface(m_previous);
}

UserReply scriptedUserInterface::askUser(const QString &text, const QString &title,
                                         bool withRememberBox, const QStringList &captions) {
    shown.append(
        {QStringLiteral("ask"), text, title, messageIcon::question, captions, withRememberBox});
    return answers.isEmpty() ? UserReply(UserAnswer::Closed) : answers.dequeue();
}

void scriptedUserInterface::showMessage(const QString &text, const QString &title,
                                        messageIcon icon) {
    shown.append({QStringLiteral("message"), text, title, icon, {}, false});
}

// The two options are stored in the text and title slots of the record, so tests read them from
// there.
QString scriptedUserInterface::chooseOption(const QString &firstOption,
                                            const QString &secondOption) {
    shown.append(
        {QStringLiteral("option"), firstOption, secondOption, messageIcon::none, {}, false});
    return options.isEmpty() ? QString() : options.dequeue();
}

void scriptedUserInterface::progressSetMode(const QString &mode) {
    m_mode = mode;
    progressModes.append(mode);
}

void scriptedUserInterface::progressSetCancelStr(const QString &caption) {
    m_cancelCaption = caption;
}

void scriptedUserInterface::progressSetCancelHandler(cancelList *list) {
    m_cancel = list;
}

void scriptedUserInterface::progressSetNumberOfFiles(int count) {
    // A positive count starts a run; zero or less is counted as an unload, the same as
    // progressForceUnload.
    if (count > 0)
        ++progressRuns;
    else
        ++progressUnloads;
}

void scriptedUserInterface::progressSetCurrentFile(const QString &name) {
    progressItems.append(name);
    // Cancelling happens once, when the item count reaches cancelAtItem exactly, and only if a
    // cancel list was handed over; zero or less turns it off. With cancelAtItem 1, the first file
    // named appends true.
    if (cancelAtItem > 0 && progressItems.size() == cancelAtItem && m_cancel != nullptr)
        m_cancel->append(true);
}

void scriptedUserInterface::progressForceUnload() {
    ++progressUnloads;
}

void scriptedUserInterface::waitShow(const QString &text) {
    waitTexts.append(text);
    m_waitShown = true;
}

QString scriptedUserInterface::chooseFile(const QString &title, const QString &startFolder,
                                          const QStringList &filters) {
    // The start folder goes in the text slot and the filters in the captions slot, so tests check
    // where the chooser opened through text.
    shown.append({QStringLiteral("file"), startFolder, title, messageIcon::none, filters, false});
    return chosenFiles.isEmpty() ? QString() : chosenFiles.dequeue();
}

QString scriptedUserInterface::chooseFolder(const QString &title, const QString &startFolder) {
    shown.append({QStringLiteral("folder"), startFolder, title, messageIcon::none, {}, false});
    return chosenFolders.isEmpty() ? QString() : chosenFolders.dequeue();
}

void scriptedUserInterface::showLanguageSelection(const QStringList &names, int preselected,
                                                  const QStringList &questions) {
    preselectedLanguage = preselected;
    languageQuestions = questions;
    shown.append(
        {QStringLiteral("language"), QString(), QString(), messageIcon::none, names, false});
    // Does what the real dialog would by storing the dequeued language in the global config;
    // nothing changes when the queue is empty.
    if (!chosenLanguages.isEmpty())
        globalConfig::instance().setLanguageString(chosenLanguages.dequeue());
}

void scriptedUserInterface::showHardDiskFolderDialog() {
    shown.append({QStringLiteral("hardDisk"), QString(), QString(), messageIcon::none, {}, false});
    // The dequeued folder is written as the registry path, as a user's choice in that dialog would
    // be.
    if (!hardDiskFolders.isEmpty())
        globalConfig::instance().setRegistryPath(hardDiskFolders.dequeue());
}

void scriptedUserInterface::processEvents() {
    // Without an application object there is no event loop to pump, so this does nothing.
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::processEvents();
}

QStringList scriptedUserInterface::texts() const {
    QStringList result;
    // Only questions and messages count as texts; option, file, folder, language and hardDisk
    // records are skipped.
    for (const shownMessage &m : shown)
        if (m.kind == QLatin1String("ask") || m.kind == QLatin1String("message"))
            result.append(m.text);
    return result;
}

bool scriptedUserInterface::sawText(const QString &piece) const {
    for (const QString &t : texts())
        if (t.contains(piece))
            return true;
    return false;
}
