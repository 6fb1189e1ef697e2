/*
 * Covers the Utils helpers that reach outside the program. The file and folder choosers are driven
 * through a ScriptedUserInterface: answers queued on it supply the user's choice, and its shown
 * list records each dialog. Drive classification goes through a replaceable DriveInfoSource, and
 * clearRunningMarker is checked through the RegistryStore file. FixedDriveInfo installs itself for
 * its own lifetime, so a test can fix the drive kind the code sees.
 */
#include "platform/DriveInfo.h"
#include "platform/RegistryStore.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestFolder.h"
#include "util/Utils.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

namespace {

TEST(ChooseFile, goesThroughTheUserSeam) {
    ScriptedUserInterface user;
    user.chosenFiles.enqueue(QStringLiteral("  /home/u/game.zip  "));
    // The filter is made of "description;pattern" pairs joined by '|', and each pair becomes
    // "description (pattern)". "All Files (*)" ends the caption list in each case here, and the
    // chosen path comes back without its surrounding spaces.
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
    // With nothing queued the chooser returns an empty path, and an empty filter leaves only the
    // catch-all caption.
    EXPECT_EQ(user.shown.last().captions, QStringList{QStringLiteral("All Files (*)")});
}

TEST(ChooseFile, descriptionOfThePackageFilterReachesTheChooser) {
    // The package choosers give message 19 with its pattern, and the pattern
    // again after the separator.
    ScriptedUserInterface user;
    chooseFile(QStringLiteral("/"), QStringLiteral("Files zip (*.zip);*.zip"), QStringLiteral("t"));
    chooseFile(QStringLiteral("/"), QStringLiteral("*.zip"), QStringLiteral("t"));
    ASSERT_EQ(user.shown.size(), 2);
    // A description that already carries its pattern is used as it is, without the pattern added
    // twice. A bare pattern with no separator becomes its own caption.
    EXPECT_EQ(user.shown[0].captions,
              (QStringList{QStringLiteral("Files zip (*.zip)"), QStringLiteral("All Files (*)")}));
    EXPECT_EQ(user.shown[1].captions,
              (QStringList{QStringLiteral("*.zip"), QStringLiteral("All Files (*)")}));
}

TEST(ChooseFolder, goesThroughTheUserSeam) {
    ScriptedUserInterface user;
    user.chosenFolders.enqueue(QStringLiteral("/home/u/Giochi "));
    // chooseFolder takes the title first and the start folder second, the reverse of chooseFile's
    // order. Its answer is also trimmed.
    EXPECT_EQ(chooseFolder(QStringLiteral("Cartella"), QStringLiteral("/home/u/")),
              QStringLiteral("/home/u/Giochi"));
    ASSERT_EQ(user.shown.size(), 1);
    EXPECT_EQ(user.shown[0].kind, QStringLiteral("folder"));
    EXPECT_EQ(user.shown[0].title, QStringLiteral("Cartella"));
    EXPECT_TRUE(chooseFolder(QStringLiteral("Cartella"), QString()).isEmpty());
}

// Answers one kind for every path.
class FixedDriveInfo : public DriveInfoSource {
public:
    // setDriveInfo returns the source it replaced; keeping it lets the destructor put it back.
    // m_kind is declared first, so it is set before this object is installed.
    explicit FixedDriveInfo(DriveKind kind) : m_kind(kind), m_previous(setDriveInfo(this)) {}
    ~FixedDriveInfo() override { setDriveInfo(m_previous); }
    QString mountPoint(const QString &) const override { return QStringLiteral("/"); }
    DriveKind kind(const QString &) const override { return m_kind; }

private:
    DriveKind m_kind;
    const DriveInfoSource *m_previous;
};

TEST(ClassifyDrive, mapsTheDriveKind) {
    TestFolder folder;
    const struct {
        DriveKind kind;
        int expected;
    } cases[] = {{DriveKind::removable, driveRemovable}, {DriveKind::fixed, driveFixed},
                 {DriveKind::network, driveNetwork},     {DriveKind::cdRom, driveCdRom},
                 {DriveKind::ramDisk, driveRamDisk},     {DriveKind::unknown, driveUnknown}};
    for (const auto &c : cases) {
        // Created inside the loop, so each case installs its own kind and the previous source is
        // restored before the next case.
        FixedDriveInfo fake(c.kind);
        EXPECT_EQ(classifyDrive(folder.path()), c.expected);
        // What is not an existing folder counts as a read-only medium.
        EXPECT_EQ(classifyDrive(QString()), driveCdRom);
        EXPECT_EQ(classifyDrive(folder.file(QStringLiteral("missing"))), driveCdRom);
    }
}

TEST(ClassifyDrive, aTemporaryFolderIsAWritableDrive) {
    TestFolder folder;
    // With the real drive source, a fresh temporary folder must come out as a writable kind.
    const int kind = classifyDrive(folder.path());
    EXPECT_NE(kind, driveCdRom);
    EXPECT_NE(kind, driveRamDisk); // even when /tmp is a tmpfs
    EXPECT_NE(kind, driveUnknown);
    const QString file = folder.write(QStringLiteral("f"), "x");
    // A file is not a folder, so it gets driveCdRom just like a missing path.
    EXPECT_EQ(classifyDrive(file), driveCdRom);
}

TEST(ClearRunningMarker, storesOneSpace) {
    // Removing the store file first keeps values from earlier runs out of the test. The read below
    // uses lower-case names, so it also shows that lookups ignore case.
    QFile::remove(RegistryStore::defaultFilePath());
    RegistryStore store;
    ASSERT_TRUE(store.writeValue(QStringLiteral("Pelmaro"), QStringLiteral("PelmaroExecutable"),
                                 QStringLiteral("/opt/pelmaro/pelmaro")));
    clearRunningMarker();
    QString value;
    ASSERT_TRUE(
        store.readValue(QStringLiteral("pelmaro"), QStringLiteral("pelmaroexecutable"), &value));
    EXPECT_EQ(value, QStringLiteral(" "));
    // Removed again so later tests start with an empty store.
    QFile::remove(RegistryStore::defaultFilePath());
}

} // namespace
