#include "catalogue/SnapshotRenamer.h"

#include "archive/FolderOperations.h"
#include "catalogue/Game.h"
#include "settings/Settings.h"
#include "util/FilesUtils.h"
#include "util/FoldersUtils.h"
#include "util/PlainFileName.h"
#include "util/StringsUtils.h"
#include "util/Utils.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Copies source over target (replacing it); false when nothing was copied.
bool copyReplacing(const QString &source, const QString &target) {
    if (QFileInfo(target).isFile() && !QFile::remove(target))
        return false;
    return QFile::copy(source, target);
}

} // namespace

SnapshotRenamer::SnapshotRenamer()
    : m_snaps(Settings::instance().getHardDiskPelmaroPath() + QStringLiteral("Snaps/")),
      m_workFolder(m_snaps + QStringLiteral("tmp/")),
      m_parked(m_workFolder + QStringLiteral("tmp_tmp.jpg")) {
    // Pictures are parked in the program's own folder, never through a link.
    // A link that stays makes parking fail, and the picture keeps its name.
    if (QFileInfo(m_workFolder.chopped(1)).isSymLink())
        (void)deleteFolder(m_workFolder);
    m_parkedStays = fileExists(m_parked);
    m_listing = FolderListing(m_snaps);
}

SnapshotRenamer::~SnapshotRenamer() {
    // The guarded delete: a link in place of the work folder goes, what it
    // points at stays. A picture that found no way back stays parked.
    if (m_workFolderMade && !fileExists(m_parked))
        (void)deleteFolder(m_workFolder);
}

bool SnapshotRenamer::isFile(const QString &name) const {
    // The file checks take blanks around a name away; the listing holds
    // names as they are.
    if (!m_listing.readable() || name != trimSpaces(name))
        return fileExists(m_snaps + name);
    return m_listing.holdsFile(name);
}

bool SnapshotRenamer::isTaken(const QString &candidate, const QString &current) const {
    if (candidate == current)
        return false;
    if (!m_listing.readable() || !candidate.startsWith(m_snaps))
        return QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink();
    return m_listing.holds(candidate.mid(m_snaps.size()));
}

bool SnapshotRenamer::renameInFolder(const QString &from, const QString &to) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) ==
        0)
        return true;
    // A file system without the flag: the name was free a moment ago.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    struct stat status {};
    return ::lstat(target.constData(), &status) != 0 && errno == ENOENT &&
           ::rename(source.constData(), target.constData()) == 0;
}

SnapshotRenamer::Outcome SnapshotRenamer::rename(Game &game) {
    const QString name = game.getSnapFileName();
    // Nothing to move: no picture.
    if (!isPlainFileName(name) || !isFile(name))
        return Outcome::unchanged;
    // A game marked as having no picture keeps this one's name.
    if (game.isNoSnapFileSet()) {
        game.setSnapFileName(name);
        return Outcome::unchanged;
    }
    const QString current = m_snaps + name;
    const QString chosen =
        freeFileNameAmong(m_snaps + safeFileName(game.getName()), QStringLiteral("jpg"),
                          [&](const QString &candidate) { return isTaken(candidate, current); });
    // The picture has its name already.
    if (chosen == current)
        return Outcome::unchanged;
    const QString chosenName = QFileInfo(chosen).fileName();
    if (!isPlainFileName(chosenName) || !chosen.startsWith(m_snaps))
        return Outcome::failed;
    if (renameInFolder(current, chosen)) {
        m_listing.remove(name);
        m_listing.add(chosenName, true);
        game.setSnapFileName(chosenName);
        ++m_renamed;
        return Outcome::renamed;
    }
    return moveByCopy(game, name);
}

SnapshotRenamer::Outcome SnapshotRenamer::moveByCopy(Game &game, const QString &name) {
    if (m_parkedStays)
        return Outcome::failed;
    if (!m_workFolderMade) {
        if (!createFolderTree(m_workFolder))
            return Outcome::failed;
        m_workFolderMade = true;
    }
    const QString current = m_snaps + name;
    // The picture leaves its old name only once it is safely parked.
    bool renamed = copyReplacing(current, m_parked);
    if (renamed) {
        deleteFile(current);
        game.chooseSnapshotName();
        // The new name is free: a rename needs no room on the disk.
        const QString target = game.getSnapFilePath();
        if (target.isEmpty() ||
            (!QFile::rename(m_parked, target) && !copyReplacing(m_parked, target))) {
            renamed = false;
            if (QFile::rename(m_parked, current) || copyReplacing(m_parked, current))
                game.setSnapFileName(name);
        }
        if (fileExists(m_snaps + game.getSnapFileName()))
            deleteFile(m_parked);
    }
    m_parkedStays = fileExists(m_parked);
    // What the copy did, as the file system now tells it.
    for (const QString &touched : {name, game.getSnapFileName()}) {
        m_listing.remove(touched);
        if (!touched.isEmpty() && QFileInfo(m_snaps + touched).exists())
            m_listing.add(touched, fileExists(m_snaps + touched));
    }
    if (renamed)
        ++m_renamed;
    return renamed ? Outcome::renamed : Outcome::failed;
}
