#pragma once

#include "catalogue/NewGameRequest.h"

#include <QList>
#include <QString>
#include <QStringList>

class Catalogue;
class GameConfigFile;

// The rules of the creation wizard's pages that need no window: the
// proposed paths, the checks of the first page and of Fine, the ScummVM
// identifiers offered, and the configurations whose parameters can be
// copied. Messages and questions go through the user seam.

// The source first proposed: the last source folder when it exists,
// otherwise the user's desktop folder (normalised).
QString defaultGameSourcePath();
// The package first proposed: "Nuovo gioco.zip" (message 285, in the
// current language) in the last output folder
// when it exists on a drive that is neither a CD-ROM nor a RAM disk,
// otherwise in Data/ZipGames/ of the program's folder (of the main folder
// when the program runs from a CD-ROM or RAM disk).
QString defaultGamePackagePath();
// The package proposed for a game's name as it is typed: the game's name
// (characters a file name cannot hold become "_") with ".zip", in the folder
// of the package proposed so far, numbered on (name_1.zip...) when that file
// is there, so that a proposal never names a file that exists. For an empty
// name, the first proposal's name in that folder.
QString packagePathForName(const QString &proposedPackage, const QString &gameName);

// The checks of the first page, in order: the source (message 218 or 219
// with 110), the package (220 with 110; also a package inside the source
// folder, which would pack itself), the question about the desktop folder
// (221, 222) and the overwrite question for an existing package. True when
// the wizard may go on.
[[nodiscard]] bool checkGameSourceAndPackage(const NewGameRequest &request);

// The checks of Fine: a name (168), a command line for a DOSBox or Windows
// game and an emulator at all (170), a package no game of the catalogue
// uses yet (104 ... 231), an image file name when a CD image is used (229).
[[nodiscard]] bool checkNewGame(const NewGameRequest &request, const Catalogue &games);

// Whether Fine can be pressed: a ScummVM game, or a DOSBox or Windows game
// with a command line.
[[nodiscard]] bool canFinishNewGame(LoaderKind loader, const QString &gameCommandLine);

// The built-in ScummVM game identifiers, completed with the identifiers of
// the user's AddedGames.txt that are not there yet (ignoring case).
QStringList scummVMIdentifiers();

// A configuration whose parameters can be copied: the game's name to show
// and the configuration's file name without ".pmr".
struct ConfigurationChoice {
    QString caption;
    QString configName;
};

// One choice per configuration of the catalogue's list that a game of the
// catalogue names. The others are orphans: they leave the list, and their
// file is deleted when it lies in the main folder's Config/Games/ and no
// game of the catalogue names it (a file a game still uses is never
// deleted).
QList<ConfigurationChoice> configurationChoices(Catalogue &games);

// The configuration of the list with this file name without ".pmr"; null
// when there is none.
const GameConfigFile *findConfiguration(Catalogue &games, const QString &configName);

// Copies a configuration's parameters into the request: loader, ScummVM
// identifier, command lines, bootable, CD-ROM use, type and image; the
// setup at first launch is cleared; a setup text starting with
// "__msgbox__" becomes a message, and every "__msgbox__" followed by a blank
// leaves the text (as in the game options).
void copyParameters(const GameConfigFile &config, NewGameRequest &request);
