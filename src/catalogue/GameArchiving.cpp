#include "catalogue/GameArchiving.h"

#include "archive/DiskFolder.h"
#include "archive/FolderOperations.h"
#include "archive/PackageDirectory.h"
#include "catalogue/Game.h"
#include "catalogue/GamePackage.h"
#include "catalogue/LaunchFiles.h"
#include "catalogue/PackageInfoFile.h"
#include "language/CurrentMessage.h"
#include "language/Message.h"
#include "platform/LogCategories.h"
#include "platform/UserInterface.h"
#include "settings/Settings.h"
#include "storage/StoredFormat.h"
#include "util/FilesUtils.h"
#include "util/FoldersUtils.h"

#include <QFileInfo>

namespace {

const QString packageInfo = QString::fromLatin1(packageInfoFileName);

// Working folders of updateInputFile: "tmp_game", then "tmp_game_11",
// "tmp_game_12"... when a name cannot be freed. Past this many names the
// temporary folder is not usable.
constexpr int workFolderTries = 1000;

void tellArchiveFailed() {
    currentUserInterface().showMessage(currentMessage(Message::CannotWritePackage) +
                                           QLatin1Char('\n') +
                                           currentMessage(Message::CheckFreeSpaceAndRights),
                                       QString(), MessageIcon::critical);
}

// A fresh, empty working folder in the temporary folder; empty text when
// none could be made.
QString chooseWorkFolder() {
    const QString temporary = normalizeFolderPath(Settings::instance().getTempPath());
    if (temporary.isEmpty())
        return QString();
    QString folder = temporary + QStringLiteral("tmp_game");
    // A folder that cannot be deleted is passed over for the next name.
    (void)deleteFolder(folder);
    for (int n = 11; folderExists(folder) || fileExists(folder); ++n) {
        if (n - 11 >= workFolderTries)
            return QString();
        folder = temporary + QStringLiteral("tmp_game_") + QString::number(n);
        (void)deleteFolder(folder);
    }
    if (!createFolderTree(folder))
        return QString();
    folder = normalizeFolderPath(folder);
    return isFolderEmpty(folder) ? folder : QString();
}

// True when the folder, as written, is a link itself.
bool isLinkedFolder(const QString &folder) {
    QString path = folder;
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return QFileInfo(path).isSymLink();
}

} // namespace

GameArchiving::GameArchiving(Game &game) : m_game(game) {}

bool GameArchiving::packInstallFolder(const QString &infoFolder, const QString &package,
                                      const QString &reused) {
    const QString folder = normalizeFolderPath(m_game.getInstallFolder());
    UserInterface &ui = currentUserInterface();
    // No folder: nothing to pack, and nowhere to write the information file.
    if (folder.isEmpty() || !folderExists(folder)) {
        ui.showMessage(currentMessage(Message::InstallFolderMissing), QString(),
                       MessageIcon::warning);
        return false;
    }
    // A game may have put a link in place of its own folder: packing would
    // follow it into whatever it names (the home folder, say).
    if (isLinkedFolder(folder)) {
        ui.showMessage(currentMessage(Message::InstallFolderIsLink) + QLatin1Char('\n') + folder,
                       QString(), MessageIcon::warning);
        return false;
    }
    const QString info = infoFolder.trimmed().isEmpty() ? folder : normalizeFolderPath(infoFolder);
    if (!writePackageInfoFile(m_game, info)) {
        // Nothing was packed: the old package stays as it was.
        tellArchiveFailed();
        return false;
    }
    ui.progressSetCancelStr(QString());
    // The launch files are left out of the package rather than moved away
    // and back: they never leave the install folder, whatever happens. What
    // did not change since the game's package was written is copied from
    // it, not compressed again.
    qCInfo(logArchive).noquote() << "archiving" << m_game.getName() << "from" << folder << "into"
                                 << package;
    const bool packed = zipFolder(folder, package, info, launchFileNames(), reused);
    qCInfo(logArchive).noquote() << m_game.getName() << (packed ? "archived" : "not archived");
    if (info == folder)
        deleteFile(folder + packageInfo);
    return packed;
}

bool GameArchiving::zipInstallFolder(const QString &infoFolder) {
    const QString package = m_game.getInputFile();
    return packInstallFolder(infoFolder, package, package);
}

bool GameArchiving::zipInstallFolderInto(const QString &package) {
    return packInstallFolder(QString(), package, m_game.getInputFile());
}

bool GameArchiving::updateInputFile() {
    const QString package = m_game.getInputFile();
    if (package.trimmed().isEmpty() || !fileExists(package))
        return false;
    const QString work = chooseWorkFolder();
    if (work.isEmpty()) {
        tellArchiveFailed();
        return false;
    }
    bool extracted = false;
    {
        GamePackage reader;
        reader.setPath(package);
        extracted = reader.OpenZip() && reader.extractAll(work);
    }
    bool packed = false;
    if (extracted) {
        if (writePackageInfoFile(m_game, work)) {
            currentUserInterface().progressSetCancelStr(QString());
            // The new information file goes first; an old one under another
            // spelling and launch files that the package carried stay out.
            packed = zipFolder(work, package, work, launchFileNames(), package);
        } else {
            tellArchiveFailed();
        }
    }
    // A working folder left behind is freed by the next archive
    // (chooseWorkFolder).
    (void)deleteFolder(work);
    return packed;
}

bool GameArchiving::hasChangesSinceInstall() {
    if (!m_game.isInstalled())
        return false;
    const QString folder = normalizeFolderPath(m_game.getInstallFolder());
    if (folder.isEmpty() || !folderExists(folder))
        return false;
    DiskFolder tree;
    tree.setPath(folder);
    QStringList files;
    tree.getFiles(files);

    // Without a readable package every file of the folder is its only copy.
    PackageDirectory package;
    const QString packagePath = m_game.getInputFile();
    const bool opened = fileExists(packagePath) && package.open(packagePath);
    const QStringList launchFiles = launchFileNames();
    for (const QString &file : std::as_const(files)) {
        const bool atRoot = !file.contains(QLatin1Char('/'));
        if (atRoot &&
            (launchFiles.contains(file) || file.compare(packageInfo, Qt::CaseInsensitive) == 0))
            continue;
        PackageDirectory::Entry packed;
        if (!opened || !package.find(file, packed) ||
            !PackageDirectory::fileMatches(folder + file, packed))
            return true;
    }
    return false;
}
