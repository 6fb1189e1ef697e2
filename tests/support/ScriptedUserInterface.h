#pragma once

#include "platform/UserInterface.h"

#include <QQueue>

#include <functional>

#include <ostream>

// A user who answers from a script: every message is recorded, answers and
// chosen paths come from queues. Used by tests and by unattended runs.
class ScriptedUserInterface : public UserInterface {
public:
    struct ShownMessage {
        QString kind; // "ask", "message", "option", "file", "folder", "language", "hardDisk"
        QString text;
        QString title;
        MessageIcon icon = MessageIcon::none;
        QStringList captions;
        bool withRememberBox = false;
    };

    // What the scripted user answers next; an empty queue closes questions
    // and cancels choosers.
    QQueue<UserReply> answers;
    // Runs while a question is shown, before it is answered: what the user
    // (or another program) does meanwhile.
    std::function<void()> whileAsking;
    QQueue<QString> options;
    QQueue<QString> chosenFiles;
    QQueue<QString> chosenFolders;
    // Names picked in the language dialog and folders (stored as given)
    // confirmed in the hard-disk folder dialog; an empty queue closes the
    // dialog with Escape.
    QQueue<QString> chosenLanguages;
    QQueue<QString> hardDiskFolders;
    // When non-negative, the cancel handler gets an entry at this item of a
    // progress run (counted from 1).
    int cancelAtItem = -1;

    QList<ShownMessage> shown;
    QStringList progressItems;
    QStringList progressModes;
    int progressRuns = 0;
    int progressUnloads = 0;
    QStringList waitTexts;

    // Installs itself for its lifetime.
    ScriptedUserInterface();
    ~ScriptedUserInterface() override;

    UserReply askUser(const QString &text, const QString &title, bool withRememberBox,
                      const QStringList &captions) override;
    void showMessage(const QString &text, const QString &title, MessageIcon icon) override;
    QString chooseOption(const QString &firstOption, const QString &secondOption) override;

    void progressSetMode(const QString &mode) override;
    void progressSetCancelStr(const QString &caption) override;
    void progressSetCancelHandler(OperationProgress *progress) override;
    void progressSetNumberOfFiles(int count) override;
    void progressSetCurrentFile(const QString &name) override;
    void progressForceUnload() override;
    void progressSetHideNames(bool hide) override { m_hideNames = hide; }
    bool progressGetHideNames() const override { return m_hideNames; }
    void progressSetImportingGame(const QString &name) override { m_importingGame = name; }
    void progressSetHideMe(bool hide) override { m_hideMe = hide; }
    bool progressIsHide() const override { return m_hideMe; }

    void waitShow(const QString &text) override;
    void waitHide() override { m_waitShown = false; }
    bool isWaitShown() const { return m_waitShown; }

    QString chooseFile(const QString &title, const QString &startFolder,
                       const QStringList &filters) override;
    QString chooseFolder(const QString &title, const QString &startFolder) override;
    void showLanguageSelection(const QStringList &names, int preselected,
                               const QStringList &questions) override;
    // What the last language dialog preselected and asked.
    int preselectedLanguage = -1;
    QStringList languageQuestions;
    void showHardDiskFolderDialog() override;
    void processEvents() override;

    // Texts of all messages and questions shown, in order.
    QStringList texts() const;
    // True when a shown text contains the given piece.
    bool sawText(const QString &piece) const;

private:
    UserInterface *m_previous = nullptr;
    OperationProgress *m_cancel = nullptr;
    QString m_mode;
    QString m_cancelCaption;
    QString m_importingGame;
    bool m_hideNames = false;
    bool m_hideMe = false;
    bool m_waitShown = false;
};

// Readable answers in the messages of failed checks.
inline void PrintTo(UserAnswer answer, std::ostream *os) {
    static const char *const names[] = {"Yes", "No", "YesToAll", "NoToAll", "Closed"};
    const int index = int(answer) - 1;
    *os << (index >= 0 && index < 5 ? names[index] : "?");
}

inline void PrintTo(const UserReply &reply, std::ostream *os) {
    PrintTo(reply.button, os);
    if (reply.remember)
        *os << " (remembered)";
}
