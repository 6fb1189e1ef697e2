#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QProcess;

// Runs a script or a program hidden and waits for it: the caller writes a
// script (create), starts it (execute) and deletes it afterwards. Scripts
// (files ending in ".sh", or any file that is not executable) run through
// /bin/sh; an executable file runs directly. Standard input, output and
// error go to the null device (or to an output file). Each run gets its own process group, so that
// terminate() reaches what the script started as well.
class ShellExecutor {
public:
    ShellExecutor();
    ~ShellExecutor();
    ShellExecutor(const ShellExecutor &) = delete;
    ShellExecutor &operator=(const ShellExecutor &) = delete;

    void setPath(const QString &path);
    QString getPath() const { return m_path; }

    // A program and its arguments that the run goes through (the sandbox):
    // the script or program then runs as the last arguments of it. Empty:
    // the run starts directly.
    void setWrapper(const QStringList &wrapper) { m_wrapper = wrapper; }

    // A file that the run's output and error output are added to, instead
    // of the null device.
    void setOutputFile(const QString &path) { m_outputFile = path; }

    // Writes the script anew (parent folders are created), as the bytes of
    // the file-name encoding so that the paths it names are found. True when
    // the whole text was written.
    [[nodiscard]] bool create(const QString &text);

    // Starts the file and waits until it ends or waitMilliseconds have passed
    // (0 or less: no limit). A process still running after the wait keeps
    // running. False when it could not be started. whileWaiting, when given,
    // runs every few milliseconds of the wait (windows stay alive).
    [[nodiscard]] bool execute(int waitMilliseconds,
                               const std::function<void()> &whileWaiting = {});

    // Deletes the file; errors are ignored.
    void remove();

    // True while the last started process has not ended.
    [[nodiscard]] bool isRunning() const;

    // Process number of the last started process while it runs, else 0.
    qint64 processId() const;

    // Exit code of the last process when it ended normally, else -1.
    int exitCode() const { return m_exitCode; }

    // Ends the last started process and everything in its process group
    // (SIGTERM, then SIGKILL when it is still there after a short grace).
    void terminate();

    // The file-name encoding used for scripts, with the code page's line
    // ends left as given.
    static QByteArray scriptBytes(const QString &text);

private:
    void releaseProcess();

    QString m_path;
    QStringList m_wrapper;
    QString m_outputFile;
    std::unique_ptr<QProcess> m_process;
    int m_exitCode = -1;
};
