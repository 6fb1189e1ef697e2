// Packs a synthetic game folder and the free games the setup installs, and
// installs their packages, side by side with the tools a user would
// otherwise reach for: zip -9 and 7z for packing, unzip and bsdtar for
// unpacking, cp for the copy an archive after one save cannot beat; reads a
// folder of small packages as an import does; installs a package of many
// small files. Prints the median times, the ratios with their targets and
// the sizes.
#include "archive/FolderOperations.h"
#include "archive/ZipArchive.h"
#include "archive/ZipExtractor.h"
#include "catalogue/Game.h"
#include "catalogue/GamePackage.h"
#include "catalogue/PackageInfoFile.h"
#include "platform/LocalTimeZone.h"
#include "settings/Settings.h"

#include <QCommandLineParser>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <random>
#include <sys/resource.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

struct FolderStats {
    int files = 0;
    qint64 bytes = 0;
};

// Text-like data: words from a small vocabulary, with the repetition that
// scripts, level data and text files of old games have.
QByteArray compressibleBytes(std::mt19937_64 &random, qint64 size) {
    static const std::vector<QByteArray> words = [] {
        std::vector<QByteArray> list;
        std::mt19937_64 seed(42);
        for (int i = 0; i < 4000; ++i) {
            QByteArray word;
            const int length = 2 + int(seed() % 9);
            for (int k = 0; k < length; ++k)
                word.append(char('a' + seed() % 26));
            list.push_back(word);
        }
        return list;
    }();
    QByteArray data;
    data.reserve(size + 16);
    std::geometric_distribution<int> pick(0.004);
    while (data.size() < size) {
        data.append(words[size_t(pick(random)) % words.size()]);
        data.append(random() % 11 == 0 ? '\n' : ' ');
    }
    data.truncate(size);
    return data;
}

// Data that does not compress: sampled sound, pictures and video of the game.
QByteArray incompressibleBytes(std::mt19937_64 &random, qint64 size) {
    QByteArray data(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; i += 8) {
        const quint64 value = random();
        std::memcpy(data.data() + i, &value, size_t(std::min<qint64>(8, size - i)));
    }
    return data;
}

// About `fileCount` files and `totalBytes` bytes in nested folders, half of
// the bytes compressible.
FolderStats makeGameFolder(const QString &root, int fileCount, qint64 totalBytes) {
    std::mt19937_64 random(20240607);
    std::lognormal_distribution<double> sizes(9.0, 1.6);
    std::vector<double> raw(static_cast<size_t>(fileCount), 0.0);
    double sum = 0;
    for (double &s : raw) {
        s = std::min(sizes(random), 8.0e6);
        sum += s;
    }
    FolderStats stats;
    for (int i = 0; i < fileCount; ++i) {
        const qint64 size = std::max<qint64>(0, qint64(raw[size_t(i)] * double(totalBytes) / sum));
        QString folder;
        if (i % 7 != 0) {
            folder = u"DATA%1/"_s.arg(i % 23, 2, 10, QLatin1Char('0'));
            if (i % 3 == 0)
                folder += u"LEVEL%1/"_s.arg(i % 11);
            if (i % 9 == 0)
                folder += u"SUB%1/"_s.arg(i % 4);
        }
        const bool text = (i % 2) == 0;
        const QString name = u"%1F%2.%3"_s.arg(folder)
                                 .arg(i, 5, 10, QLatin1Char('0'))
                                 .arg(text ? u"TXT"_s : u"BIN"_s);
        QDir().mkpath(root + folder);
        QFile file(root + name);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(text ? compressibleBytes(random, size) : incompressibleBytes(random, size));
        stats.files += 1;
        stats.bytes += size;
    }
    return stats;
}

bool runTool(const QString &program, const QStringList &arguments, const QString &folder) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Wall-clock and processor seconds of a timed run. The processor time (the
// threads of this process and the tools it waited for) hardly depends on what
// else the machine is doing; the wall-clock time does.
struct Timing {
    double wall = 0;
    double cpu = 0;
};

double processorSeconds() {
    timespec own{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &own);
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    const auto seconds = [](const timeval &t) {
        return double(t.tv_sec) + double(t.tv_usec) / 1e6;
    };
    return double(own.tv_sec) + double(own.tv_nsec) / 1e9 + seconds(children.ru_utime) +
           seconds(children.ru_stime);
}

// Runs `prepare` untimed and `work` timed; a negative wall time on failure.
Timing timed(const std::function<void()> &prepare, const std::function<bool()> &work) {
    prepare();
    QElapsedTimer clock;
    const double cpuBefore = processorSeconds();
    clock.start();
    const bool good = work();
    Timing result{double(clock.nsecsElapsed()) / 1e9, processorSeconds() - cpuBefore};
    if (!good)
        result.wall = -1;
    return result;
}

int countFiles(const QString &root) {
    int count = 0;
    const QFileInfoList entries =
        QDir(root).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo &entry : entries)
        count += entry.isDir() ? countFiles(entry.filePath() + u"/"_s) : 1;
    return count;
}

