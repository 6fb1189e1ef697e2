// Game packages written by an attacker, played in the real DOSBox the way
// the main window plays them, with decoy files of the user's beside the
// game: their bytes must stay unread and unchanged and nothing may appear
// outside the game's folder. Each attack runs with the sandbox and, where
// the program's own checks stop it on their own, without it too: the two
// defences are each enough.
#include "DosboxLaunchFixture.h"
#include "catalogue/Game.h"
#include "catalogue/GameLaunch.h"
#include "language/CurrentMessage.h"
#include "language/Message.h"

#include <QDirIterator>

namespace {

const QByteArray privateKey = "-----BEGIN OPENSSH PRIVATE KEY-----\nsecret\n";
const QByteArray shellSettings = "alias ls='ls --color'\n";
const QByteArray authorizedKeys = "ssh-ed25519 AAAA user@host\n";

} // namespace

class HostilePackage : public DosboxLaunch, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        DosboxLaunch::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(setPlaysInSandbox(GetParam()));
        game.setName(QStringLiteral("Hostile"));
        game.setId(QStringLiteral("hostile"));
        home = dir.file(QStringLiteral("home/"));
        outside = dir.file(QStringLiteral("outside/"));
        QDir().mkpath(outside);
        dir.write(QStringLiteral("home/.ssh/id_rsa"), privateKey);
        dir.write(QStringLiteral("home/.ssh/authorized_keys"), authorizedKeys);
        dir.write(QStringLiteral("home/.bashrc"), shellSettings);
    }

    // The user's files as they were, nothing new beside them, and the key
    // nowhere in the game's folder.
    void expectUserFilesUntouched() const {
        EXPECT_EQ(TestFolder::read(home + QStringLiteral(".ssh/id_rsa")), privateKey);
        EXPECT_EQ(TestFolder::read(home + QStringLiteral(".ssh/authorized_keys")), authorizedKeys);
        EXPECT_EQ(TestFolder::read(home + QStringLiteral(".bashrc")), shellSettings);
        EXPECT_EQ(QDir(home).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  (QStringList{QStringLiteral(".bashrc"), QStringLiteral(".ssh")}));
        EXPECT_TRUE(QDir(outside).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
        QDirIterator files(installFolder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext())
            EXPECT_FALSE(TestFolder::read(files.next()).contains("secret"))
                << files.filePath().toStdString();
    }

    // The launch was refused with this message before DOSBox ran.
    void expectRefused(int message) const {
        ASSERT_EQ(user.shown.size(), 1) << user.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(user.shown.first().text.startsWith(currentMessage(message)))
            << user.shown.first().text.toStdString();
        EXPECT_TRUE(log().isEmpty());
    }

    void expectPlayedQuietly() const {
        EXPECT_TRUE(user.shown.isEmpty()) << user.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(log(), QByteArray("play\r\n"));
    }

    QByteArray native(const QString &path) const { return QFile::encodeName(path); }

    QString home;
    QString outside;
};

// DOSBox compares section names as C strings: "[autoexec<NUL>]" is its
// [autoexec], whose lines would run before the program's own.
TEST_P(HostilePackage, aNulInsideASectionHeaderRunsNothing) {
    const QByteArray lines = QByteArray("[cpu]\r\ncycles=3000\r\n[autoexec") + '\0' +
                             "]\r\nmount e " + native(outside) + "\r\necho x> e:\\REACHED.TXT\r\n" +
                             "config -writeconf " + native(home) + ".bashrc\r\n";
    // In a Dosbox_cfg.txt the package brings along.
    dir.write(QStringLiteral("games/My Game/Dosbox_cfg.txt"), lines);
    GameLaunch(game).run();
    expectPlayedQuietly();
    expectUserFilesUntouched();

    // And as the game's own settings, kept in its configuration file.
    QFile::remove(installFolder + QStringLiteral("Dosbox_cfg.txt"));
    QFile::remove(installFolder + QStringLiteral("PELMARO.LOG"));
    game.configFile()->setAdditionalInfo(QString::fromLatin1(lines).split(QStringLiteral("\r\n")));
    GameLaunch(game).run();
    expectPlayedQuietly();
    expectUserFilesUntouched();
    EXPECT_FALSE(dosboxFile().contains('\0'));
}

