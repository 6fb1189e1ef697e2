#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <utility>

class Game;

// The games of a list by package: the first game in list order that comes
// from a given package, at one look-up instead of a pass over the list. A
// game comes from the package when their paths are equal once normalised,
// or, when both exist, name the same file on disk (another spelling, a
// link). Building the index asks the file system nothing per game: a game's
// file is resolved only when a package's file has its name, and a game
// whose path ends in a link (found from one listing of each folder that
// holds many games) is resolved when first needed. It is for a pass during
// which no package is moved, such as an import, and follows the list as
// long as the list only grows at its end and has games replaced in place.
class PackageGameIndex {
public:
    using SharedGame = std::shared_ptr<Game>;

    explicit PackageGameIndex(const QList<SharedGame> &games);

    // A game added after every other.
    void append(const SharedGame &added);
    // The game at existing's place is now replaced. Nothing changes when
    // existing is not in the index.
    void replace(const SharedGame &existing, const SharedGame &replacement);
    // The first game from this package; null when there is none.
    SharedGame find(const QString &package) const;

    // The same answer by a pass over the games, for a single look-up: the
    // package's own file is resolved once, and another game's only when no
    // earlier game has the same normalised path.
    static SharedGame scan(const QList<SharedGame> &games, const QString &package);

private:
    // The games of one path, by list position.
    using Placed = QList<std::pair<qsizetype, SharedGame>>;
    struct Keys {
        qsizetype position = 0;
        QString normalized;
        // The file the path resolves to, once asked; empty when it does not
        // exist.
        mutable QString canonical;
        mutable bool resolved = false;
        bool link = false;
    };

    void insert(const SharedGame &added, qsizetype position, bool link);
    const QString &canonicalOf(const Keys &entry) const;
    // The first game of games before position whose file is canonical.
    void firstResolvedTo(const Placed &games, const QString &canonical,
                         const std::pair<qsizetype, SharedGame> *&first) const;
    static void insertAt(Placed &games, qsizetype position, const SharedGame &added);
    static void removeFrom(QHash<QString, Placed> &paths, const QString &key, qsizetype position);

    QHash<const Game *, Keys> m_games;
    QHash<QString, Placed> m_normalized;
    // By the file name of the path: a file that is no link has the name of
    // the file it resolves to.
    QHash<QString, Placed> m_byName;
    // The games whose path ends in a link.
    Placed m_links;
    qsizetype m_next = 0;
};
