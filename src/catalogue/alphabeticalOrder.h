#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class gameClass;

// The alphabetical order of the whole catalogue list: names compared without
// regard to case (QString::compare, Qt::CaseInsensitive), names that compare
// equal in list order. The order is kept between refreshes and sorted again
// only when a name or the list changed, so that changing a filter costs one
// pass over the games; a filtered list is this order with the hidden games
// left out, which is what sorting the shown games alone gives.
class alphabeticalOrder {
public:
    // The 0-based list positions in alphabetical order.
    const std::vector<int> &of(const QList<std::shared_ptr<gameClass>> &list);

    // The names as they were when the order was made, in list order.
    const QStringList &names() const { return m_names; }

private:
    void sort();

    QStringList m_names;
    std::vector<int> m_order;
};
