#pragma once

#include "storage/StoredFormat.h"

#include <QString>
#include <QStringList>

// What a launch needs to know of one game: the catalogue fills it from the
// game record, the launcher reads it and reports back whether the setup ran.
// Paths are as the record resolves them (the install folder after any
// relocation).
struct GameLaunchInfo {
    // The game's identifier in the catalogue.
    QString id;
    QString name;
    // Line breaks held as "_aCapo_".
    QString description;
    LoaderKind loader = LoaderKind::none;
    QString gameCommandLine;
    QString setupCommandLine;
    QString scummVMGameId;
    bool bootable = false;
    bool usesCdrom = false;
    CdromKind cdromType = CdromKind::physicalDrive;
    // Relative to the install folder.
    QString cdromImageFile;
    bool runSetupAtFirstLaunch = false;
    QString installFolder;
    // Full path of the emulator executable.
    QString loaderExecutablePath;
    GameChoice fullScreen = GameChoice::byDefault;
    GameChoice sound = GameChoice::byDefault;
    GameChoice showGameNotes = GameChoice::byDefault;
    // Play (true) or run the setup program (false).
    bool playRequested = false;
    // In: whether the setup already ran; out: whether it has now.
    bool setupExecuted = false;
    // The game's own DOSBox settings lines, used when its install folder has
    // no Dosbox_cfg.txt yet.
    QStringList dosboxSettings;
    // The user let this game reach the network (DOSBox's modem and IPX).
    bool networkAllowed = false;
};

// How a launch ended.
enum class LaunchOutcome {
    // The game (or its setup) ran and has ended.
    ran,
    // Nothing ran: the install folder or the emulator is missing, a value
    // was refused, the files could not be written, or the user would not
    // play without the sandbox. The user has been told why.
    notStarted,
    // The emulator or program ended with an error status or a signal within
    // earlyFailureMilliseconds of its start (or could not be started at
    // all): the user has been told, with the last lines of its output.
    failedAtOnce,
};

// A run that ends with an error this soon failed to start the game; after
// it, the error ends a game that was played and is not told.
inline constexpr int earlyFailureMilliseconds = 5000;
