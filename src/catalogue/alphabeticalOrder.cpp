#include "catalogue/alphabeticalOrder.h"

#include "catalogue/gameClass.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// A name's sort key: its first 16 characters folded as the case-insensitive
// comparison folds them, packed into two numbers when the whole name is
// ASCII. Most comparisons are settled by the numbers; names that agree in
// them are compared by their folded text, and names that are not ASCII by
// QString::compare, with the same result throughout.
struct sortKey {
    quint64 key[2] = {0, 0};
    int position = 0;
    bool ascii = true;
};

} // namespace

const std::vector<int> &alphabeticalOrder::of(const QList<std::shared_ptr<gameClass>> &list) {
    bool same = m_names.size() == list.size();
    for (qsizetype i = 0; same && i < list.size(); ++i) {
        // The kept copy holds the old text alive, so an unchanged name still
        // shares it; a changed one is compared in full.
        const QString name = list.at(i)->getName();
        const QString &kept = m_names.at(i);
        same = (name.constData() == kept.constData() && name.size() == kept.size()) || name == kept;
    }
    if (!same) {
        m_names.clear();
        m_names.reserve(list.size());
        for (const auto &game : list)
            m_names.append(game->getName());
        sort();
    }
    return m_order;
}

void alphabeticalOrder::sort() {
    const qsizetype count = m_names.size();
    std::vector<sortKey> keys(static_cast<size_t>(count));
    // The names folded to lower case when they are all ASCII, one after the
    // other, and each name's place in that text (-1: not ASCII).
    std::string foldedText;
    std::vector<qsizetype> folded(static_cast<size_t>(count), -1);
    for (qsizetype p = 0; p < count; ++p) {
        const QString &name = m_names.at(p);
        sortKey &key = keys[size_t(p)];
        key.position = int(p);
        const qsizetype start = qsizetype(foldedText.size());
        for (const QChar c : name) {
            const char16_t unit = c.unicode();
            if (unit >= 0x80) {
                key.ascii = false;
                break;
            }
            foldedText.push_back(char(unit >= u'A' && unit <= u'Z' ? unit + (u'a' - u'A') : unit));
        }
        if (!key.ascii) {
            foldedText.resize(size_t(start));
            continue;
        }
        folded[size_t(p)] = start;
        for (qsizetype i = 0; i < 16; ++i) {
            const unsigned char c =
                i < name.size() ? static_cast<unsigned char>(foldedText[size_t(start + i)]) : 0;
            key.key[i / 8] = (key.key[i / 8] << 8) | c;
        }
    }

    const auto before = [this, &foldedText, &folded](const sortKey &a, const sortKey &b) {
        if (a.ascii && b.ascii) {
            if (a.key[0] != b.key[0])
                return a.key[0] < b.key[0];
            if (a.key[1] != b.key[1])
                return a.key[1] < b.key[1];
            const qsizetype lengthA = m_names.at(a.position).size();
            const qsizetype lengthB = m_names.at(b.position).size();
            const qsizetype common = std::min(lengthA, lengthB);
            if (common > 16) {
                const int order = std::memcmp(foldedText.data() + folded[size_t(a.position)] + 16,
                                              foldedText.data() + folded[size_t(b.position)] + 16,
                                              size_t(common - 16));
                if (order != 0)
                    return order < 0;
            }
            if (lengthA != lengthB)
                return lengthA < lengthB;
        } else {
            const int order =
                m_names.at(a.position).compare(m_names.at(b.position), Qt::CaseInsensitive);
            if (order != 0)
                return order < 0;
        }
        // Equal but for case: list order, as a stable sort keeps it.
        return a.position < b.position;
    };
    std::sort(keys.begin(), keys.end(), before);

    m_order.resize(size_t(count));
    for (qsizetype r = 0; r < count; ++r)
        m_order[size_t(r)] = keys[size_t(r)].position;
}