void freshFolder(const QString &path) {
    QDir(path).removeRecursively();
    QDir().mkpath(path);
}

const auto nothing = [] {};

struct Series {
    std::vector<double> wall;
    std::vector<double> cpu;
    double medianWall() const { return median(wall); }
    double medianCpu() const { return median(cpu); }
};

void record(Series &list, Timing run, const char *what) {
    if (run.wall < 0) {
        std::fprintf(stderr, "%s failed\n", what);
        std::exit(1);
    }
    list.wall.push_back(run.wall);
    list.cpu.push_back(run.cpu);
}

void printHeader() {
    std::printf("%-28s %10s %10s\n", "median of runs", "seconds", "processor");
}

void printRow(const char *label, const Series &list) {
    std::printf("%-28s %10.3f %10.3f\n", label, list.medianWall(), list.medianCpu());
}

const char *verdict(double ratio, double target);

// The wall-clock ratio decides; the processor-time ratio is the one to read
// on a busy machine. A target of 0 prints the ratio for information.
void printRatio(const char *label, const Series &a, const Series &b, double target) {
    const double wall = a.medianWall() / b.medianWall();
    if (target > 0)
        std::printf("ratio %-40s = %.3f  (target <= %.2f: %s)  processor time %.3f\n", label, wall,
                    target, verdict(wall, target), a.medianCpu() / b.medianCpu());
    else
        std::printf("ratio %-40s = %.3f  (no target)           processor time %.3f\n", label, wall,
                    a.medianCpu() / b.medianCpu());
}

// The faster of two series, run by run.
Series faster(const Series &a, const Series &b) {
    return a.medianWall() <= b.medianWall() ? a : b;
}

// The saved game that changes between two archives of the large game.
constexpr qint64 saveSize = 200 * 1024;

const char *verdict(double ratio, double target) {
    return ratio <= target ? "ok" : "OVER";
}

// The free games of Debian that the setup installs, as ScummVM finds them.
const char *const realGames[] = {"lure-of-the-temptress", "drascula", "flight-of-the-amazon-queen",
                                 "beneath-a-steel-sky"};
const char *const realGamesFolder = "/usr/share/scummvm/";

struct BenchOptions {
    int runs = 3;
    int files = 5000;
    qint64 bytes = 0;
    int packages = 1000;
    int smallFiles = 40000;
    // 7z takes minutes on the real games; leaving it out keeps the other
    // figures quick to measure again.
    bool sevenZip = true;
    // The parts of a game's step that are timed: pack, install, archive. A
    // part left out runs at most once, untimed, when a later part needs its
    // result; one part alone can then be profiled by itself.
    QStringList parts;
    QString work;
};

// The real games, copied with their links resolved (as a user's game
// folder holds files); empty stats when one is missing.
FolderStats copyRealGames(const QString &root) {
    FolderStats stats;
    for (const char *name : realGames) {
        const QString from = QString::fromLatin1(realGamesFolder) + QLatin1String(name);
        if (!QFileInfo(from).isDir()) {
            std::fprintf(stderr, "%s is missing (scripts/setup.sh installs it)\n",
                         qPrintable(from));
            return {};
        }
        if (!runTool(u"cp"_s, {u"-rL"_s, from, root}, root))
            return {};
    }
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        stats.files += 1;
        stats.bytes += it.fileInfo().size();
    }
    return stats;
}

