#pragma once

#include <QString>
#include <QStringList>

// How the command line of a game with the loader "Windows" runs here. Only a
// program inside the game's install folder runs: a .exe, .com or .bat file
// through wine (found on PATH), any other program there directly. Nothing
// else a command line names (a host command such as "sh -c ...", a program
// elsewhere, a link inside the folder that leads out of it) is run.
struct WindowsCommand {
    enum class Refusal {
        none,
        empty,              // the command line names no program
        notInInstallFolder, // no program of that name inside the install folder
        noWine,             // a Windows program, and wine is not on PATH
    };
    Refusal refused = Refusal::none;
    // The program as the command line names it (its first word).
    QString program;
    // What runs, when not refused: wine and the program's path, or the
    // program's path alone, then the command line's other words. The
    // program's path is the install folder followed by the program's path
    // inside it.
    QStringList words;
};

// The command line is split like a shell's words (double quotes group). The
// program is looked up inside the install folder (a '\' of a stored Windows
// path counts as '/'); a name whose case differs from the file's is found
// when exactly one entry matches ignoring case, as on Windows, and a name
// without extension finds its .exe, .com or .bat file. A program that is
// only reached through a link leading out of the folder is not inside it.
WindowsCommand resolveWindowsCommand(const QString &commandLine, const QString &installFolder);
