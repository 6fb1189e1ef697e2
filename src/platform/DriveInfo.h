#pragma once

#include <QByteArray>
#include <QString>

// What the file system tells about the drive that holds a path: its mount
// point and its kind. Tests can install their own source of answers.

enum class DriveKind {
    removable = 0,
    fixed = 1,
    network = 2,
    cdRom = 3,
    ramDisk = 4,
    unknown = 5, // no mounted file system could be found for the path
};

class DriveInfoSource {
public:
    virtual ~DriveInfoSource() = default;
    // The mount point that holds the path (or its nearest existing
    // ancestor), with one trailing '/'; empty when none is found.
    virtual QString mountPoint(const QString &path) const = 0;
    virtual DriveKind kind(const QString &path) const = 0;
    // Bytes a user may still write on the file system that holds the path
    // (or its nearest existing ancestor); -1 when unknown.
    virtual qint64 availableBytes(const QString &path) const {
        (void)path;
        return -1;
    }
};

// The source in use; never null (the file system itself by default).
const DriveInfoSource &currentDriveInfo();

// Installs a source and returns the one it replaces (nullptr for the
// default); the caller keeps ownership. nullptr restores the default.
const DriveInfoSource *setDriveInfo(const DriveInfoSource *source);

// Shortcuts to the current source.
QString mountPointOf(const QString &path);
qint64 availableBytesOf(const QString &path);
DriveKind driveKindOf(const QString &path);

// The rule behind the default source: nfs, cifs, smb3, sshfs, 9p (also as
// fuse.<type>) are network drives; iso9660, udf or a /dev/sr* device a
// CD-ROM; ramfs a RAM disk (tmpfs is not: it is where the system keeps its
// temporary files); a removable block device removable; anything else
// fixed. An empty type is unknown.
DriveKind classifyFileSystem(const QByteArray &fileSystemType, const QByteArray &device,
                             bool removableDevice);
