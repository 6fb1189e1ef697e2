/*
 * Finds, for a package path, the earliest game in list order whose package is the same file:
 * either the same normalised path, or another path that resolves to the same canonical file. The
 * index keeps, for each game with a path, its position, normalised path and whether that path ends
 * in a link. It also keeps lists ordered by position, keyed by normalised path and by file name,
 * plus one list of linked games, so a lookup resolves only a few candidates. Canonical paths are
 * resolved on first need and cached. scan gives the same answer from a plain list without an
 * index.
 */
#include "catalogue/PackageGameIndex.h"

#include "catalogue/Game.h"
#include "util/FolderListing.h"
#include "util/FoldersUtils.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <sys/stat.h>

namespace {

// The file a normalised package path resolves to; empty when it does not
// exist.
QString resolved(const QString &normalized) {
    // QFileInfo gives an empty canonical path for a file that does not exist, so a missing package
    // resolves to nothing and matches no other path.
    return normalized.isEmpty() ? QString() : QFileInfo(normalized.chopped(1)).canonicalFilePath();
}

// The folder part and the file name of a normalised path.
qsizetype nameStart(const QString &normalized) {
    // The search starts before the last character, so for "/games/a.zip/" it finds the slash at 6
    // and the name starts at 7; nameOf then gives "a.zip" and the folder part is "/games/".
    return normalized.lastIndexOf(QLatin1Char('/'), normalized.size() - 2) + 1;
}

QString nameOf(const QString &normalized) {
    const qsizetype start = nameStart(normalized);
    return normalized.mid(start, normalized.size() - 1 - start);
}

bool isLink(const QString &normalized) {
    struct stat status {};
    // lstat does not follow the last link, so this is true only when the path itself is a symbolic
    // link.
    return !normalized.isEmpty() &&
           ::lstat(QFile::encodeName(normalized.chopped(1)).constData(), &status) == 0 &&
           S_ISLNK(status.st_mode);
}

// Folders of fewer games are cheaper to ask about game by game.
constexpr int listedFrom = 16;

} // namespace

// Games with an empty path still take a position, so positions match indexes in the given list.
PackageGameIndex::PackageGameIndex(const QList<SharedGame> &games) {
    m_games.reserve(games.size());
    m_normalized.reserve(games.size());
    m_byName.reserve(games.size());
    // Which paths end in a link: one listing of each folder of many games.
    QList<QString> paths;
    paths.reserve(games.size());
    QHash<QString, int> perFolder;
    for (const SharedGame &listed : games) {
        paths.append(normalizeFolderPath(listed->getInputFile()));
        if (!paths.back().isEmpty())
            ++perFolder[paths.back().left(nameStart(paths.back()))];
    }
    QHash<QString, FolderListing> listings;
    // Only folders holding at least listedFrom games are listed once; an unreadable listing is
    // left out, and its games are checked one by one with lstat.
    for (auto it = perFolder.cbegin(); it != perFolder.cend(); ++it) {
        if (it.value() < listedFrom)
            continue;
        FolderListing listing(it.key());
        if (listing.readable())
            listings.insert(it.key(), std::move(listing));
    }
    for (qsizetype i = 0; i < games.size(); ++i) {
        const QString &path = paths.at(i);
        bool link = false;
        if (!path.isEmpty()) {
            const auto listing = listings.constFind(path.left(nameStart(path)));
            link = listing != listings.cend() ? listing->holdsLink(nameOf(path)) : isLink(path);
        }
        insert(games.at(i), m_next++, link);
    }
}

void PackageGameIndex::append(const SharedGame &added) {
    // An added game takes the next position, after every game already indexed.
    const qsizetype position = m_next++;
    insert(added, position, isLink(normalizeFolderPath(added->getInputFile())));
}

void PackageGameIndex::insert(const SharedGame &added, qsizetype position, bool link) {
    Keys entry;
    entry.position = position;
    entry.normalized = normalizeFolderPath(added->getInputFile());
    // A blank path is the same package as no other.
    if (entry.normalized.isEmpty())
        return;
    // An entry goes into each key's list; the links list only takes games whose path ends in a
    // link.
    entry.link = link;
    insertAt(m_normalized[entry.normalized], position, added);
    insertAt(m_byName[nameOf(entry.normalized)], position, added);
    if (link)
        insertAt(m_links, position, added);
    m_games.insert(added.get(), entry);
}

void PackageGameIndex::insertAt(Placed &games, qsizetype position, const SharedGame &added) {
    // lower_bound keeps each list sorted by position, which firstResolvedTo and find's use of
    // front() rely on.
    const auto at = std::lower_bound(
        games.begin(), games.end(), position,
        [](const std::pair<qsizetype, SharedGame> &g, qsizetype p) { return g.first < p; });
    games.insert(at, {position, added});
}

