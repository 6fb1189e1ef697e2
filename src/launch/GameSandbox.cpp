#include "launch/GameSandbox.h"

#include "platform/Environment.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

QString withoutFinalSeparator(const QString &path) {
    QString result = path;
    while (result.size() > 1 && result.endsWith(QLatin1Char('/')))
        result.chop(1);
    return result;
}

bool exists(const QString &path) {
    return !path.isEmpty() && QFileInfo::exists(path);
}

// The socket of a local X display (":0", ":1.0", "unix:0"); empty for a
// display reached over the network, which the sandbox does not offer.
QString x11SocketOf(const QString &display) {
    QString text = display;
    if (text.startsWith(QLatin1String("unix:")))
        text = text.mid(4);
    if (!text.startsWith(QLatin1Char(':')))
        return QString();
    const QString number = text.mid(1).section(QLatin1Char('.'), 0, 0);
    bool ok = false;
    number.toUInt(&ok);
    return ok ? QStringLiteral("/tmp/.X11-unix/X") + number : QString();
}

bool isInside(const QString &path, const QString &folder) {
    const QString base = withoutFinalSeparator(folder) + QLatin1Char('/');
    return path.startsWith(base);
}

void bind(QStringList &arguments, const char *how, const QString &path) {
    arguments << QLatin1String(how) << path << path;
}

} // namespace

SandboxHost hostFacts() {
    SandboxHost host;
    host.home = withoutFinalSeparator(QDir::homePath());
    host.runtimeFolder = withoutFinalSeparator(environmentValue(QStringLiteral("XDG_RUNTIME_DIR")));

    const QString x11 = x11SocketOf(environmentValue(QStringLiteral("DISPLAY")));
    if (exists(x11))
        host.x11Socket = x11;
    QString xAuthority = environmentValue(QStringLiteral("XAUTHORITY"));
    if (xAuthority.isEmpty())
        xAuthority = host.home + QStringLiteral("/.Xauthority");
    if (!host.x11Socket.isEmpty() && QFileInfo(xAuthority).isFile())
        host.xAuthority = xAuthority;

    if (!host.runtimeFolder.isEmpty()) {
        QString wayland = environmentValue(QStringLiteral("WAYLAND_DISPLAY"));
        if (!wayland.isEmpty() && !wayland.startsWith(QLatin1Char('/')))
            wayland = host.runtimeFolder + QLatin1Char('/') + wayland;
        if (exists(wayland))
            host.waylandSocket = wayland;
        for (const char *socket : {"/pulse/native", "/pipewire-0"}) {
            const QString path = host.runtimeFolder + QLatin1String(socket);
            if (exists(path))
                host.soundSockets << path;
        }
    }
    QString configHome = environmentValue(QStringLiteral("XDG_CONFIG_HOME"));
    if (configHome.isEmpty())
        configHome = host.home + QStringLiteral("/.config");
    const QString cookie = withoutFinalSeparator(configHome) + QStringLiteral("/pulse/cookie");
    if (!host.soundSockets.isEmpty() && QFileInfo(cookie).isFile())
        host.soundCookie = cookie;

    QString wine = environmentValue(QStringLiteral("WINEPREFIX"));
    if (wine.isEmpty())
        wine = host.home + QStringLiteral("/.wine");
    if (QFileInfo(wine).isDir())
        host.wineFolder = withoutFinalSeparator(wine);

    for (const char *top : {"/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32"}) {
        const QString path = QString::fromLatin1(top);
        const QFileInfo info(path);
        if (info.isSymLink())
            host.systemLinks.append(qMakePair(path, info.symLinkTarget()));
        else if (info.isDir())
            host.systemFolders << path;
    }
    return host;
}

