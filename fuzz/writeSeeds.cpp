// Writes the seed inputs of the fuzz targets with the program's own writers,
// so that the seeds follow the formats as they are written today:
//   fuzz_writeSeeds FOLDER    (one sub-folder per target; zips excepted,
//                              which tests/data/zip/makezip.py writes)
// Run by hand after a format changes; the seeds are kept in fuzz/corpus/.
#include "catalogue/Catalogue.h"
#include "catalogue/Game.h"
#include "catalogue/MainConfigFile.h"
#include "catalogue/PackageInfoFile.h"
#include "language/Language.h"
#include "launch/DosboxConfigFile.h"
#include "platform/RegistryStore.h"
#include "platform/Windows1252.h"
#include "storage/DosboxTemplate.h"
#include "storage/FileScrambler.h"
#include "storage/GameConfigFile.h"

#include "fuzzSupport.h"

#include <QCoreApplication>

namespace {

// The output folder with a trailing '/', set in main before any put.
QString g_out;

// Each target gets its own sub-folder. A file that cannot be opened aborts the run.
void put(const char *target, const char *name, const QByteArray &bytes) {
    QDir().mkpath(g_out + QLatin1String(target));
    QFile file(g_out + QLatin1String(target) + QLatin1Char('/') + QLatin1String(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(bytes);
}

// Gives back the bytes readFileBytes yields for a file the program wrote. This is how the language
// seed is stored.
QByteArray plainFile(const QString &path) {
    QByteArray bytes;
    readFileBytes(bytes, path, 0);
    return bytes;
}

// A shared_ptr, because the catalogue's addGame takes one.
std::shared_ptr<Game> makeGame(const QString &id, const QString &name, LoaderKind loader) {
    auto game = std::make_shared<Game>();
    game->setId(id);
    game->setName(name);
    game->setLoader(loader);
    return game;
}

// Uses the first 40 standard DOSBox settings, encoded as Windows-1252 as the program writes them.
// usesCdrom decides whether the CD image is part of the text.
QByteArray dosboxText(bool usesCdrom) {
    return windows1252::fromUnicode(buildDosboxFileText(getStandardDosboxSettings().mid(0, 40),
                                                        usesCdrom, CdromKind::dosboxImage,
                                                        QStringLiteral("/home/me/Giochi/Doom/")));
}

} // namespace

// initialize points HOME and the XDG folders at a temporary folder, so the writers below never
// touch the user's files.
int main(int argc, char **argv) {
    if (argc != 2)
        return 2;
    fuzzSupport::initialize(&argc, &argv);
    g_out = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    const QString temp = fuzzSupport::folder();

    {
        MainConfigFile file(temp + QStringLiteral("Config/Pelmaro.cfg"));
        // Saved before any game is added, then again with two games.
        put("configFile", "empty", file.buildPlainContent());
        const auto doom =
            makeGame(QStringLiteral("Doom"), QStringLiteral("Doom"), LoaderKind::dosbox);
        doom->setInstallStatus(true);
        doom->setDescription(QStringLiteral("Demons_aCapo_on Mars (\u00e8 vero)"));
        doom->setInstallFolder(QStringLiteral("/home/me/Giochi/Doom/"));
        doom->setInputFile(QStringLiteral("/home/me/zips/doom.zip"));
        doom->setFullScreenStatus(GameChoice::on);
        doom->setConfigFileName(QStringLiteral("Doom.pmr"));
        doom->setSnapFileName(QStringLiteral("Doom.jpg"));
        file.getGames().addGame(doom);
        // A name with letters outside Latin-1, a Windows-style path and a second loader kind.
        const auto turtle = makeGame(QStringLiteral("Zolw"), QStringLiteral("\u017b\u00f3\u0142w"),
                                     LoaderKind::scummVM);
        turtle->setInputFile(QStringLiteral("C:\\Giochi\\zolw.zip"));
        turtle->setConfigFileName(QStringLiteral("Zolw.pmr"));
        file.getGames().addGame(turtle);
        put("configFile", "twoGames", file.buildPlainContent());
    }

    {
        GameConfigFile config;
        // The three seeds build on one object. The dosbox seed keeps the CD-ROM and settings set
        // here, and the scummvm seed inherits them as well.
        put("gameConfigFile", "windows", config.buildFileText().toLatin1());
        config.setLoader(LoaderKind::dosbox);
        config.setCdromStatus(true);
        config.setCdromType(CdromKind::dosboxImage);
        config.setCdromImageFile(QStringLiteral("CD\\GAME.ISO"));
        config.setAdditionalInfo(getStandardDosboxSettings().mid(0, 30));
        put("gameConfigFile", "dosbox", windows1252::encodeText(config.buildFileText()));
        config.setLoader(LoaderKind::scummVM);
        config.setScummVMGameId(QStringLiteral("monkey2"));
        put("gameConfigFile", "scummvm", windows1252::encodeText(config.buildFileText()));
    }

    {
        // Written through the program's writer, then read back as plain text.
        Language italian;
        const QString path = temp + QStringLiteral("Seed.lan");
        italian.setLanguageString(QStringLiteral("Italiano"));
        italian.writeFile(path);
        const QByteArray whole = plainFile(path);
        put("languageFile", "italian", whole);
        // A short file: the numbers it lacks fall back on the built-in texts.
        put("languageFile", "short", whole.left(whole.indexOf("\r\n", 400) + 2));
    }

    {
        const auto doom =
            makeGame(QStringLiteral("Doom"), QStringLiteral("Doom"), LoaderKind::dosbox);
        doom->setDescription(QStringLiteral("Demons_aCapo_on Mars"));
        doom->setCdromStatus(true);
        doom->setCdromType(CdromKind::dosboxImage);
        doom->setCdromImageFile(QStringLiteral("CD/DOOM.ISO"));
        // The dosbox seed carries a DOSBox text and picture bytes. The windows seed has both
        // empty.
        put("packageInfoFile", "dosbox",
            buildPackageInfoBytes(*doom, dosboxText(true),
                                  QByteArray("\xff\xd8\xff\xe0JFIF\xff\xd9", 10)));
        const auto windows =
            makeGame(QStringLiteral("Gioco"), QStringLiteral("Gioco \u00e8"), LoaderKind::windows);
        put("packageInfoFile", "windows",
            buildPackageInfoBytes(*windows, QByteArray(), QByteArray()));
    }

    put("dosboxConfigFile", "crlf", dosboxText(false));
    // The same writer's output, once with CRLF as written and once with LF.
    put("dosboxConfigFile", "lf", dosboxText(true).replace("\r\n", "\n"));

    {
        const QString path = temp + QStringLiteral("seed.ini");
        RegistryStore store(path);
        // A seed that misses a value would only fuzz less than it claims.
        const bool written =
            store.writeValue(QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Run"),
                             QStringLiteral("Pelmaro"),
                             QStringLiteral("/usr/bin/pelmaro --start")) &&
            store.writeValue(QStringLiteral("Software/Pelmaro/Game"), QStringLiteral("Path"),
                             QStringLiteral(" \"quoted\"\nline ")) &&
            store.writeValue(QStringLiteral("Software/Pelmaro/Game"), QStringLiteral("Name"),
                             QStringLiteral("\u017b\u00f3\u0142w"));
        if (!written)
            return 1;
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        // The store's file as written, byte for byte.
        put("registryStore", "values", file.readAll());
    }
    return 0;
}
