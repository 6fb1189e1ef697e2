#pragma once

// DOSBox launches for real: a small DOS program built here (it appends its
// command tail to PELMARO.LOG) as the game and as its setup.

#include "LaunchFixture.h"
#include "support/RealDosbox.h"
#include "support/TestSettings.h"

class DosboxLaunch : public LaunchFixture {
protected:
    void SetUp() override {
        LaunchFixture::SetUp();
        if (!RealDosbox::isAvailable())
            GTEST_SKIP() << RealDosbox::missingTools;
        ASSERT_NO_FATAL_FAILURE(assemble("logrun.asm", QStringLiteral("GAME.COM")));
        ASSERT_TRUE(QFile::copy(installFolder + QStringLiteral("GAME.COM"),
                                installFolder + QStringLiteral("SETUP.COM")));
        setLaunchWaitLimit(120000);

        game.setLoader(LoaderKind::dosbox);
        game.setLoaderExecutablePath(RealDosbox::executable(mainFolder));
        game.setGameCommandLine(QStringLiteral("GAME.COM play"));
        game.setSetupCommandLine(QStringLiteral("SETUP.COM setup"));
        game.setSoundStatus(GameChoice::off);
        game.setPlayRequestStatus(true);
        // DOSBox plays in the sandbox, as it does for the user.
        ASSERT_TRUE(setPlaysInSandbox(true));
    }

    // Assembles a DOS program of tests/data/dos into the install folder.
    void assemble(const char *source, const QString &program) const {
        ASSERT_EQ(RealDosbox::assemble(source, installFolder + program), QString());
    }

    QByteArray log() const {
        return TestFolder::read(installFolder + QStringLiteral("PELMARO.LOG"));
    }
    QByteArray dosboxFile() const {
        return TestFolder::read(installFolder + QStringLiteral("Dosbox_cfg.txt"));
    }

    // DOSBox ran "config -writeconf": its own header, its own LF line ends.
    void expectWrittenBack() const {
        const QByteArray written = dosboxFile();
        EXPECT_TRUE(written.startsWith("# This is the configuration file for DOSBox"));
        EXPECT_FALSE(written.contains('\r'));
        EXPECT_TRUE(written.contains("\nnosound=true\n")) << written.constData();
    }

    RealDosbox realDosbox;
};
