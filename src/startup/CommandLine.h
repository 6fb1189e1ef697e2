#pragma once

#include <QString>
#include <QStringList>

// What the program's command line asks for, read before any window system
// is started: a terminal without a display must be able to ask for help and
// be told what is wrong with its arguments.
struct CommandLine {
    enum class Request {
        openWindow, // the main window (or, with playId, one game)
        help,
        version,
        mistake, // the arguments are wrong: mistake says why
    };
    Request what = Request::openWindow;
    // The game to play (--play ID or --play=ID); empty without.
    QString playId;
    // For request::mistake: one line saying what is wrong.
    QString mistake;
    // --verbose: the program tells on standard error what it does with the
    // games (imports, installs, archives, launches, the start-up check).
    bool verbose = false;
    // The window system named by Qt's -platform option; empty without.
    QString platform;

    // Reads the arguments (the program's name first). Qt's own options
    // (-platform NAME, -style NAME, -reverse...) are let through for Qt; any
    // other word is a mistake.
    static CommandLine read(const QStringList &arguments);

    // Whether the window system can be reached: the one the -platform option
    // or QT_QPA_PLATFORM names, otherwise an X server (DISPLAY) or a
    // Wayland compositor (WAYLAND_DISPLAY). Qt ends the program outright when
    // it finds none.
    [[nodiscard]] bool windowSystemReachable() const;
};
