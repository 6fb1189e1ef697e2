/*
 * Counts and ends running processes chosen by name, each call reading a fresh snapshot of the
 * platform process table and matching names through sameName. terminateProcesses can end several
 * names at once, narrowed by a command-line prefix, while terminateProcessIfUnchanged ends one pid
 * only when its name and command line still match the snapshot.
 */
#include "launch/ProcessTable.h"

#include "platform/ProcessTable.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// Blanks around either name are ignored as well as case, so " DOSBox " matches "dosbox".
bool sameName(const QString &a, const QString &b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

bool processCountReaches(const QString &name, int minimum) {
    int count = 0;
    const QList<ProcessEntry> entries = currentProcessTable().processes();
    for (const ProcessEntry &entry : entries) {
        if (sameName(entry.name, name))
            ++count;
    }
    return count >= minimum;
}

void terminateProcesses(const QString &names, const QString &prefix) {
    static const QRegularExpression separators(QStringLiteral("[\\s,;]+"));
    // "a.exe, b.exe" yields two names; text made only of separators yields none, and then the
    // table is never read.
    const QStringList wanted = names.split(separators, Qt::SkipEmptyParts);
    if (wanted.isEmpty())
        return;
    ProcessTable &table = currentProcessTable();
    const QList<ProcessEntry> entries = table.processes();
    for (const ProcessEntry &entry : entries) {
        bool nameMatches = false;
        for (const QString &name : wanted)
            nameMatches = nameMatches || sameName(entry.name, name);
        if (!nameMatches)
            continue;
        if (!prefix.isEmpty() && !entry.commandLine.startsWith(prefix, Qt::CaseSensitive))
            continue;
        table.terminate(entry.pid);
    }
}

bool terminateProcessIfUnchanged(qint64 pid, const QString &name, const QString &commandLine) {
    ProcessTable &table = currentProcessTable();
    const QList<ProcessEntry> entries = table.processes();
    for (const ProcessEntry &entry : entries) {
        if (entry.pid == pid && sameName(entry.name, name) && entry.commandLine == commandLine)
            return table.terminate(pid);
    }
    return false;
}
