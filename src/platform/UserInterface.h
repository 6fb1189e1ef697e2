#pragma once

#include "platform/UserAnswer.h"

#include <QList>
#include <QString>
#include <QStringList>

// The one door through which the logic talks to the person at the screen.
// The program installs the window implementation at start; tests install
// ScriptedUserInterface. The logic never opens a window itself.

enum class MessageIcon { none, information, warning, critical, question };

class OperationProgress;

class UserInterface {
public:
    virtual ~UserInterface() = default;

    // Question with 1 to 4 buttons (captions in UserAnswer's order): the
    // button pressed, with the remember box's state when it was shown;
    // Closed when the window was closed without a button.
    virtual UserReply askUser(const QString &text, const QString &title, bool withRememberBox,
                              const QStringList &captions) = 0;

    // Plain notice with an OK button.
    virtual void showMessage(const QString &text, const QString &title, MessageIcon icon) = 0;

    // Choice between two options: the chosen text, or empty when cancelled.
    virtual QString chooseOption(const QString &firstOption, const QString &secondOption) = 0;

    // Progress window.
    virtual void progressSetMode(const QString &mode) = 0;
    virtual void progressSetCancelStr(const QString &caption) = 0;
    // The operation the progress window's Cancel stops (none: null).
    virtual void progressSetCancelHandler(OperationProgress *progress) = 0;
    virtual void progressSetNumberOfFiles(int count) = 0;
    virtual void progressSetCurrentFile(const QString &name) = 0;
    virtual void progressForceUnload() = 0;
    virtual void progressSetHideNames(bool hide) = 0;
    [[nodiscard]] virtual bool progressGetHideNames() const = 0;
    virtual void progressSetImportingGame(const QString &name) = 0;
    virtual void progressSetHideMe(bool hide) = 0;
    [[nodiscard]] virtual bool progressIsHide() const = 0;

    // Wait window.
    virtual void waitShow(const QString &text) = 0;
    virtual void waitHide() = 0;

    // File and folder choosers: empty text when cancelled. filters are the
    // name filters the chooser offers, each a description followed by its
    // patterns in parentheses ("Files zip (*.zip)"), the first one selected.
    virtual QString chooseFile(const QString &title, const QString &startFolder,
                               const QStringList &filters) = 0;
    virtual QString chooseFolder(const QString &title, const QString &startFolder) = 0;

    // The start-up's language dialog over the given language names, the
    // preselected one chosen, asking with questions[i] (in language i) while
    // language i is chosen: the chosen name becomes the language setting of
    // Settings; closing it with Escape leaves the setting as it was.
    virtual void showLanguageSelection(const QStringList &names, int preselected,
                                       const QStringList &questions) = 0;

    // The hard-disk folder dialog of a CD/DVD start: the chosen folder
    // becomes the registered folder setting of Settings (normalised);
    // closing it with Escape leaves the setting as it was.
    virtual void showHardDiskFolderDialog() = 0;

    // Lets pending window events run: the step of an OperationProgress made
    // by a starter that keeps its windows alive during a long operation.
    // Operations themselves never call it.
    virtual void processEvents() = 0;
};

// The implementation in use; never null (a default that writes notices and
// questions on standard error, answers Closed and cancels every chooser, until
// the program installs its own).
UserInterface &currentUserInterface();

// Installs an implementation and returns the one it replaces (nullptr for
// the silent default); the caller keeps ownership. nullptr restores the
// silent default.
UserInterface *setUserInterface(UserInterface *implementation);
