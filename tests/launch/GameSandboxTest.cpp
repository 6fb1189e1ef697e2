// What a game reaches inside the sandbox: the rule as a table of what each
// launch binds, then the real bubblewrap keeping a program away from files
// it must not see.
#include "launch/GameSandbox.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

SandboxHost aHost() {
    SandboxHost host;
    host.home = QStringLiteral("/home/u");
    host.runtimeFolder = QStringLiteral("/run/user/1000");
    host.x11Socket = QStringLiteral("/tmp/.X11-unix/X0");
    host.xAuthority = QStringLiteral("/run/user/1000/xauth_abc");
    host.soundSockets = {QStringLiteral("/run/user/1000/pulse/native")};
    host.soundCookie = QStringLiteral("/home/u/.config/pulse/cookie");
    host.wineFolder = QStringLiteral("/home/u/.wine");
    host.systemLinks = {{QStringLiteral("/bin"), QStringLiteral("/usr/bin")},
                        {QStringLiteral("/lib64"), QStringLiteral("usr/lib64")}};
    host.systemFolders = {QStringLiteral("/lib32")};
    return host;
}

// The path every bind of this kind names (bwrap takes source and target).
QStringList bound(const QStringList &arguments, const char *how) {
    QStringList paths;
    for (qsizetype i = 0; i + 2 < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String(how)) {
            EXPECT_EQ(arguments.at(i + 1), arguments.at(i + 2));
            paths << arguments.at(i + 1);
        }
    }
    return paths;
}

struct SandboxCase {
    const char *why;
    SandboxRequest request;
    QStringList readWrite;
    QStringList readOnlyExtra;
    bool network;
};

class SandboxRule : public ::testing::TestWithParam<SandboxCase> {};

TEST_P(SandboxRule, bindsWhatTheLaunchNeedsAndNothingElseOfTheHome) {
    const SandboxCase &c = GetParam();
    const QStringList arguments = sandboxArguments(c.request, aHost());
    ASSERT_EQ(arguments.last(), QStringLiteral("--")) << c.why;

    EXPECT_EQ(bound(arguments, "--bind"), c.readWrite) << c.why;
    const QStringList readOnly = {QStringLiteral("/usr"),
                                  QStringLiteral("/etc"),
                                  QStringLiteral("/lib32"),
                                  QStringLiteral("/tmp/.X11-unix/X0"),
                                  QStringLiteral("/run/user/1000/xauth_abc"),
                                  QStringLiteral("/run/user/1000/pulse/native"),
                                  QStringLiteral("/home/u/.config/pulse/cookie")};
    EXPECT_EQ(bound(arguments, "--ro-bind"), readOnly + c.readOnlyExtra) << c.why;
    EXPECT_TRUE(arguments.contains(QStringLiteral("--unshare-all"))) << c.why;
    EXPECT_EQ(arguments.contains(QStringLiteral("--share-net")), c.network) << c.why;
    for (const char *needed : {"--die-with-parent", "--new-session"})
        EXPECT_TRUE(arguments.contains(QLatin1String(needed))) << c.why << needed;
    // A private /tmp, an empty home, system links as links.
    EXPECT_TRUE(arguments.join(QLatin1Char(' ')).contains(QStringLiteral("--tmpfs /tmp")));
    EXPECT_TRUE(arguments.join(QLatin1Char(' ')).contains(QStringLiteral("--dir /home/u")));
    EXPECT_TRUE(
        arguments.join(QLatin1Char(' ')).contains(QStringLiteral("--symlink usr/bin /bin")));
    EXPECT_TRUE(
        arguments.join(QLatin1Char(' ')).contains(QStringLiteral("--symlink usr/lib64 /lib64")));
    // The game starts in its folder, bound after everything that could hide it.
    const QString folder = c.readWrite.last();
    EXPECT_EQ(arguments.mid(arguments.size() - 4),
              (QStringList{folder, QStringLiteral("--chdir"), folder, QStringLiteral("--")}));
}

