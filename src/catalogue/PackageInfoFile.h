#pragma once

#include "storage/StoredFormat.h"

#include <QByteArray>
#include <QString>
#include <memory>

class Game;

// The package information file "Pelmaro.dat" at the root of every game
// package. Scrambled as one piece; after unscrambling it is bytes in three
// parts joined by the separator below:
//   1. eleven lines, each ending with CR LF: name, description, loader, game
//      command line, setup command line, ScummVM game id, bootable, uses
//      CD-ROM, CD-ROM type, CD-ROM image file, run setup at first launch;
//   2. for a DOSBox game, the whole Dosbox_cfg.txt; empty otherwise;
//   3. the bytes of the snapshot picture, or nothing.
// It is handled as bytes throughout so that the picture stays intact.

inline constexpr char packageInfoSeparator[] = "end_of_file __ end_of_file __";

// Writes folder + "Pelmaro.dat" from the record (for a DOSBox game it first
// writes or updates the folder's Dosbox_cfg.txt and takes the game's settings
// lines from it). The picture is the game's snapshot in the main folder's
// Snaps/ when there is one. False when the file could not be written.
[[nodiscard]] bool writePackageInfoFile(Game &game, const QString &folder);

// The unscrambled content writePackageInfoFile stores, from its three parts.
QByteArray buildPackageInfoBytes(Game &game, const QByteArray &dosboxFile,
                                 const QByteArray &picture);

// Reads a package information file into a new record: identifier and name
// from line 1, the package path from packagePath, the parameters, and for a
// DOSBox game the settings lines before [autoexec]. A picture after the
// second separator is written, unchanged, to pictureFile (the temporary
// folder's tmpsnap.jpg when empty), replacing an older file; without a
// picture nothing is written there. Null when the file is not a valid
// package information file (no separator, fewer than eleven lines, a CD-ROM
// type that is not a number, unreadable file).
std::unique_ptr<Game> readPackageInfoFile(const QString &path, const QString &packagePath,
                                          const QString &pictureFile = QString());
