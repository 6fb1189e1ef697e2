#include "ui/main_window/gamesListModel.h"

#include <algorithm>

void gamesListModel::setRows(gamesClass &catalogue, const QStringList &names) {
    QList<gameHandle> games;
    for (const int index : catalogue.getRowMap())
        games.append(catalogue.getGame(index));
    setRows(games, names);
}

void gamesListModel::setRows(const QList<gameHandle> &games, const QStringList &names) {
    const int oldCount = int(m_games.size());
    const int newCount = int(games.size());
    // Rows that hold the same game at the start and at the end stay.
    int head = 0;
    while (head < oldCount && head < newCount && m_games.at(head) == games.at(head))
        ++head;
    int tail = 0;
    while (tail < oldCount - head && tail < newCount - head &&
           m_games.at(oldCount - 1 - tail) == games.at(newCount - 1 - tail))
        ++tail;

    const int oldMiddle = oldCount - head - tail;
    const int newMiddle = newCount - head - tail;
    // Rows in the middle that still hold a game are changed in place; the
    // rest is removed or inserted.
    const int kept = std::min(oldMiddle, newMiddle);
    if (oldMiddle > kept) {
        beginRemoveRows(QModelIndex(), head + kept, head + oldMiddle - 1);
        m_games.remove(head + kept, oldMiddle - kept);
        m_names.remove(head + kept, oldMiddle - kept);
        endRemoveRows();
    }
    if (newMiddle > kept) {
        // Made room for at once: one at a time would move the rows after
        // them once per inserted row.
        const int first = head + kept;
        const int added = newMiddle - kept;
        beginInsertRows(QModelIndex(), first, first + added - 1);
        m_games.insert(first, added, nullptr);
        m_names.insert(first, added, QString());
        for (int row = first; row < first + added; ++row) {
            m_games[row] = games.at(row);
            m_names[row] = names.value(row);
        }
        endInsertRows();
    }
    // Changed rows next to each other are told in one signal.
    int changedFrom = -1;
    const auto tellChanged = [this, &changedFrom](int end) {
        if (changedFrom < 0)
            return;
        emit dataChanged(index(changedFrom), index(end - 1), {Qt::DisplayRole, Qt::ToolTipRole});
        changedFrom = -1;
    };
    for (int row = 0; row < newCount; ++row) {
        const bool inMiddle = row >= head && row < head + kept;
        const QString name = names.value(row);
        const bool same =
            m_names.at(row) == name && (!inMiddle || m_games.at(row) == games.at(row));
        if (same) {
            tellChanged(row);
            continue;
        }
        m_games[row] = games.at(row);
        m_names[row] = name;
        if (changedFrom < 0)
            changedFrom = row;
    }
    tellChanged(newCount);
}

int gamesListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_names.size());
}

QVariant gamesListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_names.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole || role == Qt::AccessibleTextRole)
        return m_names.at(index.row());
    return {};
}

gameHandle gamesListModel::gameAt(int row) const {
    return row >= 0 && row < m_games.size() ? m_games.at(row) : nullptr;
}
