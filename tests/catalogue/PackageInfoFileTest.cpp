/*
 * Checks the package information file in both directions: writePackageInfoFile stores a game's
 * record in a folder's Pelmaro.dat, and readPackageInfoFile turns such a file back into a Game.
 * The file is scrambled on disk, so the tests unscramble it and compare it with the plain bytes
 * they expect. Those bytes are eleven CRLF-ended Windows-1252 lines, the separator, the folder's
 * Dosbox_cfg.txt and the separator again, followed by the picture. Other tests build plain bytes
 * by hand, store them with writeDat and check what the reader accepts, converts or refuses.
 */
#include "catalogue/PackageInfoFile.h"
#include "catalogue/Game.h"
#include "platform/Windows1252.h"
#include "settings/Settings.h"
#include "storage/FileScrambler.h"
#include "support/TestFolder.h"
#include "support/TestSettings.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

namespace {

// Marker between the three parts of the plain file; expectations are built by concatenating it
// with each part.
const QByteArray separator = "end_of_file __ end_of_file __";

// A small real JPEG picture.
QByteArray jpegPicture() {
    // A filled rectangle gives the JPEG real content; a later test decodes the result and expects
    // these 40 x 30 pixels back.
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QPainter painter(&image);
    painter.fillRect(5, 5, 20, 10, Qt::yellow);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

class PackageInfoFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Snaps/ and Temp/ resolve inside m_main from here on: the tests put pictures in m_main's
        // Snaps/ and read the extracted picture from m_main's Temp/tmpsnap.jpg.
        useMainFolder(m_main);
        m_folder = m_main.file(QStringLiteral("Temp/pack/"));
        QDir().mkpath(m_folder);
    }
    // Returns the settings to their test defaults so that this test's main folder does not carry
    // over into other tests.
    void TearDown() override { Settings::instance().resetForTests(); }

    QString datPath() const { return m_folder + QStringLiteral("Pelmaro.dat"); }
    QString tmpSnap() const { return m_main.file(QStringLiteral("Temp/tmpsnap.jpg")); }

    // Stores unscrambled package information bytes the way the program does.
    QString writeDat(const QByteArray &plain) const {
        // The file goes to Temp/other/, away from m_folder, and its path is returned so it can be
        // passed straight to the reader.
        return m_main.write(QStringLiteral("Temp/other/Pelmaro.dat"), scrambled(plain));
    }

    // Sets every field that part one stores, using a non-ASCII name, an id that differs from the
    // name and settings with an indented line and a blank line; the install folder is set but
    // never appears in the file.
    static void describeDosboxGame(Game &game) {
        game.setId(QStringLiteral("Città"));
        game.setName(QStringLiteral("Città perduta"));
        game.setDescription(QStringLiteral("Prima riga_aCapo_Seconda riga"));
        game.setLoader(LoaderKind::dosbox);
        game.setGameCommandLine(QStringLiteral("CITTA.EXE /f"));
        game.setSetupCommandLine(QStringLiteral("__msgbox__ Niente setup"));
        game.setBootableStatus(false);
        game.setCdromStatus(true);
        game.setCdromType(static_cast<CdromKind>(2));
        game.setCdromImageFile(QStringLiteral("cd/citta.iso"));
        game.setRunSetupAtFirstLaunch(true);
        game.setInstallFolder(QStringLiteral("/games/Citta/"));
        game.configFile()->setAdditionalInfo(
            {QStringLiteral("[cpu]"), QStringLiteral("  cycles=12000"), QString()});
    }

    TestFolder m_main;
    QString m_folder;
};

