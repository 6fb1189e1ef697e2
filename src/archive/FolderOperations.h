#pragma once

#include "platform/OperationProgress.h"
#include "platform/UserInterface.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Operations on whole folder trees (through DiskFolder), the guarded folder
// delete and the byte writer. None of them follows a symbolic link inside a
// tree.

// Copies the tree of source into destination (both normalised), overwriting
// files there. A source that does not exist: nothing, true. False when a
// folder or file could not be made; the copy stops there.
[[nodiscard]] bool copyFolder(const QString &source, const QString &destination);

// copyFolder, then the guarded deleteFolder of the source, only when the copy
// succeeded: a failed copy never costs the source. True when both steps
// succeeded. A destination that is the source itself (links resolved) leaves
// everything as it is (true); one inside the source is refused (false).
[[nodiscard]] bool moveFolder(const QString &source, const QString &destination);

// Packs folder into zipFile with the package information file of infoFolder
// (may be empty) first; does nothing when the folder does not exist. True
// when zipFile now holds the new archive; on failure an old zipFile stays as
// it was (DiskFolder::zipToFile).
// Files directly in the folder named in leftOutFiles (exactly) are not packed;
// entries of reusedPackage that still hold what a file holds are copied from
// it rather than compressed again (DiskFolder::setReusedPackage). A stopped
// progress stops packing (DiskFolder::setProgress).
[[nodiscard]] bool zipFolder(const QString &folder, const QString &zipFile,
                             const QString &infoFolder, const QStringList &leftOutFiles = {},
                             const QString &reusedPackage = {},
                             const OperationProgress *progress = nullptr);

// Appends the names of the files that lie directly in the folder (no
// sub-folders, no links), sorted by name ignoring case.
void listFolderFiles(const QString &folder, QStringList &files);

// True when the folder does not exist or holds nothing.
[[nodiscard]] bool isFolderEmpty(const QString &folder);

// The guarded folder delete. The text is taken as the user gave it (never
// trimmed, never with '\' read as '/'), and what is checked and deleted is
// the folder the kernel reaches through it: the links of every component but
// the last followed first, then "." and ".." taken; a link as the last
// component is removed itself, its target stays.
// - a blank or relative path: nothing;
// - a protected folder (compared ignoring case, as written, cleaned up, and
//   as the kernel reaches it, a last link's target included): message 120
//   and nothing. Protected are the Windows folder, the program files folder,
//   USERPROFILE/Documenti and USERPROFILE/Documents (environment.h), and on
//   Linux also "/", /etc, /var, /usr, /boot, /srv, /opt, /mnt, /media,
//   /root, the home folder, the desktop's user folders (Desktop, Documents,
//   Downloads, ...) and the configuration, data and cache folders, the
//   program's folder, the main folder and its Config folder - and every
//   ancestor of all of these; and everything below /usr, /etc, /bin, /sbin,
//   /lib*, /boot, /proc, /sys, /dev and /run;
// - a drive root (the path is its own mount point): the question of
//   messages 62, 121, 122; anything but "Sì" stops;
// - a folder that does not exist, or whose real path the normalised
//   spelling would change (a '\' in it, a name ending in a blank): nothing;
// - otherwise DiskFolder::deleteTree on that very folder.
// True when the folder was deleted; false also when the delete stopped part
// of the way (what was deleted stays deleted).
[[nodiscard]] bool deleteFolder(const QString &folder);

// True when deleteFolder would refuse the folder without asking.
[[nodiscard]] bool isProtectedFolder(const QString &folder);

// Creates the file when missing (message 131 when that fails) and appends the
// bytes (scrambled when asked) with TextFile::dumpBytes. True on success.
[[nodiscard]] bool writeBytesToFile(const QByteArray &bytes, const QString &path, bool scramble);