// One game: packing against zip -9 and 7z, installing against unzip and
// bsdtar, archiving after one save against a copy of the package.
int benchGame(const BenchOptions &options, bool real) {
    const QString work = options.work;
    const QString game = work + u"game/"_s;
    const QString info = work + u"info/"_s;
    const QString programZip = work + u"program.zip"_s;
    const QString toolZip = work + u"tool.zip"_s;
    const QString sevenZip = work + u"7z.zip"_s;
    const QString unpacked = work + u"unpacked/"_s;
    freshFolder(game);
    freshFolder(info);

    std::printf("== %s ==\n", real ? "the four free games" : "the synthetic game");
    std::printf("Making the game folder in %s ...\n", qPrintable(game));
    const FolderStats stats =
        real ? copyRealGames(game) : makeGameFolder(game, options.files, options.bytes);
    if (stats.files == 0) {
        std::fprintf(stderr, "cannot write the game folder\n");
        return 2;
    }
    // The saved game that changes between two archives.
    const QString save = u"SAVES/SLOT1.SAV"_s;
    std::mt19937_64 saves(3);
    QDir().mkpath(game + u"SAVES"_s);
    QFile saveFile(game + save);
    if (!saveFile.open(QIODevice::WriteOnly) ||
        saveFile.write(incompressibleBytes(saves, saveSize)) != saveSize)
        return 2;
    saveFile.close();
    QFile infoFile(info + u"Pelmaro.dat"_s);
    if (!infoFile.open(QIODevice::WriteOnly) || infoFile.write(QByteArray(4000, 'i')) != 4000)
        return 2;
    infoFile.close();
    std::printf("%d files, %.1f MB, %d timed runs per step\n\n", stats.files + 1,
                double(stats.bytes) / 1e6, options.runs);

    const bool timePack = options.parts.contains(u"pack"_s);
    const bool timeInstall = options.parts.contains(u"install"_s);
    const bool timeArchive = options.parts.contains(u"archive"_s);
    // The archive after one save alone, without the full pack and the copy
    // it is compared with: with many runs, a profile of the whole step is
    // mostly of it.
    const bool timeSaveOnly = !timeArchive && options.parts.contains(u"save"_s);
    Series packProgram, packZip, pack7z, installProgram, installUnzip, installBsdtar;
    if (!timePack && !zipFolder(game, programZip, info)) {
        std::fprintf(stderr, "packing with the program failed\n");
        return 1;
    }
    for (int run = 0; run < options.runs && (timePack || timeInstall); ++run) {
        if (timePack) {
            record(packProgram, timed(nothing, [&] { return zipFolder(game, programZip, info); }),
                   "packing with the program");
            record(packZip,
                   timed([&] { QFile::remove(toolZip); },
                         [&] {
                             return runTool(u"zip"_s, {u"-9"_s, u"-r"_s, u"-q"_s, toolZip, u"."_s},
                                            game);
                         }),
                   "zip -9");
            if (options.sevenZip)
                record(pack7z,
                       timed([&] { QFile::remove(sevenZip); },
                             [&] {
                                 return runTool(u"7z"_s,
                                                {u"a"_s, u"-tzip"_s, u"-mx=9"_s, u"-bd"_s,
                                                 u"-bso0"_s, sevenZip, u"."_s},
                                                game);
                             }),
                       "7z a -tzip -mx=9");
        }
        if (!timeInstall)
            continue;
        record(installProgram,
               timed([&] { freshFolder(unpacked); },
                     [&] {
                         ZipExtractor reader;
                         return reader.OpenZip(programZip) &&
                                reader.extractForInstall(unpacked, false);
                     }),
               "installing with the program");
        if (run == 0 && countFiles(unpacked) != stats.files + 2) {
            std::fprintf(stderr, "the program's install holds %d files, not %d\n",
                         countFiles(unpacked), stats.files + 2);
            return 1;
        }
        record(installUnzip,
               timed([&] { freshFolder(unpacked); },
                     [&] {
                         return runTool(u"unzip"_s, {u"-q"_s, programZip}, unpacked);
                     }),
               "unzip");
        record(installBsdtar,
               timed([&] { freshFolder(unpacked); },
                     [&] {
                         return runTool(u"bsdtar"_s, {u"-xf"_s, programZip}, unpacked);
                     }),
               "bsdtar");
    }

    // The installed game archived into its own package after one save
    // changed, against a full pack of the same folder.
    freshFolder(unpacked);
    {
        ZipExtractor reader;
        if (!reader.OpenZip(programZip) || !reader.extractForInstall(unpacked, false))
            return 1;
    }
    QFile::remove(unpacked + u"Pelmaro.dat"_s);
    const QString ownZip = work + u"own.zip"_s;
    const QString fullZip = work + u"full.zip"_s;
    QFile::remove(ownZip);
    if (!QFile::copy(programZip, ownZip))
        return 2;
    const QString copiedZip = work + u"copied.zip"_s;
    const QString replacingZip = work + u"replacing.zip"_s;
    Series archiveChanged, archiveFull, copyPackage, replacePackage;
    for (int run = 0; run < options.runs && (timeArchive || timeSaveOnly); ++run) {
        record(archiveChanged,
               timed(
                   [&] {
                       QFile changed(unpacked + save);
                       if (changed.open(QIODevice::WriteOnly | QIODevice::Truncate))
                           changed.write(incompressibleBytes(saves, saveSize));
                   },
                   [&] { return zipFolder(unpacked, ownZip, info, {}, ownZip); }),
               "archiving after one save changed");
        if (timeSaveOnly)
            continue;
        record(archiveFull, timed(nothing, [&] { return zipFolder(unpacked, fullZip, info); }),
               "packing the installed game");
        // The old package copied: the bytes an archive after one save must
        // write anyway.
        record(copyPackage,
               timed([&] { QFile::remove(copiedZip); },
                     [&] {
                         return runTool(u"cp"_s, {ownZip, copiedZip}, work);
                     }),
               "cp of the package");
        // The same copy put in the place of an earlier one, as an archive
        // replaces its package: the rename over a file makes the file system
        // allocate the new file's blocks at once (ext4, against empty files
        // after a crash) and drops the old file's cached pages, in the
        // renaming process's time; a copy to a free name leaves the first to
        // the kernel's writeback and pays neither. For information.
        record(replacePackage,
               timed(
                   [&] {
                       QFile::remove(replacingZip);
                       if (!QFileInfo::exists(copiedZip))
                           QFile::copy(ownZip, copiedZip);
                   },
                   [&] {
                       return runTool(u"cp"_s, {ownZip, replacingZip}, work) &&
                              runTool(u"mv"_s, {replacingZip, copiedZip}, work);
                   }),
               "cp and mv over the copy");
    }
    QDir(unpacked).removeRecursively();

    const double programSize = double(QFileInfo(programZip).size());
    const double zipSize = double(QFileInfo(toolZip).size());
    if (timePack) {
        std::printf("package: program %.2f MB, zip -9 %.2f MB", programSize / 1e6, zipSize / 1e6);
        if (options.sevenZip)
            std::printf(", 7z -mx=9 %.2f MB", double(QFileInfo(sevenZip).size()) / 1e6);
        std::printf("\n");
    }
    std::printf("\n");
    printHeader();
    if (timePack) {
        printRow("pack    program (level 9)", packProgram);
        printRow("pack    zip -9 -r -q", packZip);
        if (options.sevenZip)
            printRow("pack    7z a -tzip -mx=9", pack7z);
    }
    if (timeInstall) {
        printRow("install program", installProgram);
        printRow("install unzip -q", installUnzip);
        printRow("install bsdtar -xf", installBsdtar);
    }
    if (timeSaveOnly)
        printRow("archive one save changed", archiveChanged);
    if (timeArchive) {
        printRow("archive one save changed", archiveChanged);
        printRow("archive full pack", archiveFull);
        printRow("cp of the package", copyPackage);
        printRow("cp, mv over an old copy", replacePackage);
    }
    std::printf("\n");
    if (timePack) {
        const double sizeRatio = programSize / zipSize;
        std::printf("ratio %-40s = %.4f  (target <= 1.00: %s)\n", "package size program / zip -9",
                    sizeRatio, verdict(sizeRatio, 1.0));
        printRatio("pack program / zip -9", packProgram, packZip, 0.20);
        if (options.sevenZip)
            printRatio("pack program / 7z -mx=9", packProgram, pack7z, 0);
    }
    if (timeInstall) {
        printRatio("install program / bsdtar", installProgram, installBsdtar, 0.30);
        printRatio("install program / unzip", installProgram, installUnzip, 0);
    }
    if (timeArchive) {
        printRatio("archive one save changed / cp of package", archiveChanged, copyPackage, 1.5);
        printRatio("archive one save changed / cp, mv over copy", archiveChanged, replacePackage,
                   0);
        printRatio("archive one save changed / full pack", archiveChanged, archiveFull, 0);
    }
    std::printf("\n");
    QDir(game).removeRecursively();
    return 0;
}

