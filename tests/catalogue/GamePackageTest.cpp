// Game packages made with zip: validation, the new record and its picture,
// unpacking, and reloading the information.
#include "catalogue/GamePackage.h"

#include "archive/ZipFixtures.h"
#include "catalogue/Game.h"
#include "platform/Windows1252.h"
#include "settings/Settings.h"
#include "storage/FileScrambler.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestFolder.h"
#include "support/TestSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using namespace zipFixtures;

const QByteArray separator = "end_of_file __ end_of_file __";
const QByteArray picture = QByteArray("\xFF\xD8\xFF\xE0 not really a picture \r\n\0 end", 31);

QByteArray gameLines(const QString &name, const QString &loader,
                     const QString &cdromType = QStringLiteral("1"), int lines = 11) {
    const QStringList all = {name,
                             QStringLiteral("A game_aCapo_of old"),
                             loader,
                             QStringLiteral("GAME.EXE"),
                             QStringLiteral("SETUP.EXE"),
                             QStringLiteral("monkey"),
                             QStringLiteral("False"),
                             QStringLiteral("True"),
                             cdromType,
                             QStringLiteral("cd.iso"),
                             QStringLiteral("False")};
    QByteArray bytes;
    for (int i = 0; i < lines; ++i)
        bytes += windows1252::fromUnicode(all.at(i)) + "\r\n";
    return bytes;
}

const QByteArray dosboxSection = "[cpu]\r\ncycles=12000\r\n[autoexec]\r\nmount c .\r\n";

QByteArray dosboxInfo(bool withPicture = true) {
    return gameLines(QStringLiteral("Città"), QStringLiteral("Dosbox")) + separator +
           dosboxSection + separator + (withPicture ? picture : QByteArray());
}

class GamePackageTest : public ::testing::Test {
protected:
    void SetUp() override {
        useMainFolder(m_main);
        QDir().mkpath(m_main.file(QStringLiteral("Config/Games")));
    }
    void TearDown() override { Settings::instance().resetForTests(); }

    // Packs a folder holding the game files and, at infoPath, the scrambled
    // package information bytes (no info file when infoPath is empty).
    QString makePackage(const QByteArray &info,
                        const QString &infoPath = QStringLiteral("Pelmaro.dat"),
                        const QString &zipName = QStringLiteral("Game.zip")) {
        const QString source = m_main.file(QStringLiteral("src-") + zipName + QLatin1Char('/'));
        m_main.write(QStringLiteral("src-") + zipName + QStringLiteral("/GAME.EXE"),
                     QByteArray(2000, 'g'));
        m_main.write(QStringLiteral("src-") + zipName + QStringLiteral("/DATA/LEVEL.DAT"), "level");
        if (!infoPath.isEmpty())
            m_main.write(QStringLiteral("src-") + zipName + QLatin1Char('/') + infoPath,
                         scrambled(info));
        const QString zipPath = m_main.file(QStringLiteral("Data/ZipGames/") + zipName);
        QDir().mkpath(m_main.file(QStringLiteral("Data/ZipGames")));
        zipWithTool(source, zipPath);
        return zipPath;
    }

    QString temp(const QString &name) const { return m_main.file(QStringLiteral("Temp/") + name); }
    QStringList gameConfigFiles() const {
        return QDir(m_main.file(QStringLiteral("Config/Games"))).entryList(QDir::Files);
    }

    TestFolder m_main;
    ScriptedUserInterface m_ui;
};

