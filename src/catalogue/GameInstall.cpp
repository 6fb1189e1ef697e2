// The game record's own install methods: extracting its package into its
// install folder, deleting that folder, and the per-game files in the main
// folder that go with the record.
#include "catalogue/Game.h"

#include "archive/FolderOperations.h"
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
bool extractPackage(const QString &package, const QString &folder, QString *infoName) {
    const QString destination = normalizeFolderPath(folder);
    if (destination.isEmpty())
        return false;
    GamePackage reader;
    reader.setPath(package);
    if (!reader.OpenZip())
        return false;
    if (infoName != nullptr)
        *infoName = reader.getInfoEntryName();
    return reader.extractAll(destination);
}

// A name stored in the main configuration file is only ever a file of the
// folder it names: no separators, no "." or "..".
bool isPlainFileName(const QString &name) {
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\')) && name != QLatin1String(".") &&
           name != QLatin1String("..");
}

} // namespace

bool Game::extractFiles(const QString &folder) {
    return extractPackage(getInputFile(), folder, nullptr);
}

bool Game::install() {
    const QString folder = normalizeFolderPath(getInstallFolder());
    QString infoName;
    qCInfo(logInstall).noquote() << "installing" << m_name << "from" << getInputFile() << "into"
                                 << folder;
    const bool extracted = extractPackage(getInputFile(), folder, &infoName);
    qCInfo(logInstall).noquote() << m_name << (extracted ? "installed" : "not installed");
    if (extracted)
        m_installed = true;
    // The information file is the package's, not the game's: it goes, under
    // the name it has in the package, whether or not the rest came out.
    if (!folder.isEmpty()) {
        deleteFile(folder + (infoName.isEmpty() ? QLatin1String(packageInfoFileName) : infoName));
    }
    return extracted;
}

bool Game::uninstall() {
    const QString folder = getInstallFolder();
    bool removed = false;
    if (!folder.trimmed().isEmpty()) {
        if (isKeptInstallFolder(folder, getInputFile())) {
            // The game's files cannot be told from what else is there.
            currentUserInterface().showMessage(currentMessage(Message::WillNeverDelete) +
                                                   QLatin1Char(' ') + folder +
                                                   QStringLiteral("..."),
                                               m_name, MessageIcon::warning);
        } else {
            removed = deleteFolder(folder) || !QFileInfo::exists(folder);
            // A protected folder was refused with its own message already.
            if (!removed && !isProtectedFolder(folder))
                currentUserInterface().showMessage(currentMessage(Message::CannotDeleteFolder) +
                                                       QLatin1Char(' ') + folder,
                                                   m_name, MessageIcon::warning);
            // The parent goes when this was its last game, unless the guarded
            // delete protects it (an empty Desktop stays).
            const QString parent = getParentFolder(normalizeFolderPath(folder));
            if (removed && !parent.isEmpty() && !isProtectedFolder(parent))
                QDir().rmdir(parent);
        }
    }
    qCInfo(logInstall).noquote() << m_name << (removed ? "uninstalled from" : "not removed from")
                                 << folder;
    m_installed = false;
    m_installFolder.clear();
    return removed;
}

void Game::deleteSnapshotFile() {
    if (isPlainFileName(m_snapFileName))
        deleteFile(Settings::instance().getHardDiskPelmaroPath() + QStringLiteral("Snaps/") +
                   m_snapFileName);
}

void Game::deleteConfigFile() {
    const QString name = getConfigFileName();
    if (isPlainFileName(name))
        deleteFile(Settings::instance().getHardDiskPelmaroConfigPath() + QStringLiteral("Games/") +
                   name);
}