// A folder of small packages read as an import reads each one: its
// directory and its information file.
int benchImport(const BenchOptions &options) {
    const QString folder = options.work + u"packages/"_s;
    const QString source = options.work + u"package-source/"_s;
    const QString temp = options.work + u"temp/"_s;
    freshFolder(folder);
    freshFolder(source);
    freshFolder(temp);
    Settings &config = Settings::instance();
    config.setHardDiskPelmaroPath(options.work);
    config.setHardDiskPelmaroConfigPath(options.work + u"Config/"_s);
    config.setTempPath(temp);

    std::printf("Making %d small packages in %s ...\n", options.packages, qPrintable(folder));
    Game game;
    game.setName(u"Small game"_s);
    game.setDescription(u"A small game"_s);
    game.setLoader(LoaderKind::scummVM);
    std::mt19937_64 random(7);
    if (!writePackageInfoFile(game, source))
        return 2;
    QStringList files;
    for (int i = 0; i < 8; ++i) {
        const QString name = source + u"FILE%1.DAT"_s.arg(i);
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly))
            return 2;
        file.write(compressibleBytes(random, 2000 + 1000 * i));
        files.append(name);
    }
    for (int p = 0; p < options.packages; ++p) {
        ZipArchive writer;
        bool good =
            writer.createArchive(folder + u"Game%1.zip"_s.arg(p, 4, 10, QLatin1Char('0'))) &&
            writer.addFile(source + u"Pelmaro.dat"_s);
        for (const QString &file : std::as_const(files))
            good = good && writer.addFile(file);
        if (!good || !writer.close())
            return 2;
    }
    const QStringList packages = QDir(folder).entryList({u"*.zip"_s}, QDir::Files, QDir::Name);

    Series reads;
    for (int run = 0; run < options.runs; ++run) {
        record(reads,
               timed(nothing,
                     [&] {
                         for (const QString &name : packages) {
                             GamePackage package;
                             package.setPath(folder + name);
                             if (!package.isValid(true))
                                 return false;
                         }
                         return true;
                     }),
               "reading the packages");
    }
    const double seconds = reads.medianWall();
    const double perSecond = double(packages.size()) / seconds;
    std::printf("import read of %lld packages: %.3f s (processor %.3f s), %.0f packages per "
                "second\n",
                qlonglong(packages.size()), seconds, reads.medianCpu(), perSecond);
    std::printf("1,000 packages take %.2f s  (target <= 2.00: %s)\n\n", 1000.0 / perSecond,
                verdict(1000.0 / perSecond, 2.0));
    return 0;
}

