#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <utility>

class gameClass;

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
class packageGameIndex {
public:
    using game = std::shared_ptr<gameClass>;

    explicit packageGameIndex(const QList<game> &games);

    // A game added after every other.
    void append(const game &added);
    // The game at existing's place is now replaced. Nothing changes when
    // existing is not in the index.
    void replace(const game &existing, const game &replacement);
    // The first game from this package; null when there is none.
    game find(const QString &package) const;

    // The same answer by a pass over the games, for a single look-up: the
    // package's own file is resolved once, and another game's only when no
    // earlier game has the same normalised path.
    static game scan(const QList<game> &games, const QString &package);

private:
    // The games of one path, by list position.
    using placed = QList<std::pair<qsizetype, game>>;
    struct keys {
        qsizetype position = 0;
        QString normalized;
        // The file the path resolves to, once asked; empty when it does not
        // exist.
        mutable QString canonical;
        mutable bool resolved = false;
        bool link = false;
    };

    void insert(const game &added, qsizetype position, bool link);
    const QString &canonicalOf(const keys &entry) const;
    // The first game of games before position whose file is canonical.
    void firstResolvedTo(const placed &games, const QString &canonical,
                         const std::pair<qsizetype, game> *&first) const;
    static void insertAt(placed &games, qsizetype position, const game &added);
    static void removeFrom(QHash<QString, placed> &paths, const QString &key, qsizetype position);

    QHash<const gameClass *, keys> m_games;
    QHash<QString, placed> m_normalized;
    // By the file name of the path: a file that is no link has the name of
    // the file it resolves to.
    QHash<QString, placed> m_byName;
    // The games whose path ends in a link.
    placed m_links;
    qsizetype m_next = 0;
};
