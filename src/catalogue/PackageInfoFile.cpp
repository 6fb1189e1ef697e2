#include "catalogue/PackageInfoFile.h"

#include "archive/FolderOperations.h"
#include "catalogue/Game.h"
#include "catalogue/GameLaunch.h"
#include "launch/DosboxConfigFile.h"
#include "platform/Windows1252.h"
#include "settings/Settings.h"
#include "storage/FileScrambler.h"
#include "util/FilesUtils.h"
#include "util/FoldersUtils.h"
#include "util/StringsUtils.h"
#include "util/Utils.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString crLf = QStringLiteral("\r\n");
constexpr int gameLineCount = 11;

} // namespace

QByteArray buildPackageInfoBytes(Game &game, const QByteArray &dosboxFile,
                                 const QByteArray &picture) {
    const QStringList lines = {
        game.getName(),
        storedDescription(game.getDescription()),
        loaderText(game.getLoader()),
        game.getGameCommandLine(),
        game.getSetupCommandLine(),
        game.getScummVMGameId(),
        booleanToText(game.isBootable()),
        booleanToText(game.isCdromUsed()),
        cdromKindText(game.getCdromType()),
        game.getCdromImageFile(),
        booleanToText(game.isSetupRequestedAtFirstLaunch()),
    };
    QString partOne;
    for (const QString &line : lines)
        partOne += line + crLf;

    const QByteArray separator(packageInfoSeparator);
    QByteArray bytes = windows1252::encodeText(partOne);
    bytes += separator;
    bytes += dosboxFile;
    bytes += separator;
    bytes += picture;
    return bytes;
}

bool writePackageInfoFile(Game &game, const QString &folder) {
    // No folder must not mean the current directory.
    if (folder.trimmed().isEmpty())
        return false;
    const QString target = normalizeFolderPath(folder) + QLatin1String(packageInfoFileName);
    // An old file never stays behind in place of the new one.
    if (QFileInfo::exists(target) && !QFile::remove(target))
        return false;

    QByteArray dosboxFile;
    if (game.getLoader() == LoaderKind::dosbox) {
        if (!GameLaunch(game).createOrUpdateDosboxFile(folder))
            return false;
        if (!readWholeFile(normalizeFolderPath(folder) + QLatin1String(dosboxConfigFileName),
                           dosboxFile))
            return false;
        // The package carries the settings as they are in the file now.
        game.configFile()->setAdditionalInfo(
            dosboxSettingsLines(windows1252::toUnicode(dosboxFile), false));
    }

    // Only a snapshot of Snaps/ goes into a package the user may share.
    QByteArray picture;
    const QString snapshot = game.getSnapFilePath();
    if (!snapshot.isEmpty() && fileExists(snapshot) && !readWholeFile(snapshot, picture))
        return false;

    return writeFileAtomically(target, scrambled(buildPackageInfoBytes(game, dosboxFile, picture)));
}

std::unique_ptr<Game> readPackageInfoFile(const QString &path, const QString &packagePath,
                                          const QString &pictureFile) {
    QByteArray bytes;
    if (!fileExists(path) || !readWholeFile(path, bytes))
        return nullptr;
    unscrambleBytes(bytes);

    // Worked on as bytes: the picture after the second separator must come
    // out exactly as it went in.
    const QByteArray separator(packageInfoSeparator);
    const qsizetype first = bytes.indexOf(separator);
    if (first < 0)
        return nullptr;
    const qsizetype partTwoStart = first + separator.size();
    const qsizetype second = bytes.indexOf(separator, partTwoStart);
    const QByteArray partOne = bytes.left(first);
    const QByteArray partTwo =
        second < 0 ? bytes.mid(partTwoStart) : bytes.mid(partTwoStart, second - partTwoStart);

    const QStringList lines = splitText(windows1252::decodeText(partOne), crLf);
    if (lines.size() < gameLineCount)
        return nullptr;
    CdromKind cdromType = CdromKind::physicalDrive;
    if (!cdromKindFromText(lines.at(8), cdromType))
        return nullptr;

    auto game = std::make_unique<Game>();
    game->setId(lines.at(0));
    game->setInputFile(packagePath);
    game->setName(lines.at(0));
    game->setDescription(lines.at(1));
    game->setLoader(loaderFromText(lines.at(2)));
    game->setGameCommandLine(lines.at(3));
    game->setSetupCommandLine(lines.at(4));
    game->setScummVMGameId(lines.at(5));
    game->setBootableStatus(textToBoolean(lines.at(6)));
    game->setCdromStatus(textToBoolean(lines.at(7)));
    game->setCdromType(cdromType);
    game->setCdromImageFile(storedPath(lines.at(9)));
    game->setRunSetupAtFirstLaunch(textToBoolean(lines.at(10)));

    if (game->getLoader() == LoaderKind::dosbox && !partTwo.isEmpty())
        game->configFile()->setAdditionalInfo(
            dosboxSettingsLines(windows1252::toUnicode(partTwo), false));

    if (second >= 0) {
        const qsizetype pictureStart = second + separator.size();
        if (pictureStart < bytes.size()) {
            const QString target = pictureFile.isEmpty() ? Settings::instance().getTempPath() +
                                                               QStringLiteral("tmpsnap.jpg")
                                                         : pictureFile;
            deleteFile(target);
            // A picture that cannot be written leaves the game without a
            // snapshot (the user is told); the package itself is still good.
            // An old picture that could not be removed is not appended to.
            if (!fileExists(target))
                (void)writeBytesToFile(bytes.mid(pictureStart), target, false);
        }
    }
    return game;
}
