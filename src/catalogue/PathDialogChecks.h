#pragma once

#include <QString>

// The checks and first texts of the dialogs that ask for one path: the
// package to import, the folder of packages to import, and the zip file an
// installed game is archived into. "Drive root exists" is "the path is
// absolute" here.

// The first text of the import dialogs: the last import folder when it
// exists, otherwise the executable folder's Data/ZipGames/.
QString initialImportPath();

// A package path to import: not blank, absolute and not a folder (whether
// the file exists or is a package is the import's business).
[[nodiscard]] bool isImportFilePathAccepted(const QString &typed);
// A folder of packages: not blank, absolute and an existing folder.
[[nodiscard]] bool isImportFolderPathAccepted(const QString &typed);
// An archive target: not blank, ending in ".zip" (any case), absolute and
// not a folder.
[[nodiscard]] bool isArchivePathAccepted(const QString &typed);

// The text with ".zip" appended when its trimmed form does not end in it
// (any case).
QString withZipExtension(const QString &text);

// The overwrite question of messages 142, 143, 144 (title 145, "Sì", "No")
// about an existing file; true when the user answered "Sì".
[[nodiscard]] bool confirmOverwrite(const QString &path);
