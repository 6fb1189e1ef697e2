#pragma once

// DOSBox runs for real in these tests: the DOSBox that scripts/setup.sh
// installs, with SDL's dummy video and sound, playing DOS programs that nasm
// assembles here from tests/data/dos/. A fixture holds one as a member, so
// that SDL stays on its dummy drivers for the fixture's whole life.

#include "launch/DosboxEmulator.h"
#include "support/QtPrinters.h"
#include "support/TestSettings.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>

class RealDosbox {
public:
    // Why a test skips where the tools are missing.
    static constexpr const char *missingTools =
        "nasm and dosbox are needed (scripts/setup.sh installs them)";

    // The program on PATH, or in /usr/games where Debian puts emulators.
    static QString findProgram(const QString &name) {
        QString path = QStandardPaths::findExecutable(name);
        if (path.isEmpty())
            path = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/games")});
        return path;
    }

    static bool isAvailable() {
        return !findProgram(QStringLiteral("nasm")).isEmpty() &&
               !findProgram(QStringLiteral("dosbox")).isEmpty();
    }

    // Assembles tests/data/dos/SOURCE into the file TARGET. What went wrong,
    // empty when the program was made.
    [[nodiscard]] static QString assemble(const char *source, const QString &target) {
        QProcess nasm;
        nasm.start(findProgram(QStringLiteral("nasm")),
                   {QStringLiteral("-f"), QStringLiteral("bin"), QStringLiteral("-o"), target,
                    QStringLiteral(PELMARO_TEST_DATA "/dos/") + QLatin1String(source)});
        if (!nasm.waitForFinished(60000))
            return QStringLiteral("nasm did not finish: ") + nasm.errorString();
        if (nasm.exitStatus() != QProcess::NormalExit || nasm.exitCode() != 0)
            return QStringLiteral("nasm failed: ") +
                   QString::fromLocal8Bit(nasm.readAllStandardError());
        return {};
    }

    // The DOSBox executable a game of this main folder gets: the one in its
    // Data/Emulators/Dosbox/, else the one PATH finds.
    static QString executable(const QString &mainFolder) {
        DosboxEmulator dosbox;
        dosbox.setPath(mainFolder + QStringLiteral("Data/Emulators/Dosbox/"));
        return dosbox.getExecutablePath();
    }

private:
    ScopedEnvironment m_video{"SDL_VIDEODRIVER", "dummy"};
    ScopedEnvironment m_audio{"SDL_AUDIODRIVER", "dummy"};
};
