/*
 * A process table double that installs itself and restores the previous table when destroyed. It
 * hands out pids from 1000 upward.
 */
#include "support/FakeProcessTable.h"

FakeProcessTable::FakeProcessTable() : m_previous(setProcessTable(this)) {}

FakeProcessTable::~FakeProcessTable() {
    setProcessTable(m_previous);
}

qint64 FakeProcessTable::add(const QStringList &argv) {
    const qint64 pid = m_nextPid++;
    entries.append(processEntryFromArgv(pid, argv));
    return pid;
}

bool FakeProcessTable::terminate(qint64 pid) {
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries.at(i).pid == pid) {
            entries.removeAt(i);
            terminated.append(pid);
            return true;
        }
    }
    // An unknown pid changes nothing and records nothing.
    return false;
}