void PackageGameIndex::removeFrom(QHash<QString, Placed> &paths, const QString &key,
                                  qsizetype position) {
    const auto found = paths.find(key);
    if (found == paths.end())
        return;
    found->removeIf(
        [position](const std::pair<qsizetype, SharedGame> &g) { return g.first == position; });
    // A key whose list empties is erased, so every list left in the maps holds at least one game.
    if (found->isEmpty())
        paths.erase(found);
}

void PackageGameIndex::replace(const SharedGame &existing, const SharedGame &replacement) {
    const auto found = m_games.constFind(existing.get());
    if (found == m_games.cend())
        return;
    // The copy is taken before erasing, since found points into m_games. A game that was never
    // indexed, such as one with a blank path, is left as it is, and the replacement is not added.
    const Keys old = *found;
    m_games.erase(found);
    removeFrom(m_normalized, old.normalized, old.position);
    removeFrom(m_byName, nameOf(old.normalized), old.position);
    if (old.link)
        m_links.removeIf(
            [&old](const std::pair<qsizetype, SharedGame> &g) { return g.first == old.position; });
    // The replacement keeps the old position, so it keeps its place in the list order.
    insert(replacement, old.position, isLink(normalizeFolderPath(replacement->getInputFile())));
}

const QString &PackageGameIndex::canonicalOf(const Keys &entry) const {
    // Resolved once per entry; later calls return the cached path, even if the file on disk has
    // changed since.
    if (!entry.resolved) {
        entry.canonical = resolved(entry.normalized);
        entry.resolved = true;
    }
    return entry.canonical;
}

void PackageGameIndex::firstResolvedTo(const Placed &games, const QString &canonical,
                                       const std::pair<qsizetype, SharedGame> *&first) const {
    for (const std::pair<qsizetype, SharedGame> &candidate : games) {
        // The lists are sorted by position, so once a candidate is no earlier than the best match
        // so far, no later one can win.
        if (first != nullptr && candidate.first >= first->first)
            return;
        const auto entry = m_games.constFind(candidate.second.get());
        if (entry != m_games.cend() && canonicalOf(*entry) == canonical) {
            first = &candidate;
            return;
        }
    }
}

PackageGameIndex::SharedGame PackageGameIndex::find(const QString &package) const {
    const QString normalized = normalizeFolderPath(package);
    if (normalized.isEmpty())
        return nullptr;
    const std::pair<qsizetype, SharedGame> *first = nullptr;
    // The front of the exact-path list is the earliest game with this very path.
    if (const auto same = m_normalized.constFind(normalized); same != m_normalized.cend())
        first = &same->front();
    // Another path to the same file: a game whose file has the name of the
    // package's file, or whose path ends in a link.
    const QString canonical = resolved(normalized);
    if (!canonical.isEmpty()) {
        // The name is taken from the resolved file, not from the package path: if "/a/x.zip" is a
        // link to "/b/y.zip", games named "y.zip" are tried.
        const QString name = canonical.mid(canonical.lastIndexOf(QLatin1Char('/')) + 1);
        if (const auto named = m_byName.constFind(name); named != m_byName.cend())
            firstResolvedTo(*named, canonical, first);
        // A game whose own path is a link may have any name, so every linked game is a candidate.
        firstResolvedTo(m_links, canonical, first);
    }
    return first != nullptr ? first->second : nullptr;
}

PackageGameIndex::SharedGame PackageGameIndex::scan(const QList<SharedGame> &games,
                                                    const QString &package) {
    const QString normalized = normalizeFolderPath(package);
    if (normalized.isEmpty())
        return nullptr;
    // The list size stands for "none found".
    qsizetype first = games.size();
    for (qsizetype i = 0; i < games.size(); ++i) {
        if (normalizeFolderPath(games.at(i)->getInputFile()) == normalized) {
            first = i;
            break;
        }
    }
    // Only a game before that one may still be the same file under another
    // name; a package that does not exist is the same file as none.
    const QString canonical = resolved(normalized);
    if (!canonical.isEmpty()) {
        // Only games before the exact match are resolved, each one by its own call to the file
        // system.
        for (qsizetype i = 0; i < first; ++i) {
            const QString other = normalizeFolderPath(games.at(i)->getInputFile());
            if (!other.isEmpty() && resolved(other) == canonical) {
                first = i;
                break;
            }
        }
    }
    return first < games.size() ? games.at(first) : nullptr;
}
