#pragma once

#include <QList>
#include <QString>

// An emulator the program can start, and where it was found.
struct EmulatorFound {
    QString name;
    // The executable's full path; empty when it was found nowhere.
    QString executablePath;
};

// DOSBox and ScummVM, each looked up in its configured folder and then on
// PATH (and /usr/games), as the launch looks them up.
QList<EmulatorFound> findEmulators();
