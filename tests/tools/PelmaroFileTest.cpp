// The pelmaro-file tool, run as a real process.
#include "catalogue/Catalogue.h"
#include "catalogue/Game.h"
#include "catalogue/MainConfigFile.h"
#include "settings/Settings.h"
#include "storage/FileScrambler.h"
#include "support/TestFolder.h"

#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// The tool's path is fixed at build time from PELMARO_BUILD_DIR; SetUp fails every test if nothing
// executable is there.
QString toolPath() {
    return QStringLiteral(PELMARO_BUILD_DIR "/tools/pelmaro-file");
}

struct ToolRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the tool to completion, feeding input on standard input and then closing it so the tool
// sees end of file. exitCode stays -1 if the process never starts and becomes -2 if it crashes, so
// neither can be mistaken for the tool's own 0 or 1.
ToolRun runTool(const QStringList &arguments, const QByteArray &input = QByteArray()) {
    QProcess process;
    process.start(toolPath(), arguments);
    ToolRun run;
    if (!process.waitForStarted())
        return run;
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(-1);
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// All 256 byte values in order, 0 to 255, to show that no byte is lost or changed on the way.
QByteArray allByteValues() {
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(static_cast<char>(i));
    return bytes;
}

class PelmaroFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QFileInfo(toolPath()).isExecutable()) << "tool not built"; }
    TestFolder m_folder;
};

TEST_F(PelmaroFileTest, encodeThenDecodeGivesBackTheInput) {
    // Odd and even lengths, CR LF text, every byte value, nothing at all.
    const QList<QByteArray> inputs = {
        QByteArray("Pelmaro 1.1 game config file\r\nloader = Dosbox\r\n"),
        QByteArray("abc"),
        allByteValues() + allByteValues().left(7),
        QByteArray(),
    };
    // Every input reuses the same file, so each encode must replace what the previous one wrote,
    // including the empty input last.
    for (const QByteArray &input : inputs) {
        const QString file = m_folder.file(QStringLiteral("Config/Games/x.pmr"));
        // The folder is made first because the tool does not create folders, as the cannot write
        // case below requires.
        QDir().mkpath(QFileInfo(file).absolutePath());
        const ToolRun encoded = runTool({QStringLiteral("encode"), file}, input);
        ASSERT_EQ(encoded.exitCode, 0) << encoded.err.constData();
        const QByteArray stored = TestFolder::read(file);
        // Stored as one scrambled piece, as the program writes Pelmaro.dat.
        EXPECT_EQ(stored, scrambled(input));
        // The difference is only checked for inputs longer than one byte, here the text, "abc" and
        // the byte run.
        if (input.size() > 1) {
            EXPECT_NE(stored, input);
        }
        const ToolRun decoded = runTool({QStringLiteral("decode"), file});
        ASSERT_EQ(decoded.exitCode, 0) << decoded.err.constData();
        // decode writes the plain bytes to standard output and nothing to standard error.
        EXPECT_EQ(decoded.out, input);
        EXPECT_TRUE(decoded.err.isEmpty());
    }
}

TEST_F(PelmaroFileTest, decodeReadsWhatTheProgramScrambled) {
    // A file appended in even pieces reads back as their concatenation.
    const QByteArray first("Pelmaro 1.1 Main Config File\r\n\r\n");
    const QByteArray second("\r\ndefaultFullScreen = False \r\n");
    // Two separately scrambled pieces of 32 and 30 bytes written back to back, as the program
    // appends to a file.
    const QString file =
        m_folder.write(QStringLiteral("Pelmaro.cfg"), scrambled(first) + scrambled(second));
    const ToolRun decoded = runTool({QStringLiteral("decode"), file});
    ASSERT_EQ(decoded.exitCode, 0);
    EXPECT_EQ(decoded.out, first + second);
}