QStringList sandboxArguments(const SandboxRequest &request, const SandboxHost &host) {
    QStringList arguments = {
        QStringLiteral("--unshare-all"),
        QStringLiteral("--die-with-parent"),
        // A game cannot type into the terminal the program was started from.
        QStringLiteral("--new-session"),
        QStringLiteral("--cap-drop"),
        QStringLiteral("ALL"),
    };
    if (request.network)
        arguments << QStringLiteral("--share-net");

    // The system, read-only: what the emulators and their libraries need.
    bind(arguments, "--ro-bind", QStringLiteral("/usr"));
    bind(arguments, "--ro-bind", QStringLiteral("/etc"));
    for (const auto &link : host.systemLinks) {
        const QString target =
            QFileInfo(link.second).isAbsolute() ? link.second : QStringLiteral("/") + link.second;
        arguments << QStringLiteral("--symlink") << target.mid(1) << link.first;
    }
    for (const QString &folder : host.systemFolders)
        bind(arguments, "--ro-bind", folder);
    arguments << QStringLiteral("--proc") << QStringLiteral("/proc") << QStringLiteral("--dev")
              << QStringLiteral("/dev");
    // The GPU, sound cards and joysticks; what the graphics and input
    // libraries read about them.
    for (const char *device : {"/dev/dri", "/dev/snd", "/dev/input"})
        bind(arguments, "--dev-bind-try", QLatin1String(device));
    for (const char *system : {"/sys/dev", "/sys/devices", "/sys/class", "/sys/bus"})
        bind(arguments, "--ro-bind-try", QLatin1String(system));

    // A private /tmp and an empty home; the program's runtime folder holds
    // only the display and sound sockets.
    arguments << QStringLiteral("--tmpfs") << QStringLiteral("/tmp");
    if (!host.home.isEmpty())
        arguments << QStringLiteral("--dir") << host.home << QStringLiteral("--setenv")
                  << QStringLiteral("HOME") << host.home;
    if (!host.runtimeFolder.isEmpty())
        arguments << QStringLiteral("--dir") << host.runtimeFolder;
    for (const QString &socket : {host.x11Socket, host.waylandSocket})
        if (!socket.isEmpty())
            bind(arguments, "--ro-bind", socket);
    if (!host.xAuthority.isEmpty())
        bind(arguments, "--ro-bind", host.xAuthority);
    for (const QString &socket : host.soundSockets)
        bind(arguments, "--ro-bind", socket);
    if (!host.soundCookie.isEmpty())
        bind(arguments, "--ro-bind", host.soundCookie);

    // An emulator of the program's own folder, outside the system.
    const QString emulator = request.emulatorExecutable;
    if (!emulator.isEmpty() && !isInside(emulator, QStringLiteral("/usr")))
        bind(arguments, "--ro-bind", QFileInfo(emulator).absolutePath());
    // Windows games run through wine in the user's prefix.
    if (request.loader == LoaderKind::windows && !host.wineFolder.isEmpty())
        bind(arguments, "--bind", host.wineFolder);
    for (const QString &file : request.readWriteFiles)
        bind(arguments, "--bind", file);
    if (!request.cdromPath.isEmpty())
        bind(arguments, "--ro-bind", withoutFinalSeparator(request.cdromPath));

    // Last, so that no folder above hides it (a game under /tmp, say).
    const QString folder = withoutFinalSeparator(request.installFolder);
    bind(arguments, "--bind", folder);
    arguments << QStringLiteral("--chdir") << folder << QStringLiteral("--");
    return arguments;
}

QString sandboxProgram(QString *why) {
    // A kernel that gave bubblewrap its namespaces once keeps giving them:
    // later launches need not pay for the probe.
    static QString confirmed;
    const QString program = QStandardPaths::findExecutable(QStringLiteral("bwrap"));
    if (program.isEmpty()) {
        if (why != nullptr)
            *why = QStringLiteral("bwrap (bubblewrap) is not installed");
        return QString();
    }
    if (program == confirmed)
        return program;
    // The same namespaces a launch asks for: a kernel without user
    // namespaces refuses them here, before any game is started.
    QProcess probe;
    probe.setProgram(program);
    probe.setArguments({QStringLiteral("--unshare-all"), QStringLiteral("--die-with-parent"),
                        QStringLiteral("--ro-bind"), QStringLiteral("/"), QStringLiteral("/"),
                        QStringLiteral("--"), QStringLiteral("/bin/true")});
    probe.setStandardInputFile(QProcess::nullDevice());
    probe.start();
    const bool ran = probe.waitForFinished(10000);
    if (ran && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0) {
        confirmed = program;
        return program;
    }
    if (why != nullptr) {
        const QString error = QString::fromLocal8Bit(probe.readAllStandardError()).trimmed();
        *why = error.isEmpty() ? QStringLiteral("bwrap cannot start") : error;
    }
    if (!ran)
        probe.kill();
    probe.waitForFinished(1000);
    return QString();
}
