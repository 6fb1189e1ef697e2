#pragma once

#include <QHash>
#include <QString>

class Game;

// The package paths of a set of games, for asking whether any of them comes
// from a given package without a pass over every game: the same answer as
// comparing the package with each game's path (equal once normalised, or,
// when both exist, the same file on disk), at one look-up. The files the
// paths resolve to are taken when a game is added: the index is for a pass
// during which no package is moved.
class PackagePathIndex {
public:
    // Adds a game with its package path, or, for a game already there,
    // replaces its path.
    void set(const Game *game, const QString &path);
    void remove(const Game *game);
    // True when a game of the index comes from this package.
    [[nodiscard]] bool holds(const QString &path) const;

private:
    struct Entry {
        QString normalized;
        QString canonical;
    };

    QHash<const Game *, Entry> m_games;
    QHash<QString, int> m_normalized;
    QHash<QString, int> m_canonical;
};
