/*
 * Deletes the snapshot files that no game refers to, by comparing each file name, case-folded,
 * with the set of snapshot names the catalogue's games give.
 */
#include "ui/main_window/SnapshotCleanup.h"

#include "catalogue/Catalogue.h"

#include <QDir>
#include <QFile>
#include <QSet>

namespace snapshotCleanup {

int removeUnusedSnapshots(const Catalogue &games, const QString &snapsFolder) {
    // QDir with an empty path means the current directory, whose files would otherwise be deleted.
    if (snapsFolder.isEmpty())
        return 0;
    QSet<QString> used;
    for (const GameHandle &game : games.getList()) {
        const QString name = game->getSnapFileName();
        if (!name.isEmpty())
            used.insert(name.toCaseFolded());
    }
    const QDir folder(snapsFolder);
    if (!folder.exists())
        return 0;
    int removed = 0;
    const QFileInfoList files =
        folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &file : files) {
        if (used.contains(file.fileName().toCaseFolded()))
            continue;
        // A link goes as a link: what it points to is not ours.
        if (QFile::remove(file.filePath()))
            ++removed;
    }
    return removed;
}

} // namespace snapshotCleanup
