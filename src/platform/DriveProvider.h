#pragma once

#include <QList>
#include <QString>

// The CD-ROM drives of the machine: /sys/block/sr*, in number order, with the
// folder where each drive's medium is mounted and the medium's volume label
// (from /dev/disk/by-label). Tests install a fake (tests/support).

struct CdromDriveInfo {
    QString device;     // /dev/sr0
    QString mountPoint; // normalised folder with one trailing '/', empty when not mounted
    QString label;      // volume label, empty without a medium or a label
};

class DriveProvider {
public:
    virtual ~DriveProvider() = default;
    virtual QList<CdromDriveInfo> cdromDrives() = 0;
};

class SysfsDriveProvider : public DriveProvider {
public:
    QList<CdromDriveInfo> cdromDrives() override;

    // The pieces, open to tests on a folder that stands for the root of the
    // file system (sys/block, proc/self/mounts, dev/disk/by-label under it).
    static QList<CdromDriveInfo> readDrives(const QString &systemRoot);
};

// The provider in use; the sysfs provider unless another was installed.
DriveProvider &currentDriveProvider();

// Installs a provider and returns the one it replaces (nullptr for the sysfs
// provider); the caller keeps ownership. nullptr restores the sysfs provider.
DriveProvider *setDriveProvider(DriveProvider *provider);
