/*
 * Checks the CD-ROM helpers of the launcher: listing drives with their labels, spotting the one
 * drive that gained a label, choosing a drive with or without asking, finding the DAEMON Tools
 * executable through a RegistryStore, and building mount command texts. A FakeDriveProvider
 * supplies the drives, and a ScriptedUserInterface replays queued answers and records every dialog
 * in shown. The functions under test are handed neither object, so each test only keeps them alive
 * while it calls. chooseCdromDrive takes the labelled list captured before a mount, which is
 * compared with the current drives to spot a newly labelled one.
 */
#include "launch/CdromUtils.h"
#include "language/CurrentMessage.h"
#include "language/Message.h"
#include "platform/DriveProvider.h"
#include "platform/RegistryStore.h"
#include "support/FakeDriveProvider.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestFolder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// An empty mount point stands for a drive with no mounted medium, which has no folder to hand
// over.
CdromDriveInfo drive(const QString &device, const QString &mountPoint = {},
                     const QString &label = {}) {
    return {device, mountPoint, label};
}

// A labelled-list entry: the root the drive is reached by and its volume label, empty when it has
// none.
LabelledDrive entry(const QString &root, const QString &label = {}) {
    return {root, label};
}

const QString sr0 = QStringLiteral("/dev/sr0");
const QString sr1 = QStringLiteral("/dev/sr1");
const QString mediaA = QStringLiteral("/media/u/GAME A/");
const QString mediaB = QStringLiteral("/media/u/DATA/");

} // namespace

TEST(CdromUtilsTest, ListsDrivesWithTheirRootsAndLabels) {
    FakeDriveProvider provider;
    provider.drives = {drive(sr0), drive(sr1, mediaA, QStringLiteral("GAME A"))};
    QList<LabelledDrive> list{entry(QStringLiteral("kept"))};
    // The list is appended to, not replaced: the kept entry stays at index 0, and the unmounted
    // sr0 is listed by its device path.
    listCdromDrivesWithLabels(list);
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list.at(1).entry(), sr0);
    // A mounted drive's entry reads as its mount point followed by its label.
    EXPECT_EQ(list.at(2).entry(), mediaA + QStringLiteral("GAME A"));
    // The label is found by mount point or by device path; an unlabelled drive and an unknown path
    // both give an empty string.
    EXPECT_EQ(getVolumeLabel(mediaA), QStringLiteral("GAME A"));
    EXPECT_EQ(getVolumeLabel(sr1), QStringLiteral("GAME A"));
    EXPECT_EQ(getVolumeLabel(sr0), QString());
    EXPECT_EQ(getVolumeLabel(QStringLiteral("/nowhere/")), QString());
}

TEST(CdromUtilsTest, FindsTheOneDriveThatGotALabel) {
    struct TestCase {
        QList<LabelledDrive> before, after;
        QString expected;
    };
    // Only a drive that was unlabelled before and has a label after counts; a root is returned
    // just when exactly one such drive exists, and it is taken from the after list.
    const QList<TestCase> cases = {
        // Exactly one unlabelled drive changed: its root after the change.
        {{entry(sr0), entry(mediaB, QStringLiteral("DATA"))},
         {entry(mediaA, QStringLiteral("GAME A")), entry(mediaB, QStringLiteral("DATA"))},
         mediaA},
        // Nothing changed.
        {{entry(sr0), entry(sr1)}, {entry(sr0), entry(sr1)}, QString()},
        // Two changed: ambiguous.
        {{entry(sr0), entry(sr1)},
         {entry(mediaA, QStringLiteral("A")), entry(mediaB, QStringLiteral("B"))},
         QString()},
        // A labelled drive whose label changed is no candidate.
        {{entry(mediaB, QStringLiteral("OLD")), entry(sr1)},
         {entry(mediaB, QStringLiteral("NEW")), entry(sr1)},
         QString()},
        // An empty before list (physical drive) finds nothing.
        {{}, {entry(mediaA, QStringLiteral("A"))}, QString()},
        // A drive that disappeared is not read past the end.
        {{entry(sr0), entry(sr1)}, {entry(mediaA, QStringLiteral("A"))}, mediaA},
    };
    for (const TestCase &c : cases)
        EXPECT_EQ(findNewlyLabelledDrive(c.before, c.after), c.expected);
}

