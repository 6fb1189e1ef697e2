// Names and paths in many scripts survive every file the program writes:
// Windows-1252 where it can hold the text, UTF-8 for the whole file where it
// cannot, and never a character lost.
#include "archive/FolderOperations.h"
#include "catalogue/Catalogue.h"
#include "catalogue/Game.h"
#include "catalogue/GamePackage.h"
#include "catalogue/MainConfigFile.h"
#include "catalogue/PackageInfoFile.h"
#include "language/Language.h"
#include "language/Message.h"
#include "platform/Windows1252.h"
#include "settings/Settings.h"
#include "storage/FileScrambler.h"
#include "storage/GameConfigFile.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestFolder.h"
#include "support/TestSettings.h"
#include "support/TestText.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Each parameterised test writes one of the program's files with the case's text in names, paths,
// command lines or messages. It turns the stored bytes back into plain text with unscrambled and
// checks them with expectEncoding, then loads the file again through the program's own reader and
// compares each field it set. SetUp creates Config/Games and Temp under the test's main folder
// before each case, and TearDown resets the Settings singleton, which
// mainConfigurationKeepsNamesAndPaths writes to. DecodeTextTest stands apart and pins down how
// windows1252::decodeText chooses between UTF-8 and the code page.
struct ScriptCase {
    const char *name;
    const char *text; // UTF-8
    bool codePageHoldsIt;
};

class TextInEveryScriptTest : public ::testing::TestWithParam<ScriptCase> {
protected:
    void SetUp() override {
        useMainFolder(m_main);
        QDir().mkpath(m_main.file(QStringLiteral("Config/Games")));
        QDir().mkpath(m_main.file(QStringLiteral("Temp")));
    }
    void TearDown() override { Settings::instance().resetForTests(); }

    QString text() const { return qs(GetParam().text); }
    // The stored bytes hold the text in UTF-8 exactly when Windows-1252 cannot.
    void expectEncoding(const QByteArray &plain) const {
        // Worked: for italian, codePageHoldsIt is true, so the UTF-8 form of the text must be
        // absent and the Windows-1252 form present. For greek it is false, so the UTF-8 form must
        // appear. The emoji case is false as a whole, even though part of its text fits the code
        // page.
        EXPECT_EQ(plain.contains(text().toUtf8()), !GetParam().codePageHoldsIt);
        if (GetParam().codePageHoldsIt) {
            EXPECT_TRUE(plain.contains(windows1252::fromUnicode(text())));
        }
    }

    TestFolder m_main;
    ScriptedUserInterface m_user;
};

TEST_P(TextInEveryScriptTest, mainConfigurationKeepsNamesAndPaths) {
    const QString cfg = m_main.file(QStringLiteral("Config/Pelmaro.cfg"));
    const QString package = QStringLiteral("/home/") + text() + QStringLiteral("/Gry/") + text() +
                            QStringLiteral(".zip");
    const QString install =
        QStringLiteral("/home/") + text() + QStringLiteral("/gry/") + text() + QLatin1Char('/');
    {
        // The inner block ends the writer's lifetime before the bytes are read and before a second
        // MainConfigFile loads the same file.
        MainConfigFile file(cfg);
        auto game = std::make_shared<Game>();
        game->setId(text());
        game->setName(text());
        game->setDescription(text() + QStringLiteral("_aCapo_") + text());
        game->setInputFile(package);
        game->setInstallFolder(install);
        game->setInstallStatus(true);
        file.getGames().addGame(game);
        Settings::instance().setLastImportedPath(install);
        ASSERT_TRUE(file.save());
    }
    expectEncoding(unscrambled(TestFolder::read(cfg)));

    useMainFolder(m_main);
    MainConfigFile read(cfg);
    ASSERT_EQ(read.getGames().getList().size(), 1);
    const GameHandle game = read.getGames().getList().first();
    EXPECT_EQ(game->getId(), text());
    EXPECT_EQ(game->getName(), text());
    EXPECT_EQ(game->getDescription(), text() + QStringLiteral("_aCapo_") + text());
    EXPECT_EQ(game->getInputFile(), package);
    EXPECT_EQ(game->getInstallFolder(), install);
    EXPECT_EQ(Settings::instance().getLastImportedPath(), install);
}

TEST_P(TextInEveryScriptTest, gameConfigurationKeepsCommandLines) {
    GameConfigFile written;
    // The file name is chosen from the text, and only its start is checked, so the method may
    // append to it.
    written.findAndSetFreeFile(text());
    EXPECT_TRUE(written.getName().startsWith(text()));
    written.setLoader(LoaderKind::dosbox);
    written.setGameCommandLine(text() + QStringLiteral(".exe"));
    written.setCdromImageFile(text() + QStringLiteral("/cd.iso"));
    // The second additional line carries the text as a key's value; the read-back compares that
    // last line only.
    written.setAdditionalInfo({QStringLiteral("[dosbox]"), QStringLiteral("captures=") + text()});
    ASSERT_TRUE(written.dumpFile());
    expectEncoding(unscrambled(TestFolder::read(written.getPath())));

    GameConfigFile read;
    read.setPath(written.getPath());
    ASSERT_TRUE(read.isValid());
    EXPECT_EQ(read.getGameCommandLine(), text() + QStringLiteral(".exe"));
    EXPECT_EQ(read.getCdromImageFile(), text() + QStringLiteral("/cd.iso"));
    EXPECT_EQ(read.getAdditionalInfo().last(), QStringLiteral("captures=") + text());
}

