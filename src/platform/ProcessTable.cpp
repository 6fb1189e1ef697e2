/*
 * Lists running processes from /proc and sends them SIGTERM, behind a replaceable table pointer.
 * currentProcessTable returns the installed table, or the built-in /proc one when none is
 * installed. The /proc table reads each numeric directory's cmdline and turns its argv into an
 * entry through processEntryFromArgv.
 */
#include "platform/ProcessTable.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <sys/types.h>

namespace {

ProcProcessTable g_procTable;
ProcessTable *g_current = nullptr;

QStringList readArgv(const QString &cmdlinePath) {
    QFile file(cmdlinePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // cmdline holds argv as NUL-terminated pieces; kernel threads and zombies give an empty file,
    // hence no entry.
    QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return {};
    // Without the chop, the final NUL would split off an empty last argument.
    if (bytes.endsWith('\0'))
        bytes.chop(1);
    QStringList argv;
    for (const QByteArray &piece : bytes.split('\0'))
        argv.append(QFile::decodeName(piece));
    return argv;
}

} // namespace

ProcessEntry processEntryFromArgv(qint64 pid, const QStringList &argv) {
    ProcessEntry entry;
    entry.pid = pid;
    if (!argv.isEmpty()) {
        const QString &program = argv.first();
        // ["/usr/bin/wine64", "game.exe"] gives the name "wine64" and the command line
        // "/usr/bin/wine64 game.exe"; an argv[0] with no '/' is kept whole, because lastIndexOf
        // gives -1.
        entry.name = program.mid(program.lastIndexOf(QLatin1Char('/')) + 1);
    }
    entry.commandLine = argv.join(QLatin1Char(' '));
    return entry;
}

QList<ProcessEntry> ProcProcessTable::processes() {
    QList<ProcessEntry> result;
    const QStringList names =
        QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        bool isNumber = false;
        const qint64 pid = name.toLongLong(&isNumber);
        // Skips entries that are not process numbers, such as "self".
        if (!isNumber || pid <= 0)
            continue;
        const QStringList argv =
            readArgv(QStringLiteral("/proc/") + name + QStringLiteral("/cmdline"));
        if (argv.isEmpty())
            continue;
        result.append(processEntryFromArgv(pid, argv));
    }
    return result;
}

bool ProcProcessTable::terminate(qint64 pid) {
    // kill with 0 or a negative number would signal a whole process group, so only positive
    // numbers pass.
    if (pid <= 0)
        return false;
    return ::kill(static_cast<pid_t>(pid), SIGTERM) == 0;
}

ProcessTable &currentProcessTable() {
    return g_current != nullptr ? *g_current : g_procTable;
}

ProcessTable *setProcessTable(ProcessTable *table) {
    ProcessTable *previous = g_current;
    g_current = table;
    return previous;
}