TEST_F(PackageInfoFileTest, DosboxGameWithPictureRoundTrips) {
    const QByteArray jpeg = jpegPicture();
    ASSERT_TRUE(jpeg.startsWith("\xFF\xD8"));
    // Besides a real JPEG, bytes that look like the file's own structure.
    const QByteArray tricky = QByteArray("\r\n\0\xFF", 4) + separator + "\r\n" + separator + "x";
    for (const QByteArray &picture : {jpeg, tricky}) {
        SCOPED_TRACE(picture.size());
        // Each round starts without the files the previous round produced, so the checks below see
        // this round's output only.
        QFile::remove(m_folder + QStringLiteral("Dosbox_cfg.txt"));
        QFile::remove(tmpSnap());
        m_main.write(QStringLiteral("Snaps/Citta.jpg"), picture);
        Game game;
        describeDosboxGame(game);
        game.setSnapFileName(QStringLiteral("Citta.jpg"));
        ASSERT_TRUE(writePackageInfoFile(game, m_folder));

        // The layout: part one, the folder's Dosbox_cfg.txt, the picture.
        const QByteArray dosboxFile = TestFolder::read(m_folder + QStringLiteral("Dosbox_cfg.txt"));
        ASSERT_FALSE(dosboxFile.isEmpty());
        const QByteArray plain = unscrambled(TestFolder::read(datPath()));
        // Eleven lines in order: name, description (with _aCapo_ left as it is), loader, game
        // command, setup command, an empty ScummVM id, bootable, CD-ROM used, CD-ROM type, image
        // file and run setup at first launch.
        const QByteArray partOne = windows1252::fromUnicode(QStringLiteral(
            "Città perduta\r\nPrima riga_aCapo_Seconda riga\r\nDosbox\r\nCITTA.EXE /f\r\n"
            "__msgbox__ Niente setup\r\n\r\nFalse\r\nTrue\r\n2\r\ncd/citta.iso\r\nTrue\r\n"));
        EXPECT_EQ(plain, partOne + separator + dosboxFile + separator + picture);
        // The record now holds the settings as the file has them (untrimmed
        // lines are already trimmed by the regeneration).
        EXPECT_EQ(
            game.configFile()->getAdditionalInfo(),
            QStringList({QStringLiteral("[cpu]"), QStringLiteral("cycles=12000"), QString()}));

        // The id read back is the name and not the written id "Città", so a read game takes its id
        // from the name line.
        const std::unique_ptr<Game> read =
            readPackageInfoFile(datPath(), QStringLiteral("/zips/Citta.zip"));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->getId(), QStringLiteral("Città perduta"));
        EXPECT_EQ(read->getName(), QStringLiteral("Città perduta"));
        EXPECT_EQ(read->getDescription(), game.getDescription());
        EXPECT_EQ(read->getInputFile(), QStringLiteral("/zips/Citta.zip"));
        EXPECT_EQ(read->getLoader(), LoaderKind::dosbox);
        EXPECT_EQ(read->getGameCommandLine(), game.getGameCommandLine());
        EXPECT_EQ(read->getSetupCommandLine(), game.getSetupCommandLine());
        EXPECT_TRUE(read->getScummVMGameId().isEmpty());
        EXPECT_FALSE(read->isBootable());
        EXPECT_TRUE(read->isCdromUsed());
        EXPECT_EQ(read->getCdromType(), static_cast<CdromKind>(2));
        EXPECT_EQ(read->getCdromImageFile(), game.getCdromImageFile());
        EXPECT_TRUE(read->isSetupRequestedAtFirstLaunch());
        EXPECT_EQ(read->configFile()->getAdditionalInfo(), game.configFile()->getAdditionalInfo());
        // The picture is extracted to Temp/tmpsnap.jpg by default, byte for byte, the tricky
        // separators included.
        EXPECT_EQ(TestFolder::read(tmpSnap()), picture);
    }
}

// Packages made on Windows name the image with "\\" separators.
TEST_F(PackageInfoFileTest, WindowsImagePathIsReadWithSlashes) {
    Game game;
    describeDosboxGame(game);
    ASSERT_TRUE(writePackageInfoFile(game, m_folder));
    QByteArray plain = unscrambled(TestFolder::read(datPath()));
    ASSERT_TRUE(plain.contains("\r\ncd/citta.iso\r\n"));
    // Only the separator changes, and the reader turns the backslash back into a slash.
    plain.replace("\r\ncd/citta.iso\r\n", "\r\ncd\\citta.iso\r\n");
    const std::unique_ptr<Game> read = readPackageInfoFile(writeDat(plain), QString());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->getCdromImageFile(), QStringLiteral("cd/citta.iso"));
}

TEST_F(PackageInfoFileTest, PictureComesBackAsAViewableJpeg) {
    const QByteArray jpeg = jpegPicture();
    m_main.write(QStringLiteral("Snaps/Doom.jpg"), jpeg);
    Game game;
    game.setName(QStringLiteral("Doom"));
    game.setSnapFileName(QStringLiteral("Doom.jpg"));
    ASSERT_TRUE(writePackageInfoFile(game, m_folder));
    const QString picture = m_main.file(QStringLiteral("elsewhere.jpg"));
    // The third argument sends the picture to another path in place of tmpsnap.jpg.
    ASSERT_TRUE(readPackageInfoFile(datPath(), QString(), picture));
    EXPECT_EQ(TestFolder::read(picture), jpeg);
    EXPECT_EQ(QImage(picture).size(), QSize(40, 30));
}

