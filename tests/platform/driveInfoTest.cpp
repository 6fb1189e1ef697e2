/*
 * Checks the drive helpers. classifyFileSystem turns a file system type, a device name and a
 * removable flag into a driveKind. mountPointOf and driveKindOf look up any path, including one
 * whose folders do not exist yet. setDriveInfo installs a driveInfoSource that both lookups then
 * answer from in place of the real mounts. Installing nullptr restores the real lookup for the
 * tests after it.
 */
#include "platform/driveInfo.h"
#include "support/testFolder.h"

#include <gtest/gtest.h>

#include <QStorageInfo>

namespace {

TEST(driveInfo, fileSystemTypes) {
    // The device can decide over the type, since ext2 on /dev/sr1 is a cdRom. The removable flag
    // moves ext4 from fixed to removable. tmpfs is fixed but ramfs is a ramDisk, and an empty type
    // with an empty device gives unknown.
    const struct {
        const char *type;
        const char *device;
        bool removable;
        driveKind expected;
    } cases[] = {
        {"ext4", "/dev/sda1", false, driveKind::fixed},
        {"ext4", "/dev/sdb1", true, driveKind::removable},
        {"vfat", "/dev/sdc1", true, driveKind::removable},
        {"nfs", "server:/x", false, driveKind::network},
        {"nfs4", "server:/x", false, driveKind::network},
        {"cifs", "//server/x", false, driveKind::network},
        {"smb3", "//server/x", false, driveKind::network},
        {"fuse.sshfs", "u@h:", false, driveKind::network},
        {"9p", "share", false, driveKind::network},
        {"iso9660", "/dev/loop0", false, driveKind::cdRom},
        {"udf", "/dev/sr0", true, driveKind::cdRom},
        {"ext2", "/dev/sr1", false, driveKind::cdRom},
        {"ramfs", "ramfs", false, driveKind::ramDisk},
        {"tmpfs", "tmpfs", false, driveKind::fixed},
        {"overlay", "overlay", false, driveKind::fixed},
        {"", "", false, driveKind::unknown},
    };
    for (const auto &c : cases)
        EXPECT_EQ(classifyFileSystem(c.type, c.device, c.removable), c.expected)
            << c.type << " " << c.device;
}

TEST(driveInfo, mountPointOfARealFolder) {
    testFolder folder;
    const QString mount = mountPointOf(folder.path());
    // QStorageInfo may report the root without a final slash, so one is added to match the form
    // mountPointOf gives.
    QString expected = QStorageInfo(folder.path()).rootPath();
    if (!expected.endsWith(QLatin1Char('/')))
        expected += QLatin1Char('/');
    EXPECT_EQ(mount, expected);
    // A path that does not exist yet: the drive of its nearest ancestor.
    EXPECT_EQ(mountPointOf(folder.file(QStringLiteral("a/b/c"))), expected);
    EXPECT_EQ(mountPointOf(QStringLiteral("/")), QStringLiteral("/"));
    EXPECT_NE(driveKindOf(folder.path()), driveKind::unknown);
    // Although /proc is a virtual file system, it is classed as fixed and not as unknown.
    EXPECT_EQ(driveKindOf(QStringLiteral("/proc")), driveKind::fixed);
}

class fakeDriveInfo : public driveInfoSource {
public:
    QString mountPoint(const QString &) const override { return QStringLiteral("/media/cd/"); }
    driveKind kind(const QString &) const override { return driveKind::cdRom; }
};

TEST(driveInfo, aSourceCanBeInstalled) {
    fakeDriveInfo fake;
    const driveInfoSource *previous = setDriveInfo(&fake);
    // nullptr as the replaced source means no source was installed before this test.
    EXPECT_EQ(previous, nullptr);
    EXPECT_EQ(mountPointOf(QStringLiteral("/anything")), QStringLiteral("/media/cd/"));
    EXPECT_EQ(driveKindOf(QStringLiteral("/anything")), driveKind::cdRom);
    // Installing nullptr brings back the real lookup, so "/" again maps to itself.
    setDriveInfo(nullptr);
    EXPECT_EQ(mountPointOf(QStringLiteral("/")), QStringLiteral("/"));
}

} // namespace
