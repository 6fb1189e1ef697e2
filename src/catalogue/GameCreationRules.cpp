/*
 * Checks and fills in a request to create a new game: default source and package paths, validation
 * of the source, the package and the game's own fields, the list of ScummVM identifiers, and the
 * configurations a new game can take its parameters from. Every check tells the user at the first
 * failure and answers false, so the caller only has to stop. configurationChoices also prunes the
 * catalogue's configuration list of entries no game names and deletes their files.
 * findConfiguration and copyParameters then copy a chosen configuration's parameters into the
 * request.
 */
#include "catalogue/GameCreationRules.h"

#include "catalogue/Catalogue.h"
#include "catalogue/GameOptions.h"
#include "catalogue/PathDialogChecks.h"
#include "language/CurrentMessage.h"
#include "language/Message.h"
#include "launch/ScummvmEmulator.h"
#include "platform/Environment.h"
#include "platform/UserInterface.h"
#include "settings/Settings.h"
#include "storage/GameConfigFile.h"
#include "util/FilesUtils.h"
#include "util/FoldersUtils.h"
#include "util/PlainFileName.h"
#include "util/Utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Backslashes are turned into slashes before the relative test, so a path written either way is
// judged alike; blank text is never absolute.
bool isAbsolute(const QString &trimmed) {
    return !trimmed.isEmpty() &&
           !QDir::isRelativePath(QString(trimmed).replace(QLatin1Char('\\'), QLatin1Char('/')));
}

void tell(const QString &text) {
    currentUserInterface().showMessage(text, QString(), MessageIcon::none);
}

// The real spelling of a folder, or of its deepest existing ancestor.
QString realFolder(const QString &path) {
    // A folder that does not exist yet is resolved through its deepest existing ancestor;
    // canonicalFilePath gives empty text when it cannot resolve, and the ancestor as written is
    // used then.
    const QString existing = findExistingAncestor(path);
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    return normalizeFolderPath(canonical.isEmpty() ? existing : canonical);
}

// True when the package would lie in the folder being packed (or below it).
bool isInsideFolder(const QString &package, const QString &folder) {
    // A package path with no parent folder cannot lie inside anything.
    const QString parent = getParentFolder(package.trimmed());
    if (parent.isEmpty())
        return false;
    // Both sides are resolved and compared case-insensitively by prefix: package "/g/sub/x.zip"
    // with folder "/g" gives parent "/g/sub/" starting with "/g/", so the answer is true.
    return realFolder(parent).startsWith(realFolder(folder), Qt::CaseInsensitive);
}

// The same list the game options dialog offers.
const QStringList &builtinScummVMIdentifiers() {
    return GameOptions::standardScummVMIds();
}

// The folder that holds the game configuration files, as the kernel sees it.
QString gamesConfigFolder() {
    const QString folder = normalizeFolderPath(Settings::instance().getHardDiskPelmaroConfigPath());
    // Empty when the folder cannot be resolved; deleteOrphanFile then deletes nothing.
    if (folder.isEmpty())
        return QString();
    const QString games = folder + QStringLiteral("Games");
    const QString canonical = QFileInfo(games).canonicalFilePath();
    return canonical.isEmpty() ? QString() : normalizeFolderPath(canonical);
}

