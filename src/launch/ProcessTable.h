#pragma once

#include <QString>

// Looking up running processes by name, on the process table of
// platform/ProcessTable.h. Names are compared whole, ignoring case.

// True when at least `minimum` processes carry exactly this name.
[[nodiscard]] bool processCountReaches(const QString &name, int minimum);

// Ends every process whose name is one of the names of `names` (several
// names may be given, separated by blanks, commas or semicolons) and, when
// `prefix` is not empty, whose command line begins with it (case counts).
void terminateProcesses(const QString &names, const QString &prefix);

// Ends the process `pid` only when it still carries this name and exactly
// this command line, so that a process that took over the number is left
// alone. True when it was signalled.
[[nodiscard]] bool terminateProcessIfUnchanged(qint64 pid, const QString &name,
                                               const QString &commandLine);
