#include "platform/UserInterface.h"

#include "platform/TerminalUserInterface.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

// Answers like a user who closes every window: questions give Closed, choosers
// are cancelled, progress is not shown; what would have been shown is
// written on standard error.
class SilentUserInterface : public UserInterface {
public:
    // With no window to show them, notices and questions are still told on
    // standard error (the tools, a play request before the window, the
    // benchmarks) rather than lost.
    UserReply askUser(const QString &text, const QString &title, bool,
                      const QStringList &) override {
        tell(text, title);
        return UserAnswer::Closed;
    }
    void showMessage(const QString &text, const QString &title, MessageIcon) override {
        tell(text, title);
    }
    QString chooseOption(const QString &, const QString &) override { return {}; }
    void progressSetMode(const QString &) override {}
    void progressSetCancelStr(const QString &) override {}
    void progressSetCancelHandler(OperationProgress *) override {}
    void progressSetNumberOfFiles(int) override {}
    void progressSetCurrentFile(const QString &) override {}
    void progressForceUnload() override {}
    void progressSetHideNames(bool hide) override { m_hideNames = hide; }
    bool progressGetHideNames() const override { return m_hideNames; }
    void progressSetImportingGame(const QString &) override {}
    void progressSetHideMe(bool hide) override { m_hideMe = hide; }
    bool progressIsHide() const override { return m_hideMe; }
    void waitShow(const QString &) override {}
    void waitHide() override {}
    QString chooseFile(const QString &, const QString &, const QStringList &) override {
        return {};
    }
    QString chooseFolder(const QString &, const QString &) override { return {}; }
    void showLanguageSelection(const QStringList &, int, const QStringList &) override {}
    void showHardDiskFolderDialog() override {}
    void processEvents() override {
        if (QCoreApplication::instance() != nullptr)
            QCoreApplication::processEvents();
    }

private:
    static void tell(const QString &text, const QString &title) {
        const QByteArray bytes =
            TerminalUserInterface::terminalText(text, title).toLocal8Bit() + '\n';
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
        std::fflush(stderr);
    }

    bool m_hideNames = false;
    bool m_hideMe = false;
};

SilentUserInterface g_silent;
UserInterface *g_current = nullptr;

} // namespace

UserInterface &currentUserInterface() {
    return g_current != nullptr ? *g_current : g_silent;
}

UserInterface *setUserInterface(UserInterface *implementation) {
    UserInterface *previous = g_current;
    g_current = implementation;
    return previous;
}
