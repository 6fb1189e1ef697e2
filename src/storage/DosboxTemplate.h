#pragma once

#include <QStringList>

// The standard DOSBox settings (sections [sdl] to [ipx], no [autoexec]) that a
// DOSBox game gets when it has none of its own. Built on the first call and
// shared for the rest of the run: every call returns the same list, and since
// QStringList copies on write, a game that edits its own copy never touches it.
const QStringList &getStandardDosboxSettings();

// True when DOSBox reads the line as the header of its [autoexec] section.
// DOSBox trims the blanks around a line, takes a line that then starts with
// '[' and holds a ']' as a section header, and names the section by the
// text between the '[' and the first ']', compared ignoring case; whatever
// follows the ']' is ignored. So " [AutoExec]# x" is a header, while
// "[auto exec]" and "x [autoexec]" are not. Blanks are taken in the wider
// sense of QString::trimmed, so that a line DOSBox reads as a header is
// always one here too.
[[nodiscard]] bool isDosboxAutoexecHeader(const QString &line);

// The settings part of DOSBox configuration lines: each line split further
// at LF (a CR before the LF dropped), as DOSBox splits lines, and everything
// from the first [autoexec] header on left out. A package's own [autoexec]
// would otherwise run its lines before the program's, and DOSBox joins every
// [autoexec] section into one, so nothing from there on is kept.
QStringList dosboxSettingsPart(const QStringList &lines);
