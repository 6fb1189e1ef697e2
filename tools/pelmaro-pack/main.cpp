// pelmaro-pack: builds a game package from a folder of game files, with the
// program's own package information file and zip writer, so that a package
// made here is exactly what the program itself would make.
//
//   pelmaro-pack [options] FOLDER PACKAGE.zip
//
// The folder is packed as it is (symbolic links are not followed: resolve
// them before). The sample games are made with it at build time.
#include "archive/FolderOperations.h"
#include "catalogue/Game.h"
#include "catalogue/PackageInfoFile.h"
#include "settings/Settings.h"
#include "storage/StoredFormat.h"
#include "util/FoldersUtils.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>

namespace {

int fail(const QString &message) {
    std::fprintf(stderr, "pelmaro-pack: %s\n", QFile::encodeName(message).constData());
    return 1;
}

// The description file's lines, each a paragraph, as the record holds them.
bool readDescription(const QString &path, QString &description) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QStringList lines = QString::fromUtf8(file.readAll()).trimmed().split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = line.trimmed();
    description = lines.join(QLatin1String(descriptionLineBreak));
    return true;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pelmaro-pack"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Packs a folder of game files into a Pelmaro game package."));
    parser.addHelpOption();
    const QCommandLineOption nameOption(QStringLiteral("name"), QStringLiteral("The game's name."),
                                        QStringLiteral("NAME"));
    const QCommandLineOption loaderOption(QStringLiteral("loader"),
                                          QStringLiteral("Dosbox, ScummVM or Windows."),
                                          QStringLiteral("LOADER"));
    const QCommandLineOption commandOption(QStringLiteral("command"),
                                           QStringLiteral("The game's command line."),
                                           QStringLiteral("LINE"));
    const QCommandLineOption setupOption(
        QStringLiteral("setup"),
        QStringLiteral("The setup's command line; without it the game has no setup program and "
                       "the setup command says so."),
        QStringLiteral("LINE"));
    const QCommandLineOption idOption(QStringLiteral("scummvm-id"),
                                      QStringLiteral("The ScummVM game identifier."),
                                      QStringLiteral("ID"));
    const QCommandLineOption descriptionOption(
        QStringLiteral("description"), QStringLiteral("A UTF-8 text file with the description."),
        QStringLiteral("FILE"));
    const QCommandLineOption snapshotOption(QStringLiteral("snapshot"),
                                            QStringLiteral("A picture; it is stored as JPEG."),
                                            QStringLiteral("PICTURE"));
    parser.addOptions({nameOption, loaderOption, commandOption, setupOption, idOption,
                       descriptionOption, snapshotOption});
    parser.addPositionalArgument(QStringLiteral("FOLDER"), QStringLiteral("The game's files."));
    parser.addPositionalArgument(QStringLiteral("PACKAGE"), QStringLiteral("The zip to write."));
    parser.process(app);

    const QStringList arguments = parser.positionalArguments();
    if (arguments.size() != 2 || !parser.isSet(nameOption) || !parser.isSet(loaderOption))
        return fail(QStringLiteral("FOLDER, PACKAGE, --name and --loader are needed (see --help)"));
    const QString folder = normalizeFolderPath(QFileInfo(arguments.at(0)).absoluteFilePath());
    const QString package = QFileInfo(arguments.at(1)).absoluteFilePath();
    if (!QFileInfo(folder).isDir())
        return fail(folder + QStringLiteral(": no such folder"));
    const LoaderKind loader = loaderFromText(parser.value(loaderOption));
    if (loader == LoaderKind::none)
        return fail(parser.value(loaderOption) + QStringLiteral(": not a loader"));

    // The package information file takes its picture from a main folder's
    // Snaps/: a throw-away one here.
    QTemporaryDir work;
    if (!work.isValid())
        return fail(QStringLiteral("no temporary folder"));
    const QString main = normalizeFolderPath(work.path());
    Settings &config = Settings::instance();
    config.setHardDiskPelmaroPath(main);
    config.setHardDiskPelmaroConfigPath(main + QStringLiteral("Config/"));
    config.setTempPath(main + QStringLiteral("Temp/"));
    QDir().mkpath(main + QStringLiteral("Snaps"));
    QDir().mkpath(main + QStringLiteral("Info"));

    Game game;
    game.setName(parser.value(nameOption));
    game.setId(parser.value(nameOption));
    game.setLoader(loader);
    game.setGameCommandLine(parser.value(commandOption));
    // "__msgbox__" alone: the setup command shows "setup not available".
    game.setSetupCommandLine(parser.isSet(setupOption) ? parser.value(setupOption)
                                                       : QStringLiteral("__msgbox__"));
    game.setScummVMGameId(parser.value(idOption));
    if (parser.isSet(descriptionOption)) {
        QString description;
        if (!readDescription(parser.value(descriptionOption), description))
            return fail(parser.value(descriptionOption) + QStringLiteral(": cannot read"));
        game.setDescription(description);
    }
    if (parser.isSet(snapshotOption)) {
        const QImage picture(parser.value(snapshotOption));
        if (picture.isNull())
            return fail(parser.value(snapshotOption) + QStringLiteral(": not a picture"));
        const QString name = QStringLiteral("snapshot.jpg");
        if (!picture.convertToFormat(QImage::Format_RGB32)
                 .save(main + QStringLiteral("Snaps/") + name, "JPG", 90))
            return fail(QStringLiteral("cannot store the picture as JPEG"));
        game.setSnapFileName(name);
    }

    // The information file (and for DOSBox its settings) are written beside
    // the game, not into its folder: the folder is packed as it is.
    const QString info = main + QStringLiteral("Info/");
    if (!writePackageInfoFile(game, info))
        return fail(QStringLiteral("cannot write the package information file"));
    QDir().mkpath(QFileInfo(package).absolutePath());
    if (!zipFolder(folder, package, info))
        return fail(package + QStringLiteral(": cannot write the package"));
    return 0;
}
