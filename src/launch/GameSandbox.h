#pragma once

#include "storage/StoredFormat.h"

#include <QString>
#include <QStringList>

// The sandbox every launch runs in. A game package is a stranger's program,
// and DOSBox's own settings and commands can reach the host, so the process
// itself is confined with bubblewrap: the system folders read-only, the
// game's install folder read-write, what the launch needs besides (the
// emulator, its settings file, the CD image or disc) as narrowly as it can
// be given, the display, sound and GPU, a private /tmp and an empty home.
// No network unless the game's options allow it.

// What one launch needs inside the sandbox.
struct SandboxRequest {
    LoaderKind loader = LoaderKind::none;
    // Bound read-write; the sandbox starts there.
    QString installFolder;
    // The emulator's program; bound read-only when it lies outside /usr.
    QString emulatorExecutable;
    // Files the emulator reads and writes (ScummVM's settings file).
    QStringList readWriteFiles;
    // A CD image or the mount point of a disc, bound read-only.
    QString cdromPath;
    // The game's own choice, off unless the user turned it on.
    bool network = false;
};

// What the host offers that a game may use: read from the environment and
// the file system by hostFacts(), given by hand in tests.
struct SandboxHost {
    QString home;
    QString runtimeFolder;    // XDG_RUNTIME_DIR
    QString x11Socket;        // /tmp/.X11-unix/X<n> of a local DISPLAY
    QString xAuthority;       // the X cookie file
    QString waylandSocket;    // XDG_RUNTIME_DIR/WAYLAND_DISPLAY
    QStringList soundSockets; // PulseAudio and PipeWire sockets
    QString soundCookie;      // the PulseAudio cookie
    QString wineFolder;       // the user's wine prefix, for Windows games
    // Top folders of the system (/bin, /lib64...) that are links into /usr,
    // as name and link text; the others are bound as folders.
    QList<QPair<QString, QString>> systemLinks;
    QStringList systemFolders;
};

// The host as this process sees it; only what exists is named.
SandboxHost hostFacts();

// bubblewrap's arguments for the launch, up to and including the "--" that
// ends them: the command to confine follows. The only place that decides
// what a game may reach.
QStringList sandboxArguments(const SandboxRequest &request, const SandboxHost &host);

// The bubblewrap program, or empty text when it cannot confine anything
// here; why is then the reason in a few words (missing, or the kernel
// refused it its namespaces).
QString sandboxProgram(QString *why);