// Names are compared case-insensitively, so "Doom.pmr" and "doom.PMR" count as one.
bool isNamedByAGame(const Catalogue &games, const QString &configName) {
    for (const GameHandle &game : games.getList()) {
        if (game->getConfigFileName().compare(configName, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Deletes an orphan configuration's file, only inside Config/Games/ and only
// a plain file there (never a link or anything a game names).
void deleteOrphanFile(const Catalogue &games, const GameConfigFile &config) {
    const QString name = config.getName();
    const QString folder = gamesConfigFolder();
    // Each guard returns without deleting: an unresolvable folder, a name that is not a plain file
    // name, or a name some game still uses.
    if (folder.isEmpty() || !isPlainFileName(name) || isNamedByAGame(games, name))
        return;
    const QFileInfo file(config.getPath());
    // The file on disk must be a regular file, not a link, and its name must match the
    // configuration's name exactly.
    if (file.isSymLink() || !file.isFile() || file.fileName() != name)
        return;
    // Its real parent folder must be Config/Games itself, not a folder reached through a link.
    if (normalizeFolderPath(QFileInfo(file.absolutePath()).canonicalFilePath()) != folder)
        return;
    QFile::remove(folder + name);
}

QString withoutPmr(const QString &name) {
    // The ending is dropped whatever its case: "Doom.PMR" gives "Doom", the form findConfiguration
    // appends ".pmr" back to.
    return name.endsWith(QLatin1String(".pmr"), Qt::CaseInsensitive) ? name.chopped(4) : name;
}

// The name of a package not named yet, from the message table: a file name
// whatever a translation holds.
QString newPackageName() {
    // safeFileName keeps a translated text from adding folders; ".zip" is appended unless the text
    // already ends with it.
    QString name = safeFileName(currentMessage(Message::NewGamePackageName).trimmed());
    if (!name.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive))
        name += QStringLiteral(".zip");
    return name;
}

} // namespace

QString defaultGameSourcePath() {
    // The last source folder is reused only while it still exists; otherwise the desktop is
    // offered.
    const QString last = Settings::instance().getLastGameSourcePath();
    if (!last.trimmed().isEmpty() && folderExists(last))
        return normalizeFolderPath(last);
    return normalizeFolderPath(userDesktopFolder());
}

QString defaultGamePackagePath() {
    const Settings &config = Settings::instance();
    const QString newName = newPackageName();
    const QString last = config.getLastGameOutputPath().trimmed();
    if (!last.isEmpty() && folderExists(last)) {
        const int drive = classifyDrive(last);
        // A last output folder on a RAM disk or CD-ROM is not reused.
        if (drive != driveRamDisk && drive != driveCdRom)
            return normalizeFolderPath(last) + newName;
    }
    const QString program = normalizeFolderPath(config.getPelmaroExecutablePath());
    const int programDrive = classifyDrive(program);
    // When the program itself runs from a RAM disk or CD-ROM, packages go under the hard-disk
    // folder from the settings instead.
    const QString base = (programDrive == driveRamDisk || programDrive == driveCdRom)
                             ? normalizeFolderPath(config.getHardDiskPelmaroPath())
                             : program;
    return base + QStringLiteral("Data/ZipGames/") + newName;
}

QString packagePathForName(const QString &proposedPackage, const QString &gameName) {
    const QString folder = getParentFolder(proposedPackage.trimmed());
    const QString name = gameName.trimmed();
    // A blank game name keeps the message-table package name in the proposed folder.
    if (name.isEmpty())
        return folder + newPackageName();
    // Made a file name first: a "/" in a game's name is no folder.
    return freeFileName(folder + safeFileName(name), QStringLiteral("zip"));
}

bool checkGameSourceAndPackage(const NewGameRequest &request) {
    const QString source = request.source.trimmed();
    const QString package = request.package.trimmed();
    const QString again = QStringLiteral("\n") + currentMessage(Message::ChooseValidPath);
    // The source must be an existing file for a zip source and an existing folder otherwise, given
    // as an absolute path either way.
    if (request.sourceKind == GameSourceKind::zipFile) {
        if (!isAbsolute(source) || !fileExists(source)) {
            tell(currentMessage(Message::SourcePackageInvalid) + again);
            return false;
        }
    } else if (!isAbsolute(source) || !folderExists(source)) {
        tell(currentMessage(Message::SourceFolderInvalid) + again);
        return false;
    }
    // The package must be an absolute ".zip" path that is not a folder; packing a folder into a
    // file inside that same folder is refused.
    if (!isAbsolute(package) || !package.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive) ||
        folderExists(package) ||
        (request.sourceKind == GameSourceKind::folder && isInsideFolder(package, source))) {
        tell(currentMessage(Message::TargetPackageInvalid) + again);
        return false;
    }
    const QString desktop = normalizeFolderPath(userDesktopFolder());
    // Packing the whole desktop needs an explicit Yes; any other answer cancels.
    if (!desktop.isEmpty() &&
        normalizeFolderPath(source).compare(desktop, Qt::CaseInsensitive) == 0) {
        if (currentUserInterface()
                .askUser(currentMessage(Message::WholeDesktopIntoPackage),
                         currentMessage(Message::UseDesktopFolderTitle), false,
                         {currentMessage(Message::Yes), currentMessage(Message::No)})
                .button != UserAnswer::Yes)
            return false;
    }
    // An existing package is replaced only after the user confirms.
    if (fileExists(package) && !confirmOverwrite(package))
        return false;
    return true;
}

bool canFinishNewGame(LoaderKind loader, const QString &gameCommandLine) {
    // ScummVM needs no command line; any other loader except none needs a non-blank one.
    if (loader == LoaderKind::scummVM)
        return true;
    return loader != LoaderKind::none && !gameCommandLine.trimmed().isEmpty();
}

bool checkNewGame(const NewGameRequest &request, const Catalogue &games) {
    if (request.name.trimmed().isEmpty()) {
        tell(currentMessage(Message::EnterGameName));
        return false;
    }
    // The same rule as canFinishNewGame, with the user told.
    if (request.loader == LoaderKind::none ||
        (request.loader != LoaderKind::scummVM && request.gameCommandLine.trimmed().isEmpty())) {
        tell(currentMessage(Message::EnterGameCommand));
        return false;
    }
    GameHandle existing;
    // A false answer means another game already uses this package, and existing names that game
    // for the message.
    if (!games.checkForExistingGameByInputFile(request.package.trimmed(), existing)) {
        tell(currentMessage(Message::GameAlreadyLinkedToFile) + QLatin1Char(' ') +
             request.package.trimmed() + QStringLiteral(" (") + existing->getName() +
             QStringLiteral(").\n") + currentMessage(Message::ChooseAnotherFile));
        return false;
    }
    // Only an image-type CD-ROM needs an image file; a physical drive does not.
    if (request.usesCdrom && request.cdromType != CdromKind::physicalDrive &&
        request.cdromImageFile.trimmed().isEmpty()) {
        tell(currentMessage(Message::EnterImageToMount));
        return false;
    }
    return true;
}

QStringList scummVMIdentifiers() {
    QStringList ids = builtinScummVMIdentifiers();
    QFile added(ScummvmEmulator::addedGamesFilePath());
    // An unreadable added-games file leaves only the built-in identifiers.
    if (added.open(QIODevice::ReadOnly)) {
        const QStringList lines = QString::fromUtf8(added.readAll()).split(QLatin1Char('\n'));
        for (const QString &line : lines) {
            const QString id = line.trimmed();
            // Each line is trimmed and kept only when it is a valid identifier not already listed,
            // ignoring case.
            if (ScummvmEmulator::isGameIdentifier(id) && !ids.contains(id, Qt::CaseInsensitive))
                ids.append(id);
        }
    }
    std::sort(ids.begin(), ids.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return ids;
}

QList<ConfigurationChoice> configurationChoices(Catalogue &games) {
    QList<ConfigurationChoice> choices;
    QList<GameConfigHandle> &configs = games.getConfigs();
    // The index advances only past a kept entry; removeAt shifts the next entry into place at i.
    for (qsizetype i = 0; i < configs.size();) {
        const GameConfigHandle config = configs.at(i);
        GameHandle owner;
        for (const GameHandle &game : games.getList()) {
            // Owners are matched by exact name, while deleteOrphanFile matches case-insensitively,
            // so an entry differing only in case is dropped from the list but its file stays.
            if (game->getConfigFileName() == config->getName()) {
                owner = game;
                break;
            }
        }
        if (owner) {
            choices.append({owner->getName(), withoutPmr(config->getName())});
            ++i;
            continue;
        }
        deleteOrphanFile(games, *config);
        configs.removeAt(i);
    }
    return choices;
}

const GameConfigFile *findConfiguration(Catalogue &games, const QString &configName) {
    // configName is given without its ending, as configurationChoices lists it.
    const QString wanted = configName + QStringLiteral(".pmr");
    for (const GameConfigHandle &config : games.getConfigs()) {
        if (config->getName() == wanted)
            return config.get();
    }
    return nullptr;
}

void copyParameters(const GameConfigFile &config, NewGameRequest &request) {
    request.loader = config.getLoader();
    request.scummVMGameId = config.getScummVMGameId();
    request.gameCommandLine = config.getGameCommandLine();
    const QString setup = config.getSetupCommandLine();
    // Running setup at first launch is never copied and always starts off.
    request.runSetupAtFirstLaunch = false;
    request.bootable = config.isBootable();
    request.usesCdrom = config.isCdromUsed();
    request.cdromType = config.getCdromType();
    request.cdromImageFile = config.getCdromImageFile();
    // The stored setup text is split into a flag for whether it is a message and the text without
    // its markers.
    request.setupIsMessage = GameConfigFile::isSetupMessage(setup);
    request.setupCommandLine = GameConfigFile::setupTextWithoutMarkers(setup);
}
