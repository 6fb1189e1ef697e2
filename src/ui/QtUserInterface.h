#pragma once

#include "platform/NotesWindow.h"
#include "platform/UserInterface.h"

#include <memory>

class GameNotesWindow;
class DialogMnemonicsFilter;
class PleaseWaitWindow;
class ProgressWindow;

// The user seam on Qt windows: the question, choice, progress and wait
// dialogs of the program, Qt's message boxes for plain notices (text shown
// as plain text), Qt's file dialogs, and the start-up's language and
// hard-disk folder dialogs, and the game's notes window. The wait window
// steps aside while a question, notice or chooser is up. Installs itself
// (also as the notes window) for its lifetime.
class QtUserInterface : public UserInterface, public NotesWindow {
public:
    QtUserInterface();
    ~QtUserInterface() override;
    QtUserInterface(const QtUserInterface &) = delete;
    QtUserInterface &operator=(const QtUserInterface &) = delete;

    UserReply askUser(const QString &text, const QString &title, bool withRememberBox,
                      const QStringList &captions) override;
    void showMessage(const QString &text, const QString &title, MessageIcon icon) override;
    QString chooseOption(const QString &firstOption, const QString &secondOption) override;

    void progressSetMode(const QString &mode) override;
    void progressSetCancelStr(const QString &caption) override;
    void progressSetCancelHandler(OperationProgress *operation) override;
    void progressSetNumberOfFiles(int count) override;
    void progressSetCurrentFile(const QString &name) override;
    void progressForceUnload() override;
    void progressSetHideNames(bool hide) override;
    [[nodiscard]] bool progressGetHideNames() const override;
    void progressSetImportingGame(const QString &name) override;
    void progressSetHideMe(bool hide) override;
    [[nodiscard]] bool progressIsHide() const override;

    void waitShow(const QString &text) override;
    void waitHide() override;

    QString chooseFile(const QString &title, const QString &startFolder,
                       const QStringList &filters) override;
    QString chooseFolder(const QString &title, const QString &startFolder) override;
    void showLanguageSelection(const QStringList &names, int preselected,
                               const QStringList &questions) override;
    void showHardDiskFolderDialog() override;
    void processEvents() override;
    [[nodiscard]] bool showNotes(const QString &path, const QString &gameName) override;
    void closeNotes() override;

    // The notes window while a game's notes are shown; nullptr otherwise.
    GameNotesWindow *notes() const { return m_notes.get(); }

    // The single progress and wait windows, made on first use.
    ProgressWindow &progress();
    PleaseWaitWindow &wait();

private:
    UserInterface *m_previous = nullptr;
    NotesWindow *m_previousNotes = nullptr;
    std::unique_ptr<ProgressWindow> m_progress;
    std::unique_ptr<PleaseWaitWindow> m_wait;
    std::unique_ptr<GameNotesWindow> m_notes;
    std::unique_ptr<DialogMnemonicsFilter> m_mnemonics;
};