SandboxRequest request(LoaderKind loader, const char *emulator, bool network = false) {
    SandboxRequest r;
    r.loader = loader;
    r.installFolder = QStringLiteral("/home/u/Games/Doom/");
    r.emulatorExecutable = QLatin1String(emulator);
    r.network = network;
    return r;
}

SandboxRequest withSettingsAndDisc(SandboxRequest r) {
    r.readWriteFiles = {QStringLiteral("/home/u/.local/share/Pelmaro/Config/ScummVM.ini")};
    r.cdromPath = QStringLiteral("/media/u/GAME/");
    return r;
}

const QString folder = QStringLiteral("/home/u/Games/Doom");

INSTANTIATE_TEST_SUITE_P(
    launches, SandboxRule,
    ::testing::Values(
        SandboxCase{"DOSBox of the system, no network",
                    request(LoaderKind::dosbox, "/usr/games/dosbox"),
                    {folder},
                    {},
                    false},
        SandboxCase{"DOSBox of the program's own folder, network allowed",
                    request(LoaderKind::dosbox, "/opt/pelmaro/Data/Emulators/Dosbox/dosbox", true),
                    {folder},
                    {QStringLiteral("/opt/pelmaro/Data/Emulators/Dosbox")},
                    true},
        SandboxCase{"ScummVM with its settings file and a disc",
                    withSettingsAndDisc(request(LoaderKind::scummVM, "/usr/games/scummvm")),
                    {QStringLiteral("/home/u/.local/share/Pelmaro/Config/ScummVM.ini"), folder},
                    {QStringLiteral("/media/u/GAME")},
                    false},
        SandboxCase{"a Windows game in the user's wine prefix",
                    request(LoaderKind::windows, ""),
                    {QStringLiteral("/home/u/.wine"), folder},
                    {},
                    false}));

// The real bubblewrap: a program of the game reads and writes its own folder
// and nothing else of the home; the host's files stay unread and unchanged.
TEST(GameSandboxTest, aGameProgramReachesOnlyItsOwnFolder) {
    QString why;
    const QString program = sandboxProgram(&why);
    if (program.isEmpty())
        GTEST_SKIP() << "no sandbox here: " << why.toStdString();
    TestFolder dir;
    const QString home = dir.file(QStringLiteral("home/"));
    const QString game = dir.file(QStringLiteral("home/Games/Doom/"));
    QDir().mkpath(game);
    dir.write(QStringLiteral("home/.ssh/id_rsa"), "PRIVATE KEY");
    dir.write(QStringLiteral("home/.bashrc"), "alias ls='ls'\n");

    SandboxHost host = hostFacts();
    host.home = home.chopped(1);
    SandboxRequest r;
    r.loader = LoaderKind::dosbox;
    r.installFolder = game;
    r.emulatorExecutable = QStringLiteral("/usr/games/dosbox");
    QStringList arguments = sandboxArguments(r, host);
    arguments << QStringLiteral("/bin/sh") << QStringLiteral("-c")
              << QStringLiteral("cat ../../.ssh/id_rsa > stolen 2>/dev/null; "
                                "echo evil >> ../../.bashrc 2>/dev/null; "
                                "echo x > ../../planted 2>/dev/null; "
                                "echo mine > SAVE.DAT; pwd > where");
    QProcess run;
    run.start(program, arguments);
    ASSERT_TRUE(run.waitForFinished(60000));
    EXPECT_EQ(TestFolder::read(game + QStringLiteral("SAVE.DAT")), "mine\n")
        << run.readAllStandardError().toStdString();
    EXPECT_EQ(TestFolder::read(game + QStringLiteral("where")), (game.chopped(1) + u'\n').toUtf8());
    EXPECT_TRUE(TestFolder::read(game + QStringLiteral("stolen")).isEmpty());
    EXPECT_EQ(TestFolder::read(home + QStringLiteral(".bashrc")), "alias ls='ls'\n");
    EXPECT_FALSE(QFile::exists(home + QStringLiteral("planted")));
}

} // namespace
