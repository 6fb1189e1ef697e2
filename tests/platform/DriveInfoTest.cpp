/*
 * Checks the drive helpers. classifyFileSystem maps a file system type, a device name and a
 * removable flag to a DriveKind, and mountPointOf and driveKindOf look up a path. setDriveInfo
 * swaps in a DriveInfoSource that both lookups then consult instead of the real mounts. The last
 * test installs nullptr again, so later tests see the real drives.
 */
#include "platform/DriveInfo.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <QStorageInfo>

namespace {

TEST(DriveInfo, fileSystemTypes) {
    // The rows show that the device can outweigh the type: ext2 on /dev/sr1 is a cdRom. The
    // removable flag turns ext4 from fixed into removable. tmpfs counts as fixed while ramfs is a
    // ramDisk, and an empty type and device give unknown.
    const struct {
        const char *type;
        const char *device;
        bool removable;
        DriveKind expected;
    } cases[] = {
        {"ext4", "/dev/sda1", false, DriveKind::fixed},
        {"ext4", "/dev/sdb1", true, DriveKind::removable},
        {"vfat", "/dev/sdc1", true, DriveKind::removable},
        {"nfs", "server:/x", false, DriveKind::network},
        {"nfs4", "server:/x", false, DriveKind::network},
        {"cifs", "//server/x", false, DriveKind::network},
        {"smb3", "//server/x", false, DriveKind::network},
        {"fuse.sshfs", "u@h:", false, DriveKind::network},
        {"9p", "share", false, DriveKind::network},
        {"iso9660", "/dev/loop0", false, DriveKind::cdRom},
        {"udf", "/dev/sr0", true, DriveKind::cdRom},
        {"ext2", "/dev/sr1", false, DriveKind::cdRom},
        {"ramfs", "ramfs", false, DriveKind::ramDisk},
        {"tmpfs", "tmpfs", false, DriveKind::fixed},
        {"overlay", "overlay", false, DriveKind::fixed},
        {"", "", false, DriveKind::unknown},
    };
    for (const auto &c : cases)
        EXPECT_EQ(classifyFileSystem(c.type, c.device, c.removable), c.expected)
            << c.type << " " << c.device;
}

TEST(DriveInfo, mountPointOfARealFolder) {
    TestFolder folder;
    const QString mount = mountPointOf(folder.path());
    // QStorageInfo may give the root without a trailing slash, so one is added to match the form
    // mountPointOf returns.
    QString expected = QStorageInfo(folder.path()).rootPath();
    if (!expected.endsWith(QLatin1Char('/')))
        expected += QLatin1Char('/');
    EXPECT_EQ(mount, expected);
    // A path that does not exist yet: the drive of its nearest ancestor.
    EXPECT_EQ(mountPointOf(folder.file(QStringLiteral("a/b/c"))), expected);
    EXPECT_EQ(mountPointOf(QStringLiteral("/")), QStringLiteral("/"));
    EXPECT_NE(driveKindOf(folder.path()), DriveKind::unknown);
    // /proc is a virtual file system, yet it is classed as fixed rather than unknown.
    EXPECT_EQ(driveKindOf(QStringLiteral("/proc")), DriveKind::fixed);
}

class FakeDriveInfo : public DriveInfoSource {
public:
    QString mountPoint(const QString &) const override { return QStringLiteral("/media/cd/"); }
    DriveKind kind(const QString &) const override { return DriveKind::cdRom; }
};

TEST(DriveInfo, aSourceCanBeInstalled) {
    FakeDriveInfo fake;
    const DriveInfoSource *previous = setDriveInfo(&fake);
    // setDriveInfo returns the source it replaces. nullptr here means the real lookup was in use
    // before.
    EXPECT_EQ(previous, nullptr);
    EXPECT_EQ(mountPointOf(QStringLiteral("/anything")), QStringLiteral("/media/cd/"));
    EXPECT_EQ(driveKindOf(QStringLiteral("/anything")), DriveKind::cdRom);
    setDriveInfo(nullptr);
    EXPECT_EQ(mountPointOf(QStringLiteral("/")), QStringLiteral("/"));
}

} // namespace
