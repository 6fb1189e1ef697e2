/*
 * Tests the Utils helpers that deal with the world outside the program. File and folder choosers
 * run through a scriptedUserInterface, whose queues supply answers and whose shown list records
 * each dialog. Drive classification uses a swappable driveInfoSource, pause waits while still
 * running events, and clearRunningMarker writes through the registryStore file. fixedDriveInfo
 * installs itself while it lives, so a test can decide the drive kind.
 */
#include "platform/driveInfo.h"
#include "platform/registryStore.h"
#include "support/scriptedUserInterface.h"
#include "support/testFolder.h"
#include "util/utils.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

namespace {

TEST(chooseFile, goesThroughTheUserSeam) {
    scriptedUserInterface user;
    user.chosenFiles.enqueue(QStringLiteral("  /home/u/game.zip  "));
    // Each "description;pattern" pair of the '|'-joined filter turns into "description (pattern)",
    // followed in every case here by "All Files (*)". The returned path has its surrounding spaces
    // removed.
    EXPECT_EQ(chooseFile(QStringLiteral("/home/u/"),
                         QStringLiteral("Jpg files;*.jpg|Bmp files;*.bmp"),
                         QStringLiteral("Selezionare il file")),
              QStringLiteral("/home/u/game.zip"));
    ASSERT_EQ(user.shown.size(), 1);
    EXPECT_EQ(user.shown[0].kind, QStringLiteral("file"));
    EXPECT_EQ(user.shown[0].title, QStringLiteral("Selezionare il file"));
    EXPECT_EQ(user.shown[0].text, QStringLiteral("/home/u/"));
    EXPECT_EQ(user.shown[0].captions,
              (QStringList{QStringLiteral("Jpg files (*.jpg)"), QStringLiteral("Bmp files (*.bmp)"),
                           QStringLiteral("All Files (*)")}));

    // Cancelled.
    EXPECT_TRUE(chooseFile(QStringLiteral("/"), QString(), QStringLiteral("t")).isEmpty());
    // No queued answer means an empty result, and an empty filter leaves just the catch-all
    // caption.
    EXPECT_EQ(user.shown.last().captions, QStringList{QStringLiteral("All Files (*)")});
}

TEST(chooseFile, descriptionOfThePackageFilterReachesTheChooser) {
    // The package choosers give message 19 with its pattern, and the pattern
    // again after the separator.
    scriptedUserInterface user;
    chooseFile(QStringLiteral("/"), QStringLiteral("Files zip (*.zip);*.zip"), QStringLiteral("t"));
    chooseFile(QStringLiteral("/"), QStringLiteral("*.zip"), QStringLiteral("t"));
    ASSERT_EQ(user.shown.size(), 2);
    // A description already holding its pattern is kept as it is, not given the pattern twice. A
    // lone pattern without a separator serves as its own caption.
    EXPECT_EQ(user.shown[0].captions,
              (QStringList{QStringLiteral("Files zip (*.zip)"), QStringLiteral("All Files (*)")}));
    EXPECT_EQ(user.shown[1].captions,
              (QStringList{QStringLiteral("*.zip"), QStringLiteral("All Files (*)")}));
}

TEST(chooseFolder, goesThroughTheUserSeam) {
    scriptedUserInterface user;
    user.chosenFolders.enqueue(QStringLiteral("/home/u/Giochi "));
    // chooseFolder takes the title before the start folder, the reverse of chooseFile. The answer
    // comes back trimmed.
    EXPECT_EQ(chooseFolder(QStringLiteral("Cartella"), QStringLiteral("/home/u/")),
              QStringLiteral("/home/u/Giochi"));
    ASSERT_EQ(user.shown.size(), 1);
    EXPECT_EQ(user.shown[0].kind, QStringLiteral("folder"));
    EXPECT_EQ(user.shown[0].title, QStringLiteral("Cartella"));
    EXPECT_TRUE(chooseFolder(QStringLiteral("Cartella"), QString()).isEmpty());
}

// Answers one kind for every path.
class fixedDriveInfo : public driveInfoSource {
public:
    // setDriveInfo hands back the source it replaced; it is stored so the destructor can reinstate
    // it. Because m_kind is declared first, it is set before this object is installed.
    explicit fixedDriveInfo(driveKind kind) : m_kind(kind), m_previous(setDriveInfo(this)) {}
    ~fixedDriveInfo() override { setDriveInfo(m_previous); }
    QString mountPoint(const QString &) const override { return QStringLiteral("/"); }
    driveKind kind(const QString &) const override { return m_kind; }

private:
    driveKind m_kind;
    const driveInfoSource *m_previous;
};

TEST(classifyDrive, mapsTheDriveKind) {
    testFolder folder;
    const struct {
        driveKind kind;
        int expected;
    } cases[] = {{driveKind::removable, driveRemovable}, {driveKind::fixed, driveFixed},
                 {driveKind::network, driveNetwork},     {driveKind::cdRom, driveCdRom},
                 {driveKind::ramDisk, driveRamDisk},     {driveKind::unknown, driveUnknown}};
    for (const auto &c : cases) {
        // Made inside the loop, so each case installs its own kind and the old source returns
        // before the next case.
        fixedDriveInfo fake(c.kind);
        EXPECT_EQ(classifyDrive(folder.path()), c.expected);
        // What is not an existing folder counts as a read-only medium.
        EXPECT_EQ(classifyDrive(QString()), driveCdRom);
        EXPECT_EQ(classifyDrive(folder.file(QStringLiteral("missing"))), driveCdRom);
    }
}

TEST(classifyDrive, aTemporaryFolderIsAWritableDrive) {
    testFolder folder;
    // Using the real drive source, a fresh temporary folder must be a writable kind.
    const int kind = classifyDrive(folder.path());
    EXPECT_NE(kind, driveCdRom);
    EXPECT_NE(kind, driveRamDisk); // even when /tmp is a tmpfs
    EXPECT_NE(kind, driveUnknown);
    const QString file = folder.write(QStringLiteral("f"), "x");
    // A file is not a folder, so it gets driveCdRom like a missing path.
    EXPECT_EQ(classifyDrive(file), driveCdRom);
}

TEST(pause, returnsAfterTheIntervalWhileEventsRun) {
    bool eventRan = false;
    QTimer::singleShot(0, [&eventRan] { eventRan = true; });
    QElapsedTimer clock;
    clock.start();
    // pause keeps events running, so the zero-delay timer fires during the wait. The bound of 29
    // leaves one millisecond of slack.
    pause(30);
    EXPECT_TRUE(eventRan);
    EXPECT_GE(clock.elapsed(), 29);

    // The smallest interval is 1 ms; zero or less does not hang.
    pause(0);
    pause(-5);
}

TEST(pause, anInnerPauseDoesNotCutTheOuterOneShort) {
    // A handler that pauses again while the outer pause waits: the outer
    // pause still lasts its own interval.
    qint64 innerEnded = -1;
    QElapsedTimer clock;
    clock.start();
    // This fires 5 ms into the outer wait and pauses 10 ms, so it ends at 14 ms or later with the
    // same slack. The outer pause must still last its full 60 ms instead of ending with the inner
    // one.
    QTimer::singleShot(5, [&] {
        pause(10);
        innerEnded = clock.elapsed();
    });
    pause(60);
    EXPECT_GE(innerEnded, 14);
    EXPECT_GE(clock.elapsed(), 59);
}

TEST(clearRunningMarker, storesOneSpace) {
    // Deleting the store file first keeps values from other runs out. The read below uses
    // lower-case names, so it also shows case is ignored.
    QFile::remove(registryStore::defaultFilePath());
    registryStore store;
    ASSERT_TRUE(store.writeValue(QStringLiteral("Pelmaro"), QStringLiteral("PelmaroExecutable"),
                                 QStringLiteral("/opt/pelmaro/pelmaro")));
    clearRunningMarker();
    QString value;
    ASSERT_TRUE(
        store.readValue(QStringLiteral("pelmaro"), QStringLiteral("pelmaroexecutable"), &value));
    EXPECT_EQ(value, QStringLiteral(" "));
    // Deleted again so later tests find an empty store.
    QFile::remove(registryStore::defaultFilePath());
}

} // namespace
