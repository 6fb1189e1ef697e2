// Building a new game's package from the creation wizard's request: from a
// folder and from a plain zip, and what a cancelled or failed build leaves.
#include "catalogue/NewGameBuilder.h"
#include "CatalogueFixture.h"
#include "catalogue/GamePackage.h"
#include "language/Message.h"

#include <QImage>

using catalogueFixture::CatalogueTest;
using catalogueFixture::messageText;

namespace {

// Entry names of a package in stored order, as Python reads them.
QStringList entryNames(const QString &zip) {
    QStringList names;
    // Each listing line keeps everything but its last two space-separated fields, counted from the
    // end, so a name with spaces stays whole. For example, "DATA/LEVEL.DAT 9 x" gives
    // "DATA/LEVEL.DAT".
    for (const QString &line : zipFixtures::pythonListing(zip))
        names.append(line.section(QLatin1Char(' '), 0, -3));
    return names;
}

// The record the program's own reader makes of a package; null when it is
// not a usable package.
std::shared_ptr<Game> readBack(const QString &zip) {
    GamePackage reader;
    reader.setPath(zip);
    // Null when the reader rejects the package, so callers ASSERT on the pointer before using it.
    return reader.isValid(true) ? reader.getNewGame() : nullptr;
}

class NewGameBuilderTest : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        // The trailing slash lets writeSource join a relative path by plain concatenation.
        source = m_main.file(QStringLiteral("Source/"));
        writeSource(QStringLiteral("GAME.EXE"), QByteArray(5000, 'g'));
        writeSource(QStringLiteral("DATA/LEVEL.DAT"), "level one");
        // Files a launch leaves in an install folder stay out of a package.
        writeSource(QStringLiteral("Dosbox_cfg.txt"), "[cpu]\r\n");
        writeSource(QStringLiteral("Pelmaro_go.sh"), "#!/bin/sh\n");
        request.sourceKind = GameSourceKind::folder;
        request.source = source;
        request.package = m_main.file(QStringLiteral("Out/New Game.zip"));
        // The spaces around the name are there to check trimming: the read-back name is "New
        // Game".
        request.name = QStringLiteral("  New Game ");
        // The mixed CRLF and LF endings plus a trailing break read back as "First
        // line_aCapo_Second line". Both kinds of break become the same marker, and the final one
        // is dropped.
        request.description = QStringLiteral("First line\r\nSecond line\n");
        request.loader = LoaderKind::dosbox;
        request.gameCommandLine = QStringLiteral("GAME.EXE");
    }

    void writeSource(const QString &relative, const QByteArray &bytes) const {
        // Creates the parent folders first, so nested paths such as DATA/LEVEL.DAT can be written.
        QDir().mkpath(QFileInfo(source + relative).absolutePath());
        QFile file(source + relative);
        // In this void helper an ASSERT failure only returns from the helper. The calling SetUp or
        // test goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QStringList tempLeftovers() const {
        QStringList paths = zipFixtures::pathsUnder(m_main.file(QStringLiteral("Temp")));
        // Pelmaro.dat under Temp is not counted as a leftover. Any other path under Temp fails the
        // emptiness checks.
        paths.removeAll(QStringLiteral("Pelmaro.dat"));
        return paths;
    }

    QString source;
    NewGameRequest request;
};

