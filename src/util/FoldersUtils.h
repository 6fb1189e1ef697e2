#pragma once

#include "platform/FolderPath.h"

#include <QString>

// Folders on disk. The path text rules (separators, the normalised form, the
// drive root) are those of folderPath.h.
//
// The folder operations that copy, move, pack, list or delete whole trees
// live in folderOperations.h.

// True when the normalised path is not empty and names an existing folder.
bool folderExists(const QString &path);

// Creates the folder and every missing parent; true when the folder exists
// afterwards.
[[nodiscard]] bool createFolderTree(const QString &path);

// The deepest of the path and its ancestors that exists as a folder,
// normalised; when none does, the program's own drive (its mount point).
QString findExistingAncestor(const QString &path);

// The folder as the file system sees it: absolute, ".." taken out, links
// resolved as far as the path exists, the missing rest as written;
// normalised.
QString resolvedFolder(const QString &path);
