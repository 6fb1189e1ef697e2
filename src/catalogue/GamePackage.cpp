#include "catalogue/GamePackage.h"

#include "archive/ZipExtractor.h"
#include "catalogue/Game.h"
#include "catalogue/PackageInfoFile.h"
#include "platform/UserInterface.h"
#include "settings/Settings.h"
#include "util/FilesUtils.h"
#include "util/FoldersUtils.h"

namespace {

const QString packageInfo = QString::fromLatin1(packageInfoFileName);

QString temporaryFolder() {
    return normalizeFolderPath(Settings::instance().getTempPath());
}

} // namespace

GamePackage::GamePackage() = default;

GamePackage::~GamePackage() = default;

void GamePackage::setPath(const QString &path) {
    m_file.setPath(path);
}

ZipExtractor *GamePackage::getExtractor() {
    if (!m_extractor)
        m_extractor = std::make_unique<ZipExtractor>();
    return m_extractor.get();
}

// Exactly ".zip": "Game.ZIP" is not a package.
bool GamePackage::hasZipExtension() const {
    return m_file.getPath().endsWith(QLatin1String(".zip"), Qt::CaseSensitive);
}

bool GamePackage::OpenZip() {
    if (!m_file.isPathSet())
        return false;
    return getExtractor()->OpenZip(m_file.getPath());
}

bool GamePackage::isValid(bool importMode) {
    if (!m_file.isPathSet()) {
        currentUserInterface().showMessage(
            QStringLiteral("Directory NON allocata, richiamare la init"), QStringLiteral("Pelmaro"),
            MessageIcon::none);
        return false;
    }
    if (!m_file.exists() || !hasZipExtension())
        return false;
    ZipExtractor *extractor = getExtractor();
    if (!extractor->OpenZip(m_file.getPath()))
        return false;
    if (!extractor->isPresent(packageInfo))
        return false;
    // The entry is found ignoring case and unpacked under the name it has
    // ("PELMARO.DAT"): that is the file to read.
    m_infoEntryName = extractor->getPresentName();

    // What an earlier package left in the temporary folder must not pass
    // for this one's: its information file (a skipped entry is not
    // unpacked) and its picture (this package may have none).
    const QString temp = temporaryFolder();
    if (temp.isEmpty())
        return false;
    deleteFile(temp + packageInfo);
    deleteFile(temp + m_infoEntryName);
    deleteFile(temp + QStringLiteral("tmpsnap.jpg"));
    if (!extractor->extractForSelection(temp, importMode))
        return false;
    return readPackageInfo(temp + m_infoEntryName);
}

QString GamePackage::getInfoEntryName() {
    if (m_infoEntryName.isEmpty() && m_extractor && m_extractor->isZipOpened() &&
        m_extractor->isPresent(packageInfo))
        m_infoEntryName = m_extractor->getPresentName();
    return m_infoEntryName;
}

bool GamePackage::readPackageInfo(const QString &path) {
    std::unique_ptr<Game> game = readPackageInfoFile(path, m_file.getPath());
    if (!game)
        return false;
    m_newGame = std::move(game);
    return true;
}

bool GamePackage::extractAll(const QString &destination, OperationProgress *progress) {
    if (!m_extractor || !m_extractor->isZipOpened())
        return false;
    m_extractor->setProgress(progress);
    const bool extracted = m_extractor->extractForInstall(destination, false);
    m_extractor->setProgress(nullptr);
    return extracted;
}

bool GamePackage::reloadInfo(bool pictureOnly) {
    if (!isValid(false))
        return false;
    if (pictureOnly)
        return true;
    m_newGame->refreshConfigFile();
    return m_newGame->dumpConfigFile();
}
