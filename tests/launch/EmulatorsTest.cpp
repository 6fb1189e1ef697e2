#include "launch/Emulators.h"
#include "settings/Settings.h"
#include "support/TestFolder.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

void makeExecutable(const TestFolder &dir, const QString &relative) {
    const QString path = dir.write(relative, "#!/bin/sh\n");
    QFile::setPermissions(path,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Sets PATH for the lifetime of the object.
class PathScope {
public:
    explicit PathScope(const QString &path) : m_old(qgetenv("PATH")) {
        qputenv("PATH", QFile::encodeName(path));
    }
    ~PathScope() { qputenv("PATH", m_old); }

private:
    QByteArray m_old;
};

} // namespace

TEST(EmulatorsTest, HandlersAreMadeOnceAndJoinFolderAndFileName) {
    Emulators loaders;
    DosboxEmulator &dosbox = loaders.getDosboxHandler();
    EXPECT_EQ(&dosbox, &loaders.getDosboxHandler());
    EXPECT_EQ(&loaders.getScummVMHandler(), &loaders.getScummVMHandler());
    EXPECT_EQ(dosbox.getExecutableFileName(), QStringLiteral("dosbox"));
    EXPECT_EQ(loaders.getScummVMHandler().getExecutableFileName(), QStringLiteral("scummvm"));

    TestFolder dir;
    makeExecutable(dir, QStringLiteral("Emu/DOSBox/dosbox"));
    dosbox.setPath(dir.file(QStringLiteral("Emu//DOSBox")));
    EXPECT_EQ(dosbox.getPath(), dir.file(QStringLiteral("Emu/DOSBox/")));
    EXPECT_EQ(dosbox.getExecutablePath(), dir.file(QStringLiteral("Emu/DOSBox/dosbox")));
}

TEST(EmulatorsTest, AFolderWithoutTheExecutableGivesTheFolderOnThePath) {
    TestFolder dir;
    makeExecutable(dir, QStringLiteral("bin/scummvm"));
    dir.write(QStringLiteral("Data/Emulators/ScummVM/scummvm"), "not executable");
    PathScope path(dir.file(QStringLiteral("empty")) + QLatin1Char(':') +
                   dir.file(QStringLiteral("bin")));

    ScummvmEmulator scummvm;
    scummvm.setPath(dir.file(QStringLiteral("Data/Emulators/ScummVM/")));
    EXPECT_EQ(scummvm.getPath(), dir.file(QStringLiteral("bin/")));

    // Found nowhere (this PATH has no dosbox; /usr/games is looked at too):
    // the configured folder stays.
    DosboxEmulator dosbox;
    dosbox.setPath(dir.file(QStringLiteral("Data/Emulators/Dosbox/")));
    const QString expected = QFileInfo(QStringLiteral("/usr/games/dosbox")).isExecutable()
                                 ? QStringLiteral("/usr/games/")
                                 : dir.file(QStringLiteral("Data/Emulators/Dosbox/"));
    EXPECT_EQ(dosbox.getPath(), expected);
}

TEST(EmulatorsTest, ScummVMIsFoundInUsrGamesWhenPathLacksIt) {
    if (!QFileInfo(QStringLiteral("/usr/games/scummvm")).isExecutable())
        GTEST_SKIP() << "scummvm is not installed in /usr/games";
    TestFolder dir;
    PathScope path(dir.path());
    ScummvmEmulator scummvm;
    scummvm.setPath(dir.file(QStringLiteral("nothing/")));
    EXPECT_EQ(scummvm.getPath(), QStringLiteral("/usr/games/"));
}

class ScummvmFiles : public ::testing::Test {
protected:
    void SetUp() override {
        Settings::instance().resetForTests();
        Settings::instance().setHardDiskPelmaroConfigPath(dir.file(QStringLiteral("Config/")));
    }
    void TearDown() override { Settings::instance().resetForTests(); }
    TestFolder dir;
};

TEST_F(ScummvmFiles, BothFilesAreWrittenWithTheirFoldersAndOddLinesPadded) {
    ScummvmEmulator scummvm;
    EXPECT_EQ(ScummvmEmulator::settingsFilePath(),
              dir.file(QStringLiteral("Config/Emulators/ScummVM/ScummVM.ini")));
    ASSERT_TRUE(scummvm.createStandardList());
    EXPECT_EQ(TestFolder::read(dir.file(QStringLiteral("Config/Emulators/ScummVM/AddedGames.txt"))),
              QByteArray("lure-it \r\nzak-fm\r\nindy3-fm\r\ncomi-it \r\nsimon1-it \r\n"));

    ASSERT_TRUE(scummvm.createStandardIni());
    const QByteArray ini = TestFolder::read(ScummvmEmulator::settingsFilePath());
    const QList<QByteArray> lines = ini.split('\n');
    ASSERT_EQ(lines.size(), 52); // 51 lines and the empty rest after the last LF
    EXPECT_TRUE(lines.last().isEmpty());
    EXPECT_EQ(lines.at(0), QByteArray("[scummVM] \r"));
    EXPECT_EQ(lines.at(1), QByteArray("midi_gain = 100 \r"));
    EXPECT_EQ(lines.at(17), QByteArray("versioninfo=0.10.0\r"));
    EXPECT_EQ(lines.at(18), QByteArray("\r"));
    EXPECT_EQ(
        lines.at(20),
        QByteArray("description=Zak McKracken and the Alien Mindbenders (FM-TOWNS/FM-TOWNS) \r"));
    EXPECT_EQ(lines.at(45), QByteArray("[lure-it] \r"));
    EXPECT_EQ(lines.at(50), QByteArray("language = it \r"));
    for (const QByteArray &line : lines.mid(0, 51))
        EXPECT_TRUE(line.endsWith('\r')) << line.constData();
}