TEST_F(NewGameBuilderTest, AFolderBecomesAPackageAndAGameOfTheCatalogue) {
    const QStringList sourceBefore = zipFixtures::pathsUnder(source);
    OperationProgress cancel;
    // The cancel object is never stopped here, so the build runs to the end.
    const GameHandle game = buildNewGame(request, m_games, &cancel);
    ASSERT_TRUE(game);
    // Nothing is shown to the user on success. On failure the shown texts are joined into the
    // message.
    EXPECT_TRUE(m_ui.shown.isEmpty()) << m_ui.texts().join(QLatin1Char('|')).toStdString();

    // The information file comes first, then the source files. Dosbox_cfg.txt and Pelmaro_go.sh
    // from SetUp are left out.
    EXPECT_EQ(entryNames(request.package),
              (QStringList{QStringLiteral("Pelmaro.dat"), QStringLiteral("GAME.EXE"),
                           QStringLiteral("DATA/LEVEL.DAT")}));
    // The user's folder received nothing.
    EXPECT_EQ(zipFixtures::pathsUnder(source), sourceBefore);
    EXPECT_TRUE(tempLeftovers().isEmpty()) << tempLeftovers().join(QLatin1Char(' ')).toStdString();

    // The package reads back as the game the wizard described.
    const auto read = readBack(request.package);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->getName(), QStringLiteral("New Game"));
    EXPECT_EQ(read->getDescription(), QStringLiteral("First line_aCapo_Second line"));
    EXPECT_EQ(read->getGameCommandLine(), QStringLiteral("GAME.EXE"));
    // With no setup command in the request, the setup line becomes a message box with the
    // NoSetupAvailable text.
    EXPECT_EQ(read->getSetupCommandLine(),
              QStringLiteral("__msgbox__ ") + messageText(Message::NoSetupAvailable));

    ASSERT_EQ(m_games.getList().size(), 1);
    EXPECT_EQ(m_games.shown().getCurrentGame(), game);
    EXPECT_FALSE(game->isInstalled());
    EXPECT_TRUE(game->getInstallFolder().isEmpty());
    EXPECT_FALSE(game->isRedumpRequested());
    EXPECT_EQ(m_games.getConfigs().size(), 1);
    // Exactly one configuration file exists on disk, and it carries the new game's name.
    EXPECT_EQ(configFiles(), QStringList{game->getConfigFileName()});
    const Settings &config = Settings::instance();
    // The remembered output path is the package's folder with a trailing slash. The remembered
    // source path is the parent of Source/, not Source/ itself.
    EXPECT_EQ(config.getLastGameOutputPath(), m_main.file(QStringLiteral("Out/")));
    EXPECT_EQ(config.getLastGameSourcePath(), m_main.path());
}

TEST_F(NewGameBuilderTest, APlainZipIsUnpackedAndPackedAgainWithItsInformationFile) {
    // The "SUB/" directory entry is not carried over as its own entry. Only SUB/X.DAT appears in
    // the rebuilt package.
    const QString zip =
        package(QStringLiteral("plain.zip"), {{QStringLiteral("RUN.COM"), "run"},
                                              {QStringLiteral("SUB/"), QByteArray()},
                                              {QStringLiteral("SUB/X.DAT"), "x"}});
    request.sourceKind = GameSourceKind::zipFile;
    request.source = zip;
    request.loader = LoaderKind::scummVM;
    request.scummVMGameId = QStringLiteral("monkey");
    // With the ScummVM loader the game command line is not used, and it reads back empty.
    request.gameCommandLine = QStringLiteral("ignored for ScummVM");
    request.setupCommandLine = QStringLiteral("Press F5");
    // setupIsMessage makes the setup text become "__msgbox__ Press F5".
    request.setupIsMessage = true;
    OperationProgress cancel;
    const GameHandle game = buildNewGame(request, m_games, &cancel);
    ASSERT_TRUE(game);
    EXPECT_EQ(entryNames(request.package),
              (QStringList{QStringLiteral("Pelmaro.dat"), QStringLiteral("RUN.COM"),
                           QStringLiteral("SUB/X.DAT")}));
    EXPECT_TRUE(game->getGameCommandLine().isEmpty());
    EXPECT_EQ(game->getScummVMGameId(), QStringLiteral("monkey"));
    EXPECT_EQ(game->getSetupCommandLine(), QStringLiteral("__msgbox__ Press F5"));
    EXPECT_TRUE(tempLeftovers().isEmpty()) << tempLeftovers().join(QLatin1Char(' ')).toStdString();
    // For a zip source the remembered source path is a folder, here Packages/.
    EXPECT_EQ(Settings::instance().getLastGameSourcePath(),
              m_main.file(QStringLiteral("Packages/")));
}

