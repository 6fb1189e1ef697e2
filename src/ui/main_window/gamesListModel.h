#pragma once

#include "catalogue/gamesClass.h"

#include <QAbstractListModel>
#include <QList>
#include <QStringList>

// The game list as the view shows it: one row per line of the catalogue's
// shown list, holding the game's name. A new shown list is compared with the
// rows there are, and only the rows that differ are removed, inserted or
// changed, so that the view keeps its place and its selection wherever the
// list did not change.
class gamesListModel : public QAbstractListModel {
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    // The shown list after a refresh: the games in display order and the
    // names the catalogue gave for them.
    void setRows(const QList<gameHandle> &games, const QStringList &names);
    // The rows of the catalogue's last refresh.
    void setRows(gamesClass &catalogue, const QStringList &names);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    gameHandle gameAt(int row) const;

private:
    QList<gameHandle> m_games;
    QStringList m_names;
};
