#pragma once

#include "platform/ProcessTable.h"

// A table held in memory: terminate() removes the entry and records its pid.
class FakeProcessTable : public ProcessTable {
public:
    QList<ProcessEntry> entries;
    QList<qint64> terminated;

    // Installs itself for its lifetime.
    FakeProcessTable();
    ~FakeProcessTable() override;

    // Adds a process from its argv; returns its pid.
    qint64 add(const QStringList &argv);

    QList<ProcessEntry> processes() override { return entries; }
    bool terminate(qint64 pid) override;

private:
    ProcessTable *m_previous = nullptr;
    qint64 m_nextPid = 1000;
};
