/*
 * Maps each game of a list to its package by two keys: the normalised path and, when the file
 * exists, its canonical path. Each key holds (list position, game) pairs kept sorted by position.
 * find returns whichever key's first entry comes earlier. append numbers games in order through
 * m_next. replace removes the old game's entries and inserts the replacement at the same position,
 * so later look-ups keep list order. scan gives the same answer without an index.
 */
#include "catalogue/packageGameIndex.h"

#include "catalogue/gameClass.h"
#include "util/foldersUtils.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// The file a normalised package path resolves to; empty when it does not
// exist.
QString canonicalOf(const QString &normalized) {
    // The normalised path's last character is dropped before resolving. QFileInfo gives an empty
    // canonical path for a file that does not exist.
    return normalized.isEmpty() ? QString() : QFileInfo(normalized.chopped(1)).canonicalFilePath();
}

} // namespace

packageGameIndex::packageGameIndex(const QList<game> &games) {
    m_games.reserve(games.size());
    m_normalized.reserve(games.size());
    m_canonical.reserve(games.size());
    for (const game &listed : games)
        append(listed);
}

void packageGameIndex::append(const game &added) {
    insert(added, m_next++);
}

// A game whose package path normalises to empty is not indexed at all, and m_games gets no entry
// for it.
void packageGameIndex::insert(const game &added, qsizetype position) {
    keys entry;
    entry.position = position;
    entry.normalized = normalizeFolderPath(added->getInputFile());
    // A blank path is the same package as no other.
    if (entry.normalized.isEmpty())
        return;
    entry.canonical = canonicalOf(entry.normalized);
    insertAt(m_normalized[entry.normalized], position, added);
    if (!entry.canonical.isEmpty())
        insertAt(m_canonical[entry.canonical], position, added);
    m_games.insert(added.get(), entry);
}

void packageGameIndex::insertAt(placed &games, qsizetype position, const game &added) {
    // lower_bound keeps each path's list sorted by position, so front() is always its earliest
    // game.
    const auto at = std::lower_bound(
        games.begin(), games.end(), position,
        [](const std::pair<qsizetype, game> &g, qsizetype p) { return g.first < p; });
    games.insert(at, {position, added});
}

void packageGameIndex::removeFrom(QHash<QString, placed> &paths, const QString &key,
                                  qsizetype position) {
    const auto found = paths.find(key);
    if (found == paths.end())
        return;
    found->removeIf(
        [position](const std::pair<qsizetype, game> &g) { return g.first == position; });
    // A key left with no games is erased, so a present key always has a front() to read.
    if (found->isEmpty())
        paths.erase(found);
}

void packageGameIndex::replace(const game &existing, const game &replacement) {
    const auto found = m_games.constFind(existing.get());
    if (found == m_games.cend())
        return;
    const keys old = *found;
    m_games.erase(found);
    removeFrom(m_normalized, old.normalized, old.position);
    if (!old.canonical.isEmpty())
        removeFrom(m_canonical, old.canonical, old.position);
    // The replacement takes the old position, not a new m_next, so it keeps its place relative to
    // the other games.
    insert(replacement, old.position);
}

packageGameIndex::game packageGameIndex::find(const QString &package) const {
    const QString normalized = normalizeFolderPath(package);
    if (normalized.isEmpty())
        return nullptr;
    const std::pair<qsizetype, game> *first = nullptr;
    if (const auto same = m_normalized.constFind(normalized); same != m_normalized.cend())
        first = &same->front();
    const QString canonical = canonicalOf(normalized);
    if (!canonical.isEmpty()) {
        if (const auto same = m_canonical.constFind(canonical); same != m_canonical.cend()) {
            // Example: the normalised path matches a game at position 5, and the canonical file
            // matches one at position 2, so the game at 2 wins.
            if (first == nullptr || same->front().first < first->first)
                first = &same->front();
        }
    }
    return first != nullptr ? first->second : nullptr;
}

packageGameIndex::game packageGameIndex::scan(const QList<game> &games, const QString &package) {
    const QString normalized = normalizeFolderPath(package);
    if (normalized.isEmpty())
        return nullptr;
    // first starts at games.size(), which means no match yet. The canonical pass looks only at
    // games before it, because a later game could not come first.
    qsizetype first = games.size();
    for (qsizetype i = 0; i < games.size(); ++i) {
        if (normalizeFolderPath(games.at(i)->getInputFile()) == normalized) {
            first = i;
            break;
        }
    }
    // Only a game before that one may still be the same file under another
    // name; a package that does not exist is the same file as none.
    const QString canonical = canonicalOf(normalized);
    if (!canonical.isEmpty()) {
        for (qsizetype i = 0; i < first; ++i) {
            const QString other = normalizeFolderPath(games.at(i)->getInputFile());
            if (!other.isEmpty() && canonicalOf(other) == canonical) {
                first = i;
                break;
            }
        }
    }
    return first < games.size() ? games.at(first) : nullptr;
}
