// Catalogues of many games: builds 1,000 to 100,000 realistic games
// through the catalogue's own import path, then times what a start of the
// program does with them (reading Pelmaro.cfg, the start-up check of the
// games' files, a save) and the list filtering under every filter. Each size
// is prepared and started in a process of its own, so that the peak memory
// printed is the start's alone. The time per game shows growth at a glance:
// it stays flat when the work is linear in the number of games.
#include "archive/FolderOperations.h"
#include "catalogue/Catalogue.h"
#include "catalogue/Game.h"
#include "catalogue/MainConfigFile.h"
#include "catalogue/PackageInfoFile.h"
#include "platform/LocalTimeZone.h"
#include "settings/Settings.h"
#include "storage/DosboxTemplate.h"
#include "ui/main_window/GameItemDelegate.h"
#include "ui/main_window/GamesListModel.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListView>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <random>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The peak resident memory of this process so far, in megabytes.
double peakMegabytes() {
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

double processorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The processor time of the last secondsOf: on a machine shared with other
// work it shows the cost of a step better than the wall-clock time.
double lastProcessorSeconds = 0;

double secondsOf(const std::function<void()> &work) {
    QElapsedTimer clock;
    const double processor = processorSeconds();
    clock.start();
    work();
    lastProcessorSeconds = processorSeconds() - processor;
    return double(clock.nsecsElapsed()) / 1e9;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// One result line for the parent: "key value".
void report(const char *key, double value) {
    std::printf("%s %.6f\n", key, value);
    std::fflush(stdout);
}

// A timed step: its wall-clock and its processor time.
void reportTimed(const char *key, double wall) {
    report(key, wall);
    std::printf("%sCpu %.6f\n", key, lastProcessorSeconds);
}

// The program's folders inside the working folder: the executable folder
// (program/) and the hard-disk main folder (main/).
void useFolders(const QString &work) {
    Settings::setExecutableFolderForTests(work + u"program/"_s);
    Settings &config = Settings::instance();
    config.reset();
    config.setHardDiskPelmaroPath(work + u"main/"_s);
    config.setHardDiskPelmaroConfigPath(work + u"main/Config/"_s);
    config.setTempPath(work + u"main/Temp/"_s);
    QDir().mkpath(work + u"main/Config/Games"_s);
    QDir().mkpath(work + u"main/Temp"_s);
    QDir().mkpath(work + u"main/Snaps"_s);
}

QString words(std::mt19937 &random, int count) {
    static const QStringList vocabulary = {
        u"dark"_s,   u"quest"_s,  u"castle"_s, u"space"_s,  u"knight"_s, u"legend"_s,
        u"island"_s, u"star"_s,   u"tomb"_s,   u"racer"_s,  u"empire"_s, u"dungeon"_s,
        u"secret"_s, u"wings"_s,  u"shadow"_s, u"pirate"_s, u"tank"_s,   u"wizard"_s,
        u"city"_s,   u"galaxy"_s, u"monkey"_s, u"ninja"_s,  u"lost"_s,   u"golden"_s};
    QStringList picked;
    for (int i = 0; i < count; ++i)
        picked.append(vocabulary.at(int(random() % vocabulary.size())));
    return picked.join(u' ');
}

// A description of 300 characters, now and then with a stored line break.
QString description(std::mt19937 &random) {
    QString text;
    while (text.size() < 300) {
        text += words(random, 6);
        text += random() % 4 == 0 ? u"._aCapo_"_s : u". "_s;
    }
    return text.left(300);
}

// The DOSBox settings of a game: most keep the standard ones, some changed a
// value or two (faster machines, more memory), a few came with settings of
// their own.
QStringList dosboxSettings(std::mt19937 &random) {
    QStringList settings = getStandardDosboxSettings();
    const unsigned kind = random() % 10;
    if (kind < 6)
        return settings;
    if (kind < 9) {
        settings.replace(66, u"cycles=max"_s);
        if (kind == 8)
            settings.replace(39, u"memsize=32"_s);
        return settings;
    }
    return {u"[cpu]"_s, u"cycles=12000"_s, u"[sblaster]"_s, u"sbtype=sb16"_s};
}

// Builds the catalogue as imports do (addGame, refreshConfigFile,
// dumpConfigFile), writes the pictures and install folders, saves.
int prepare(const QString &work, int count) {
    useFolders(work);
    const QString main = work + u"main/"_s;
    std::mt19937 random(20261213);
    MainConfigFile file;
    file.setConfigFilePath(main + u"Config/Pelmaro.cfg"_s);
    Catalogue &games = file.getGames();

    const double build = secondsOf([&] {
        for (int i = 0; i < count; ++i) {
            auto game = std::make_shared<Game>();
            // Series and re-releases share names now and then.
            const QString name = words(random, 2 + int(random() % 3)) +
                                 (random() % 5 == 0 ? QString() : u" "_s + QString::number(i));
            game->setId(name);
            game->setName(name);
            game->setDescription(description(random));
            game->setInputFile(main + u"Packages/"_s + name + u".zip"_s);
            const unsigned loader = random() % 20;
            if (loader < 12) {
                game->setLoader(LoaderKind::dosbox);
                game->setGameCommandLine(u"GAME.EXE"_s);
                game->configFile()->setAdditionalInfo(dosboxSettings(random));
            } else if (loader < 17) {
                game->setLoader(LoaderKind::scummVM);
                game->setScummVMGameId(u"monkey"_s);
            } else {
                game->setLoader(LoaderKind::windows);
                game->setGameCommandLine(u"game.exe"_s);
            }
            game->setCdromStatus(random() % 10 == 0);
            game->setFavouriteStatus(random() % 8 == 0);
            if (random() % 5 == 0) {
                game->setInstallStatus(true);
                game->setInstallFolder(main + u"Data/InstalledGames/game"_s + QString::number(i) +
                                       u"/"_s);
            }
            if (random() % 2 == 0)
                game->setSnapFileName(u"snap"_s + QString::number(i) + u".jpg"_s);
            games.addGame(game);
            game->refreshConfigFile();
            // A catalogue that lacks files would time a different start.
            if (!game->dumpConfigFile())
                qFatal("cannot write %s", qPrintable(game->configFile()->getPath()));
        }
    });
    reportTimed("build", build);

    // The files the games point at: pictures and install folders.
    const QByteArray picture(2048, 'j');
    for (const GameHandle &game : games.getList()) {
        if (!game->getSnapFileName().isEmpty()) {
            QFile snap(main + u"Snaps/"_s + game->getSnapFileName());
            if (snap.open(QIODevice::WriteOnly))
                snap.write(picture);
        }
        if (game->isInstalled())
            QDir().mkpath(game->getInstallFolder());
    }

    // A failed save reports itself and ends the program.
    const double save = secondsOf([&] { (void)file.save(); });
    report("prepareSave", save);
    report("preparePeak", peakMegabytes());
    return 0;
}

// Every filter off, the list in alphabetical order: where each timed list
// starts from.
void noFiltersInAlphabeticalOrder(Settings &config) {
    config.setDosboxFilterOn(false);
    config.setScummvmFilterOn(false);
    config.setWindowsFilterOn(false);
    config.setFavouriteFilterOn(false);
    config.setInstalledFilterOn(false);
    config.setCdFilterOn(false);
    config.setAlphabeticalOrderOn(true);
}

// Finding as one types, as the main window does it on each key press: the
// words handed to the catalogue, its refresh, the rows handed to the list
// model (with the rows' states) and the view laid out and painted with the
// rows' icons. The names and descriptions are first folded in slices, as
// the idle window does; the first key press is printed apart.
void timeFindKeys(Catalogue &games, int runs) {
    noFiltersInAlphabeticalOrder(Settings::instance());
    QListView view;
    GamesListModel model;
    view.setModel(&model);
    view.setItemDelegate(new GameItemDelegate(&view));
    view.setUniformItemSizes(true);
    view.resize(300, 600);
    view.show();
    const auto press = [&](const QString &text) {
        return secondsOf([&] {
            games.shown().setFindText(text);
            QStringList names;
            games.shown().refresh(names);
            model.setRows(games, names);
            model.statesChanged();
            QCoreApplication::processEvents();
        });
    };
    press(QString());
    // The window folds the texts a slice at a time while it is idle; the
    // slowest slice is what the idle window may hold up a key for.
    std::vector<double> slices;
    bool prepared = false;
    while (!prepared)
        slices.push_back(secondsOf([&] { prepared = games.shown().prepareFinding(2000); }));
    report("findSlice", *std::max_element(slices.begin(), slices.end()));
    report("findFirstKey", press(u"c"_s));
    press(QString());
    // Each run types other words a letter at a time, then takes them back a
    // letter at a time; the words hold from most of the games down to none.
    // Letters taken back give words typed a moment before, which the finder
    // may still know: they are timed apart from the letters typed.
    const QStringList phrases = {u"castle quest zz"_s, u"dark wings zz"_s, u"tomb racer zz"_s,
                                 u"lost island zz"_s, u"space knight zz"_s};
    std::vector<double> typed;
    std::vector<double> typedCpu;
    std::vector<double> takenBack;
    for (int run = 0; run < std::max(runs, 3); ++run) {
        const QString &phrase = phrases.at(run % phrases.size());
        for (qsizetype length = 1; length <= phrase.size(); ++length) {
            typed.push_back(press(phrase.left(length)));
            typedCpu.push_back(lastProcessorSeconds);
        }
        for (qsizetype length = phrase.size() - 1; length >= 0; --length)
            takenBack.push_back(press(phrase.left(length)));
    }
    report("findKey", median(typed));
    report("findKeyCpu", median(typedCpu));
    report("findKeyBack", median(takenBack));
    report("findKeyWorst", std::max(*std::max_element(typed.begin(), typed.end()),
                                    *std::max_element(takenBack.begin(), takenBack.end())));
    games.shown().setFindText(QString());
}

struct Filter {
    const char *name;
    std::function<void(Settings &)> set;
};

// A start of the program on the prepared folder: the read, the check, a
// save, and the list under every filter.
int start(const QString &work, int runs) {
    useFolders(work);
    const QString path = work + u"main/Config/Pelmaro.cfg"_s;
    std::unique_ptr<MainConfigFile> file;
    reportTimed("read", secondsOf([&] { file = std::make_unique<MainConfigFile>(path); }));
    report("readPeak", peakMegabytes());
    Catalogue &games = file->getGames();
    report("games", double(games.getList().size()));
    report("corrupt", file->isCorrupt() ? 1 : 0);
    reportTimed("check", secondsOf([&] { games.checkGamesFiles(); }));
    report("peak", peakMegabytes());

    std::vector<double> saves;
    std::vector<double> savesCpu;
    for (int i = 0; i < runs; ++i) {
        saves.push_back(secondsOf([&] { (void)file->save(); }));
        savesCpu.push_back(lastProcessorSeconds);
    }
    report("savePeak", peakMegabytes());
    report("save", median(saves));
    report("saveCpu", median(savesCpu));

    const std::vector<Filter> filters = {
        {"none", [](Settings &) {}},
        {"favourites", [](Settings &c) { c.setFavouriteFilterOn(true); }},
        {"installed", [](Settings &c) { c.setInstalledFilterOn(true); }},
        {"dosbox", [](Settings &c) { c.setDosboxFilterOn(true); }},
        {"scummvm", [](Settings &c) { c.setScummvmFilterOn(true); }},
        {"windows", [](Settings &c) { c.setWindowsFilterOn(true); }},
        {"cdrom", [](Settings &c) { c.setCdFilterOn(true); }},
        {"dosbox+cdrom+favourites",
         [](Settings &c) {
             c.setDosboxFilterOn(true);
             c.setCdFilterOn(true);
             c.setFavouriteFilterOn(true);
         }},
    };
    const auto useFilter = [](const Filter &f) {
        Settings &config = Settings::instance();
        noFiltersInAlphabeticalOrder(config);
        f.set(config);
    };

    // The first list of the run sorts every name; later ones reuse the order
    // until a name changes.
    useFilter(filters.front());
    {
        QStringList names;
        reportTimed("listFirst", secondsOf([&] { games.shown().refresh(names); }));
    }
    std::vector<double> renamed;
    std::vector<double> renamedCpu;
    for (int i = 0; i < std::max(runs, 5); ++i) {
        const GameHandle game = games.getList().at(qsizetype(i) * 7919 % games.getList().size());
        game->setName(game->getName() + u" II"_s);
        QStringList names;
        renamed.push_back(secondsOf([&] { games.shown().refresh(names); }));
        renamedCpu.push_back(lastProcessorSeconds);
    }
    report("listRenamed", median(renamed));
    report("listRenamedCpu", median(renamedCpu));

    double worst = 0;
    for (const Filter &f : filters) {
        useFilter(f);
        std::vector<double> times;
        for (int i = 0; i < std::max(runs, 5); ++i) {
            QStringList names;
            times.push_back(secondsOf([&] { games.shown().refresh(names); }));
        }
        const double time = median(times);
        worst = std::max(worst, time);
        std::printf("filter:%s %.6f\n", f.name, time);
    }
    report("filterWorst", worst);

    // The list as the main window shows it: a filter changed from the one
    // before, the catalogue's refresh, the rows handed to the window's list
    // model and the view laid out and painted.
    QListView view;
    GamesListModel model;
    view.setModel(&model);
    view.setUniformItemSizes(true);
    view.resize(300, 600);
    view.show();
    std::vector<std::vector<double>> windowTimes(filters.size());
    for (int cycle = 0; cycle <= std::max(runs, 5); ++cycle) {
        for (size_t k = 0; k < filters.size(); ++k) {
            useFilter(filters[k]);
            const double time = secondsOf([&] {
                QStringList names;
                games.shown().refresh(names);
                model.setRows(games, names);
                QCoreApplication::processEvents();
            });
            // The first cycle starts from an empty view.
            if (cycle > 0)
                windowTimes[k].push_back(time);
        }
    }
    double windowWorst = 0;
    for (size_t k = 0; k < filters.size(); ++k) {
        const double time = median(windowTimes[k]);
        windowWorst = std::max(windowWorst, time);
        std::printf("window:%s %.6f\n", filters[k].name, time);
    }
    report("windowWorst", windowWorst);
    timeFindKeys(games, runs);
    report("endPeak", peakMegabytes());
    return 0;
}

// --- The package steps: the start-up check with the package check on, with
// every package there and with half of them gone, and a folder import. ---

// The packages imported into the catalogue of each size.
constexpr int importedPackages = 1000;

// An empty file at every game's package path: the check asks only whether
// the package is there, and a game's configuration file (written by the
// preparation) spares it reading the package.
void writePackageFiles(const Catalogue &games) {
    for (const GameHandle &game : games.getList()) {
        const QString path = game->getInputFile();
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!QFileInfo::exists(path) && file.open(QIODevice::WriteOnly))
            file.close();
    }
}

// Small real packages in folder: an information file, a program and a data
// file each, named after the games they hold.
bool writeSmallPackages(const QString &work, const QString &folder, int count) {
    const QString content = work + u"importContent/"_s;
    const QString info = work + u"importInfo/"_s;
    QDir().mkpath(content);
    QDir().mkpath(folder);
    QFile program(content + u"GAME.EXE"_s);
    if (!program.open(QIODevice::WriteOnly) || program.write(QByteArray(3000, 'g')) != 3000)
        return false;
    program.close();
    QFile data(content + u"LEVEL.DAT"_s);
    if (!data.open(QIODevice::WriteOnly) || data.write("level one") != 9)
        return false;
    data.close();
    for (int i = 0; i < count; ++i) {
        QDir(info).removeRecursively();
        QDir().mkpath(info);
        Game game;
        game.setName(u"imported game "_s + QString::number(i));
        game.setDescription(u"A small game imported with many others."_s);
        game.setLoader(LoaderKind::dosbox);
        game.setGameCommandLine(u"GAME.EXE"_s);
        if (!writePackageInfoFile(game, info) ||
            !zipFolder(content, folder + u"imported"_s + QString::number(i) + u".zip"_s, info))
            return false;
    }
    return true;
}

// One package step on the prepared folder, in a process of its own:
// "present" (every package there), "import" (a folder of small packages)
// or "gone" (half the packages gone, the removal answered once for all in
// the settings).
int packageStep(const QString &work, const QString &step) {
    useFolders(work);
    const QString main = work + u"main/"_s;
    const QString importFolder = work + u"import/"_s;
    if (step == u"import"_s && !QFileInfo::exists(importFolder) &&
        !writeSmallPackages(work, importFolder, importedPackages))
        return 2;

    MainConfigFile file(main + u"Config/Pelmaro.cfg"_s);
    Catalogue &games = file.getGames();
    const qsizetype before = games.getList().size();
    Settings &config = Settings::instance();
    config.setCheckForZipPresenceOnStart(true);

    if (step == u"import"_s) {
        writePackageFiles(games);
        // The count of games below says how many were imported.
        reportTimed("importFolder", secondsOf([&] { (void)games.importFolder(importFolder); }));
        report("imported", double(games.getList().size() - before));
    } else if (step == u"gone"_s) {
        writePackageFiles(games);
        // Games of the same name share a package: every game whose package
        // is missing goes.
        for (qsizetype i = 0; i < before; i += 2)
            QFile::remove(games.getList().at(i)->getInputFile());
        qsizetype gone = 0;
        for (const GameHandle &game : games.getList())
            gone += QFileInfo::exists(game->getInputFile()) ? 0 : 1;
        config.setDontAskAnyMoreStatus(true);
        config.setDontAskAnyMoreAnswer(true);
        reportTimed("checkGone", secondsOf([&] { games.checkGamesFiles(); }));
        report("goneRemoved", double(before - games.getList().size()));
        report("goneExpected", double(gone));
    } else {
        return 2;
    }
    return 0;
}

QMap<QString, double> runStep(const QStringList &arguments);

// The package steps of one size, in the order that leaves each the files
// it needs: the packages made present, a folder imported, half removed.
void runPackageSteps(const QString &work, QMap<QString, double> &values) {
    for (const QString &step : {u"import"_s, u"gone"_s})
        values.insert(runStep({u"--package-step"_s, step, u"--work"_s, work}));
}

// --- The starts after the first: a start as the program makes it (read and
// check, then a save when the snapshot pass renamed anything), with and
// without the package check. The catalogue's pictures carry names not in the
// program's own form (snap<n>.jpg), so the first start with the package
// check renames every picture; a later one finds them named. ---

// One start on the prepared folder, in a process of its own: "first" (the
// package check on, every package there, the pictures renamed), "later" (the
// same again) or "laterOff" (the package check off).
int startStep(const QString &work, const QString &step) {
    useFolders(work);
    const QString path = work + u"main/Config/Pelmaro.cfg"_s;
    const QString key = u"start:"_s + step;
    std::unique_ptr<MainConfigFile> file;
    // The package files are made before the read: the read sets the
    // settings, the package check among them.
    if (step == u"first"_s) {
        MainConfigFile packages(path);
        writePackageFiles(packages.getGames());
    }
    const double read = secondsOf([&] { file = std::make_unique<MainConfigFile>(path); });
    const double readCpu = lastProcessorSeconds;
    Settings::instance().setCheckForZipPresenceOnStart(step != u"laterOff"_s);
    Catalogue &games = file->getGames();
    // Its save reports a failure itself and ends the program.
    const double check = secondsOf([&] { (void)file->checkGamesFiles(); });
    const double checkCpu = lastProcessorSeconds;
    std::printf("%s %.6f\n%sCpu %.6f\n", qPrintable(key), read + check, qPrintable(key),
                readCpu + checkCpu);
    std::printf("%s:check %.6f\n%s:checkCpu %.6f\n", qPrintable(key), check, qPrintable(key),
                checkCpu);
    std::printf("%s:kept %d\n%s:peak %.6f\n", qPrintable(key), int(games.getList().size()),
                qPrintable(key), peakMegabytes());
    // The pictures the start left named otherwise than in the program's form.
    int unnamed = 0;
    for (const GameHandle &game : games.getList())
        unnamed += game->getSnapFileName().startsWith(u"snap"_s) ? 1 : 0;
    std::printf("%s:unnamed %d\n", qPrintable(key), unnamed);
    return 0;
}

void runStartSteps(const QString &work, QMap<QString, double> &values) {
    for (const QString &step : {u"first"_s, u"later"_s, u"laterOff"_s})
        values.insert(runStep({u"--start-step"_s, step, u"--work"_s, work}));
}

// A row of the start steps: the time per game and, beside it, what a target
// asks of it.
void printStartRow(const char *label, const QList<int> &sizes,
                   const QList<QMap<QString, double>> &all,
                   const std::function<double(const QMap<QString, double> &)> &value,
                   const char *target) {
    std::printf("%-30s", label);
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        const double seconds = value(all.at(i));
        std::printf(" %9.3f s %6.1f us", seconds, seconds / sizes.at(i) * 1e6);
    }
    std::printf("  %s\n", target);
}

