#pragma once

#include "util/FolderListing.h"

#include <QString>

class Game;

// Renames the games' pictures in Snaps/ after their games' names, for a pass
// over many games: what is the same for every picture (the folder's
// listing, the work folder, the guarded delete's checks) is settled once
// when the pass starts, and a picture moves by one rename in its folder
// (atomic, nothing copied). Only where a rename cannot serve is the picture
// copied aside into the work folder and back under its new name, as a
// single game's rename always did.
class SnapshotRenamer {
public:
    enum class Outcome { unchanged, renamed, failed };

    SnapshotRenamer();
    ~SnapshotRenamer();
    SnapshotRenamer(const SnapshotRenamer &) = delete;
    SnapshotRenamer &operator=(const SnapshotRenamer &) = delete;

    // Gives the game's picture the first free name after the game's name
    // (its own name counting as free). A game without a picture, or whose
    // picture has that name already, is left alone; on failure the picture
    // keeps its old name.
    [[nodiscard]] Outcome rename(Game &game);
    // The pictures this pass renamed.
    int renamedCount() const { return m_renamed; }

private:
    [[nodiscard]] bool isFile(const QString &name) const;
    [[nodiscard]] bool isTaken(const QString &candidate, const QString &current) const;
    // rename(2) that never replaces a file; false when it could not serve.
    [[nodiscard]] static bool renameInFolder(const QString &from, const QString &to);
    [[nodiscard]] Outcome moveByCopy(Game &game, const QString &name);

    QString m_snaps;
    QString m_workFolder;
    QString m_parked;
    FolderListing m_listing;
    // A picture still parked from a failed copy is nobody else's to
    // replace: the copy is not used again until it is gone.
    bool m_parkedStays = false;
    bool m_workFolderMade = false;
    int m_renamed = 0;
};
