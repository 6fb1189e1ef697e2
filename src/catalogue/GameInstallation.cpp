#include "catalogue/GameInstallation.h"

#include "archive/FolderOperations.h"
#include "catalogue/Game.h"
#include "catalogue/GamePackage.h"
#include "catalogue/InstallFolderGuard.h"
#include "language/CurrentMessage.h"
#include "language/Message.h"
#include "platform/LogCategories.h"
#include "platform/UserInterface.h"
#include "settings/Settings.h"
#include "storage/StoredFormat.h"
#include "util/FilesUtils.h"
#include "util/FoldersUtils.h"

#include <QDir>

namespace {

// Opens the package and extracts all of it into folder; infoName receives
// the name under which the package information file is unpacked.
bool extractPackage(const QString &package, const QString &folder, QString *infoName,
                    OperationProgress *progress) {
    const QString destination = normalizeFolderPath(folder);
    if (destination.isEmpty())
        return false;
    GamePackage reader;
    reader.setPath(package);
    if (!reader.OpenZip())
        return false;
    if (infoName != nullptr)
        *infoName = reader.getInfoEntryName();
    return reader.extractAll(destination, progress);
}

} // namespace

GameInstallation::GameInstallation(Game &game) : m_game(game) {}

bool GameInstallation::extractFiles(const QString &folder) {
    return extractPackage(m_game.getInputFile(), folder, nullptr, nullptr);
}

bool GameInstallation::install(OperationProgress *progress) {
    const QString folder = normalizeFolderPath(m_game.getInstallFolder());
    QString infoName;
    qCInfo(logInstall).noquote() << "installing" << m_game.getName() << "from"
                                 << m_game.getInputFile() << "into" << folder;
    const bool extracted = extractPackage(m_game.getInputFile(), folder, &infoName, progress);
    qCInfo(logInstall).noquote() << m_game.getName() << (extracted ? "installed" : "not installed");
    if (extracted)
        m_game.setInstallStatus(true);
    // The information file is the package's, not the game's: it goes, under
    // the name it has in the package, whether or not the rest came out.
    if (!folder.isEmpty()) {
        deleteFile(folder + (infoName.isEmpty() ? QLatin1String(packageInfoFileName) : infoName));
    }
    return extracted;
}

bool GameInstallation::uninstall() {
    const QString folder = m_game.getInstallFolder();
    bool removed = false;
    if (!folder.trimmed().isEmpty()) {
        if (isKeptInstallFolder(folder, m_game.getInputFile())) {
            // The game's files cannot be told from what else is there.
            currentUserInterface().showMessage(currentMessage(Message::WillNeverDelete) +
                                                   QLatin1Char(' ') + folder +
                                                   QStringLiteral("..."),
                                               m_game.getName(), MessageIcon::warning);
        } else {
            removed = deleteFolder(folder) || !QFileInfo::exists(folder);
            // A protected folder was refused with its own message already.
            if (!removed && !isProtectedFolder(folder))
                currentUserInterface().showMessage(currentMessage(Message::CannotDeleteFolder) +
                                                       QLatin1Char(' ') + folder,
                                                   m_game.getName(), MessageIcon::warning);
            // The parent goes when this was its last game, unless the guarded
            // delete protects it (an empty Desktop stays).
            const QString parent = getParentFolder(normalizeFolderPath(folder));
            if (removed && !parent.isEmpty() && !isProtectedFolder(parent))
                QDir().rmdir(parent);
        }
    }
    qCInfo(logInstall).noquote() << m_game.getName()
                                 << (removed ? "uninstalled from" : "not removed from") << folder;
    m_game.setInstallStatus(false);
    m_game.setInstallFolder(QString());
    return removed;
}