void printStartRows(const QList<int> &sizes, const QList<QMap<QString, double>> &all) {
    const auto key = [](const char *name) {
        return [name](const QMap<QString, double> &v) { return v.value(QLatin1String(name), -1); };
    };
    const auto difference = [](const char *a, const char *b) {
        return [a, b](const QMap<QString, double> &v) {
            return v.value(QLatin1String(a), -1) - v.value(QLatin1String(b), -1);
        };
    };
    std::printf("\nstarts (read + check; a save after a pass that renamed pictures)\n");
    printStartRow(
        "first start, no package check", sizes, all,
        [](const QMap<QString, double> &v) {
            return v.value(u"read"_s, -1) + v.value(u"check"_s, -1);
        },
        "");
    printStartRow("first start, package check", sizes, all, key("start:first"),
                  "(renames every picture)");
    printStartRow("later start, package check", sizes, all, key("start:later"), "");
    printStartRow("later start, no package check", sizes, all, key("start:laterOff"),
                  "(read + check <= 2 s at 100,000)");
    printStartRow("  processor: first, package", sizes, all, key("start:firstCpu"), "");
    printStartRow("  processor: later, package", sizes, all, key("start:laterCpu"), "");
    printStartRow("  processor: later, none", sizes, all, key("start:laterOffCpu"), "");
    printStartRow("renaming: first - later", sizes, all, difference("start:first", "start:later"),
                  "(<= 60 us a game)");
    printStartRow("  processor", sizes, all, difference("start:firstCpu", "start:laterCpu"), "");
    printStartRow("package check: later - none", sizes, all,
                  difference("start:later", "start:laterOff"), "(<= 20 us a game, flat)");
    printStartRow("  processor", sizes, all, difference("start:laterCpu", "start:laterOffCpu"), "");
    std::printf("%-30s", "peak memory, later start");
    for (qsizetype i = 0; i < sizes.size(); ++i)
        std::printf(" %8.1f MB %6.2f KB", all.at(i).value(u"start:laterOff:peak"_s, -1),
                    all.at(i).value(u"start:laterOff:peak"_s, -1) * 1024 / sizes.at(i));
    std::printf("  (<= 150 MB at 50,000, <= 300 MB at 100,000)\n");
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        const QMap<QString, double> &v = all.at(i);
        for (const char *step : {"first", "later", "laterOff"}) {
            const QString prefix = u"start:"_s + QLatin1String(step);
            if (v.value(prefix + u":kept"_s) != sizes.at(i) || v.value(prefix + u":unnamed"_s) != 0)
                std::fprintf(stderr, "%d games, %s start: kept %g, pictures not renamed %g\n",
                             sizes.at(i), step, v.value(prefix + u":kept"_s),
                             v.value(prefix + u":unnamed"_s));
        }
    }
}