TEST_F(PelmaroFileTest, decodedConfigurationCanBeMendedAndEncodedBack) {
    // The main config file's place comes from the settings singleton, so it is reset and pointed
    // at this test's Config folder, and reset again at the end.
    Settings &config = Settings::instance();
    config.resetForTests();
    config.setHardDiskPelmaroConfigPath(m_folder.file(QStringLiteral("Config/")));
    const QString cfg = m_folder.file(QStringLiteral("Config/Pelmaro.cfg"));
    {
        MainConfigFile file(cfg);
        auto game = std::make_shared<Game>();
        game->setId(QStringLiteral("Doom"));
        game->setName(QStringLiteral("Doom"));
        game->setDescription(QStringLiteral("Demoni su Marte"));
        file.getGames().addGame(game);
        ASSERT_TRUE(file.save());
    }

    const ToolRun decoded = runTool({QStringLiteral("decode"), cfg});
    ASSERT_EQ(decoded.exitCode, 0) << decoded.err.constData();
    EXPECT_TRUE(decoded.out.startsWith("Pelmaro 1.1 Main Config File\r\n"));
    // The id and the name, both Doom, appear on consecutive lines in the decoded text.
    EXPECT_TRUE(decoded.out.contains("\r\nDoom\r\nDoom\r\n"));
    EXPECT_TRUE(decoded.out.contains("description = Demoni su Marte"));
    EXPECT_TRUE(decoded.out.endsWith("\r\nEnd of config file\r\n"));

    // Mended by hand and written back, the program reads the change.
    QByteArray mended = decoded.out;
    mended.replace("Demoni su Marte", "Demoni su Marte e Fobos");
    // Re-encoding the mended text must give a file the program still parses, with the longer
    // description read back through getGame(1).
    ASSERT_EQ(runTool({QStringLiteral("encode"), cfg}, mended).exitCode, 0);
    MainConfigFile file(cfg);
    EXPECT_FALSE(file.isCorrupt());
    ASSERT_EQ(file.getGames().getList().size(), 1);
    EXPECT_EQ(file.getGames().getGame(1)->getDescription(),
              QStringLiteral("Demoni su Marte e Fobos"));
    config.resetForTests();
}

TEST_F(PelmaroFileTest, encodeReplacesAnExistingFileWhole) {
    // 5000 bytes of old content catch an encode that only overwrites the start: the stored result
    // must equal the scrambled three bytes and nothing after them.
    const QString file = m_folder.write(QStringLiteral("Pelmaro.dat"), QByteArray(5000, 'z'));
    ASSERT_EQ(runTool({QStringLiteral("encode"), file}, QByteArray("new")).exitCode, 0);
    EXPECT_EQ(TestFolder::read(file), scrambled(QByteArray("new")));
}

TEST_F(PelmaroFileTest, helpIsShownOnStandardOutput) {
    // Both spellings of the help option must print usage for both commands and exit with 0.
    for (const QString &option : {QStringLiteral("--help"), QStringLiteral("-h")}) {
        const ToolRun run = runTool({option});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.out.contains("pelmaro-file decode FILE"));
        EXPECT_TRUE(run.out.contains("pelmaro-file encode FILE"));
        EXPECT_TRUE(run.err.isEmpty());
    }
}

TEST_F(PelmaroFileTest, errorsGoToStandardErrorWithStatusOne) {
    const QString missing = m_folder.file(QStringLiteral("missing.cfg"));
    const QString folder = m_folder.file(QStringLiteral("sub"));
    QDir().mkpath(folder);
    // The file is made write-only for its owner; if the test runs with rights that still allow
    // reading, the cannot read case is left out, as it could not fail.
    const QString unreadable = m_folder.write(QStringLiteral("locked.cfg"), QByteArray("abcd"));
    QFile::setPermissions(unreadable, QFileDevice::WriteOwner);
    const bool canStillRead = QFile(unreadable).open(QIODevice::ReadOnly); // running as root

    struct ErrorCase {
        QStringList arguments;
        QByteArray expected;
    };
    // Each case gives the arguments and a piece of the message expected on standard error; every
    // run gets data on standard input, which encode would otherwise write.
    QList<ErrorCase> cases = {
        {{}, "missing command"},
        {{QStringLiteral("scramble"), missing}, "unknown command"},
        {{QStringLiteral("decode")}, "missing FILE"},
        {{QStringLiteral("decode"), missing, missing}, "too many arguments"},
        {{QStringLiteral("decode"), missing}, "no such file"},
        {{QStringLiteral("decode"), folder}, "is a folder"},
        {{QStringLiteral("encode"), folder}, "is a folder"},
        {{QStringLiteral("encode"), m_folder.file(QStringLiteral("no/such/folder/x.cfg"))},
         "cannot write"},
    };
    if (!canStillRead)
        cases.append({{QStringLiteral("decode"), unreadable}, "cannot read"});

    for (const ErrorCase &c : cases) {
        const ToolRun run = runTool(c.arguments, QByteArray("data"));
        EXPECT_EQ(run.exitCode, 1) << c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(run.err.startsWith("pelmaro-file: ")) << run.err.constData();
        EXPECT_TRUE(run.err.contains(c.expected)) << run.err.constData();
        EXPECT_TRUE(run.out.isEmpty());
    }
    // A failed decode of a missing file must not create it.
    EXPECT_FALSE(QFileInfo::exists(missing));
}

} // namespace
