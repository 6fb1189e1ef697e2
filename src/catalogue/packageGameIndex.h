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
// link). The files the paths resolve to are taken when a game enters the
// index: it is for a pass during which no package is moved, such as an
// import, and follows the list as long as the list only grows at its end and
// has games replaced in place.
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
        QString canonical;
    };

    void insert(const game &added, qsizetype position);
    static void insertAt(placed &games, qsizetype position, const game &added);
    static void removeFrom(QHash<QString, placed> &paths, const QString &key, qsizetype position);

    QHash<const gameClass *, keys> m_games;
    QHash<QString, placed> m_normalized;
    QHash<QString, placed> m_canonical;
    qsizetype m_next = 0;
};
