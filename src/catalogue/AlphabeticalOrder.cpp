#include "catalogue/AlphabeticalOrder.h"

#include "catalogue/Game.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr qsizetype packedLength = 24;

} // namespace

const std::vector<int> &AlphabeticalOrder::of(const QList<std::shared_ptr<Game>> &list) {
    bool same = m_names.size() == list.size();
    for (qsizetype i = 0; same && i < list.size(); ++i) {
        // The games ahead are asked for early: they lie all over the memory.
        if (i + 16 < list.size())
            __builtin_prefetch(list.at(i + 16).get());
        // The kept copy holds the old text alive, so an unchanged name still
        // shares it; a changed one is compared in full. The name is only
        // looked at, not copied: its text is never touched when unchanged.
        const QString &name = list.at(i)->nameRef();
        const QString &kept = m_names.at(i);
        same = (name.constData() == kept.constData() && name.size() == kept.size()) || name == kept;
    }
    if (!same)
        sort(list);
    return m_order;
}

void AlphabeticalOrder::sort(const QList<std::shared_ptr<Game>> &list) {
    // One pass over the games takes each name and makes its key: the games
    // and their names lie all over the memory, and every pass over them
    // waits for it. The buffers keep their room from one sort to the next.
    const qsizetype count = list.size();
    m_names.clear();
    m_names.reserve(count);
    m_keys.assign(static_cast<size_t>(count), SortKey());
    m_foldedText.clear();
    for (qsizetype p = 0; p < count; ++p) {
        // The games ahead, then their names, are asked for early.
        if (p + 16 < count)
            __builtin_prefetch(list.at(p + 16).get());
        if (p + 8 < count)
            __builtin_prefetch(list.at(p + 8)->nameRef().constData());
        m_names.append(list.at(p)->getName());
        const QString &name = m_names.last();
        SortKey &key = m_keys[static_cast<size_t>(p)];
        key.position = int(p);
        key.length = int(name.size());
        const qsizetype start = qsizetype(m_foldedText.size());
        m_foldedText.resize(static_cast<size_t>(start + name.size()));
        const QChar *units = name.constData();
        char *out = m_foldedText.data() + start;
        bool ascii = true;
        for (qsizetype i = 0; i < name.size(); ++i) {
            const char16_t unit = units[i].unicode();
            if (unit >= 0x80) {
                ascii = false;
                break;
            }
            out[i] = char(unit >= u'A' && unit <= u'Z' ? unit + (u'a' - u'A') : unit);
        }
        if (!ascii) {
            m_foldedText.resize(static_cast<size_t>(start));
            continue;
        }
        key.folded = start;
        for (qsizetype i = 0; i < packedLength; ++i) {
            const quint64 c = i < name.size() ? static_cast<unsigned char>(out[i]) : 0;
            key.key[i / 8] = (key.key[i / 8] << 8) | c;
        }
    }

    const char *text = m_foldedText.data();
    const auto before = [this, text](const SortKey &a, const SortKey &b) {
        if (a.folded >= 0 && b.folded >= 0) {
            for (int k = 0; k < 3; ++k)
                if (a.key[k] != b.key[k])
                    return a.key[k] < b.key[k];
            const int common = std::min(a.length, b.length);
            if (common > packedLength) {
                const int order =
                    std::memcmp(text + a.folded + packedLength, text + b.folded + packedLength,
                                static_cast<size_t>(common - packedLength));
                if (order != 0)
                    return order < 0;
            }
            if (a.length != b.length)
                return a.length < b.length;
        } else {
            const int order =
                m_names.at(a.position).compare(m_names.at(b.position), Qt::CaseInsensitive);
            if (order != 0)
                return order < 0;
        }
        // Equal but for case: list order, as a stable sort keeps it.
        return a.position < b.position;
    };
    std::sort(m_keys.begin(), m_keys.end(), before);

    m_order.resize(static_cast<size_t>(count));
    for (qsizetype r = 0; r < count; ++r)
        m_order[static_cast<size_t>(r)] = m_keys[static_cast<size_t>(r)].position;
}
