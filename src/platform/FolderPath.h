#pragma once

#include <QString>

// Folder path text. The separator is '/'; a backslash in a path (text stored
// by the Windows program, typed text) counts as a separator and becomes '/'.
// A normalised folder path is trimmed, has no doubled separators and ends in
// exactly one '/'. Every stored or compared folder has this form.
//
// These live below the settings, which keep their folders in this form;
// foldersUtils.h adds the helpers that look at the file system.

// A path read from a stored file or a package, with the separators the
// Windows program writes ('\\') turned into '/'.
QString storedPath(const QString &path);

// True for a drive-lettered path ("C:/Giochi/", "d:x.iso"): it names nothing
// on this system, and joined to a folder it would name the wrong file.
bool hasDriveLetter(const QString &path);

// Empty and blank texts give empty text; otherwise the normalised form.
// "/" stays "/".
QString normalizeFolderPath(const QString &path);

// The normalised parent folder of a file or folder path. The root "/" is
// returned as it is; a path without any separator gives empty text.
QString getParentFolder(const QString &path);

// The last component of a file or folder path, without separators ("Doom"
// for "/games/Doom/"). The root gives "/"; a path without any separator
// gives empty text.
QString getLastPathComponent(const QString &path);

// The drive root of a path: the mount point that holds it (or would hold it,
// for a path that does not exist yet), normalised. Empty for an empty path.
QString getDriveRoot(const QString &path);
