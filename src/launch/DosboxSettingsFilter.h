#pragma once

#include <QStringList>

// The settings a game package gives DOSBox pass an allow-list before DOSBox
// reads them: DOSBox's own settings can read and write host files (the
// language, capture, mapper and MIDI settings name paths), open host devices
// and the network (serial ports, IPX), and DOSBox reads section names as C
// strings, so "[autoexec<NUL>]" is its [autoexec]. Kept are blank lines,
// comments, the headers of DOSBox's sections and the settings of those
// sections whose value DOSBox accepts (numbers in range, its choices, its
// booleans); every line with a control character, every other section with
// all its lines, and every path- or device-valued setting is dropped. Where
// DOSBox needs a path (captures, mapperfile) the program's own value, inside
// the game's folder, replaces the package's.

struct FilteredDosboxSettings {
    QStringList kept;
    // The lines left out, as they were.
    QStringList dropped;
};

// networkAllowed: the game may use the network (serial modems and IPX).
FilteredDosboxSettings filterDosboxSettings(const QStringList &lines, bool networkAllowed);
