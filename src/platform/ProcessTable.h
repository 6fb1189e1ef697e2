#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The running processes of the machine, as the process lookup sees them:
// a name (the last component of argv[0]) and a command line (argv joined by
// single spaces). The program reads /proc; tests install a fake.

struct ProcessEntry {
    qint64 pid = 0;
    QString name;
    QString commandLine;
};

class ProcessTable {
public:
    virtual ~ProcessTable() = default;

    // Every process that can be seen; empty on error.
    [[nodiscard]] virtual QList<ProcessEntry> processes() = 0;

    // Asks the process to end (SIGTERM); false when it could not be signalled.
    [[nodiscard]] virtual bool terminate(qint64 pid) = 0;
};

// Reads /proc/<pid>/cmdline. Processes without a command line (kernel
// threads, zombies) are left out.
class ProcProcessTable : public ProcessTable {
public:
    [[nodiscard]] QList<ProcessEntry> processes() override;
    [[nodiscard]] bool terminate(qint64 pid) override;
};

// The name and command line of a process from its argv, by the rules above.
ProcessEntry processEntryFromArgv(qint64 pid, const QStringList &argv);

// The table in use; the /proc table unless another was installed.
ProcessTable &currentProcessTable();

// Installs a table and returns the one it replaces (nullptr for the /proc
// table); the caller keeps ownership. nullptr restores the /proc table.
ProcessTable *setProcessTable(ProcessTable *table);
