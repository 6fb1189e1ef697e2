#include "catalogue/ShownList.h"

#include "catalogue/Game.h"
#include "settings/Settings.h"

#include <algorithm>

namespace {

bool loaderIs(const Game &game, LoaderKind loader) {
    return game.getLoader() == loader;
}

// Whether a game passes every active list filter.
bool passesFilters(const Game &game) {
    const Settings &config = Settings::instance();
    if (config.isDosboxFilterOn() && !loaderIs(game, LoaderKind::dosbox))
        return false;
    if (config.isScummvmFilterOn() && !loaderIs(game, LoaderKind::scummVM))
        return false;
    if (config.isWindowsFilterOn() && !loaderIs(game, LoaderKind::windows))
        return false;
    if (config.isInstalledFilterOn() && !game.isInstalled())
        return false;
    if (config.isFavouriteFilterOn() && !game.isFavourite())
        return false;
    if (config.isCdFilterOn() && !game.isCdromUsed())
        return false;
    return true;
}

} // namespace

GameHandle ShownList::gameAt(int index) const {
    if (index < 1 || index > m_games.size())
        return nullptr;
    return m_games.at(index - 1);
}

GameHandle ShownList::getCurrentGame() const {
    return gameAt(m_currentIndex);
}

std::vector<char> ShownList::shownFlags() const {
    std::vector<char> flags(size_t(m_games.size()), 0);
    for (const int index : m_rowMap)
        if (index >= 1 && index <= m_games.size())
            flags[size_t(index - 1)] = 1;
    return flags;
}

int ShownList::getGameIndexFrom(int row) {
    m_shownPosition = row;
    if (row < 0 || row >= m_rowMap.size())
        return 0;
    return m_rowMap.at(row);
}

int ShownList::refresh(QStringList &names, RowChoice choice) {
    m_installedCount = 0;
    m_filterPassedCount = 0;
    const int current = m_currentIndex;
    bool found = false;
    bool moved = false;

    const qsizetype count = m_games.size();
    // How each game is shown: not (0), by the filters or its name (1), by
    // its description (2, listed after the others).
    std::vector<char> shown(static_cast<size_t>(count), 0);
    const bool finding = m_finder.isActive();
    m_finder.trim(count);
    qsizetype shownCount = 0;
    for (int i = 1; i <= count; ++i) {
        // The games ahead, then their configurations, are asked for early:
        // they lie all over the memory, and the pass would wait for each.
        if (i + 16 <= count)
            m_games.at(i + 15)->prefetch();
        if (i + 8 <= count)
            m_games.at(i + 7)->prefetchConfiguration();
        Game &game = *m_games.at(i - 1);
        bool passes = passesFilters(game);
        char match = GameFinder::byName;
        if (passes) {
            ++m_filterPassedCount;
            if (finding) {
                match = m_finder.matchOf(game, i - 1);
                passes = match != GameFinder::none;
            }
        }
        if (passes) {
            shown[size_t(i - 1)] = match;
            ++shownCount;
            if (i == current) {
                found = game.getId() == m_currentId;
                moved = !found;
            }
        }
        if (game.isInstalled())
            ++m_installedCount;
    }

    m_rowMap.clear();
    m_rowMap.reserve(shownCount);
    names.reserve(names.size() + shownCount);
    int currentRow = -1;
    char pass = GameFinder::byName;
    const auto addRow = [&](int position, const QString &name) {
        if (shown[size_t(position)] != pass)
            return;
        if (found && position + 1 == current)
            currentRow = int(m_rowMap.size());
        names.append(name);
        m_rowMap.append(position + 1);
    };
    for (const char match : {GameFinder::byName, GameFinder::byDescription}) {
        if (match == GameFinder::byDescription && !finding)
            break;
        pass = match;
        if (Settings::instance().isAlphabeticalOrderOn() && count > 0) {
            const std::vector<int> &order = m_alphabetical.of(m_games);
            const QStringList &sortedNames = m_alphabetical.names();
            const qsizetype rows = qsizetype(order.size());
            for (qsizetype k = 0; k < rows; ++k) {
                // A shown name's count of users, kept beside its text, changes
                // when it joins the list: the names of the rows ahead are
                // asked for early, first where they are kept, then their
                // texts. The names of other rows are left alone.
                if (k + 16 < rows) {
                    const int ahead = order[size_t(k + 16)];
                    if (shown[size_t(ahead)] == pass)
                        __builtin_prefetch(&sortedNames.at(ahead));
                }
                if (k + 8 < rows) {
                    const int ahead = order[size_t(k + 8)];
                    if (shown[size_t(ahead)] == pass)
                        __builtin_prefetch(sortedNames.at(ahead).constData(), 1);
                }
                addRow(order[size_t(k)], sortedNames.at(order[size_t(k)]));
            }
        } else {
            for (int position = 0; position < count; ++position)
                addRow(position, m_games.at(position)->getName());
        }
    }

    const int lastRow = static_cast<int>(m_rowMap.size()) - 1;
    const auto selectRow = [this](int row) {
        m_currentIndex = m_rowMap.at(row);
        m_shownPosition = row;
        return row;
    };

    if (found)
        return selectRow(currentRow);

    // A shown position from an earlier selection outside the rows (a row of
    // -1 handed in for "nothing selected") counts as the first row.
    const int position = std::max(m_shownPosition, 0);
    if (lastRow < position) {
        if (lastRow < 0) {
            m_shownPosition = 0;
            return -1;
        }
        return selectRow(choice == RowChoice::AfterDeletion || moved ? lastRow : 0);
    }
    if (choice == RowChoice::AfterDeletion || moved) {
        m_currentIndex = m_rowMap.at(position);
        m_shownPosition = position;
        return position;
    }
    return selectRow(0);
}

int ShownList::countFindMatches() {
    int matches = 0;
    for (qsizetype position = 0; position < m_games.size(); ++position)
        if (m_finder.matchOf(*m_games.at(position), position) != GameFinder::none)
            ++matches;
    return matches;
}

bool ShownList::prepareFinding(qsizetype count) {
    if (m_findPrepared == 0)
        m_finder.reserve(m_games.size());
    const qsizetype end = std::min(m_games.size(), m_findPrepared + count);
    for (; m_findPrepared < end; ++m_findPrepared)
        m_finder.prepare(*m_games.at(m_findPrepared), m_findPrepared);
    return m_findPrepared >= m_games.size();
}

void ShownList::chooseNewestAddition(RowChoice choice) {
    if (choice != RowChoice::AfterDeletion) {
        // Only when a game was added after the mark; otherwise the current
        // game stays.
        if (const GameHandle newest = gameAt(m_importMark + 1)) {
            m_currentIndex = m_importMark + 1;
            m_currentId = newest->getId();
        }
    }
    m_importMark = static_cast<int>(m_games.size());
}
