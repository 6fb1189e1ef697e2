#pragma once

#include <QString>

class Game;

// Archiving one game of the catalogue: bringing its installed files, or
// only its information, back into a package.
class GameArchiving {
public:
    explicit GameArchiving(Game &game);

    // Packs the install folder into the package, with a fresh package
    // information file written into infoFolder (the install folder when
    // empty, and removed from it afterwards) as the first entry. The launch
    // files stay in the install folder and out of the package. The package
    // is replaced only by a complete new one; true when it was.
    [[nodiscard]] bool zipInstallFolder(const QString &infoFolder);
    // The same into another package; the game keeps its own.
    [[nodiscard]] bool zipInstallFolderInto(const QString &package);
    // Rewrites only the package information file inside the package (also
    // for a game that is not installed); the game's files stay as they were.
    // True when the package was replaced.
    [[nodiscard]] bool updateInputFile();
    // True when the game is installed and its install folder holds a file
    // that its package does not hold as it is (changed or added since the
    // install; the launch files aside), or the package cannot be read.
    [[nodiscard]] bool hasChangesSinceInstall();

private:
    [[nodiscard]] bool packInstallFolder(const QString &infoFolder, const QString &package,
                                         const QString &reused);

    Game &m_game;
};