// A package of many small files, installed by the program, unzip and bsdtar.
int benchSmallFiles(const BenchOptions &options) {
    const QString game = options.work + u"small-game/"_s;
    const QString zip = options.work + u"small.zip"_s;
    const QString unpacked = options.work + u"small-unpacked/"_s;
    freshFolder(game);
    std::printf("Making %d small files in %s ...\n", options.smallFiles, qPrintable(game));
    std::mt19937_64 random(11);
    std::uniform_int_distribution<int> sizes(50, 3000);
    for (int i = 0; i < options.smallFiles; ++i) {
        const QString folder = u"DIR%1/SUB%2/"_s.arg(i % 40, 2, 10, QLatin1Char('0')).arg(i % 10);
        if (i < 400)
            QDir().mkpath(game + folder);
        QFile file(game + folder + u"F%1.TXT"_s.arg(i, 5, 10, QLatin1Char('0')));
        if (!file.open(QIODevice::WriteOnly))
            return 2;
        file.write(compressibleBytes(random, sizes(random)));
    }
    if (!zipFolder(game, zip, QString()))
        return 2;
    std::printf("package %.1f MB\n", double(QFileInfo(zip).size()) / 1e6);

    Series program, unzip, bsdtar;
    for (int run = 0; run < options.runs; ++run) {
        record(program,
               timed([&] { freshFolder(unpacked); },
                     [&] {
                         ZipExtractor reader;
                         return reader.OpenZip(zip) && reader.extractForInstall(unpacked, false);
                     }),
               "installing with the program");
        if (run == 0 && countFiles(unpacked) != options.smallFiles) {
            std::fprintf(stderr, "the program's install holds %d files, not %d\n",
                         countFiles(unpacked), options.smallFiles);
            return 1;
        }
        record(unzip,
               timed([&] { freshFolder(unpacked); },
                     [&] {
                         return runTool(u"unzip"_s, {u"-q"_s, zip}, unpacked);
                     }),
               "unzip");
        record(bsdtar,
               timed([&] { freshFolder(unpacked); },
                     [&] {
                         return runTool(u"bsdtar"_s, {u"-xf"_s, zip}, unpacked);
                     }),
               "bsdtar");
    }
    QDir(unpacked).removeRecursively();
    printHeader();
    printRow("install program", program);
    printRow("install unzip -q", unzip);
    printRow("install bsdtar -xf", bsdtar);
    printRatio("small-file install program / faster tool", program, faster(unzip, bsdtar), 0.35);
    printRatio("small-file install program / unzip", program, unzip, 0);
    printRatio("small-file install program / bsdtar", program, bsdtar, 0);
    std::printf("\n");
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    // As the program does at its start.
    pinLocalTimeZone();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Pack, install and import benchmark"_s);
    parser.addHelpOption();
    const QCommandLineOption runsOption(u"runs"_s, u"Timed runs of each step (median)."_s, u"n"_s,
                                        u"3"_s);
    const QCommandLineOption filesOption(u"files"_s, u"Files in the game folder."_s, u"n"_s,
                                         u"5000"_s);
    const QCommandLineOption sizeOption(u"megabytes"_s, u"Size of the game folder."_s, u"mb"_s,
                                        u"175"_s);
    const QCommandLineOption packagesOption(u"packages"_s, u"Small packages to import."_s, u"n"_s,
                                            u"1000"_s);
    const QCommandLineOption smallOption(u"small-files"_s, u"Files of the small-file package."_s,
                                         u"n"_s, u"40000"_s);
    const QCommandLineOption stepsOption(
        u"steps"_s, u"Steps to run, comma separated: large, real, import, small (default: all)."_s,
        u"list"_s, u"large,real,import,small"_s);
    const QCommandLineOption workOption(u"work"_s, u"Working folder (default: a temporary one)."_s,
                                        u"folder"_s);
    const QCommandLineOption without7zOption(
        u"without-7z"_s, u"Leave out packing with 7z (minutes on the real games)."_s);
    const QCommandLineOption partsOption(
        u"parts"_s,
        u"Parts of the large and real steps to time, comma separated: pack, install, archive "
        u"(default: all), or save (the archive after one save alone). A part left out runs "
        u"once untimed when a later one needs it."_s,
        u"list"_s, u"pack,install,archive"_s);
    parser.addOptions({runsOption, filesOption, sizeOption, packagesOption, smallOption,
                       stepsOption, partsOption, workOption, without7zOption});
    parser.process(app);

    const bool sevenZip = !parser.isSet(without7zOption);
    for (const QString &tool : {u"zip"_s, u"unzip"_s, u"bsdtar"_s, u"7z"_s}) {
        if (tool == u"7z"_s && !sevenZip)
            continue;
        if (QStandardPaths::findExecutable(tool).isEmpty()) {
            std::fprintf(stderr, "%s is missing (scripts/setup.sh installs it)\n",
                         qPrintable(tool));
            return 2;
        }
    }

    QTemporaryDir temporary(QDir::tempPath() + u"/pelmaro-bench-XXXXXX"_s);
    BenchOptions options;
    options.runs = std::max(1, parser.value(runsOption).toInt());
    options.files = parser.value(filesOption).toInt();
    options.bytes = parser.value(sizeOption).toLongLong() * 1000 * 1000;
    options.packages = std::max(1, parser.value(packagesOption).toInt());
    options.smallFiles = std::max(1, parser.value(smallOption).toInt());
    options.sevenZip = sevenZip;
    options.work = parser.isSet(workOption) ? QDir(parser.value(workOption)).absolutePath() + u"/"_s
                                            : temporary.path() + u"/"_s;
    options.parts = parser.value(partsOption).split(u',', Qt::SkipEmptyParts);
    const QStringList steps = parser.value(stepsOption).split(u',', Qt::SkipEmptyParts);

    int result = 0;
    if (result == 0 && steps.contains(u"large"_s))
        result = benchGame(options, false);
    if (result == 0 && steps.contains(u"real"_s))
        result = benchGame(options, true);
    if (result == 0 && steps.contains(u"import"_s))
        result = benchImport(options);
    if (result == 0 && steps.contains(u"small"_s))
        result = benchSmallFiles(options);
    return result;
}