TEST_F(NewGameBuilderTest, AChosenPictureBecomesTheSnapshotInThePackage) {
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString picture = m_main.file(QStringLiteral("shot.jpg"));
    ASSERT_TRUE(image.save(picture, "JPG"));
    request.picture = picture;
    OperationProgress cancel;
    const GameHandle game = buildNewGame(request, m_games, &cancel);
    ASSERT_TRUE(game);
    ASSERT_FALSE(game->getSnapFileName().isEmpty());
    const QByteArray stored = TestFolder::read(snaps(game->getSnapFileName()));
    // The snapshot is stored byte for byte as the chosen JPEG, not re-encoded.
    EXPECT_EQ(stored, TestFolder::read(picture));
    m_ui.shown.clear();
    const auto read = readBack(request.package);
    ASSERT_TRUE(read);
    // Reading the package back extracts its snapshot to Temp/tmpsnap.jpg, with the same bytes as
    // the stored snap.
    EXPECT_EQ(TestFolder::read(m_main.file(QStringLiteral("Temp/tmpsnap.jpg"))), stored);
}

// What must hold after a build that did not complete: the old package
// untouched, no game, no configuration file, no snapshot, no work folder.
class UnfinishedBuildTest : public NewGameBuilderTest {
protected:
    void SetUp() override {
        NewGameBuilderTest::SetUp();
        QDir().mkpath(m_main.file(QStringLiteral("Out")));
        // An existing package at the target path must survive any build that does not finish.
        oldPackage = m_main.write(QStringLiteral("Out/New Game.zip"), "the old package");
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::blue);
        // A picture is set so that an unfinished build has a snapshot it could wrongly leave
        // behind.
        request.picture = m_main.file(QStringLiteral("shot.jpg"));
        ASSERT_TRUE(image.save(request.picture, "JPG"));
    }
    void expectNothingLeft() {
        // The old package keeps its content. Out holds no other file, hidden ones included, so no
        // partial or temporary package remains.
        EXPECT_EQ(TestFolder::read(request.package), QByteArray("the old package"));
        EXPECT_EQ(QDir(m_main.file(QStringLiteral("Out"))).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("New Game.zip")});
        EXPECT_TRUE(m_games.getList().isEmpty());
        EXPECT_TRUE(m_games.getConfigs().isEmpty());
        EXPECT_TRUE(configFiles().isEmpty());
        EXPECT_TRUE(QDir(snaps()).entryList(QDir::Files).isEmpty());
        EXPECT_TRUE(tempLeftovers().isEmpty())
            << tempLeftovers().join(QLatin1Char(' ')).toStdString();
    }
    QString oldPackage;
};

TEST_F(UnfinishedBuildTest, ACancelWhilePackingLeavesNothingAndSaysNothing) {
    // The fake UI reports a cancel at progress item 1, which comes during packing for a folder
    // source.
    m_ui.cancelAtItem = 1;
    OperationProgress cancel;
    EXPECT_FALSE(buildNewGame(request, m_games, &cancel));
    // The double negative checks that the cancel object ended up stopped.
    EXPECT_FALSE(!cancel.isStopped());
    // A cancel is silent: unlike a failure, it shows no message.
    EXPECT_TRUE(m_ui.shown.isEmpty()) << m_ui.texts().join(QLatin1Char('|')).toStdString();
    expectNothingLeft();
}

TEST_F(UnfinishedBuildTest, ACancelWhileUnpackingAZipSourceLeavesNothing) {
    request.sourceKind = GameSourceKind::zipFile;
    request.source = package(QStringLiteral("plain.zip"), {{QStringLiteral("A.COM"), "a"},
                                                           {QStringLiteral("B.COM"), "b"},
                                                           {QStringLiteral("C.COM"), "c"}});
    m_ui.cancelAtItem = 1;
    OperationProgress cancel;
    EXPECT_FALSE(buildNewGame(request, m_games, &cancel));
    // Extraction is the first progress stage. Because the cancel comes during it, compression
    // never starts.
    EXPECT_EQ(m_ui.progressModes.first(), messageText(Message::Extracting));
    EXPECT_FALSE(m_ui.progressModes.contains(messageText(Message::Compressing)));
    EXPECT_TRUE(m_ui.shown.isEmpty()) << m_ui.texts().join(QLatin1Char('|')).toStdString();
    expectNothingLeft();
}