TEST_P(TextInEveryScriptTest, languageFileKeepsItsTexts) {
    Language source;
    source.setLanguageString(text());
    // Messages are written by number and read by name, so the test relies on slot 3 being
    // Message::ZlibNotFound and slot 262 being Message::ShowNotes.
    source.setMsg(3, text());
    source.setMsg(262, QStringLiteral("Città ") + text());
    const QString path =
        m_main.file(QStringLiteral("Config/Languages/") + text() + QStringLiteral(".lan"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(source.writeFile(path));
    expectEncoding(unscrambled(TestFolder::read(path)));

    const Language read(path);
    ASSERT_TRUE(read.isValid());
    EXPECT_EQ(read.getLanguageString(), text());
    EXPECT_EQ(read.getMsg(Message::ZlibNotFound), text());
    // CannotRunFromNetworkDrive is never set, so an untouched message must read back equal to what
    // the source object holds for it.
    EXPECT_EQ(read.getMsg(Message::CannotRunFromNetworkDrive),
              source.getMsg(Message::CannotRunFromNetworkDrive));
    EXPECT_EQ(read.getMsg(Message::ShowNotes), QStringLiteral("Città ") + text());
}

TEST_P(TextInEveryScriptTest, packageRoundTripKeepsTheGameAndItsFileNames) {
    const QString folder = m_main.file(QStringLiteral("game/"));
    // The saved file's name holds the text; after zipping and extraction it must come back with
    // its name and its content intact.
    m_main.write(QStringLiteral("game/") + text() + QStringLiteral(".sav"), "saved");
    Game game;
    game.setName(text());
    game.setDescription(text());
    game.setLoader(LoaderKind::windows);
    game.setGameCommandLine(text() + QStringLiteral(".exe"));
    ASSERT_TRUE(writePackageInfoFile(game, folder));
    expectEncoding(unscrambled(TestFolder::read(folder + QLatin1String(packageInfoFileName))));

    const QString package =
        m_main.file(QStringLiteral("Data/ZipGames/") + text() + QStringLiteral(".zip"));
    QDir().mkpath(QFileInfo(package).absolutePath());
    ASSERT_TRUE(zipFolder(folder, package, QString()));

    GamePackage zip;
    zip.setPath(package);
    ASSERT_TRUE(zip.isValid(true));
    ASSERT_TRUE(zip.getNewGame());
    EXPECT_EQ(zip.getNewGame()->getName(), text());
    EXPECT_EQ(zip.getNewGame()->getDescription(), text());
    EXPECT_EQ(zip.getNewGame()->getGameCommandLine(), text() + QStringLiteral(".exe"));
    EXPECT_EQ(zip.getNewGame()->getInputFile(), package);

    const QString install = m_main.file(QStringLiteral("installed/"));
    ASSERT_TRUE(zip.extractAll(install));
    EXPECT_EQ(TestFolder::read(install + text() + QStringLiteral(".sav")), QByteArray("saved"));
}

// Only italian fits Windows-1252, so every other case must make the written files switch to UTF-8.
INSTANTIATE_TEST_SUITE_P(scripts, TextInEveryScriptTest,
                         ::testing::Values(ScriptCase{"italian", "Città di Zürich", true},
                                           ScriptCase{"polish", "Żółw użytkownik", false},
                                           ScriptCase{"czech", "Žluťoučký kůň", false},
                                           ScriptCase{"greek", "Ελληνικά παιχνίδια", false},
                                           ScriptCase{"cyrillic", "Игры Привет", false},
                                           ScriptCase{"japanese", "日本語のゲーム", false},
                                           ScriptCase{"emoji", "Game 🎮 €", false}),
                         [](const ::testing::TestParamInfo<ScriptCase> &caseInfo) {
                             // Test names take the ASCII label, because gtest allows only letters,
                             // digits and underscores there, and the texts themselves would not
                             // qualify.
                             return std::string(caseInfo.param.name);
                         });

TEST(DecodeTextTest, readsUtf8OnlyWhenValidAndBeyondAscii) {
    // Both spellings must give the same string: the first is not valid UTF-8, so the code page
    // reads it; the second is valid UTF-8 beyond ASCII, so it is read as UTF-8.
    EXPECT_EQ(windows1252::decodeText("Citt\xE0"), qs("Città"));
    EXPECT_EQ(windows1252::decodeText("Citt\xC3\xA0"), qs("Città"));
    EXPECT_EQ(windows1252::decodeText("plain"), qs("plain"));
    // Overlong and surrogate forms are not UTF-8: the code page reads them.
    EXPECT_EQ(windows1252::decodeText("\xC0\xAF"), windows1252::toUnicode("\xC0\xAF"));
    EXPECT_EQ(windows1252::decodeText("\xED\xA0\x80"), windows1252::toUnicode("\xED\xA0\x80"));
    // The beginning of a file may end inside a character.
    EXPECT_EQ(windows1252::decodeText("\xC5\xBB\xC3", true), qs("Ż"));
    EXPECT_EQ(windows1252::decodeText("\xC5\xBB\xC3", false),
              windows1252::toUnicode("\xC5\xBB\xC3"));
}

} // namespace
