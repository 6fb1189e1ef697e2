// Archiving: bringing an installed game's files, or only its information,
// back into a package.
#include "catalogue/Game.h"

#include "archive/FolderOperations.h"
#include "catalogue/GamePackage.h"
#include "catalogue/LaunchFiles.h"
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

bool Game::packInstallFolder(const QString &infoFolder, const QString &package,
                             const QString &reused) {
    const QString folder = normalizeFolderPath(getInstallFolder());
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
    if (!writePackageInfoFile(info)) {
        // Nothing was packed: the old package stays as it was.
        tellArchiveFailed();
        return false;
    }
    ui.progressSetCancelStr(QString());
    // The launch files are left out of the package rather than moved away
    // and back: they never leave the install folder, whatever happens. What
    // did not change since the game's package was written is copied from
    // it, not compressed again.
    qCInfo(logArchive).noquote() << "archiving" << m_name << "from" << folder << "into" << package;
    const bool packed = zipFolder(folder, package, info, launchFileNames(), reused);
    qCInfo(logArchive).noquote() << m_name << (packed ? "archived" : "not archived");
    if (info == folder)
        deleteFile(folder + packageInfo);
    return packed;
}

bool Game::zipInstallFolder(const QString &infoFolder) {
    const QString package = getInputFile();
    return packInstallFolder(infoFolder, package, package);
}

bool Game::zipInstallFolderInto(const QString &package) {
    return packInstallFolder(QString(), package, getInputFile());
}

bool Game::updateInputFile() {
    const QString package = getInputFile();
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
        if (writePackageInfoFile(work)) {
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
