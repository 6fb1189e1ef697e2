/*
 * Wraps a package file and an extractor that is created on first use. isValid opens the zip, finds
 * the information entry, clears the earlier package's leftovers from the temporary folder, unpacks
 * there for selection and reads the information into m_newGame. extractAll works only on a zip
 * that is already open, so isValid or OpenZip must come first. reloadInfo repeats isValid and can
 * also rewrite the game's configuration file.
 */
#include "catalogue/zipGameClass.h"

#include "archive/zipExtractionClass.h"
#include "catalogue/gameClass.h"
#include "catalogue/packageInfoFile.h"
#include "platform/userInterface.h"
#include "settings/globalConfig.h"
#include "util/filesUtils.h"
#include "util/foldersUtils.h"

namespace {

const QString packageInfo = QString::fromLatin1(packageInfoFileName);

QString temporaryFolder() {
    return normalizeFolderPath(globalConfig::instance().getTempPath());
}

} // namespace

zipGameClass::zipGameClass() = default;

zipGameClass::~zipGameClass() = default;

void zipGameClass::setPath(const QString &path) {
    m_file.setPath(path);
}

zipExtractionClass *zipGameClass::getExtractor() {
    if (!m_extractor)
        m_extractor = std::make_unique<zipExtractionClass>();
    return m_extractor.get();
}

// Exactly ".zip": "Game.ZIP" is not a package.
bool zipGameClass::hasZipExtension() const {
    // The comparison is case-sensitive, so only a lowercase ".zip" extension is accepted.
    return m_file.getPath().endsWith(QLatin1String(".zip"), Qt::CaseSensitive);
}

bool zipGameClass::OpenZip() {
    if (!m_file.isPathSet())
        return false;
    return getExtractor()->OpenZip(m_file.getPath());
}

bool zipGameClass::isValid(bool importMode) {
    if (!m_file.isPathSet()) {
        currentUserInterface().showMessage(
            QStringLiteral("Directory NON allocata, richiamare la init"), QStringLiteral("Pelmaro"),
            messageIcon::none);
        return false;
    }
    if (!m_file.exists() || !hasZipExtension())
        return false;
    zipExtractionClass *extractor = getExtractor();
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
    // Both spellings of the information file are deleted, because the entry may be unpacked under
    // a different case than packageInfo.
    deleteFile(temp + packageInfo);
    deleteFile(temp + m_infoEntryName);
    deleteFile(temp + QStringLiteral("tmpsnap.jpg"));
    if (!extractor->extractForSelection(temp, importMode))
        return false;
    return readPackageInfo(temp + m_infoEntryName);
}

// When isValid has not run yet but the zip is open, the name is looked up once and cached.
QString zipGameClass::getInfoEntryName() {
    if (m_infoEntryName.isEmpty() && m_extractor && m_extractor->isZipOpened() &&
        m_extractor->isPresent(packageInfo))
        m_infoEntryName = m_extractor->getPresentName();
    return m_infoEntryName;
}

bool zipGameClass::readPackageInfo(const QString &path) {
    std::unique_ptr<gameClass> game = readPackageInfoFile(path, m_file.getPath());
    if (!game)
        return false;
    m_newGame = std::move(game);
    return true;
}

bool zipGameClass::extractAll(const QString &destination, const cancelList *cancel) {
    if (!m_extractor || !m_extractor->isZipOpened())
        return false;
    // The cancel list is set only for the duration of this extraction and cleared afterwards, so
    // later extractions do not use it.
    m_extractor->setCancelList(cancel);
    const bool extracted = m_extractor->extractForInstall(destination, false);
    m_extractor->setCancelList(nullptr);
    return extracted;
}

bool zipGameClass::reloadInfo(bool pictureOnly) {
    if (!isValid(false))
        return false;
    if (pictureOnly)
        return true;
    // A failed isValid returns before this point, so m_newGame has just been read from the
    // package.
    m_newGame->refreshConfigFile();
    return m_newGame->dumpConfigFile();
}
