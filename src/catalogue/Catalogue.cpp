#include "catalogue/Catalogue.h"

#include "catalogue/PackageGameIndex.h"
#include "settings/Settings.h"
#include "util/FoldersUtils.h"
#include "util/PlainFileName.h"
#include "util/Utils.h"

#include <algorithm>
#include <vector>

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

void Catalogue::reset() {
    m_list.clear();
    m_ids.clear();
    m_configs.clear();
}

void Catalogue::syncIds() {
    if (m_ids.size() == m_list.size())
        return;
    m_ids.clear();
    for (const GameHandle &game : std::as_const(m_list))
        m_ids.insert(game->getId());
}

bool Catalogue::hasGameId(const QString &id) {
    syncIds();
    return m_ids.contains(id);
}

void Catalogue::removeGameAt(qsizetype position) {
    syncIds();
    m_ids.remove(m_list.at(position)->getId());
    m_list.removeAt(position);
}

GameHandle Catalogue::getGame(int index) const {
    if (index < 1 || index > m_list.size())
        return nullptr;
    return m_list.at(index - 1);
}

void Catalogue::addGame(const GameHandle &game) {
    if (!game)
        return;
    // An empty identifier or the end marker of the configuration file would
    // end the games block when the file is read back; the setter mends both.
    game->setId(game->getId());

    QString id = game->getId();
    syncIds();
    if (m_ids.contains(id)) {
        id += QStringLiteral("_1");
        while (m_ids.contains(id))
            id = incrementSuffix(id);
        game->setId(id);
    }
    m_list.append(game);
    m_ids.insert(id);
}

int Catalogue::getGameIndexFrom(int row) {
    m_shownPosition = row;
    if (row < 0 || row >= m_rowMap.size())
        return 0;
    return m_rowMap.at(row);
}

int Catalogue::refresh(QStringList &names, RowChoice choice) {
    m_installedCount = 0;
    m_filterPassedCount = 0;
    const int current = m_currentIndex;
    bool found = false;
    bool moved = false;

    const qsizetype count = m_list.size();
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
            m_list.at(i + 15)->prefetch();
        if (i + 8 <= count)
            m_list.at(i + 7)->prefetchConfiguration();
        Game &game = *m_list.at(i - 1);
        game.setGameIndex(i);
        bool passes = passesFilters(game);
        char match = GameFinder::byName;
        if (passes) {
            ++m_filterPassedCount;
            if (finding) {
                match = m_finder.matchOf(game, i - 1);
                passes = match != GameFinder::none;
            }
        }
        game.setShowedStatus(passes);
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
            const std::vector<int> &order = m_alphabetical.of(m_list);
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
                addRow(position, m_list.at(position)->getName());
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

int Catalogue::countFindMatches() {
    int matches = 0;
    for (qsizetype position = 0; position < m_list.size(); ++position)
        if (m_finder.matchOf(*m_list.at(position), position) != GameFinder::none)
            ++matches;
    return matches;
}

bool Catalogue::prepareFinding(qsizetype count) {
    if (m_findPrepared == 0)
        m_finder.reserve(m_list.size());
    const qsizetype end = std::min(m_list.size(), m_findPrepared + count);
    for (; m_findPrepared < end; ++m_findPrepared)
        m_finder.prepare(*m_list.at(m_findPrepared), m_findPrepared);
    return m_findPrepared >= m_list.size();
}

void Catalogue::updateLocalCurrentGameIndexAndId(RowChoice choice) {
    if (choice != RowChoice::AfterDeletion) {
        // Only when a game was added after the mark; otherwise the current
        // game stays.
        if (const GameHandle newest = getGame(m_importMark + 1)) {
            m_currentIndex = m_importMark + 1;
            m_currentId = newest->getId();
        }
    }
    m_importMark = static_cast<int>(m_list.size());
}

bool Catalogue::checkForExistingGameByInputFile(const QString &file, GameHandle &existing) const {
    const GameHandle found = PackageGameIndex::scan(m_list, file);
    if (!found)
        return true;
    existing = found;
    return false;
}

bool Catalogue::addConfigFile(const QString &path) {
    auto config = std::make_shared<GameConfigFile>();
    config->setPath(path);
    if (!config->isValid())
        return false;
    // The base name drops the extension and its dot (".pmr").
    const QString name = config->getName();
    config->findAndSetFreeFile(name.left(std::max<qsizetype>(name.size() - 4, 0)));
    // A copy that cannot be written is still usable for this run: the
    // configuration stays in memory and is offered as a source anyway.
    (void)config->dumpFile();
    m_configs.append(config);
    return true;
}

void Catalogue::refreshConfigFile(const QString &oldName, const QString &newName) {
    const auto found =
        std::find_if(m_configs.begin(), m_configs.end(),
                     [&oldName](const GameConfigHandle &c) { return c->getName() == oldName; });
    // The new name is joined to Config/Games/: a plain name or nothing.
    if (found == m_configs.end() || !isPlainFileName(newName))
        return;
    const GameConfigHandle old = *found;
    auto renamed = std::make_shared<GameConfigFile>();
    renamed->setPath(Settings::instance().getHardDiskPelmaroConfigPath() +
                     QStringLiteral("Games/") + newName);
    renamed->setLoader(old->getLoader());
    renamed->setGameCommandLine(old->getGameCommandLine());
    renamed->setSetupCommandLine(old->getSetupCommandLine());
    renamed->setScummVMGameId(old->getScummVMGameId());
    renamed->setBootableStatus(old->isBootable());
    renamed->setCdromStatus(old->isCdromUsed());
    renamed->setCdromType(old->getCdromType());
    renamed->setCdromImageFile(old->getCdromImageFile());
    renamed->setRunSetupAtFirstLaunch(old->isSetupRequestedAtFirstLaunch());
    m_configs.erase(found);
    m_configs.append(renamed);
}

LaunchOutcome Catalogue::runCurrentGame() {
    if (const GameHandle game = getCurrentGame())
        return game->runGame();
    return LaunchOutcome::notStarted;
}