TEST_F(UnfinishedBuildTest, AZipSourceThatCannotBeUnpackedFailsWithAMessage) {
    request.sourceKind = GameSourceKind::zipFile;
    // The file is not a zip, so extraction fails. It reports both the write failure and the
    // free-space-and-rights hint.
    request.source = m_main.write(QStringLiteral("broken.zip"), "not a zip at all");
    OperationProgress cancel;
    EXPECT_FALSE(buildNewGame(request, m_games, &cancel));
    EXPECT_TRUE(m_ui.sawText(messageText(Message::CannotWritePackage)));
    EXPECT_TRUE(m_ui.sawText(messageText(Message::CheckFreeSpaceAndRights)));
    expectNothingLeft();
}

TEST_F(UnfinishedBuildTest, AHostileZipSourceWritesNothingOutsideItsWorkFolder) {
    request.sourceKind = GameSourceKind::zipFile;
    request.source =
        package(QStringLiteral("hostile.zip"), {{QStringLiteral("GAME.EXE"), "game"},
                                                {QStringLiteral("../../escaped.txt"), "out"}});
    OperationProgress cancel;
    EXPECT_FALSE(buildNewGame(request, m_games, &cancel));
    EXPECT_FALSE(QFileInfo::exists(m_main.file(QStringLiteral("escaped.txt"))));
    EXPECT_FALSE(QFileInfo::exists(m_main.file(QStringLiteral("Temp/../escaped.txt"))));
    expectNothingLeft();
}

TEST_F(UnfinishedBuildTest, AFolderThatCannotTakeThePackageFailsWithAMessage) {
    QFile::Permissions before = QFile::permissions(m_main.file(QStringLiteral("Out")));
    // The owner may read and enter Out but not write to it, so the package cannot be created
    // there.
    ASSERT_TRUE(QFile::setPermissions(m_main.file(QStringLiteral("Out")),
                                      QFile::ReadOwner | QFile::ExeOwner));
    // Some users can still write to the folder, root for example. The test then restores the
    // permissions and skips.
    if (QFileInfo(m_main.file(QStringLiteral("Out"))).isWritable()) {
        QFile::setPermissions(m_main.file(QStringLiteral("Out")), before);
        GTEST_SKIP() << "running as a user who writes everywhere";
    }
    OperationProgress cancel;
    EXPECT_FALSE(buildNewGame(request, m_games, &cancel));
    // The permissions are restored straight after the call, before any check, so later cleanup of
    // Out is not blocked.
    QFile::setPermissions(m_main.file(QStringLiteral("Out")), before);
    EXPECT_TRUE(m_ui.sawText(messageText(Message::CannotWritePackage)));
    expectNothingLeft();
}

TEST_F(NewGameBuilderTest, APackagePathUnderAFileFailsAndLeavesNoGame) {
    // The package path lies under a regular file, so its folder can never be created. There is no
    // old package here, so this test uses the plain fixture.
    request.package = m_main.write(QStringLiteral("AFile"), "a file") + QStringLiteral("/Game.zip");
    OperationProgress cancel;
    EXPECT_FALSE(buildNewGame(request, m_games, &cancel));
    EXPECT_TRUE(m_ui.sawText(messageText(Message::CannotWritePackage)));
    EXPECT_TRUE(m_games.getList().isEmpty());
    EXPECT_TRUE(m_games.getConfigs().isEmpty());
    EXPECT_TRUE(configFiles().isEmpty());
    EXPECT_TRUE(tempLeftovers().isEmpty()) << tempLeftovers().join(QLatin1Char(' ')).toStdString();
}

} // namespace
