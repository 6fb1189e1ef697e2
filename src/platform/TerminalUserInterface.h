#pragma once

#include "platform/UserInterface.h"

// The user seam for a run started from a terminal or a script
// (pelmaro --play): every notice and question is also written on standard
// error, so that a script learns why the game did not play. With a window
// implementation behind it, that one shows them as well; without one (no
// display), questions are answered as if their window had been closed and
// choosers are cancelled, so that nothing waits for a person who is not
// there. Installs itself for its lifetime.
class TerminalUserInterface : public UserInterface {
public:
    // shown: the implementation that shows the windows, or nullptr.
    explicit TerminalUserInterface(UserInterface *shown = nullptr);
    ~TerminalUserInterface() override;
    TerminalUserInterface(const TerminalUserInterface &) = delete;
    TerminalUserInterface &operator=(const TerminalUserInterface &) = delete;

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

    // The line written for a notice: "pelmaro: " and the title (when it
    // says more than the program's name) before the text.
    static QString terminalText(const QString &text, const QString &title);

private:
    UserInterface *m_shown;
    UserInterface *m_previous;
    bool m_hideNames = false;
    bool m_hideMe = false;
};