// Validating with false runs in the mode that shows the progress window, as
// extractAllNeedsTheArchiveOpened confirms; a record, the temporary picture and an open archive
// must all come out of this one call.
TEST_F(GamePackageTest, aValidPackageGivesItsRecordPictureAndUnpacks) {
    const QString zipPath = makePackage(dosboxInfo());
    GamePackage package;
    package.setPath(zipPath);
    // No record exists before validation, so getNewGame is null until isValid has read the
    // information file.
    EXPECT_FALSE(package.getNewGame());
    // False selects the non-import mode; importModeLeavesTheProgressWindowAlone covers true.
    ASSERT_TRUE(package.isValid(false));

    const std::shared_ptr<Game> game = package.getNewGame();
    ASSERT_TRUE(game);
    EXPECT_EQ(game->getName(), QStringLiteral("Città"));
    // Identifier and name both come from the first line, so the accented name must survive the
    // Windows-1252 round trip for both.
    EXPECT_EQ(game->getId(), QStringLiteral("Città"));
    // The record points back at the zip it came from, not at any unpacked copy.
    EXPECT_EQ(game->getInputFile(), zipPath);
    EXPECT_EQ(game->getLoader(), LoaderKind::dosbox);
    // The ninth line, "1", is read as a number and becomes CdromKind 1; a non-number such as "x"
    // makes the whole package unusable.
    EXPECT_EQ(game->getCdromType(), static_cast<CdromKind>(1));
    EXPECT_TRUE(game->isCdromUsed());
    EXPECT_EQ(game->configFile()->getAdditionalInfo(),
              QStringList({QStringLiteral("[cpu]"), QStringLiteral("cycles=12000")}));
    // The bytes after the second separator are copied unchanged to Temp/tmpsnap.jpg, the CR LF
    // pair and the NUL included.
    EXPECT_EQ(TestFolder::read(temp(QStringLiteral("tmpsnap.jpg"))), picture);
    EXPECT_TRUE(gameConfigFiles().isEmpty()) << "validation writes no configuration file";

    // The archive stays open: the package unpacks at once.
    const QString install = m_main.file(QStringLiteral("Data/InstalledGames/Citta/"));
    // OpenZip is not called here: after a successful isValid the archive is still open, which
    // extractAllNeedsTheArchiveOpened shows is otherwise required.
    ASSERT_TRUE(package.extractAll(install));
    EXPECT_EQ(TestFolder::read(install + QStringLiteral("GAME.EXE")), QByteArray(2000, 'g'));
    EXPECT_EQ(TestFolder::read(install + QStringLiteral("DATA/LEVEL.DAT")), "level");
    // Unpacking does not leave out the information file; it lands beside the game files.
    EXPECT_TRUE(QFileInfo::exists(install + QStringLiteral("Pelmaro.dat")));
}

TEST_F(GamePackageTest, packagesThatAreNotUsable) {
    struct NotUsable {
        const char *label;
        QByteArray info;
        QString infoPath;
        QString zipName;
    };
    // Each case differs from a valid package in one respect: empty information, a ".ZIP"
    // extension, information only in a sub-folder, no information file, ten lines instead of
    // eleven, or a non-numeric cd-rom type.
    const NotUsable cases[] = {
        // First: the temporary folder still holds the previous package's
        // valid information file.
        {"empty information file", {}, QStringLiteral("Pelmaro.dat"), QStringLiteral("Empty.zip")},
        {"upper-case extension", dosboxInfo(), QStringLiteral("Pelmaro.dat"),
         QStringLiteral("Game.ZIP")},
        {"information in a sub-folder", dosboxInfo(), QStringLiteral("SUB/Pelmaro.dat"),
         QStringLiteral("Sub.zip")},
        {"no information file", {}, {}, QStringLiteral("None.zip")},
        {"ten lines",
         gameLines(QStringLiteral("G"), QStringLiteral("Dosbox"), QStringLiteral("1"), 10) +
             separator + separator,
         QStringLiteral("Pelmaro.dat"), QStringLiteral("Short.zip")},
        {"cd-rom type not a number",
         gameLines(QStringLiteral("G"), QStringLiteral("Dosbox"), QStringLiteral("x")) + separator +
             separator,
         QStringLiteral("Pelmaro.dat"), QStringLiteral("Type.zip")},
    };
    // What a previous package left in the temporary folder must not make an
    // unusable one pass.
    GamePackage previous;
    // A valid package is validated first so that Temp/ already holds a good Pelmaro.dat; a case
    // that fell back on that stale file instead of its own archive would wrongly pass.
    previous.setPath(
        makePackage(dosboxInfo(), QStringLiteral("Pelmaro.dat"), QStringLiteral("Previous.zip")));
    ASSERT_TRUE(previous.isValid(true));
    ASSERT_TRUE(QFileInfo::exists(temp(QStringLiteral("Pelmaro.dat"))));

    for (const NotUsable &c : cases) {
        SCOPED_TRACE(c.label);
        GamePackage package;
        package.setPath(makePackage(c.info, c.infoPath, c.zipName));
        EXPECT_FALSE(package.isValid(true));
        // A failed validation leaves no half-built record behind.
        EXPECT_FALSE(package.getNewGame());
    }

    // Neither a missing file nor one that is no zip at all.
    GamePackage missing;
    // This path is never created, so isValid must fail on a missing file rather than on bad
    // content.
    missing.setPath(m_main.file(QStringLiteral("Data/ZipGames/Missing.zip")));
    EXPECT_FALSE(missing.isValid(true));
    GamePackage text;
    text.setPath(m_main.write(QStringLiteral("Data/ZipGames/Text.zip"), "just text"));
    EXPECT_FALSE(text.isValid(true));
    // OpenZip on plain text fails as well, not only the full validation.
    EXPECT_FALSE(text.OpenZip());
    // All of these were validated with true, and none put a message in front of the user.
    EXPECT_TRUE(m_ui.shown.isEmpty());
}

