/*
 * Answers questions about the drive that holds a path through a replaceable source, and falls back
 * to a source built on QStorageInfo. Each query first climbs to the nearest existing ancestor of
 * the path, because QStorageInfo needs a path that exists. It then reads the mount root, the free
 * space or the file system type. The type, the device and the sysfs removable flag are passed to
 * classifyFileSystem. The installed source is held by a plain pointer, so it must outlive its
 * installation.
 */
#include "platform/DriveInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace {

// The nearest existing ancestor of a path (the path itself when it exists).
QString existingAncestor(const QString &path) {
    // Example: for /media/usb/new/dir, where only /media/usb exists, the loop climbs to
    // /media/usb. At / the parent equals the path itself, and the loop stops.
    QString current = QDir::cleanPath(QDir(path).absolutePath());
    while (!current.isEmpty()) {
        if (QFileInfo::exists(current))
            return current;
        const QString parent = QFileInfo(current).path();
        if (parent == current)
            break;
        current = parent;
    }
    return {};
}

QString withSlash(const QString &folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// /sys says whether the block device (or the disk of a partition) is
// removable.
bool isRemovableBlockDevice(const QByteArray &device) {
    if (!device.startsWith("/dev/"))
        return false;
    // The canonical path resolves links to the real device node, for example /dev/sdb1, whose file
    // name is what /sys/class/block lists.
    const QString deviceFile = QFileInfo(QFile::decodeName(device)).canonicalFilePath();
    if (deviceFile.isEmpty())
        return false;
    const QString name = QFileInfo(deviceFile).fileName();
    QString sysFolder = QFileInfo(QStringLiteral("/sys/class/block/") + name).canonicalFilePath();
    if (sysFolder.isEmpty())
        return false;
    // A partition's sysfs folder holds a partition file and sits inside its disk's folder, which
    // carries the removable flag. For example, .../sdb/sdb1 becomes .../sdb.
    if (QFileInfo::exists(sysFolder + QStringLiteral("/partition")))
        sysFolder = QFileInfo(sysFolder).path();
    QFile removable(sysFolder + QStringLiteral("/removable"));
    if (!removable.open(QIODevice::ReadOnly))
        return false;
    // A flag that is missing or unreadable counts as not removable.
    return removable.readAll().trimmed() == "1";
}

class FileSystemDriveInfo : public DriveInfoSource {
public:
    QString mountPoint(const QString &path) const override {
        const QString existing = existingAncestor(path);
        if (existing.isEmpty())
            return {};
        const QStorageInfo storage(existing);
        if (!storage.isValid())
            return {};
        return withSlash(storage.rootPath());
    }

    DriveKind kind(const QString &path) const override {
        const QString existing = existingAncestor(path);
        if (existing.isEmpty())
            return DriveKind::unknown;
        const QStorageInfo storage(existing);
        if (!storage.isValid())
            return DriveKind::unknown;
        const QByteArray device = storage.device();
        return classifyFileSystem(storage.fileSystemType(), device, isRemovableBlockDevice(device));
    }

    qint64 availableBytes(const QString &path) const override {
        const QString existing = existingAncestor(path);
        if (existing.isEmpty())
            return -1;
        const QStorageInfo storage(existing);
        return storage.isValid() ? storage.bytesAvailable() : -1;
    }
};

const FileSystemDriveInfo g_fileSystem;
const DriveInfoSource *g_current = nullptr;

} // namespace

const DriveInfoSource &currentDriveInfo() {
    // A null g_current means no source is installed, so the file-system source answers.
    return g_current != nullptr ? *g_current : g_fileSystem;
}

const DriveInfoSource *setDriveInfo(const DriveInfoSource *source) {
    const DriveInfoSource *previous = g_current;
    g_current = source;
    return previous;
}

QString mountPointOf(const QString &path) {
    return currentDriveInfo().mountPoint(path);
}

qint64 availableBytesOf(const QString &path) {
    return currentDriveInfo().availableBytes(path);
}

DriveKind driveKindOf(const QString &path) {
    return currentDriveInfo().kind(path);
}

DriveKind classifyFileSystem(const QByteArray &fileSystemType, const QByteArray &device,
                             bool removableDevice) {
    QByteArray type = fileSystemType.toLower();
    if (type.isEmpty())
        return DriveKind::unknown;
    // Example: fuse.sshfs is judged as sshfs.
    if (type.startsWith("fuse."))
        type = type.mid(5);
    static const QByteArray network[] = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "sshfs", "9p"};
    for (const QByteArray &name : network)
        if (type == name)
            return DriveKind::network;
    // A /dev/sr device counts as a CD-ROM whatever its file system type, and an iso9660 or udf
    // file system counts as one whatever its device. Only the network types are checked before
    // this.
    if (type == "iso9660" || type == "udf" || device.startsWith("/dev/sr"))
        return DriveKind::cdRom;
    if (type == "ramfs")
        return DriveKind::ramDisk;
    // The removable flag is checked only after the other kinds, so for example a udf file system
    // on a removable stick is still classed as a CD-ROM.
    if (removableDevice)
        return DriveKind::removable;
    return DriveKind::fixed;
}
