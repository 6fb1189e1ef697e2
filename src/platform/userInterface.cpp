/*
 * Keeps the process-wide current user interface as a global pointer that is not owned.
 * currentUserInterface gives it, or a built-in silent implementation while the pointer is null;
 * setUserInterface swaps the pointer and returns the old one so that the caller can put it back
 * later.
 */
#include "platform/userInterface.h"

#include <QCoreApplication>

namespace {

// Answers like a user who closes every window: questions give Closed, choosers
// are cancelled, progress is not shown.
class silentUserInterface : public userInterface {
public:
    UserReply askUser(const QString &, const QString &, bool, const QStringList &) override {
        return UserAnswer::Closed;
    }
    void showMessage(const QString &, const QString &, messageIcon) override {}
    QString chooseOption(const QString &, const QString &) override { return {}; }
    void progressSetMode(const QString &) override {}
    void progressSetCancelStr(const QString &) override {}
    void progressSetCancelHandler(cancelList *) override {}
    void progressSetNumberOfFiles(int) override {}
    void progressSetCurrentFile(const QString &) override {}
    void progressForceUnload() override {}
    // Remembered so that the getter below returns what was last set, as a real interface would.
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
    // Runs pending Qt events only when a QCoreApplication exists; without one the call does
    // nothing.
    void processEvents() override {
        if (QCoreApplication::instance() != nullptr)
            QCoreApplication::processEvents();
    }

private:
    bool m_hideNames = false;
    bool m_hideMe = false;
};

// The fallback used while g_current is null.
silentUserInterface g_silent;
// Null selects g_silent; whatever is stored here must stay alive until it is replaced.
userInterface *g_current = nullptr;

} // namespace

userInterface &currentUserInterface() {
    return g_current != nullptr ? *g_current : g_silent;
}

// Passing null returns to the silent interface; the returned pointer may be null too.
userInterface *setUserInterface(userInterface *implementation) {
    userInterface *previous = g_current;
    g_current = implementation;
    return previous;
}
