/*
 * Writes a script file, runs it or an executable in a session of its own with output redirected,
 * waits for it, and keeps the last process so it can be queried or ended. create, execute and
 * remove all work on m_path, so setPath must come first. execute releases any earlier process
 * before it starts the next. A process still running at that point, or at destruction, is handed
 * to the application object and freed once it ends. The exit code is set only when the wait saw a
 * normal exit, so a run that outlasts its wait reports -1.
 */
#include "launch/ShellExecutor.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <csignal>
#include <unistd.h>

namespace {

// How long a wait that keeps windows alive blocks at a time.
constexpr int waitSlice = 30;

// A process that outlives its ShellExecutor is kept until it ends, then
// freed; destroying a running QProcess would kill it.
void keepUntilFinished(std::unique_ptr<QProcess> process) {
    // Ownership moves from the unique_ptr to the application object as Qt parent, and deleteLater
    // on finished frees the object once the process ends.
    QProcess *kept = process.release();
    if (QCoreApplication::instance() != nullptr) {
        kept->setParent(QCoreApplication::instance());
        QObject::connect(kept, &QProcess::finished, kept, &QObject::deleteLater);
    }
    // Without an application object the process simply stays running; the
    // object is left alone rather than killing it.
}

} // namespace

ShellExecutor::ShellExecutor() = default;

ShellExecutor::~ShellExecutor() {
    releaseProcess();
}

void ShellExecutor::setPath(const QString &path) {
    m_path = path;
}

QByteArray ShellExecutor::scriptBytes(const QString &text) {
    return QFile::encodeName(text);
}

bool ShellExecutor::create(const QString &text) {
    if (m_path.isEmpty())
        return false;
    // The old file is removed first so the script is written as a new file rather than into the
    // existing one.
    if (QFileInfo::exists(m_path))
        QFile::remove(m_path);
    const QFileInfo info(m_path);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    QFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = scriptBytes(text);
    // A short write counts as failure; close() flushes the file, and the error check after it also
    // catches a flush that failed.
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

bool ShellExecutor::execute(int waitMilliseconds, const std::function<void()> &whileWaiting) {
    // Any earlier process is released and the exit code reset first, so a run that fails to start
    // leaves no state of the previous one behind.
    releaseProcess();
    m_exitCode = -1;
    if (m_path.isEmpty())
        return false;
    const QFileInfo info(m_path);
    if (!info.isFile())
        return false;

    auto process = std::make_unique<QProcess>();
    // Example: run.sh goes through /bin/sh even when it has the execute bit, and a file without
    // the execute bit also goes through /bin/sh, which reads it as a script.
    const bool isScript =
        m_path.endsWith(QStringLiteral(".sh"), Qt::CaseInsensitive) || !info.isExecutable();
    QStringList command = isScript ? QStringList{QStringLiteral("/bin/sh"), info.absoluteFilePath()}
                                   : QStringList{info.absoluteFilePath()};
    // Example: with wrapper {"w", "-a"} the list becomes {"w", "-a", "/bin/sh", "/games/run.sh"};
    // the next line takes "w" as the program and the rest become its arguments.
    command = m_wrapper + command;
    process->setProgram(command.takeFirst());
    process->setArguments(command);
    // The run starts in the folder that holds the file, so relative paths inside the script
    // resolve there.
    process->setWorkingDirectory(info.absolutePath());
    process->setStandardInputFile(QProcess::nullDevice());
    if (m_outputFile.isEmpty()) {
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
    } else {
        process->setStandardOutputFile(m_outputFile, QIODevice::Append);
        process->setStandardErrorFile(m_outputFile, QIODevice::Append);
    }
    // Own session and process group: the run is detached from the program's
    // terminal and terminate() can reach its children.
    process->setChildProcessModifier([] { ::setsid(); });
    process->start();
    // On a failed start the process is destroyed here and m_process stays empty, so isRunning() is
    // false.
    if (!process->waitForStarted(-1))
        return false;

    if (whileWaiting) {
        QElapsedTimer clock;
        clock.start();
        // With a callback the wait is cut into 30 ms slices and the callback runs after each one.
        // With a limit of 100 ms the loop stops at the first check past 100 ms, so it can
        // overshoot by up to one slice plus the callback's own time.
        while (process->state() != QProcess::NotRunning &&
               (waitMilliseconds <= 0 || clock.elapsed() < waitMilliseconds)) {
            process->waitForFinished(waitSlice);
            whileWaiting();
        }
    } else {
        // -1 tells waitForFinished to wait without a limit.
        process->waitForFinished(waitMilliseconds > 0 ? waitMilliseconds : -1);
    }
    // A crash, or a process still running after the wait, leaves m_exitCode at -1.
    if (process->state() == QProcess::NotRunning && process->exitStatus() == QProcess::NormalExit)
        m_exitCode = process->exitCode();
    // The process is kept even while running, so isRunning, processId and terminate can still
    // reach it.
    m_process = std::move(process);
    return true;
}

bool ShellExecutor::isRunning() const {
    return m_process && m_process->state() != QProcess::NotRunning;
}

qint64 ShellExecutor::processId() const {
    return isRunning() ? m_process->processId() : 0;
}

void ShellExecutor::terminate() {
    if (!m_process)
        return;
    const qint64 pid = m_process->processId();
    if (pid > 0 && isRunning()) {
        ::kill(-static_cast<pid_t>(pid), SIGTERM);
        // SIGKILL follows only after a 2000 ms grace; the last wait has no limit, so reset() below
        // never destroys a process that is still running.
        if (!m_process->waitForFinished(2000)) {
            ::kill(-static_cast<pid_t>(pid), SIGKILL);
            m_process->waitForFinished(-1);
        }
    }
    m_process.reset();
}

void ShellExecutor::remove() {
    if (!m_path.isEmpty() && QFileInfo(m_path).isFile())
        QFile::remove(m_path);
}

void ShellExecutor::releaseProcess() {
    if (!m_process)
        return;
    // A finished process is freed at once; a running one is handed off, because destroying a
    // running QProcess would kill it.
    if (m_process->state() == QProcess::NotRunning)
        m_process.reset();
    else
        keepUntilFinished(std::move(m_process));
}
