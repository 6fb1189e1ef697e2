/*
 * Takes the configurations of queued games out of a list in one pass. Each queued game is matched
 * first by its own configuration object, then by the first entry still left with its file name. A
 * shared taken vector is read through one Positions cursor per object or name. The untaken entries
 * are then compacted in order.
 */
#include "catalogue/ConfigRemovals.h"

#include "catalogue/Game.h"

#include <QHash>
#include <QSet>

namespace {

// The list positions of one object or one name, in list order, and the
// first of them that may still be there.
struct Positions {
    QList<qsizetype> at;
    qsizetype next = 0;
};

// The first position not taken yet; -1 when none is left.
qsizetype firstLeft(Positions &list, const std::vector<char> &taken) {
    // The cursor only moves forward past entries that are already taken, so two queued games with
    // the same name take two different entries: positions {2, 5} give 2 to the first game and 5 to
    // the second.
    while (list.next < list.at.size() && taken[size_t(list.at.at(list.next))])
        ++list.next;
    return list.next < list.at.size() ? list.at.at(list.next) : -1;
}

} // namespace

void ConfigRemovals::add(const Game &game) {
    const auto own = game.configFile();
    // A game without a configuration queues a null pointer and an empty name.
    m_queued.push_back({own.get(), own ? own->getName() : QString()});
}

void ConfigRemovals::applyTo(QList<std::shared_ptr<GameConfigFile>> &configs) const {
    if (m_queued.empty())
        return;
    QSet<const GameConfigFile *> objects;
    QSet<QString> names;
    for (const Queued &q : m_queued) {
        objects.insert(q.own);
        if (!q.name.isEmpty())
            names.insert(q.name);
    }
    QHash<const GameConfigFile *, Positions> byObject;
    QHash<QString, Positions> byName;
    for (qsizetype i = 0; i < configs.size(); ++i) {
        const GameConfigFile *config = configs.at(i).get();
        if (objects.contains(config))
            byObject[config].at.append(i);
        if (config != nullptr && names.contains(config->getName()))
            byName[config->getName()].at.append(i);
    }

    std::vector<char> taken(size_t(configs.size()), 0);
    qsizetype count = 0;
    for (const Queued &q : m_queued) {
        qsizetype at = -1;
        // The object is tried before the name, as removeConfig does for a single game.
        if (const auto found = byObject.find(q.own); found != byObject.end())
            at = firstLeft(*found, taken);
        if (at < 0 && !q.name.isEmpty()) {
            if (const auto found = byName.find(q.name); found != byName.end())
                at = firstLeft(*found, taken);
        }
        if (at >= 0) {
            taken[size_t(at)] = 1;
            ++count;
        }
    }
    if (count == 0)
        return;

    qsizetype kept = 0;
    // Compacts in place and keeps order: with taken [0,1,0], entries a, b, c become a, c.
    for (qsizetype i = 0; i < configs.size(); ++i) {
        if (taken[size_t(i)])
            continue;
        if (kept != i)
            configs[kept] = std::move(configs[i]);
        ++kept;
    }
    configs.resize(kept);
}