TEST_F(GamePackageTest, aPackageWithoutPictureLeavesNoTemporaryPicture) {
    // A picture from an earlier run is placed first, so the test shows it is removed rather than
    // left for this package.
    m_main.write(QStringLiteral("Temp/tmpsnap.jpg"), "an older picture");
    GamePackage package;
    package.setPath(makePackage(dosboxInfo(false)));
    ASSERT_TRUE(package.isValid(false));
    // With nothing after the last separator, validation still succeeds but deletes
    // Temp/tmpsnap.jpg, so no older picture stays attached to the new record.
    EXPECT_FALSE(QFileInfo::exists(temp(QStringLiteral("tmpsnap.jpg"))));
}

TEST_F(GamePackageTest, pathIsSetOnceAndNeededFirst) {
    GamePackage package;
    // With no path set, isValid fails and shows exactly one message.
    EXPECT_FALSE(package.isValid(false));
    ASSERT_EQ(m_ui.shown.size(), 1);
    EXPECT_EQ(m_ui.shown.at(0).text, QStringLiteral("Directory NON allocata, richiamare la init"));
    EXPECT_FALSE(package.OpenZip());
    EXPECT_FALSE(package.extractAll(m_main.file(QStringLiteral("dest/"))));

    const QString zipPath = makePackage(dosboxInfo());
    package.setPath(zipPath);
    package.setPath(m_main.file(QStringLiteral("other.zip")));
    // Two messages in all: OpenZip, extractAll and the first setPath added none, and the second
    // setPath added one and was ignored, so getPath still returns the first zip.
    ASSERT_EQ(m_ui.shown.size(), 2);
    EXPECT_EQ(m_ui.shown.at(1).text, QStringLiteral("File già allocato"));
    EXPECT_EQ(package.getPath(), zipPath);
}

TEST_F(GamePackageTest, extractAllNeedsTheArchiveOpened) {
    GamePackage package;
    package.setPath(makePackage(dosboxInfo()));
    const QString install = m_main.file(QStringLiteral("install/"));
    // Without OpenZip or a prior isValid the archive is not open and nothing is unpacked.
    EXPECT_FALSE(package.extractAll(install));
    ASSERT_TRUE(package.OpenZip());
    ASSERT_TRUE(package.extractAll(install));
    EXPECT_EQ(TestFolder::read(install + QStringLiteral("DATA/LEVEL.DAT")), "level");
    // Not in import mode: the progress window followed the entries.
    EXPECT_EQ(m_ui.progressRuns, 1);
    EXPECT_TRUE(m_ui.progressItems.contains(QStringLiteral("DATA/LEVEL.DAT")));
    EXPECT_FALSE(package.getNewGame()) << "unpacking reads no information";
}

TEST_F(GamePackageTest, importModeLeavesTheProgressWindowAlone) {
    GamePackage package;
    package.setPath(makePackage(dosboxInfo()));
    // isValid(true) opens and reads the same archive but never starts the progress window.
    ASSERT_TRUE(package.isValid(true));
    EXPECT_EQ(m_ui.progressRuns, 0);
    EXPECT_TRUE(m_ui.progressItems.isEmpty());
}

TEST_F(GamePackageTest, reloadInfoWritesAConfigurationFileOnlyWhenAskedTo) {
    const QString zipPath = makePackage(dosboxInfo());
    GamePackage pictureOnly;
    pictureOnly.setPath(zipPath);
    // reloadInfo(true) refreshes only the temporary picture and writes no configuration file.
    ASSERT_TRUE(pictureOnly.reloadInfo(true));
    EXPECT_EQ(TestFolder::read(temp(QStringLiteral("tmpsnap.jpg"))), picture);
    EXPECT_TRUE(gameConfigFiles().isEmpty());

    GamePackage whole;
    whole.setPath(zipPath);
    // reloadInfo(false) also writes exactly one configuration file, named as the record's
    // getConfigFileName reports.
    ASSERT_TRUE(whole.reloadInfo(false));
    const QStringList written = gameConfigFiles();
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(whole.getNewGame()->getConfigFileName(), written.at(0));

    GamePackage broken;
    // Empty infoPath packs no information file at all.
    broken.setPath(makePackage({}, QString(), QStringLiteral("Broken.zip")));
    EXPECT_FALSE(broken.reloadInfo(false));
    // The failed reload adds no file; the count stays at the one written above.
    EXPECT_EQ(gameConfigFiles().size(), 1);
}

} // namespace
