#pragma once

#include <QStringList>

// The standard DOSBox settings (sections [sdl] to [ipx], no [autoexec]) that a
// DOSBox game gets when it has none of its own. Built on the first call and
// shared for the rest of the run: every call returns the same list, and since
// QStringList copies on write, a game that edits its own copy never touches it.
const QStringList &getStandardDosboxSettings();
