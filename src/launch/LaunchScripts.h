#pragma once

#include "launch/CdromUtils.h"
#include "launch/GameLaunchInfo.h"
#include "launch/GameSandbox.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class OperationProgress;
class ShellExecutor;

// Playing a game, or running its setup program: the launch script written
// into the install folder from the template of its loader (then filled in
// line by line through key lines), the edits of Dosbox_cfg.txt, the Daemon
// Tools image, the notes shown in the program's own window beside the game,
// and the run itself.
//
// Every launch script has two forms: the batch text of the Windows program,
// and the /bin/sh text that runs here. In the sh form every value is one
// single-quoted word, so that nothing a path, a command line or an id holds
// can run anything else; the batch form keeps its double quotes. Values with
// a line break are refused in both forms (and in Dosbox_cfg.txt): they would
// start lines of their own.

// Launch script names: "Pelmaro_go.bat" / "Pelmaro_go.sh", and likewise for
// "mountImage", "undaemon" and "pelmaroGameNotes".
QString scriptFileName(const QString &baseName, ScriptForm form);

// The template of the launch script of a loader (DOSBox or ScummVM), one entry per line, without
// line ends.
QStringList launchScriptTemplate(LoaderKind loader, ScriptForm form);

// The key of a launch script variable: "set " + name in a batch script, the
// bare name in an sh script (sh variables cannot hold the blank).
QString launchScriptKey(const QString &name, ScriptForm form);

// A value as the form quotes it: double quotes (batch) or single quotes (sh).
QString quoteForScript(const QString &value, ScriptForm form);

// The wait limit of every script a launch runs, in milliseconds; 0 (the
// default) waits as long as it takes. When a limit runs out, the script and
// everything it started are ended.
void setLaunchWaitLimit(int milliseconds);
int launchWaitLimit();

// One launch of one game.
class GameLauncher {
public:
    explicit GameLauncher(GameLaunchInfo &game, ScriptForm form = ScriptForm::shell);
    ~GameLauncher();
    GameLauncher(const GameLauncher &) = delete;
    GameLauncher &operator=(const GameLauncher &) = delete;

    // Plays the game (play request set) or runs its setup, and returns when
    // the launch script has ended. Messages 248, 65, 171 (a value with a
    // line break), 263 (a ScummVM identifier that is none), 170, 264 and
    // "wine" + 65 (a Windows command that runs no program of the install
    // folder) stop it before anything is written or run. While the game
    // runs, progress (when given) is stepped: its starter keeps its windows
    // alive, the notes beside the game among them.
    [[nodiscard]] LaunchOutcome run(OperationProgress *progress = nullptr);

    // Writes the launch script and edits Dosbox_cfg.txt; false when a step
    // failed or a value was refused (see run).
    [[nodiscard]] bool writeLaunchScripts();

    // Why this launch cannot go ahead, as the message to show; empty text
    // when every value of the game can be written and run. Nothing is
    // written before this is checked.
    QString refusalMessage() const;

    // The launch script's path (install folder + file name of the form).
    QString launchScriptPath() const;

private:
    struct Choices {
        bool soundOff = false;
        bool fullScreenOn = false;
    };

    QString installFolder() const;
    Choices currentChoices() const;
    [[nodiscard]] bool writeLines(const QString &path, const QStringList &lines,
                                  bool finalLineEnd) const;
    [[nodiscard]] bool replaceKey(const QString &path, const QString &key, const QString &value,
                                  bool dosFile) const;
    [[nodiscard]] bool runScript(const QString &path, const QString &text);
    [[nodiscard]] bool writeEmulatorScript(const QString &folder);
    // A path of this machine as DOSBox must read it from Dosbox_cfg.txt.
    QString hostPathForDosbox(const QString &path) const;
    [[nodiscard]] bool editDosboxFile(const QString &folder,
                                      const QList<LabelledDrive> &drivesBeforeMount);
    [[nodiscard]] bool writeWindowsScript(const QString &folder);
    void lookUpDaemonTools();
    QString commandValue(const QString &command) const;
    [[nodiscard]] bool showNotes();
    void closeNotes();
    // Tells the user that the run failed at once, with the last lines that
    // the log received after outputStart.
    // What the launch log tells before the game starts, when it is on.
    void logLaunchStart(const QString &folder, const QStringList &sandbox) const;
    void tellEarlyFailure(const QString &log, qint64 outputStart) const;
    // The sandbox program (as the first word of sandbox), or the user's
    // consent to play without it; false: do not play.
    [[nodiscard]] bool sandboxOrConsent(QStringList &sandbox);
    SandboxRequest sandboxRequestOf(const QString &folder) const;

    GameLaunchInfo &m_game;
    ScriptForm m_form;
    QString m_daemonTools;
    // The disc's mount point when a drive was chosen.
    QString m_cdromRoot;
    // Notes shown by this launch: the file, the text written into it, and
    // whether the user seam's window shows it.
    QString m_notesFile;
    QString m_notesWritten;
    bool m_notesInWindow = false;
    QString m_notesScript;
    std::unique_ptr<ShellExecutor> m_notesRunner;
};
