// What the sandbox adds to a launch: DOSBox started with and without it,
// side by side in one run, the two kinds interleaved so that any change of
// the machine's load falls on both. Two measures: "dosbox -version" (the
// emulator starts and ends at once) and a real game launch through the
// program's own launcher of a DOS program that ends at once (SDL's dummy
// video and sound).
#include "catalogue/Game.h"
#include "catalogue/GameLaunch.h"
#include "launch/DosboxEmulator.h"
#include "launch/GameSandbox.h"
#include "launch/LaunchScripts.h"
#include "launch/SandboxSettings.h"
#include "settings/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// The smallest DOS program: INT 20h, "end the program".
const QByteArray endAtOnce("\xCD\x20", 2);

// The vector is taken by value, so sorting leaves the caller's series untouched. An odd count
// gives the middle value: {3,1,2} sorts to 1,2,3 and gives 2. An even count averages the two
// middle values: {4,1,3,2} gives (2+3)/2 = 2.5.
double medianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Nanoseconds are divided by 1e6, so 12,345,678 ns becomes 12.345678 ms.
double millisecondsOf(const std::function<void()> &work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// Compares the medians of the two series. For example, 40.0 ms without the sandbox and 52.0 ms
// inside it print "+12.0 ms" and "1.30x".
void printRow(const char *what, const std::vector<double> &plain,
              const std::vector<double> &sandboxed) {
    const double a = medianOf(plain);
    const double b = medianOf(sandboxed);
    std::printf("%-34s %9.1f ms %12.1f ms %+10.1f ms %8.2fx\n", what, a, b, b - a, b / a);
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    int runs = 20;
    const QStringList arguments = app.arguments();
    // Only "--runs N" is accepted. toInt gives 0 for text that is not a number, so qMax raises it
    // to 1 and every series holds at least one value. Any other argument, or "--runs" given last,
    // prints the usage. That exits with 0 for "--help" and with 2 otherwise.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--runs") && i + 1 < arguments.size())
            runs = qMax(1, arguments.at(++i).toInt());
        else {
            std::printf("Usage: pelmaro-launch-bench [--runs N]\n"
                        "Times DOSBox started with and without the sandbox (median of N, "
                        "default 20).\n");
            return arguments.at(i) == QLatin1String("--help") ? 0 : 2;
        }
    }
    QString why;
    // The reason printed below is whatever sandboxProgram left in why.
    const QString bwrap = sandboxProgram(&why);
    const QString dosbox = QStandardPaths::findExecutable(QStringLiteral("dosbox"));
    if (bwrap.isEmpty() || dosbox.isEmpty()) {
        std::fprintf(stderr, "needs dosbox and a working bubblewrap (%s)\n", qPrintable(why));
        return 1;
    }
    // Set before any process starts, so every DOSBox run, sandboxed or not, inherits the dummy
    // drivers and opens no window or sound device.
    qputenv("SDL_VIDEODRIVER", "dummy");
    qputenv("SDL_AUDIODRIVER", "dummy");

    // The main folder, with its Temp, and the game folder both live in the temporary folder, which
    // is removed when work goes out of scope.
    QTemporaryDir work;
    const QString main = work.filePath(QStringLiteral("main/"));
    const QString folder = work.filePath(QStringLiteral("game/"));
    QDir().mkpath(main + QStringLiteral("Temp"));
    QDir().mkpath(folder);
    QFile program(folder + QStringLiteral("GAME.COM"));
    // A failed open or a short write ends the run with 1 before anything is timed.
    if (!program.open(QIODevice::WriteOnly) || program.write(endAtOnce) != endAtOnce.size())
        return 1;
    program.close();
    // This is set before Settings::instance() is reached here, so the configuration folder lies
    // inside the temporary folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(work.filePath(QStringLiteral("config"))));
    Settings &config = Settings::instance();
    config.setHardDiskPelmaroPath(main);
    config.setHardDiskPelmaroConfigPath(main + QStringLiteral("Config/"));
    config.setTempPath(main + QStringLiteral("Temp/"));

    SandboxRequest request;
    request.loader = LoaderKind::dosbox;
    request.installFolder = folder;
    request.emulatorExecutable = dosbox;
    // Built once and reused: the bwrap path followed by the sandbox arguments for this DOSBox
    // request.
    const QStringList wrapper = QStringList{bwrap} + sandboxArguments(request, hostFacts());
    // takeFirst makes either bwrap or dosbox the program, and the rest become its arguments. The
    // output is discarded, and waitForFinished(-1) waits with no time limit.
    auto version = [&](bool sandboxed) {
        QProcess run;
        QStringList command = sandboxed ? wrapper : QStringList();
        command << dosbox << QStringLiteral("-version");
        run.setStandardOutputFile(QProcess::nullDevice());
        run.setStandardErrorFile(QProcess::nullDevice());
        run.start(command.takeFirst(), command);
        run.waitForFinished(-1);
    };

    // The game runs GAME.COM from the temporary folder, with sound and notes switched off.
    Game game;
    game.setName(QStringLiteral("Bench"));
    game.setId(QStringLiteral("bench"));
    game.setLoader(LoaderKind::dosbox);
    game.setLoaderExecutablePath(dosbox);
    game.setInstallFolder(folder);
    game.setGameCommandLine(QStringLiteral("GAME.COM"));
    game.setSoundStatus(GameChoice::off);
    game.setShowGameNotesStatus(GameChoice::off);
    game.setPlayRequestStatus(true);
    auto launch = [&](bool sandboxed) {
        // Timing the wrong kind of launch would be worse than stopping.
        if (!setPlaysInSandbox(sandboxed)) {
            std::fprintf(stderr, "the sandbox choice cannot be stored\n");
            std::exit(1);
        }
        GameLaunch(game).run();
    };

    std::vector<double> plainVersion, sandboxedVersion, plainLaunch, sandboxedLaunch;
    // One of each first, unmeasured: the files reach the cache.
    version(false);
    version(true);
    launch(false);
    launch(true);
    // Each round times all four kinds one after another, so a change of load during the run
    // reaches every series.
    for (int i = 0; i < runs; ++i) {
        plainVersion.push_back(millisecondsOf([&] { version(false); }));
        sandboxedVersion.push_back(millisecondsOf([&] { version(true); }));
        plainLaunch.push_back(millisecondsOf([&] { launch(false); }));
        sandboxedLaunch.push_back(millisecondsOf([&] { launch(true); }));
    }
    std::printf("Medians of %d runs, interleaved.\n", runs);
    std::printf("%-34s %12s %15s %13s %9s\n", "", "without", "in the sandbox", "added", "ratio");
    printRow("dosbox -version", plainVersion, sandboxedVersion);
    printRow("a game launch that ends at once", plainLaunch, sandboxedLaunch);
    // The target uses only the game launch medians, not the -version ones.
    const double added = medianOf(sandboxedLaunch) - medianOf(plainLaunch);
    std::printf("Target: the sandbox adds at most 15 ms to a launch: %s (%+.1f ms)\n",
                added <= 15.0 ? "met" : "NOT met", added);
    return 0;
}
