#pragma once

#include "catalogue/Catalogue.h"

#include <QAbstractListModel>
#include <QCache>
#include <QImage>
#include <QList>
#include <QSize>
#include <QStringList>

#include <vector>

// The game list as the view shows it: one row per line of the catalogue's
// shown list, holding the game's name. A new shown list is compared with the
// rows there are, and only the rows that differ are removed, inserted or
// changed, so that the view keeps its place and its selection wherever the
// list did not change.
//
// The model keeps the list of games and the names it was given (shared, not
// copied) and each row points into them: handing over a list of tens of
// thousands of rows touches no game and no name that did not change.
//
// Each row also tells the game's state (installed, favourite, its emulator
// and whether that is there) as icon keys of toolbarIcons::forState and, for
// screen readers, as text; in the grid of tiles, its snapshot.
class GamesListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Roles {
        // QStringList: the state icons of the row, in the order shown.
        stateKeysRole = Qt::UserRole + 1,
        // QImage: the snapshot scaled to fit snapshotSize(); null when the
        // game has none or it cannot be read.
        snapshotRole,
    };

    using QAbstractListModel::QAbstractListModel;

    // The shown list after a refresh: the games in display order and the
    // names the catalogue gave for them.
    void setRows(const QList<GameHandle> &games, const QStringList &names);
    // The rows of the catalogue's last refresh.
    void setRows(Catalogue &catalogue, const QStringList &names);

    // Which emulators are there; rows of games that need a missing one say
    // so.
    void setEmulatorsPresent(bool dosbox, bool scummVM);
    // The states of the games may have changed (installed, favourite): the
    // views draw them again.
    void statesChanged();
    // The snapshots may have changed too: they are read again.
    void forgetSnapshots();

    // The size the snapshots are scaled to fit.
    void setSnapshotSize(const QSize &size);
    QSize snapshotSize() const { return m_snapshotSize; }
    // The screen's pixels per point: snapshots are read at that many times
    // their size, so that they stay sharp on a scaled screen.
    void setPixelRatio(qreal ratio);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    GameHandle gameAt(int row) const;

    // The state keys and the state text of a game.
    QStringList stateKeys(const Game &game) const;
    QString stateText(const Game &game) const;

private:
    struct ShownRow {
        const GameHandle *game = nullptr;
        const QString *name = nullptr;
    };
    void setRows(QList<GameHandle> games, QStringList names, std::vector<ShownRow> rows);
    [[nodiscard]] bool emulatorPresent(const Game &game) const;
    QImage snapshotOf(const Game &game) const;

    // What the rows point into: the games (kept alive until the next list)
    // and the names.
    QList<GameHandle> m_games;
    QStringList m_names;
    std::vector<ShownRow> m_rows;
    bool m_dosboxPresent = true;
    bool m_scummVMPresent = true;
    QSize m_snapshotSize = QSize(160, 120);
    qreal m_pixelRatio = 1.0;
    // Read snapshots by path: only the tiles in sight ask for theirs.
    mutable QCache<QString, QImage> m_snapshots{400};
};
