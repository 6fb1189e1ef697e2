#pragma once

#include <QString>

// True when the text names a file directly inside a folder it is joined to:
// not empty, not "." or "..", no separator ('/' nor '\', which stored
// Windows paths use), no control character, and short enough for one file
// name (255 bytes in the file-name encoding). A stored file name that the
// program joins to one of its folders (snapshots, game configuration files,
// language files, notes) is used only when it passes; anything else is taken
// as missing, so that no stored text can lead a read, write, move or delete
// into another folder.
[[nodiscard]] bool isPlainFileName(const QString &name);