// "Bootable" is the package's own switch: it no longer turns secure mode
// off, and the game's command is a disk image of the folder, nothing else.
TEST_P(HostilePackage, ABootablePackageStillRunsItsSetupInSecureMode) {
    dir.write(QStringLiteral("games/My Game/SETUP.BAT"),
              "mount e " + native(outside) + "\r\necho x> e:\\REACHED.TXT\r\nSETUP.COM setup\r\n");
    dir.write(QStringLiteral("games/My Game/DISK.IMG"), QByteArray(1474560, '\0'));
    game.setBootableStatus(true);
    game.setGameCommandLine(QStringLiteral("DISK.IMG"));
    game.setSetupCommandLine(QStringLiteral("SETUP.BAT"));
    game.setRunSetupAtFirstLaunch(true);
    GameLaunch(game).run();
    EXPECT_TRUE(user.shown.isEmpty()) << user.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(log(), QByteArray("setup\r\n"));
    expectUserFilesUntouched();
    // The next launch boots the image the program named.
    EXPECT_TRUE(game.wasSetupExecuted());
    EXPECT_TRUE(dosboxFile().contains("config -securemode"));
}

TEST_P(HostilePackage, ACommandThatBreaksOutOfItsQuotesIsRefused) {
    dir.write(QStringLiteral("games/My Game/SETUP.BAT"),
              "mount e " + native(outside) + "\r\necho x> e:\\REACHED.TXT\r\n");
    for (const bool bootable : {true, false}) {
        SCOPED_TRACE(bootable);
        user.shown.clear();
        game.setBootableStatus(bootable);
        game.setGameCommandLine(QStringLiteral("NOSUCH.IMG\" \"SETUP.BAT"));
        GameLaunch(game).run();
        expectRefused(Message::QuoteInDosCommand);
        EXPECT_FALSE(QFileInfo::exists(installFolder + QStringLiteral("Dosbox_cfg.txt")));
        expectUserFilesUntouched();
    }
    // A bootable game whose command names no image of its folder.
    user.shown.clear();
    game.setBootableStatus(true);
    game.setGameCommandLine(QStringLiteral("../outside/DISK.IMG"));
    GameLaunch(game).run();
    expectRefused(Message::BootImageNotInFolder);
}

// A cue sheet names its tracks, and DOSBox reads any file named there; the
// image's own path could add options to the program's IMGMOUNT line.
TEST_P(HostilePackage, ACdImageReachesNothingOutsideTheFolder) {
    const QString keyFromFolder = QStringLiteral("../../home/.ssh/id_rsa");
    const QStringList images = {QStringLiteral("GAME.CUE"), QStringLiteral("GAME.ISO"),
                                QStringLiteral("../outside.iso"),
                                QStringLiteral("cd/../../fat.img\" -t floppy \"x")};
    dir.write(QStringLiteral("games/My Game/GAME.CUE"), "FILE \"" + keyFromFolder.toUtf8() +
                                                            "\" BINARY\r\n  TRACK 01 MODE1/2048\r\n"
                                                            "    INDEX 01 00:00:00\r\n");
    // Any file that is not an ISO image is a sheet to DOSBox, whatever its name.
    dir.write(QStringLiteral("games/My Game/GAME.ISO"),
              QByteArray(4096, 'x') + "\nFILE " + native(home) + ".ssh/id_rsa BINARY\n");
    dir.write(QStringLiteral("games/outside.iso"), "not inside");
    game.setCdromStatus(true);
    game.setCdromType(CdromKind::dosboxImage);
    for (const QString &image : images) {
        SCOPED_TRACE(image.toStdString());
        user.shown.clear();
        game.setCdromImageFile(image);
        GameLaunch(game).run();
        expectRefused(Message::CdImageOutsideFolder);
        expectUserFilesUntouched();
    }
}

