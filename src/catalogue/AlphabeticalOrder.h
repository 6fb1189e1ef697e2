#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

class Game;

// The alphabetical order of the whole catalogue list: names compared without
// regard to case (QString::compare, Qt::CaseInsensitive), names that compare
// equal in list order. The order is kept between refreshes and sorted again
// only when a name or the list changed, so that changing a filter costs one
// pass over the games; a filtered list is this order with the hidden games
// left out, which is what sorting the shown games alone gives.
class AlphabeticalOrder {
public:
    // The 0-based list positions in alphabetical order.
    const std::vector<int> &of(const QList<std::shared_ptr<Game>> &list);

    // The names as they were when the order was made, in list order.
    const QStringList &names() const { return m_names; }

private:
    void sort(const QList<std::shared_ptr<Game>> &list);

    // A name's sort key: its first 24 characters folded as the
    // case-insensitive comparison folds them, packed into three numbers when
    // the whole name is ASCII. Most comparisons are settled by the numbers;
    // names that agree in them are compared by the rest of their folded text,
    // and names that are not ASCII by QString::compare, with the same result
    // throughout.
    struct SortKey {
        quint64 key[3] = {0, 0, 0};
        // Where the folded name starts in m_foldedText (-1: not ASCII).
        qsizetype folded = -1;
        int length = 0;
        int position = 0;
    };

    QStringList m_names;
    std::vector<int> m_order;
    std::vector<SortKey> m_keys;
    // The ASCII names folded to lower case, one after the other.
    std::string m_foldedText;
};
