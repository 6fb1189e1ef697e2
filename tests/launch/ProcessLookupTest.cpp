/*
 * Tests process lookup over a table of entries: building an entry from an argument list, counting
 * processes by whole name, and ending processes by name with a command line prefix or by process
 * number. The first four tests fill a FakeProcessTable; its terminated list and remaining entries
 * show what the lookups ended. The last test starts a real sleep and finds and ends it through
 * currentProcessTable.
 */
#include "launch/ProcessTable.h"
#include "platform/ProcessTable.h"
#include "support/FakeProcessTable.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <unistd.h>

// The name is the last path component of argv[0]. The command line joins the arguments with single
// spaces and no quoting, so "a b.txt" reads the same as two arguments.
TEST(ProcessLookupTest, EntriesTakeTheLastComponentOfArgvZeroAsName) {
    const ProcessEntry entry = processEntryFromArgv(
        7, {QStringLiteral("/usr/bin/dosbox"), QStringLiteral("-conf"), QStringLiteral("a b.txt")});
    EXPECT_EQ(entry.name, QStringLiteral("dosbox"));
    EXPECT_EQ(entry.commandLine, QStringLiteral("/usr/bin/dosbox -conf a b.txt"));
}

// True once at least n entries have exactly that name, ignoring case. DosBox counts
// /usr/bin/dosbox and DOSBOX, giving 2; dosbox-x and mydosbox do not count, and 0 is reached with
// no match.
TEST(ProcessLookupTest, CountsWholeNamesIgnoringCase) {
    FakeProcessTable table;
    table.add({QStringLiteral("/usr/bin/dosbox")});
    table.add({QStringLiteral("DOSBOX"), QStringLiteral("-conf")});
    table.add({QStringLiteral("/opt/dosbox-x")});
    table.add({QStringLiteral("mydosbox")});
    EXPECT_TRUE(processCountReaches(QStringLiteral("DosBox"), 2));
    EXPECT_FALSE(processCountReaches(QStringLiteral("dosbox"), 3));
    EXPECT_TRUE(processCountReaches(QStringLiteral("dosbox-x"), 1));
    EXPECT_FALSE(processCountReaches(QStringLiteral("box"), 1));
    EXPECT_TRUE(processCountReaches(QStringLiteral("nothing"), 0));
}

// Names are compared whole and ignoring case, while the prefix is compared case-sensitively with
// the command line. Ended entries leave the fake's table.
TEST(ProcessLookupTest, TerminatesOnlyExactNamesAndMatchingCommandLines) {
    FakeProcessTable table;
    const qint64 a = table.add({QStringLiteral("/usr/bin/gedit"), QStringLiteral("/tmp/Game.txt")});
    const qint64 b =
        table.add({QStringLiteral("/usr/bin/gedit"), QStringLiteral("/home/u/todo.txt")});
    const qint64 c =
        table.add({QStringLiteral("/usr/bin/gedit-helper"), QStringLiteral("/tmp/Game.txt")});
    const qint64 d = table.add({QStringLiteral("edit")});
    // A substring match would also take "edit" and "gedit-helper".
    terminateProcesses(QStringLiteral("gedit"), QStringLiteral("/usr/bin/gedit /tmp/Game"));
    EXPECT_EQ(table.terminated, QList<qint64>({a}));
    // Case counts in the prefix.
    terminateProcesses(QStringLiteral("gedit"), QStringLiteral("/USR/bin/gedit"));
    EXPECT_EQ(table.terminated, QList<qint64>({a}));
    // Several names, no prefix.
    terminateProcesses(QStringLiteral("EDIT, gedit-helper"), QString());
    EXPECT_EQ(table.terminated, QList<qint64>({a, c, d}));
    // Only b is left: the list "EDIT, gedit-helper" matched d and c, with the space after the
    // comma ignored.
    EXPECT_EQ(table.entries.size(), 1);
    EXPECT_EQ(table.entries.first().pid, b);
    // An empty name list ends nothing, even with an empty prefix.
    terminateProcesses(QString(), QString());
    EXPECT_EQ(table.entries.size(), 1);
}

// A pid is ended only while its entry still has the given name and command line; another command
// line or another pid ends nothing.
TEST(ProcessLookupTest, TerminatesAProcessNumberOnlyWhileItIsUnchanged) {
    FakeProcessTable table;
    const qint64 pid = table.add({QStringLiteral("/usr/bin/gedit"), QStringLiteral("/tmp/n.txt")});
    EXPECT_FALSE(terminateProcessIfUnchanged(pid, QStringLiteral("gedit"),
                                             QStringLiteral("/usr/bin/gedit /tmp/other.txt")));
    EXPECT_FALSE(terminateProcessIfUnchanged(pid + 1, QStringLiteral("gedit"),
                                             QStringLiteral("/usr/bin/gedit /tmp/n.txt")));
    EXPECT_TRUE(terminateProcessIfUnchanged(pid, QStringLiteral("gedit"),
                                            QStringLiteral("/usr/bin/gedit /tmp/n.txt")));
    EXPECT_EQ(table.terminated, QList<qint64>({pid}));
}

TEST(ProcessLookupTest, TheProcTableSeesAndEndsRealProcesses) {
    // A sleep with a number no other process on the machine will carry.
    const QString marker = QString::number(900000 + ::getpid() % 99999);
    const QString program = QStandardPaths::findExecutable(QStringLiteral("sleep"));
    ASSERT_FALSE(program.isEmpty());
    QProcess sleeper;
    sleeper.start(program, {marker});
    ASSERT_TRUE(sleeper.waitForStarted());
    // The command line /proc must show: program and marker joined by one space. With pid 12345 the
    // marker is 900000 + 12345 = 912345.
    const QString commandLine = program + QLatin1Char(' ') + marker;

    // The started signal may come a moment before /proc shows the new program's
    // command line on a loaded machine: look again for a while before failing.
    bool seen = false;
    QDeadlineTimer deadline(10000);
    while (!seen && !deadline.hasExpired()) {
        for (const ProcessEntry &entry : currentProcessTable().processes())
            seen =
                seen || (entry.pid == sleeper.processId() &&
                         entry.name == QStringLiteral("sleep") && entry.commandLine == commandLine);
        if (!seen)
            QThread::msleep(20);
    }
    EXPECT_TRUE(seen);
    EXPECT_TRUE(processCountReaches(QStringLiteral("SLEEP"), 1));

    // A prefix one character longer than the real command line matches nothing, so sleep is still
    // running 200 ms later; the exact line then ends it.
    terminateProcesses(QStringLiteral("sleep"), commandLine + QStringLiteral("0"));
    EXPECT_FALSE(sleeper.waitForFinished(200));
    terminateProcesses(QStringLiteral("sleep"), commandLine);
    EXPECT_TRUE(sleeper.waitForFinished(10000));
}
