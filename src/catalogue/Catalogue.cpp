#include "catalogue/Catalogue.h"

#include "catalogue/GameLaunch.h"
#include "catalogue/PackageGameIndex.h"
#include "settings/Settings.h"
#include "util/FoldersUtils.h"
#include "util/PlainFileName.h"
#include "util/Utils.h"

#include <algorithm>
#include <vector>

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

LaunchOutcome Catalogue::runCurrentGame(OperationProgress *progress) {
    if (const GameHandle game = m_shown.getCurrentGame())
        return GameLaunch(*game).run(progress);
    return LaunchOutcome::notStarted;
}
