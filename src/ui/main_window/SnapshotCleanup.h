#pragma once

class Catalogue;
class QString;

namespace snapshotCleanup {

// Deletes, in place, every file directly in the snapshot folder that no game
// of the catalogue names as its snapshot (names compared ignoring case, so
// that a doubt keeps the picture). Folders and the pictures in use are never
// touched; a file that cannot be deleted stays. Returns how many went.
int removeUnusedSnapshots(const Catalogue &games, const QString &snapsFolder);

} // namespace snapshotCleanup