TEST(CdromUtilsTest, ChoosesADriveWithoutAskingWhenItCan) {
    ScriptedUserInterface user;
    FakeDriveProvider provider;

    // One drive with a medium (the empty one has no folder to give).
    provider.drives = {drive(sr0), drive(sr1, mediaA, QStringLiteral("GAME A"))};
    // sr0 has no mount point, so the single mounted drive is returned without a dialog.
    EXPECT_EQ(chooseCdromDrive({}), mediaA);

    // Two, one of which got a label since the list taken before the mount.
    provider.drives = {drive(sr0, mediaB, QStringLiteral("DATA")),
                       drive(sr1, mediaA, QStringLiteral("GAME A"))};
    // Both drives are mounted, but sr1 was unlabelled in the before list and now carries GAME A,
    // so its mount point wins.
    EXPECT_EQ(chooseCdromDrive({entry(mediaB, QStringLiteral("DATA")), entry(sr1)}), mediaA);
    EXPECT_TRUE(user.shown.isEmpty());
}

TEST(CdromUtilsTest, AsksTheUserWhenSeveralDrivesRemainAndReportsNoChoice) {
    ScriptedUserInterface user;
    FakeDriveProvider provider;
    provider.drives = {drive(sr0, mediaB, QStringLiteral("DATA")),
                       drive(sr1, mediaA, QStringLiteral("GAME A"))};
    // Answers map to buttons in drive order, Yes the first caption and No the second, and the
    // captions are the mount points.
    user.answers.enqueue(UserAnswer::No); // the second button: the second drive
    EXPECT_EQ(chooseCdromDrive({}), mediaA);
    ASSERT_EQ(user.shown.size(), 1);
    EXPECT_EQ(user.shown.at(0).kind, QStringLiteral("ask"));
    EXPECT_EQ(user.shown.at(0).text, QStringLiteral("Scegliere il drive CDROM"));
    EXPECT_EQ(user.shown.at(0).captions, QStringList({mediaB, mediaA}));

    // The drive that got a label is not mounted: it cannot be handed over, so
    // the user chooses among the mounted ones.
    user.shown.clear();
    provider.drives = {drive(sr0, mediaB, QStringLiteral("DATA")),
                       drive(sr1, mediaA, QStringLiteral("GAME A")),
                       drive(QStringLiteral("/dev/sr2"), {}, QStringLiteral("NEW"))};
    user.answers.enqueue(UserAnswer::Yes); // the first button: the first drive
    // sr2 is the one drive that gained a label, yet with no mount point it cannot be returned, so
    // the choice falls back to asking among the two mounted drives.
    EXPECT_EQ(chooseCdromDrive({entry(mediaB, QStringLiteral("DATA")),
                                entry(mediaA, QStringLiteral("GAME A")),
                                entry(QStringLiteral("/dev/sr2"))}),
              mediaB);
    ASSERT_EQ(user.shown.size(), 1);
    EXPECT_EQ(user.shown.at(0).kind, QStringLiteral("ask"));

    // Closed with Esc: message 224, and the disc in /dev/sr2 still waits to be
    // mounted.
    user.shown.clear();
    user.answers.enqueue(UserAnswer::Closed);
    // Closing the dialog gives an empty result and a second, critical message; because sr2 holds a
    // labelled but unmounted disc, the mount hint is appended.
    EXPECT_EQ(chooseCdromDrive({}), QString());
    ASSERT_EQ(user.shown.size(), 2);
    EXPECT_EQ(user.shown.at(1).text, QStringLiteral("Impossibile trovare il cdrom.\n") +
                                         currentMessage(Message::DiscNotMounted));
    EXPECT_EQ(user.shown.at(1).icon, MessageIcon::critical);

    // No drive at all: the message without a question.
    user.shown.clear();
    provider.drives = {drive(sr0)};
    // With no mounted drive nothing is asked, and the lone message lacks the mount hint since the
    // empty sr0 has no label.
    EXPECT_EQ(chooseCdromDrive({}), QString());
    ASSERT_EQ(user.shown.size(), 1);
    EXPECT_EQ(user.shown.at(0).kind, QStringLiteral("message"));
    EXPECT_EQ(user.shown.at(0).text, QStringLiteral("Impossibile trovare il cdrom."));

    // A disc in the drive that nobody mounted: the user is told to mount it.
    user.shown.clear();
    provider.drives = {drive(sr0, {}, QStringLiteral("GAME"))};
    // A labelled disc without a mount point is enough to add the hint, even with no question shown
    // first.
    EXPECT_EQ(chooseCdromDrive({}), QString());
    ASSERT_EQ(user.shown.size(), 1);
    EXPECT_EQ(user.shown.at(0).text, QStringLiteral("Impossibile trovare il cdrom.\n") +
                                         currentMessage(Message::DiscNotMounted));
}

class DaemonToolsLookup : public ::testing::Test {
protected:
    // Deleting the store's file before and after each test makes every lookup start from no values
    // at all.
    void SetUp() override { QFile::remove(RegistryStore::defaultFilePath()); }
    void TearDown() override { QFile::remove(RegistryStore::defaultFilePath()); }

