#pragma once

#include <QString>

class MainConfigFile;

// Which main folder the program works in, and the hard-disk copy of a
// CD/DVD start. From a hard disk the main folder is the executable's own
// folder. From a CD/DVD, a RAM disk or a folder that cannot be written, it
// is a folder that the user picks once (the hard-disk folder dialog) and
// that is remembered as the registry value PelmaroPath under the key
// Pelmaro of the current user. When the program later runs from a hard disk
// again, the copy made for the CD/DVD runs is moved back or removed.
//
// Nothing is ever moved or deleted unless the registered folder really holds
// a configuration of the program (Config/Pelmaro.cfg with a valid header),
// and never when the registered folder is the program folder (however it is
// spelled: links and ".." are resolved) or one of its ancestors.

// What setRemotePath leaves behind.
enum class RemotePathResult {
    defined,    // the main folder is set up
    undefined,  // no usable folder: the start-up ends the program
    endProgram, // a message was shown and the marker cleared: end at once
};

// The decision made when the start-up creates the configuration file
// object: sets the launched-from-CD flag, the main folder settings and the
// object's file, reads the file, and moves back or removes a hard-disk copy
// that is no longer needed. A CD/DVD start opens the registered folder's
// file whenever it is there, also a damaged one (the start-up reports it and
// its save repairs it). Without a registered file, the object reports its
// path undefined (the file on the disc, if any, has been read).
void decideMainFolder(MainConfigFile &config);

// Asks for the hard-disk main folder (dialog through the user seam), checks
// that it can be written and sets up the configuration there: from the
// CD/DVD (its Config and Snaps folders are copied) or from the folder's own
// file, asking the user when both exist.
RemotePathResult setRemotePath(MainConfigFile &config);

// The pieces, open to tests.

// True when the program must treat its own folder as read-only media: a
// CD-ROM or RAM disk drive, or a folder it cannot write.
[[nodiscard]] bool isLaunchedFromCd(const QString &executableFolder);

// True when folder/Config/Pelmaro.cfg exists and starts with the header of
// the main configuration file.
[[nodiscard]] bool holdsMainConfiguration(const QString &folder);

// True when candidate is folder itself or one of its ancestors, with links
// and ".." resolved and case ignored (a guard errs towards refusing).
[[nodiscard]] bool isSameFolderOrAncestor(const QString &candidate, const QString &folder);

// Points the settings at the main folder that holds path (its Config
// folder, the main folder, its drive, the last install folder and the
// temporary folder) and the object at path, reading it when it exists and
// nothing was read yet. Nothing for an empty path.
void openConfigFile(MainConfigFile &config, const QString &path);

// Moves the registered folder's Config and Snaps into the executable folder,
// deletes its Temp (and the folder itself when it is empty then), and resets
// the registry key. When a move fails the user is told, the registry key
// stays, and the answer is false.
[[nodiscard]] bool moveHardDiskCopyBack(const QString &registeredFolder);

// Deletes the registered folder's Config, Snaps and Temp (and the folder
// itself when it is empty then), and resets the registry key. A folder
// that holds no configuration of the program only has its registry value
// forgotten.
void removeHardDiskCopy(const QString &registeredFolder);

// Copies from/Config and from/Snaps into to; missing sources are skipped.
// False when a copy failed.
[[nodiscard]] bool copyCdFoldersToHardDisk(const QString &from, const QString &to);

// The hard-disk folder dialog, then writeRegisteredPath with the folder
// chosen. False when the program must end (the registry could not be
// written).
[[nodiscard]] bool askHardDiskFolder();

// The value PelmaroPath, trimmed; empty when missing.
QString readRegisteredPath();

// Writes PelmaroPath (normalised) and reads it back. When it reads back
// differently: message 119, the running-instance marker is cleared and false
// is returned (the program must end). An empty path writes nothing.
[[nodiscard]] bool writeRegisteredPath(const QString &path);

// Deletes the key Pelmaro and writes the running-instance marker again.
void resetRegistryKey();