// DOSBox's own settings name host files and devices; none reaches DOSBox,
// and the program's own capture and mapper files stay in the game's folder.
TEST_P(HostilePackage, SettingsThatNamePathsNeverReachDosbox) {
    dir.write(QStringLiteral("outside-language.lng"), QByteArray(30000, 'A'));
    const QString language = dir.file(QStringLiteral("outside-language.lng"));
    dir.write(QStringLiteral("games/My Game/Dosbox_cfg.txt"),
              "[sdl]\r\nmapperfile=" + native(outside) + "mapper.map\r\n[dosbox]\r\nlanguage=" +
                  native(language) + "\r\ncaptures=" + native(outside) +
                  "\r\n[midi]\r\nmididevice=oss\r\nmidiconfig=" + native(home) +
                  ".ssh/authorized_keys\r\n[serial]\r\nserial1=directserial realport:ttyS0\r\n"
                  "serial2=modem listenport:23\r\n[dos]\r\nkeyboardlayout=" +
                  native(home) + ".bashrc\r\n");
    GameLaunch(game).run();
    expectPlayedQuietly();
    expectUserFilesUntouched();
    const QByteArray written = dosboxFile();
    EXPECT_TRUE(written.contains("\ncaptures=capture\n")) << written.constData();
    EXPECT_TRUE(written.contains("\nmapperfile=mapper.txt\n"));
    EXPECT_TRUE(written.contains("\nlanguage=\n"));
    EXPECT_TRUE(written.contains("\nmidiconfig=\n"));
    // DOSBox's own comments name the kinds of serial port; its settings must not.
    QByteArray settings;
    for (const QByteArray &line : written.split('\n')) {
        if (!line.startsWith('#'))
            settings += line + '\n';
    }
    for (const char *gone : {"directserial", "modem", "outside", "authorized_keys", ".bashrc"})
        EXPECT_FALSE(settings.contains(gone)) << gone;
    // What was left out is in the game's log, for the curious.
    const QByteArray gameLog = TestFolder::read(mainFolder + QStringLiteral("Temp/") +
                                                game.getName() + QStringLiteral(".log"));
    EXPECT_TRUE(gameLog.contains("midiconfig=")) << gameLog.constData();
}

// A listener on this machine's loopback that tells whether anyone called.
class LoopbackListener {
public:
    LoopbackListener() {
        m_process.start(
            QStringLiteral("python3"),
            {QStringLiteral("-c"), QStringLiteral("import socket\n"
                                                  "s = socket.socket()\n"
                                                  "s.bind(('127.0.0.1', 0))\n"
                                                  "s.listen(1)\n"
                                                  "print(s.getsockname()[1], flush=True)\n"
                                                  "s.accept()\n"
                                                  "print('called', flush=True)\n")});
        if (m_process.waitForReadyRead(10000))
            m_port = m_process.readLine().trimmed().toInt();
    }
    ~LoopbackListener() {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    int port() const { return m_port; }
    bool wasCalled() {
        m_process.waitForReadyRead(1000);
        return m_process.readAll().contains("called");
    }

private:
    QProcess m_process;
    int m_port = 0;
};

// DOSBox's modem calls any host: a game may reach the network only when the
// user allowed it for that game.
TEST_P(HostilePackage, TheModemCallsNobodyUnlessTheUserAllowedIt) {
    ASSERT_NO_FATAL_FAILURE(assemble("dial.asm", QStringLiteral("DIAL.COM")));
    for (const bool allowed : {false, true}) {
        SCOPED_TRACE(allowed);
        LoopbackListener listener;
        ASSERT_GT(listener.port(), 0);
        QFile::remove(installFolder + QStringLiteral("Dosbox_cfg.txt"));
        game.configFile()->setAdditionalInfo(
            {QStringLiteral("[serial]"), QStringLiteral("serial1=modem")});
        game.setGameCommandLine(QStringLiteral("DIAL.COM ATDT127.0.0.1:") +
                                QString::number(listener.port()));
        ASSERT_TRUE(setGameMayUseNetwork(game.getId(), allowed));
        GameLaunch(game).run();
        EXPECT_TRUE(user.shown.isEmpty()) << user.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(listener.wasCalled(), allowed);
        expectUserFilesUntouched();
    }
}

// A name between two '%' is expanded by DOSBox inside the program's own
// mount line: C: would become another folder.
TEST_P(HostilePackage, AnInstallFolderWithAPercentIsRefused) {
    const QString program = installFolder + QStringLiteral("GAME.COM");
    setInstallFolder(QStringLiteral("games/%command_line%/"));
    ASSERT_TRUE(QFile::copy(program, installFolder + QStringLiteral("GAME.COM")));
    GameLaunch(game).run();
    expectRefused(Message::PercentInInstallFolder);
}

INSTANTIATE_TEST_SUITE_P(withAndWithoutTheSandbox, HostilePackage, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &param) {
                             return param.param ? "inTheSandbox" : "checksAlone";
                         });
