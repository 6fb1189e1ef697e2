#pragma once

// DOSBox launches for real: a small DOS program built here (it appends its
// command tail to PELMARO.LOG) as the game and as its setup, in the DOSBox
// that scripts/setup.sh installs, with SDL's dummy video and sound.

#include "launch/dosboxClass.h"
#include "launchFixture.h"
#include "support/testSettings.h"

#include <QProcess>
#include <QStandardPaths>

class dosboxLaunch : public launchFixture {
protected:
    void SetUp() override {
        launchFixture::SetUp();
        if (QStandardPaths::findExecutable(QStringLiteral("nasm")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("dosbox")).isEmpty())
            GTEST_SKIP() << "nasm and dosbox are needed (scripts/setup.sh installs them)";
        ASSERT_NO_FATAL_FAILURE(assemble("logrun.asm", QStringLiteral("GAME.COM")));
        ASSERT_TRUE(QFile::copy(installFolder + QStringLiteral("GAME.COM"),
                                installFolder + QStringLiteral("SETUP.COM")));
        setLaunchWaitLimit(120000);

        // DOSBox from the configured folder, or from PATH when it is not there.
        dosboxClass dosbox;
        dosbox.setPath(mainFolder + QStringLiteral("Data/Emulators/Dosbox/"));
        game.setLoader(loaderKind::dosbox);
        game.setLoaderExecutablePath(dosbox.getExecutablePath());
        game.setGameCommandLine(QStringLiteral("GAME.COM play"));
        game.setSetupCommandLine(QStringLiteral("SETUP.COM setup"));
        game.setSoundStatus(gameChoice::off);
        game.setPlayRequestStatus(true);
        // DOSBox plays in the sandbox, as it does for the user.
        ASSERT_TRUE(setPlaysInSandbox(true));
    }

    // Assembles a DOS program of tests/data/dos into the install folder.
    void assemble(const char *source, const QString &program) const {
        QProcess nasm;
        nasm.start(QStringLiteral("nasm"),
                   {QStringLiteral("-f"), QStringLiteral("bin"), QStringLiteral("-o"),
                    installFolder + program,
                    QStringLiteral(PELMARO_TEST_DATA "/dos/") + QLatin1String(source)});
        ASSERT_TRUE(nasm.waitForFinished(60000));
        ASSERT_EQ(nasm.exitCode(), 0) << nasm.readAllStandardError().toStdString();
    }

    QByteArray log() const {
        return testFolder::read(installFolder + QStringLiteral("PELMARO.LOG"));
    }
    QByteArray dosboxFile() const {
        return testFolder::read(installFolder + QStringLiteral("Dosbox_cfg.txt"));
    }

    // DOSBox ran "config -writeconf": its own header, its own LF line ends.
    void expectWrittenBack() const {
        const QByteArray written = dosboxFile();
        EXPECT_TRUE(written.startsWith("# This is the configuration file for DOSBox"));
        EXPECT_FALSE(written.contains('\r'));
        EXPECT_TRUE(written.contains("\nnosound=true\n")) << written.constData();
    }

    scopedEnvironment video{"SDL_VIDEODRIVER", "dummy"};
    scopedEnvironment audio{"SDL_AUDIODRIVER", "dummy"};
};
