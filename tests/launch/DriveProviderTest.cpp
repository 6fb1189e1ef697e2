#include "platform/DriveProvider.h"
#include "support/FakeDriveProvider.h"
#include "support/TestFolder.h"

#include <QFile>

#include <gtest/gtest.h>

// A stand-in for the root of the file system, with the files the provider
// reads: /sys/block, /proc/self/mounts and /dev/disk/by-label.
TEST(DriveProviderTest, ReadsDrivesMountPointsAndLabelsFromTheSystemFiles) {
    TestFolder root;
    for (const char *name : {"sda", "sr10", "sr1", "sr0", "loop0"})
        root.write(QStringLiteral("sys/block/") + QLatin1String(name) + QStringLiteral("/size"),
                   "1");
    for (const char *name : {"sr0", "sr1", "sr10", "sda1"})
        root.write(QStringLiteral("dev/") + QLatin1String(name), "");
    ASSERT_TRUE(
        QFile::link(root.file(QStringLiteral("dev/sr0")), root.file(QStringLiteral("dev/cdrom"))));
    root.write(QStringLiteral("proc/self/mounts"), "/dev/sda1 / ext4 rw 0 0\n"
                                                   "proc /proc proc rw 0 0\n"
                                                   "/dev/sr1 /media/u/MY\\040DISC iso9660 ro 0 0\n"
                                                   "/dev/cdrom /mnt/cd\\134x udf ro 0 0\n");
    QDir().mkpath(root.file(QStringLiteral("dev/disk/by-label")));
    ASSERT_TRUE(QFile::link(QStringLiteral("../../sr1"),
                            root.file(QStringLiteral("dev/disk/by-label/MY\\x20DISC"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("../../sr10"),
                            root.file(QStringLiteral("dev/disk/by-label/A\\x2fB"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("../../sda1"),
                            root.file(QStringLiteral("dev/disk/by-label/SYSTEM"))));

    const QList<CdromDriveInfo> drives = SysfsDriveProvider::readDrives(root.path());
    ASSERT_EQ(drives.size(), 3);
    EXPECT_EQ(drives.at(0).device, QStringLiteral("/dev/sr0"));
    EXPECT_EQ(drives.at(0).mountPoint, QStringLiteral("/mnt/cd\\x/")); // mounted through a link
    EXPECT_EQ(drives.at(0).label, QString());
    EXPECT_EQ(drives.at(1).device, QStringLiteral("/dev/sr1"));
    EXPECT_EQ(drives.at(1).mountPoint, QStringLiteral("/media/u/MY DISC/"));
    EXPECT_EQ(drives.at(1).label, QStringLiteral("MY DISC"));
    EXPECT_EQ(drives.at(2).device, QStringLiteral("/dev/sr10"));
    EXPECT_EQ(drives.at(2).mountPoint, QString());
    EXPECT_EQ(drives.at(2).label, QStringLiteral("A_B")); // never looks like more path
}

TEST(DriveProviderTest, NoDrivesOnAnEmptySystemAndTheFakeMovesThroughItsStates) {
    TestFolder root;
    EXPECT_TRUE(SysfsDriveProvider::readDrives(root.path()).isEmpty());

    FakeDriveProvider fake;
    EXPECT_EQ(&currentDriveProvider(), &fake);
    fake.drives = {{QStringLiteral("/dev/sr0"), {}, {}}};
    fake.upcoming.enqueue(
        {{QStringLiteral("/dev/sr0"), QStringLiteral("/m/"), QStringLiteral("L")}});
    EXPECT_EQ(currentDriveProvider().cdromDrives().first().label, QStringLiteral("L"));
    EXPECT_EQ(currentDriveProvider().cdromDrives().first().label, QStringLiteral("L"));
    EXPECT_EQ(fake.calls, 2);
}
