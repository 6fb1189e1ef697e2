/*
 * Keeps each game's normalised package path and the file it resolves to, with per-key game counts
 * for both; set and remove adjust the counts, and holds answers from the two count tables,
 * resolving only the asked path.
 */
#include "catalogue/PackagePathIndex.h"

#include "util/FoldersUtils.h"

#include <QFileInfo>

namespace {

// The file a normalised package path resolves to; empty when it does not
// exist.
QString canonicalOf(const QString &normalized) {
    // Drops the path's last character before resolving; an empty path or a missing file gives an
    // empty string.
    return normalized.isEmpty() ? QString() : QFileInfo(normalized.chopped(1)).canonicalFilePath();
}

void count(QHash<QString, int> &counts, const QString &key, int change) {
    if (key.isEmpty())
        return;
    // A count that falls to zero is removed, so every key in a table has a game behind it; empty
    // keys, such as an unresolved file, are never counted.
    int &value = counts[key];
    value += change;
    if (value <= 0)
        counts.remove(key);
}

} // namespace

void PackagePathIndex::set(const Game *game, const QString &path) {
    // Clearing the old entry first keeps the counts right when a game's path changes; a blank path
    // then leaves the game out.
    remove(game);
    Entry added;
    added.normalized = normalizeFolderPath(path);
    // A blank path is the same package as no other.
    if (added.normalized.isEmpty())
        return;
    added.canonical = canonicalOf(added.normalized);
    count(m_normalized, added.normalized, 1);
    count(m_canonical, added.canonical, 1);
    m_games.insert(game, added);
}

void PackagePathIndex::remove(const Game *game) {
    const auto found = m_games.constFind(game);
    if (found == m_games.cend())
        return;
    count(m_normalized, found->normalized, -1);
    count(m_canonical, found->canonical, -1);
    m_games.erase(found);
}

bool PackagePathIndex::holds(const QString &path) const {
    const QString normalized = normalizeFolderPath(path);
    if (normalized.isEmpty())
        return false;
    if (m_normalized.contains(normalized))
        return true;
    const QString canonical = canonicalOf(normalized);
    return !canonical.isEmpty() && m_canonical.contains(canonical);
}
