#pragma once

#include "platform/processTable.h"

// A table held in memory: terminate() removes the entry and records its pid.
class fakeProcessTable : public processTable {
public:
    QList<processEntry> entries;
    QList<qint64> terminated;

    // Installs itself for its lifetime.
    fakeProcessTable();
    ~fakeProcessTable() override;

    // Adds a process from its argv; returns its pid.
    qint64 add(const QStringList &argv);

    QList<processEntry> processes() override { return entries; }
    bool terminate(qint64 pid) override;

private:
    processTable *m_previous = nullptr;
    qint64 m_nextPid = 1000;
};
