#include "catalogue/NewGameBuilder.h"

#include "archive/FolderOperations.h"
#include "catalogue/GamePackage.h"
#include "catalogue/LaunchFiles.h"
#include "catalogue/PackageInfoFile.h"
#include "language/CurrentMessage.h"
#include "language/Message.h"
#include "settings/Settings.h"
#include "util/FilesUtils.h"
#include "util/FoldersUtils.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Names tried for one working folder before the temporary folder is taken
// as unusable.
constexpr int workFolderTries = 1000;

const QString msgboxKeyword = QStringLiteral("__msgbox__");

// A fresh, empty working folder: base, then base_first, base_first+1...
// while a name cannot be freed. Empty when none could be made.
QString makeWorkFolder(const QString &base, int first) {
    const QString temporary = normalizeFolderPath(Settings::instance().getTempPath());
    if (temporary.isEmpty())
        return QString();
    QString folder = temporary + base;
    // A folder that cannot be deleted is passed over for the next name.
    (void)deleteFolder(folder);
    for (int n = first;
         folderExists(folder) || QFileInfo::exists(folder) || QFileInfo(folder).isSymLink(); ++n) {
        if (n - first >= workFolderTries)
            return QString();
        folder = temporary + base + QLatin1Char('_') + QString::number(n);
        (void)deleteFolder(folder);
    }
    if (!createFolderTree(folder))
        return QString();
    folder = normalizeFolderPath(folder);
    return isFolderEmpty(folder) ? folder : QString();
}

void tellBuildFailed() {
    currentUserInterface().showMessage(currentMessage(Message::CannotWritePackage) +
                                           QLatin1Char('\n') +
                                           currentMessage(Message::CheckFreeSpaceAndRights),
                                       QString(), MessageIcon::critical);
}

bool isCancelled(const OperationProgress *progress) {
    return progress != nullptr && progress->isStopped();
}

QString temporarySnapshot() {
    return normalizeFolderPath(Settings::instance().getTempPath()) + QStringLiteral("tmpsnap.jpg");
}

// The snapshot the record will take: the chosen picture copied to the
// temporary folder's tmpsnap.jpg, or no snapshot at all.
void prepareSnapshot(Game &game, const QString &picture) {
    deleteFile(temporarySnapshot());
    if (!picture.trimmed().isEmpty() && fileExists(picture.trimmed()) &&
        QFile::copy(picture.trimmed(), temporarySnapshot()))
        return;
    game.setSnapFileName(QString());
    game.setNoSnapFile();
}

} // namespace

GameHandle makeNewGameRecord(const NewGameRequest &request) {
    auto game = std::make_shared<Game>();
    const QString name = request.name.trimmed();
    game->setName(name);
    game->setId(name);
    // Trimmed first: blank lines at the ends would stay as markers.
    game->setDescription(storedDescription(request.description.trimmed()));
    game->setLoader(request.loader);
    const bool scummVM = request.loader == LoaderKind::scummVM;
    game->setGameCommandLine(scummVM ? QString() : request.gameCommandLine);
    // A setup left empty becomes the message "Setup non disponibile".
    bool isMessage = request.setupIsMessage;
    QString setup = request.setupCommandLine;
    if (setup.trimmed().isEmpty()) {
        isMessage = true;
        setup = currentMessage(Message::NoSetupAvailable);
    }
    game->setSetupCommandLine(isMessage ? msgboxKeyword + QLatin1Char(' ') + setup : setup);
    game->setBootableStatus(request.bootable);
    game->setRunSetupAtFirstLaunch(request.runSetupAtFirstLaunch && !isMessage);
    game->setScummVMGameId(scummVM ? request.scummVMGameId : QString());
    if (!request.usesCdrom) {
        game->setCdromStatus(false);
        game->setCdromImageFile(QString());
        game->setCdromType(CdromKind::physicalDrive);
    } else {
        game->setCdromStatus(true);
        game->setCdromType(request.cdromType);
        game->setCdromImageFile(request.cdromType == CdromKind::physicalDrive
                                    ? QString()
                                    : request.cdromImageFile.trimmed());
    }
    game->setInputFile(request.package.trimmed());
    return game;
}

GameHandle buildNewGame(const NewGameRequest &request, Catalogue &games,
                        OperationProgress *progress) {
    UserInterface &ui = currentUserInterface();
    const QString package = request.package.trimmed();
    const bool fromZip = request.sourceKind == GameSourceKind::zipFile;
    const QString source = fromZip ? request.source.trimmed() : normalizeFolderPath(request.source);

    GameHandle game = makeNewGameRecord(request);
    prepareSnapshot(*game, request.picture);
    // The snapshot and the configuration file are written now: the package
    // information file takes the picture from Snaps/. A configuration file
    // that cannot be written stops the build; refresh has told the user.
    if (!game->refresh()) {
        game->deleteSnapshotFile();
        deleteFile(temporarySnapshot());
        return nullptr;
    }

    ui.progressSetCancelStr(currentMessage(Message::Cancel));
    ui.progressSetCancelHandler(progress);

    bool good = true;
    QString packed = source;
    QString work;
    if (fromZip) {
        work = makeWorkFolder(QStringLiteral("tmp_game2"), 21);
        good = !work.isEmpty();
        if (good) {
            ui.progressSetMode(currentMessage(Message::Extracting));
            GamePackage reader;
            reader.setPath(source);
            good = (reader.OpenZip() && reader.extractAll(work, progress)) || isCancelled(progress);
            ui.progressForceUnload();
        }
        packed = work;
    }
    const QString info = good && !isCancelled(progress)
                             ? makeWorkFolder(QStringLiteral("tmp_game3"), 31)
                             : QString();
    bool reported = false;
    if (good && !isCancelled(progress)) {
        good = !info.isEmpty() && folderExists(packed) && writePackageInfoFile(*game, info);
        if (good) {
            ui.progressSetCancelStr(currentMessage(Message::Cancel));
            ui.progressSetCancelHandler(progress);
            // zipToFile reports its own failures.
            good = zipFolder(packed, package, info, launchFileNames(), QString(), progress);
            reported = !good;
        }
    }
    ui.progressForceUnload();
    ui.progressSetCancelHandler(nullptr);
    // Working folders left behind are freed by the next build (makeWorkFolder).
    if (!work.isEmpty())
        (void)deleteFolder(work);
    if (!info.isEmpty())
        (void)deleteFolder(info);

    const bool cancelled = isCancelled(progress);
    if (!good || cancelled || !fileExists(package)) {
        if (!cancelled && !reported)
            tellBuildFailed();
        game->deleteSnapshotFile();
        game->deleteConfigFile();
        deleteFile(temporarySnapshot());
        return nullptr;
    }

    Settings &config = Settings::instance();
    config.setLastGameSourcePath(getParentFolder(source));
    config.setLastGameOutputPath(getParentFolder(package));
    game->setInstallStatus(false);
    game->setInstallFolder(QString());
    games.shown().setImportMarkAtEnd();
    games.addGame(game);
    games.shown().chooseNewestAddition(ShownList::RowChoice::KeepCurrentGame);
    games.getConfigs().append(game->configFile());
    return game;
}
