/*
 * Runs ShellExecutor against real processes in a temporary TestFolder. Each test points a runner
 * at a path with setPath, may write the script with create, then starts it with execute and checks
 * what the program leaves on disk. The argument to execute is a wait limit in milliseconds: 0
 * returns only once the program has ended, while 300 can return with it still running, leaving
 * terminate or the program itself to end it. A runner with no path, or a path with no file,
 * refuses both create and execute.
 */
#include "launch/ShellExecutor.h"
#include "support/TestFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace {

// Decodes the bytes TestFolder::read gives as UTF-8, so they compare directly with QString
// literals.
QString readText(const QString &path) {
    return QString::fromUtf8(TestFolder::read(path));
}

// Signal 0 sends nothing and only checks that the process exists and can be signalled. The pid > 0
// test keeps 0 and negative values from being probed, since kill would take those as process
// groups.
bool processAlive(qint64 pid) {
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0;
}

} // namespace

TEST(ShellExecutorTest, CreateWritesTheScriptWithItsFoldersAndReplacesAnOldOne) {
    TestFolder dir;
    ShellExecutor runner;
    runner.setPath(dir.file(QStringLiteral("a/b/run.sh")));
    // The file is written after setPath and holds more than the new script. Comparing the whole
    // content afterwards shows none of the old tail survives the replacement.
    dir.write(QStringLiteral("a/b/run.sh"), "old content that is longer than the new one\n");
    ASSERT_TRUE(runner.create(QStringLiteral("echo hi\n")));
    EXPECT_EQ(TestFolder::read(runner.getPath()), QByteArray("echo hi\n"));
    runner.remove();
    EXPECT_FALSE(QFileInfo::exists(runner.getPath()));
    runner.remove(); // a missing file is no error
}

TEST(ShellExecutorTest, RunsTheScriptThroughShWaitsForItAndKeepsItsExitCode) {
    TestFolder dir;
    ShellExecutor runner;
    runner.setPath(dir.file(QStringLiteral("run.sh")));
    // The script is not executable: it still runs, through /bin/sh, in its
    // own folder, and its output goes nowhere.
    ASSERT_TRUE(runner.create(QStringLiteral("sleep 0.2\necho noise\necho done > result.txt\n"
                                             "echo err >&2\nexit 3\n")));
    // The script sleeps before anything else, so an execute(0) that returned early would show as
    // isRunning or a missing result.txt. exit 3 checks that exitCode reports the script's own
    // status.
    ASSERT_TRUE(runner.execute(0));
    EXPECT_FALSE(runner.isRunning());
    EXPECT_EQ(readText(dir.file(QStringLiteral("result.txt"))), QStringLiteral("done\n"));
    EXPECT_EQ(runner.exitCode(), 3);
}

TEST(ShellExecutorTest, APathWithShellCharactersRunsAsItIs) {
    TestFolder dir;
    // Quote, dollar, ampersand, backticks, semicolon and parentheses would all change a shell
    // command line if pasted into one. result.txt appearing in that very folder shows the path was
    // not reinterpreted.
    const QString folder = QStringLiteral("it's a $HOME & `x`; (dir)");
    ShellExecutor runner;
    runner.setPath(dir.file(folder + QStringLiteral("/run & go.sh")));
    ASSERT_TRUE(runner.create(QStringLiteral("echo ran > result.txt\n")));
    ASSERT_TRUE(runner.execute(0));
    EXPECT_EQ(readText(dir.file(folder + QStringLiteral("/result.txt"))), QStringLiteral("ran\n"));
    // Nothing was written anywhere else (no wrapper script).
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{folder});
}

TEST(ShellExecutorTest, AnExecutableProgramRunsDirectly) {
    TestFolder dir;
    const QString program = dir.write(QStringLiteral("prog"), "#!/bin/sh\necho \"$0\" > out.txt\n");
    // Only the owner's execute bit is set. out.txt is then read from dir, so the program ran with
    // the folder that holds it as its working folder.
    QFile::setPermissions(program,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ShellExecutor runner;
    runner.setPath(program);
    ASSERT_TRUE(runner.execute(0));
    EXPECT_EQ(readText(dir.file(QStringLiteral("out.txt"))).trimmed(), program);
}

TEST(ShellExecutorTest, AWaitLimitReturnsWhileTheProgramGoesOnAndTerminateEndsItsGroup) {
    TestFolder dir;
    ShellExecutor runner;
    runner.setPath(dir.file(QStringLiteral("run.sh")));
    // The script starts a child of its own: terminate() must reach it too.
    ASSERT_TRUE(runner.create(QStringLiteral("sleep 600 &\necho $! > child.txt\nwait\n")));
    // 300 ms is far shorter than the sleep 600 the script waits on, so execute returns with the
    // script still running.
    ASSERT_TRUE(runner.execute(300));
    EXPECT_TRUE(runner.isRunning());
    QString childText;
    // The script writes $! only after starting sleep, so this polls up to 100 times at 20 ms,
    // about 2 s in all, until child.txt holds text.
    for (int i = 0; i < 100 && childText.isEmpty(); ++i) {
        childText = readText(dir.file(QStringLiteral("child.txt"))).trimmed();
        if (childText.isEmpty())
            ::usleep(20000);
    }
    const qint64 child = childText.toLongLong();
    ASSERT_TRUE(processAlive(child));
    runner.terminate();
    EXPECT_FALSE(runner.isRunning());
    // sleep is the script's child, not the runner's, so it dies only if terminate signals more
    // than the script itself. This allows up to 250 × 20 ms = 5 s for it to go.
    for (int i = 0; i < 250 && processAlive(child); ++i)
        ::usleep(20000);
    EXPECT_FALSE(processAlive(child));
}

TEST(ShellExecutorTest, AProgramStillRunningOutlivesItsRunner) {
    TestFolder dir;
    qint64 pid = 0;
    {
        ShellExecutor runner;
        runner.setPath(dir.file(QStringLiteral("run.sh")));
        // exec replaces the shell with sleep, so the pid that echo $$ wrote is the sleep process
        // itself.
        ASSERT_TRUE(runner.create(QStringLiteral("echo $$ > pid.txt\nexec sleep 600\n")));
        ASSERT_TRUE(runner.execute(300));
        pid = readText(dir.file(QStringLiteral("pid.txt"))).trimmed().toLongLong();
    }
    // The runner was destroyed at the closing brace yet the process lives on, so destroying a
    // ShellExecutor neither kills the program nor waits for it.
    EXPECT_TRUE(processAlive(pid));
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    // Let the kept process object notice the end and go.
    for (int i = 0; i < 250 && processAlive(pid); ++i) {
        QCoreApplication::processEvents();
        ::usleep(20000);
    }
    // Deletions deferred with deleteLater are carried out only when DeferredDelete events are sent
    // explicitly, as processEvents alone does not deliver them here.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(ShellExecutorTest, AMissingFileIsNotStarted) {
    TestFolder dir;
    ShellExecutor runner;
    runner.setPath(dir.file(QStringLiteral("missing.sh")));
    // A path with no file behind it makes execute return false, and nothing is left running.
    EXPECT_FALSE(runner.execute(0));
    EXPECT_FALSE(runner.isRunning());
    ShellExecutor unset;
    EXPECT_FALSE(unset.create(QStringLiteral("x")));
    EXPECT_FALSE(unset.execute(0));
}