TEST_F(PackageInfoFileTest, ScummVMGameWithoutPictureHasEmptyPartTwo) {
    // A picture left from earlier must survive, because a package without a picture has no picture
    // bytes to extract.
    m_main.write(QStringLiteral("Temp/tmpsnap.jpg"), "older picture");
    Game game;
    game.setName(QStringLiteral("Monkey"));
    game.setLoader(LoaderKind::scummVM);
    game.setScummVMGameId(QStringLiteral("monkey"));
    game.setSnapFileName(QStringLiteral("Missing.jpg"));
    // An existing Pelmaro.dat is replaced, not appended to.
    m_main.write(QStringLiteral("Temp/pack/Pelmaro.dat"), "an old package information file");
    ASSERT_TRUE(writePackageInfoFile(game, m_folder));
    // Only a DOSBox game gets a settings file in the folder.
    EXPECT_FALSE(QFileInfo::exists(m_folder + QStringLiteral("Dosbox_cfg.txt")));

    const QByteArray plain = unscrambled(TestFolder::read(datPath()));
    // The last line, run setup False, is followed by the two separators with nothing between or
    // after them, because the snapshot file does not exist.
    EXPECT_TRUE(plain.endsWith(QByteArray("\r\nFalse\r\n" + separator + separator)));

    const std::unique_ptr<Game> read = readPackageInfoFile(datPath(), QString());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->getScummVMGameId(), QStringLiteral("monkey"));
    EXPECT_EQ(read->configFile()->getAdditionalInfo(), GameConfigFile().getAdditionalInfo());
    EXPECT_EQ(TestFolder::read(tmpSnap()), QByteArray("older picture"));
}

TEST_F(PackageInfoFileTest, ReaderTakesSettingsBeforeAutoexecOnlyForDosbox) {
    // An eleven-line part one whose loader line is filled in per round; its empty second line is
    // the description.
    const QByteArray lines = "Name\r\n\r\n%1\r\ngo.exe\r\nsetup.exe\r\n\r\nFalse\r\nFalse\r\n1\r\n"
                             "\r\nFalse\r\n";
    // A settings part as DOSBox writes it back: LF line ends.
    const QByteArray partTwo = " [dos] \nxms=true\n[AUTOEXEC]\nmount c .\n";
    for (const char *loader : {"DOSBOX", "Windows"}) {
        SCOPED_TRACE(loader);
        const QByteArray plain =
            QByteArray(lines).replace("%1", loader) + separator + partTwo + separator;
        const std::unique_ptr<Game> read = readPackageInfoFile(writeDat(plain), QString());
        ASSERT_TRUE(read);
        const QStringList expected =
            QByteArray(loader) == "DOSBOX"
                ? QStringList({QStringLiteral(" [dos] "), QStringLiteral("xms=true")})
                : GameConfigFile().getAdditionalInfo();
        EXPECT_EQ(read->configFile()->getAdditionalInfo(), expected);
    }
}

TEST_F(PackageInfoFileTest, ReaderRefusesBrokenFiles) {
    const QByteArray good = "Name\r\nDescr\r\nWindows\r\ngo.exe\r\nsetup.exe\r\n\r\nFalse\r\n"
                            "False\r\n1\r\n\r\nFalse\r\n";
    const struct {
        const char *what;
        QByteArray plain;
        bool valid;
    } cases[] = {
        {"both separators", good + separator + separator, true},
        {"only the first separator", good + separator + "whatever", true},
        {"no separator", good, false},
        {"ten lines", good.left(good.size() - 7) + separator + separator, false},
        {"cdrom type not a number",
         QByteArray(good).replace("\r\n1\r\n", "\r\nuno\r\n") + separator + separator, false},
        {"empty file", QByteArray(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(tmpSnap());
        EXPECT_EQ(readPackageInfoFile(writeDat(c.plain), QString()) != nullptr, c.valid);
        // No case writes a picture, not even the valid file whose part two is "whatever" and which
        // has no second separator.
        EXPECT_FALSE(QFileInfo::exists(tmpSnap()));
    }
    EXPECT_FALSE(readPackageInfoFile(m_main.file(QStringLiteral("none/Pelmaro.dat")), QString()));
}

TEST_F(PackageInfoFileTest, EmptyOrReservedNameIsMadeSafe) {
    // The tail starts with CRLF, so each name below becomes the whole first line and the
    // description is empty.
    const QByteArray tail = "\r\n\r\nWindows\r\ngo\r\nsetup\r\n\r\nFalse\r\nFalse\r\n1\r\n\r\n"
                            "False\r\n" +
                            separator + separator;
    for (const char *name : {"", "End of config file"}) {
        SCOPED_TRACE(name);
        const std::unique_ptr<Game> read =
            readPackageInfoFile(writeDat(QByteArray(name) + tail), QString());
        ASSERT_TRUE(read);
        // An empty name gives "_1" and the other gives "End of config file_1".
        EXPECT_EQ(read->getId(), QString::fromLatin1(name) + QStringLiteral("_1"));
        EXPECT_EQ(read->getName(), read->getId());
    }
}

} // namespace
