/*
 * Swaps itself in as the process table for its lifetime; add hands out pids from 1000 upward, and
 * terminate drops the first entry with the pid.
 */
#include "support/fakeProcessTable.h"

fakeProcessTable::fakeProcessTable() : m_previous(setProcessTable(this)) {}

fakeProcessTable::~fakeProcessTable() {
    setProcessTable(m_previous);
}

qint64 fakeProcessTable::add(const QStringList &argv) {
    const qint64 pid = m_nextPid++;
    entries.append(processEntryFromArgv(pid, argv));
    return pid;
}

// An unknown pid returns false and records nothing in terminated.
bool fakeProcessTable::terminate(qint64 pid) {
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries.at(i).pid == pid) {
            entries.removeAt(i);
            terminated.append(pid);
            return true;
        }
    }
    return false;
}
