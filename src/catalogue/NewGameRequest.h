#pragma once

#include "storage/StoredFormat.h"

#include <QString>

// What the creation wizard collects for a new game: where its files are,
// the package to create, and the record's data.
enum class GameSourceKind { zipFile, folder };

struct NewGameRequest {
    GameSourceKind sourceKind = GameSourceKind::zipFile;
    QString source;  // a plain zip of the game's files, or their folder
    QString package; // the package file to create
    QString name;
    QString description; // line breaks as typed
    QString picture;     // the snapshot picture; empty for none
    LoaderKind loader = LoaderKind::none;
    QString scummVMGameId;
    QString gameCommandLine;
    QString setupCommandLine; // the text shown instead when setupIsMessage
    bool setupIsMessage = false;
    bool bootable = false;
    bool runSetupAtFirstLaunch = false;
    bool usesCdrom = false;
    CdromKind cdromType = CdromKind::physicalDrive;
    QString cdromImageFile;
};
