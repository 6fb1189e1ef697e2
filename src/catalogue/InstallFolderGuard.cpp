#include "catalogue/InstallFolderGuard.h"

#include "archive/FolderOperations.h"
#include "settings/Settings.h"
#include "util/FoldersUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

// The comparable forms of a path: as written, without "." and "..", and
// with links resolved when it exists; normalised as folders, case folded.
QStringList spellings(const QString &path) {
    QStringList forms;
    const QString normal = normalizeFolderPath(path);
    if (normal.isEmpty())
        return forms;
    const QString clean = QDir::cleanPath(normal);
    forms << normal << normalizeFolderPath(clean);
    const QString canonical = QFileInfo(clean).canonicalFilePath();
    if (!canonical.isEmpty())
        forms << normalizeFolderPath(canonical);
    for (QString &form : forms)
        form = form.toCaseFolded();
    forms.removeDuplicates();
    return forms;
}

QStringList programFolders() {
    const Settings &config = Settings::instance();
    static const char *const own[] = {
        "Data/InstalledGames/", "Data/ZipGames/", "Data/Emulators/", "Config/", "Snaps/", "Temp/"};
    QStringList folders;
    for (const QString &root :
         {config.getHardDiskPelmaroPath(), config.getPelmaroExecutablePath()}) {
        if (normalizeFolderPath(root).isEmpty())
            continue;
        for (const char *folder : own)
            folders << normalizeFolderPath(root) + QLatin1String(folder);
    }
    folders << config.getHardDiskPelmaroConfigPath() << config.getTempPath();
    return folders;
}

// True when one of the folder's forms is the kept path or one of its
// ancestors (forms end in "/", so "/games/doom/" holds no "/games/doom2.zip").
bool holds(const QStringList &folderForms, const QString &kept) {
    for (const QString &keptForm : spellings(kept)) {
        for (const QString &form : folderForms) {
            if (keptForm.startsWith(form))
                return true;
        }
    }
    return false;
}

} // namespace

bool isKeptInstallFolder(const QString &folder, const QString &packagePath) {
    const QStringList forms = spellings(folder);
    // A relative or drive-lettered folder would be resolved against whatever
    // the current folder happens to be.
    if (forms.isEmpty() || hasDriveLetter(folder) ||
        QDir::isRelativePath(normalizeFolderPath(folder)) || isProtectedFolder(folder))
        return true;
    for (const QString &own : programFolders()) {
        if (!own.trimmed().isEmpty() && holds(forms, own))
            return true;
    }
    // A package is a file: its folder form ends in "/" after its name.
    return !packagePath.trimmed().isEmpty() && holds(forms, packagePath);
}