    RegistryStore store;
    const QString runKey = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Run");
    const QString cacheKey = QStringLiteral("Software\\Microsoft\\Windows\\ShellNoRoam\\MUICache");
};

TEST_F(DaemonToolsLookup, TakesTheRunValueWithoutQuotesAndAutorun) {
    ScriptedUserInterface user;
    // The value name is written in mixed case and still found; the quoted path is unwrapped, the
    // -AutoRun argument dropped, and this entry wins over the lite one.
    ASSERT_TRUE(store.writeValue(runKey, QStringLiteral("DAEMON Tools"),
                                 QStringLiteral("\"/opt/daemon tools/daemon\" -AutoRun")));
    ASSERT_TRUE(
        store.writeValue(runKey, QStringLiteral("daemon tools lite"), QStringLiteral("/opt/lite")));
    EXPECT_EQ(findDaemonToolsExecutable(), QStringLiteral("/opt/daemon tools/daemon"));
    EXPECT_TRUE(user.shown.isEmpty());
}

TEST_F(DaemonToolsLookup, FallsBackToLiteThenToTheLastMatchingCacheEntry) {
    ScriptedUserInterface user;
    // A blank main value counts as absent, so the lite value is used.
    ASSERT_TRUE(store.writeValue(runKey, QStringLiteral("daemon tools"), QStringLiteral("  ")));
    ASSERT_TRUE(
        store.writeValue(runKey, QStringLiteral("daemon tools lite"), QStringLiteral("/opt/lite")));
    EXPECT_EQ(findDaemonToolsExecutable(), QStringLiteral("/opt/lite"));

    ASSERT_TRUE(store.writeValue(runKey, QStringLiteral("daemon tools lite"), QString()));
    // In the MUICache key the value name is the program path and the data its description; two
    // descriptions match in any case, and the later one, C:\Tools\daemon.exe, is expected.
    ASSERT_TRUE(store.writeValue(cacheKey, QStringLiteral("/opt/first"),
                                 QStringLiteral("DAEMON Tools main application")));
    ASSERT_TRUE(
        store.writeValue(cacheKey, QStringLiteral("/opt/other"), QStringLiteral("Other program")));
    ASSERT_TRUE(store.writeValue(cacheKey, QStringLiteral("C:\\Tools\\daemon.exe"),
                                 QStringLiteral("daemon tools MAIN application")));
    EXPECT_EQ(findDaemonToolsExecutable(), QStringLiteral("C:\\Tools\\daemon.exe"));
    EXPECT_TRUE(user.shown.isEmpty());
}

TEST_F(DaemonToolsLookup, NotFoundShowsMessage225) {
    ScriptedUserInterface user;
    // With no value in either key the result is empty and one critical message is shown.
    EXPECT_EQ(findDaemonToolsExecutable(), QString());
    ASSERT_EQ(user.shown.size(), 1);
    EXPECT_EQ(user.shown.at(0).text, QStringLiteral("Daemon Tools non trovato."));
    EXPECT_EQ(user.shown.at(0).icon, MessageIcon::critical);
}

TEST(CdromUtilsTest, CommandTextsOfBothFormsAndOfDosbox) {
    const QString tool = QStringLiteral("/opt/it's $(x)/daemon");
    const QString image = QStringLiteral("/games/a b/cd;1.iso");
    // Batch form wraps paths in double quotes; shell form uses single quotes and writes each
    // embedded quote as '\'' so that $(x) and the semicolon stay literal.
    EXPECT_EQ(daemonToolsUnmountCommand(tool, ScriptForm::batch),
              QStringLiteral("\"/opt/it's $(x)/daemon\" -unmount 0"));
    EXPECT_EQ(daemonToolsMountCommand(tool, image, ScriptForm::batch),
              QStringLiteral("\"/opt/it's $(x)/daemon\" -mount 0,\"/games/a b/cd;1.iso\""));
    EXPECT_EQ(daemonToolsUnmountCommand(tool, ScriptForm::shell),
              QStringLiteral("'/opt/it'\\''s $(x)/daemon' -unmount 0"));
    EXPECT_EQ(daemonToolsMountCommand(tool, image, ScriptForm::shell),
              QStringLiteral("'/opt/it'\\''s $(x)/daemon' -mount 0,'/games/a b/cd;1.iso'"));
    // The DOSBox values take no script form and quote their path with double quotes.
    EXPECT_EQ(dosboxPhysicalCdromValue(mediaA),
              QStringLiteral("\"/media/u/GAME A/\" -usecd 0 -t cdrom -ioctl"));
    EXPECT_EQ(dosboxImageCdromValue(image), QStringLiteral("\"/games/a b/cd;1.iso\" -t iso"));
}