void printRow(const char *label, const QList<int> &sizes, const QList<QMap<QString, double>> &all,
              const QString &key, bool perGame);

void printPackageRows(const QList<int> &sizes, const QList<QMap<QString, double>> &all) {
    printRow("check, half the packages gone", sizes, all, u"checkGone"_s, true);
    printRow("  processor: half gone", sizes, all, u"checkGoneCpu"_s, true);
    // The import's time per imported package: flat when a package costs the
    // same whatever the size of the catalogue.
    for (const auto &[label, key] : {std::pair{"import of 1,000 packages", "importFolder"},
                                     std::pair{"  processor: import", "importFolderCpu"}}) {
        std::printf("%-30s", label);
        for (qsizetype i = 0; i < sizes.size(); ++i) {
            const double value = all.at(i).value(QLatin1String(key), -1);
            std::printf(" %9.3f s %6.1f us", value, value / importedPackages * 1e6);
        }
        std::printf("  (per package)\n");
    }
    // The same time per package whatever the catalogue: within 20 % of the
    // smallest catalogue's.
    std::printf("%-30s", "  import, processor ratio");
    const double smallest = all.isEmpty() ? 0 : all.front().value(u"importFolderCpu"_s, -1);
    for (qsizetype i = 0; i < sizes.size(); ++i)
        std::printf(" %20.2f", all.at(i).value(u"importFolderCpu"_s, -1) / smallest);
    std::printf("  (within 20 %% of the first)\n");
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        const QMap<QString, double> &values = all.at(i);
        if (values.value(u"imported"_s) != importedPackages ||
            values.value(u"goneRemoved"_s) != values.value(u"goneExpected"_s))
            std::fprintf(stderr, "%d games: imported %g, removed %g of %g\n", sizes.at(i),
                         values.value(u"imported"_s), values.value(u"goneRemoved"_s),
                         values.value(u"goneExpected"_s));
    }
}

// Runs this program on one step and collects its "key value" lines.
QMap<QString, double> runStep(const QStringList &arguments) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    QMap<QString, double> values;
    if (!child.waitForFinished(-1) || child.exitCode() != 0) {
        std::fprintf(stderr, "step %s failed\n", qPrintable(arguments.join(u' ')));
        return values;
    }
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() == 2)
            values.insert(QString::fromUtf8(parts.at(0)), parts.at(1).toDouble());
    }
    return values;
}

void printRow(const char *label, const QList<int> &sizes, const QList<QMap<QString, double>> &all,
              const QString &key, bool perGame) {
    std::printf("%-30s", label);
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        const double value = all.at(i).value(key, -1);
        if (perGame)
            std::printf(" %9.3f s %6.1f us", value, value / sizes.at(i) * 1e6);
        else
            std::printf(" %8.2f ms %6.3f us", value * 1e3, value / sizes.at(i) * 1e6);
    }
    std::printf("\n");
}

} // namespace

int main(int argc, char **argv) {
    pinLocalTimeZone();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Start-up, save and list benchmark of large catalogues"_s);
    parser.addHelpOption();
    const QCommandLineOption sizesOption(u"sizes"_s, u"Catalogue sizes, comma separated."_s,
                                         u"list"_s, u"1000,10000,50000,100000"_s);
    const QCommandLineOption runsOption(u"runs"_s, u"Timed runs of the save and filters."_s, u"n"_s,
                                        u"3"_s);
    const QCommandLineOption workOption(u"work"_s, u"Working folder (default: a temporary one)."_s,
                                        u"folder"_s);
    const QCommandLineOption prepareOption(u"prepare"_s, u"(internal) build n games."_s, u"n"_s);
    const QCommandLineOption startOption(u"start"_s, u"(internal) start on the prepared folder."_s);
    const QCommandLineOption packageStepOption(u"package-step"_s, u"(internal) a package step."_s,
                                               u"step"_s);
    const QCommandLineOption startStepOption(u"start-step"_s, u"(internal) a later start."_s,
                                             u"step"_s);
    parser.addOptions({sizesOption, runsOption, workOption, prepareOption, startOption,
                       packageStepOption, startStepOption});
    parser.process(app);

    const int runs = std::max(1, parser.value(runsOption).toInt());
    if (parser.isSet(prepareOption))
        return prepare(parser.value(workOption), parser.value(prepareOption).toInt());
    if (parser.isSet(startOption))
        return start(parser.value(workOption), runs);
    if (parser.isSet(packageStepOption))
        return packageStep(parser.value(workOption), parser.value(packageStepOption));
    if (parser.isSet(startStepOption))
        return startStep(parser.value(workOption), parser.value(startStepOption));

    QTemporaryDir temporary(QDir::tempPath() + u"/pelmaro-catalogue-bench-XXXXXX"_s);
    const QString root = parser.isSet(workOption)
                             ? QDir(parser.value(workOption)).absolutePath() + u"/"_s
                             : temporary.path() + u"/"_s;
    QList<int> sizes;
    for (const QString &size : parser.value(sizesOption).split(u',', Qt::SkipEmptyParts))
        sizes.append(std::max(1, size.toInt()));

    QList<QMap<QString, double>> all;
    for (int size : sizes) {
        const QString work = root + QString::number(size) + u"/"_s;
        QDir(work).removeRecursively();
        QDir().mkpath(work);
        std::fprintf(stderr, "%d games...\n", size);
        QMap<QString, double> values =
            runStep({u"--prepare"_s, QString::number(size), u"--work"_s, work});
        values.insert(
            runStep({u"--start"_s, u"--work"_s, work, u"--runs"_s, QString::number(runs)}));
        if (values.value(u"games"_s) != size || values.value(u"corrupt"_s) != 0)
            std::fprintf(stderr, "%d games: read back %g, corrupt %g\n", size,
                         values.value(u"games"_s), values.value(u"corrupt"_s));
        runStartSteps(work, values);
        runPackageSteps(work, values);
        all.append(values);
        QDir(work).removeRecursively();
    }

    std::printf("%-30s", "games");
    for (int size : sizes)
        std::printf(" %20d", size);
    std::printf("\n%-30s", "");
    for (qsizetype i = 0; i < sizes.size(); ++i)
        std::printf(" %11s %8s", "total", "per game");
    std::printf("\n");
    printRow("build (import path)", sizes, all, u"build"_s, true);
    printRow("start-up read", sizes, all, u"read"_s, true);
    printRow("start-up check", sizes, all, u"check"_s, true);
    printRow("save", sizes, all, u"save"_s, true);
    printRow("  processor: build", sizes, all, u"buildCpu"_s, true);
    printRow("  processor: read", sizes, all, u"readCpu"_s, true);
    printRow("  processor: check", sizes, all, u"checkCpu"_s, true);
    printRow("  processor: save", sizes, all, u"saveCpu"_s, true);
    for (const char *f : {"none", "favourites", "installed", "dosbox", "scummvm", "windows",
                          "cdrom", "dosbox+cdrom+favourites"}) {
        const QString key = u"filter:"_s + QLatin1String(f);
        printRow(qPrintable(u"list, "_s + QLatin1String(f)), sizes, all, key, false);
    }
    printRow("list, first of the run", sizes, all, u"listFirst"_s, false);
    printRow("  processor: first list", sizes, all, u"listFirstCpu"_s, false);
    printRow("list, one name changed", sizes, all, u"listRenamed"_s, false);
    printRow("  processor: name changed", sizes, all, u"listRenamedCpu"_s, false);
    for (const char *f : {"none", "favourites", "installed", "dosbox", "scummvm", "windows",
                          "cdrom", "dosbox+cdrom+favourites"}) {
        const QString key = u"window:"_s + QLatin1String(f);
        printRow(qPrintable(u"window list, "_s + QLatin1String(f)), sizes, all, key, false);
    }
    printRow("window find, slowest idle slice", sizes, all, u"findSlice"_s, false);
    printRow("window find, first key", sizes, all, u"findFirstKey"_s, false);
    printRow("window find, a letter typed", sizes, all, u"findKey"_s, false);
    printRow("  processor: a letter typed", sizes, all, u"findKeyCpu"_s, false);
    printRow("window find, a letter back", sizes, all, u"findKeyBack"_s, false);
    printRow("window find, slowest key", sizes, all, u"findKeyWorst"_s, false);
    for (const auto &[label, key] : {std::pair{"peak memory after the read", "readPeak"},
                                     std::pair{"peak memory after the check", "peak"},
                                     std::pair{"peak memory after the saves", "savePeak"}}) {
        std::printf("%-30s", label);
        for (qsizetype i = 0; i < sizes.size(); ++i) {
            const double peak = all.at(i).value(QLatin1String(key), -1);
            std::printf(" %8.1f MB %6.2f KB", peak, peak * 1024 / sizes.at(i));
        }
        std::printf("\n");
    }
    std::printf("%-30s", "peak memory of the start");
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        const double peak = all.at(i).value(u"endPeak"_s, -1);
        std::printf(" %8.1f MB %6.2f KB", peak, peak * 1024 / sizes.at(i));
    }
    std::printf("\n");
    printStartRows(sizes, all);
    printPackageRows(sizes, all);
    return 0;
}
