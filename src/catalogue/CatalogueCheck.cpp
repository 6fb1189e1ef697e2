// The start-up check of the games' files (packages, snapshots,
// configuration files), the rebuild of Config/Games/, and reloading a game's
// information or picture from its package.
#include "catalogue/Catalogue.h"

#include "archive/FolderOperations.h"
#include "catalogue/ConfigRemovals.h"
#include "catalogue/GameInstallation.h"
#include "catalogue/GamePackage.h"
#include "catalogue/PackagePathIndex.h"
#include "catalogue/ProducedConfigFiles.h"
#include "catalogue/RunFlags.h"
#include "catalogue/SnapshotRenamer.h"
#include "language/CurrentMessage.h"
#include "language/Message.h"
#include "platform/LogCategories.h"
#include "settings/Settings.h"
#include "util/FilesUtils.h"
#include "util/FolderListing.h"
#include "util/FoldersUtils.h"
#include "util/StringsUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMultiHash>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <dirent.h>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// An answer that stands for the rest of the check.
bool isSettled(UserAnswer answer) {
    return answer == UserAnswer::YesToAll || answer == UserAnswer::NoToAll ||
           answer == UserAnswer::Closed;
}

const QStringList fourCaptions() {
    return {currentMessage(Message::Yes), currentMessage(Message::No),
            currentMessage(Message::YesToAll), currentMessage(Message::NoToAll)};
}

// Asks with the wait window out of the way.
UserReply askOverWait(const QString &text, const QString &title, bool withRememberBox) {
    UserInterface &ui = currentUserInterface();
    ui.waitHide();
    const UserReply answer = ui.askUser(text, title, withRememberBox, fourCaptions());
    ui.waitShow(currentMessage(Message::PleaseWait));
    return answer;
}

// True only when the package is known to be gone: nothing at its path, and
// the folder that held it is there and can be looked into. A package on a
// drive or share that is not mounted (its folder is missing, or a link
// leads there) is not gone, only out of reach.
bool isPackageGone(const QString &path) {
    if (path.trimmed().isEmpty())
        return false;
    QString place = QDir::cleanPath(normalizeFolderPath(path));
    const QFileInfo link(place);
    if (link.isSymLink())
        place = link.symLinkTarget();
    if (QFileInfo::exists(place))
        return false;
    const QFileInfo folder(getParentFolder(place));
    return folder.isDir() && folder.isExecutable() && folder.isReadable();
}

// Whether each game's package is there, from one listing per folder that
// holds many of them instead of one question to the file system per game.
// A path the listing might read otherwise than the file checks (blanks
// around it, not absolute, a drive letter, no plain file name) and a folder
// of a few packages are asked about directly.
class PackageFolders {
public:
    explicit PackageFolders(const QList<GameHandle> &games) {
        QHash<QString, int> counts;
        for (const GameHandle &game : games) {
            const QString folder = listedFolder(game->getInputFile());
            if (!folder.isEmpty())
                ++counts[folder];
        }
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            if (it.value() >= listedFrom) {
                FolderListing listing(it.key());
                if (listing.readable())
                    m_listings.insert(it.key(), std::move(listing));
            }
        }
    }

    bool holdsFile(const QString &package) const {
        const QString folder = listedFolder(package);
        const auto listing = folder.isEmpty() ? m_listings.cend() : m_listings.constFind(folder);
        if (listing == m_listings.cend())
            return fileExists(package);
        return listing->holdsFile(package.mid(folder.size()));
    }

private:
    // Fewer packages in a folder are cheaper to ask about one by one than
    // to list a folder that may hold much else.
    static constexpr int listedFrom = 16;

    // The folder part of a path the listing answers for; empty otherwise.
    static QString listedFolder(const QString &path) {
        if (!path.startsWith(QLatin1Char('/')) || path != trimSpaces(path) || hasDriveLetter(path))
            return {};
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        const QString name = path.mid(slash + 1);
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
            return {};
        return path.left(slash + 1);
    }

    QHash<QString, FolderListing> m_listings;
};

QString gamesConfigFolder() {
    return Settings::instance().getHardDiskPelmaroConfigPath() + QStringLiteral("Games/");
}

// A configuration as the main folder's file gives it, read into a copy
// ahead of its turn.
struct ConfigurationRead {
    GameConfigFile configuration;
    bool valid = false;
    bool made = false;
};

// The configuration as the main folder's file gives it, read into a copy.
void readConfiguration(const GameConfigFile &original, const QString &folder,
                       ConfigurationRead &read) {
    read.configuration = original;
    read.configuration.setPath(folder + read.configuration.getName());
    read.valid = read.configuration.isValid();
    read.made = true;
}

// Reads the main folder's files of a batch of configurations (null: not
// read ahead) into copies: a second thread starts on the batch while the
// caller goes through the batch before, and the caller joins in once it is
// done with that. Most of the time goes to opening and reading the files.
// While the second thread runs, the caller touches only the configurations
// of the batch before, the originals are only read, and each copy belongs
// to the thread that claimed it.
class BatchReadAhead {
public:
    BatchReadAhead() = default;
    BatchReadAhead(const BatchReadAhead &) = delete;
    BatchReadAhead &operator=(const BatchReadAhead &) = delete;
    ~BatchReadAhead() { join(); }

    void start(std::vector<const GameConfigFile *> originals, const QString &folder) {
        join();
        m_originals = std::move(originals);
        m_folder = folder;
        m_reads.clear();
        m_reads.resize(m_originals.size());
        m_next.store(0);
        try {
            m_thread = std::thread([this] { readClaimed(); });
        } catch (const std::system_error &) {
            // The caller reads the whole batch in finish.
        }
    }

    // The second thread claims nothing more; what it has not read is read
    // in turn.
    void stop() {
        m_next.store(m_originals.size());
        join();
    }

    // Reads what the second thread has not claimed yet and waits for it.
    std::vector<ConfigurationRead> &finish() {
        readClaimed();
        join();
        return m_reads;
    }

private:
    // A few games a claim: few enough that the two threads end together.
    static constexpr size_t claimed = 16;

    void join() {
        if (m_thread.joinable())
            m_thread.join();
    }

    void readClaimed() {
        for (;;) {
            const size_t from = m_next.fetch_add(claimed);
            if (from >= m_originals.size())
                return;
            const size_t to = std::min(from + claimed, m_originals.size());
            for (size_t i = from; i < to; ++i) {
                const GameConfigFile *original = m_originals[i];
                if (original == nullptr)
                    continue;
                readConfiguration(*original, m_folder, m_reads[i]);
            }
        }
    }

    std::vector<const GameConfigFile *> m_originals;
    QString m_folder;
    std::vector<ConfigurationRead> m_reads;
    std::atomic<size_t> m_next{0};
    std::thread m_thread;
};

} // namespace

bool Catalogue::checkGamesFiles() {
    // A closed removal question ends the package pass only: the snapshots
    // and the configurations are still needed for this run.
    bool renamed = false;
    qCInfo(logCheck) << "checking" << m_list.size() << "games";
    if (Settings::instance().getCheckForZipPresenceOnStart()) {
        (void)checkPackages();
        renamed = checkGamesSnapFiles();
    }
    checkConfigurations();
    qCInfo(logCheck) << m_list.size() << "games after the check"
                     << (renamed ? "(snapshots renamed)" : "");
    return renamed;
}

// The package check. Returns false when the user closed the removal
// question: the later games are not checked.
bool Catalogue::checkPackages() {
    Settings &config = Settings::instance();
    const QString zipGames = config.getPelmaroExecutablePath() + QStringLiteral("Data/ZipGames/");
    UserAnswer relocation = UserAnswer::No;
    UserAnswer removal = UserAnswer::No;
    // The games whose packages are gone are marked, and leave the list (and
    // their configurations the configurations list) in one pass at the end:
    // removing them one by one costs a pass each.
    std::vector<char> gone(size_t(m_list.size()), 0);
    ConfigRemovals goneConfigs;
    // The games' packages, made at the first missing package that has a
    // candidate: one look-up per missing package, not a pass over the list.
    std::optional<PackagePathIndex> packages;
    const auto packageIndex = [this, &packages, &gone]() -> PackagePathIndex & {
        if (!packages) {
            packages.emplace();
            for (qsizetype i = 0; i < m_list.size(); ++i) {
                if (!gone[size_t(i)])
                    packages->set(m_list.at(i).get(), m_list.at(i)->getInputFile());
            }
        }
        return *packages;
    };

    // The folders that hold many of the packages are listed once; the
    // others' packages are asked about one by one.
    PackageFolders present(m_list);

    bool closed = false;
    for (qsizetype i = 0; i < m_list.size() && !closed; ++i) {
        const GameHandle game = m_list.at(i);
        const QString package = game->getInputFile();
        if (present.holdsFile(package))
            continue;

        const QString fileName = getLastPathComponent(package);
        const QString candidate = zipGames + fileName;
        if (!fileName.isEmpty() && fileExists(candidate) && !packageIndex().holds(candidate)) {
            if (!isSettled(relocation)) {
                if (runFlags().isCdRomProfile()) {
                    relocation = UserAnswer::YesToAll;
                } else {
                    const QString text = currentMessage(Message::PackageNotFoundTitle) +
                                         QStringLiteral(" (") + package + QStringLiteral(").\n") +
                                         currentMessage(Message::ButFoundFile) + QLatin1Char(' ') +
                                         candidate + QStringLiteral(".\n") +
                                         currentMessage(Message::LinkGameToFile);
                    relocation = askOverWait(text, game->getName(), false).button;
                }
            }
            if (relocation == UserAnswer::Yes || relocation == UserAnswer::YesToAll) {
                qCInfo(logCheck).noquote() << game->getName() << "- package moved to" << candidate;
                game->setInputFile(candidate);
                packageIndex().set(game.get(), candidate);
            }
            continue;
        }

        // Out of reach is not gone: the game stays for this run, unasked.
        if (!isPackageGone(package))
            continue;
        if (!isSettled(removal)) {
            if (config.getDontAskAnyMoreStatus()) {
                removal = config.getDontAskAnyMoreAnswer() ? UserAnswer::Yes : UserAnswer::No;
            } else {
                const QString text = currentMessage(Message::TheFile) + QLatin1Char(' ') + package +
                                     QLatin1Char(' ') + currentMessage(Message::WasNotFound) +
                                     QLatin1Char('\n') +
                                     currentMessage(Message::RemoveItsGameFromList) +
                                     QStringLiteral(" (") + game->getName() + QStringLiteral(")?");
                const UserReply reply =
                    askOverWait(text, currentMessage(Message::RemoveGame) + QLatin1Char('?'), true);
                removal = reply.button;
                if (reply.remember && removal != UserAnswer::Closed) {
                    config.setDontAskAnyMoreStatus(true);
                    config.setDontAskAnyMoreAnswer(removal == UserAnswer::Yes ||
                                                   removal == UserAnswer::YesToAll);
                }
            }
        }
        if (removal == UserAnswer::Yes || removal == UserAnswer::YesToAll) {
            qCInfo(logCheck).noquote() << game->getName() << "- package gone, removed:" << package;
            // The package is gone: there is nothing to archive into. The game
            // leaves the list even when its folder stays (uninstall has told
            // the user).
            if (game->isInstalled())
                (void)GameInstallation(*game).uninstall();
            goneConfigs.add(*game);
            gone[size_t(i)] = 1;
            if (packages)
                packages->remove(game.get());
            continue;
        }
        closed = removal == UserAnswer::Closed;
    }

    // What was removed before a closed question goes all the same.
    goneConfigs.applyTo(m_configs);
    removeMarkedGames(gone);
    return !closed;
}

void Catalogue::removeMarkedGames(const std::vector<char> &marked) {
    if (std::find(marked.cbegin(), marked.cend(), 1) == marked.cend())
        return;
    syncIds();
    qsizetype kept = 0;
    for (qsizetype i = 0; i < m_list.size(); ++i) {
        if (marked[size_t(i)]) {
            m_ids.remove(m_list.at(i)->getId());
            continue;
        }
        if (kept != i)
            m_list[kept] = std::move(m_list[i]);
        ++kept;
    }
    m_list.resize(kept);
}

bool Catalogue::checkGamesSnapFiles() {
    QStringList failed;
    bool renamed = false;
    {
        SnapshotRenamer renamer;
        for (const GameHandle &game : std::as_const(m_list)) {
            if (renamer.rename(*game) == SnapshotRenamer::Outcome::failed)
                failed.append(game->getSnapFileName());
        }
        renamed = renamer.renamedCount() > 0;
    }
    if (failed.isEmpty())
        return renamed;
    // One notice for the whole pass; the pictures keep their old names.
    const QString snaps = Settings::instance().getHardDiskPelmaroPath() + QStringLiteral("Snaps/");
    constexpr qsizetype listed = 10;
    QString text = currentMessage(Message::CannotCreateFile);
    for (qsizetype i = 0; i < failed.size() && i < listed; ++i)
        text += QLatin1Char('\n') + snaps + failed.at(i);
    if (failed.size() > listed)
        text += QStringLiteral("\n...");
    currentUserInterface().showMessage(text, QString(), MessageIcon::warning);
    return renamed;
}

// Loads the game's configuration from the main folder's Config/Games/, or,
// when it is not there and the user agrees, from the executable folder's.
// The configuration keeps its path in the main folder either way; when
// nothing was loaded it holds the defaults.
bool Catalogue::loadConfiguration(Game &game, GameConfigFile *readAhead, bool readAheadValid) {
    Settings &config = Settings::instance();
    const GameConfigHandle configuration = game.configFile();
    const QString name = configuration->getName();
    const QString mainPath = gamesConfigFolder() + name;

    bool loaded = false;
    if (!name.isEmpty()) {
        if (readAhead != nullptr) {
            *configuration = std::move(*readAhead);
            loaded = readAheadValid;
        } else {
            configuration->setPath(mainPath);
            loaded = configuration->isValid();
        }
        // Only a configuration that is not in the main folder is looked for
        // in the executable folder.
        QString executablePath;
        bool foundBeside = false;
        if (!loaded) {
            executablePath =
                config.getPelmaroExecutablePath() + QStringLiteral("Config/Games/") + name;
            GameConfigFile probe;
            probe.setPath(executablePath);
            foundBeside = probe.isValid();
        }
        if (foundBeside) {
            bool take = runFlags().isCdRomProfile();
            if (!take) {
                if (!isSettled(m_configAnswer)) {
                    const QString text = currentMessage(Message::GameConfigNotFound) +
                                         QStringLiteral(" (") + mainPath + QStringLiteral(").\n") +
                                         currentMessage(Message::ButFoundFile) + QLatin1Char(' ') +
                                         executablePath + QStringLiteral(".\n") +
                                         currentMessage(Message::LoadFromThisFile);
                    m_configAnswer = askOverWait(text, game.getName(), false).button;
                }
                take = m_configAnswer == UserAnswer::Yes || m_configAnswer == UserAnswer::YesToAll;
            }
            if (take) {
                configuration->setPath(executablePath);
                loaded = configuration->isValid();
            }
        }
        configuration->setPath(mainPath);
    }
    if (!loaded)
        configuration->reset();
    return loaded;
}

bool Catalogue::loadGameConfiguration(const GameHandle &game) {
    if (!game)
        return false;
    if (loadConfiguration(*game))
        return true;
    const QString path = game->configFile()->getPath();
    if (!reloadCurrentGameInfoFromZip(game, nullptr))
        return false;
    // Under its old name; the next start-up check writes it into
    // Config/Games/.
    game->setConfigFile(m_configs.last());
    game->configFile()->setPath(path);
    return true;
}

void Catalogue::checkConfigurations() {
    UserInterface &ui = currentUserInterface();
    const bool hidden = ui.progressIsHide();
    ui.progressSetHideMe(true);
    bool recreated = false;

    // The configurations already listed, by object and by file name.
    QSet<const GameConfigFile *> listed;
    QMultiHash<QString, const GameConfigFile *> byName;
    const auto remember = [&](const GameConfigHandle &c) {
        listed.insert(c.get());
        byName.insert(c->getName(), c.get());
    };
    for (const GameConfigHandle &c : std::as_const(m_configs))
        remember(c);

    // The files are read ahead a batch at a time, the next batch while the
    // games of one are gone through. A copy read ahead is what the read in
    // turn gives as long as nothing else changed the configuration or the
    // folder meanwhile: a configuration that more than one game holds is
    // read in turn, and after a game whose file did not simply load (a
    // question, a file written from a package) the rest of its batch and
    // the next batch are read in turn.
    QSet<const GameConfigFile *> held;
    QSet<const GameConfigFile *> heldTwice;
    for (const GameHandle &game : std::as_const(m_list)) {
        const GameConfigFile *c = game->configFile().get();
        if (held.contains(c))
            heldTwice.insert(c);
        else
            held.insert(c);
    }
    held = {};
    constexpr qsizetype batch = 2048;
    const QString folder = gamesConfigFolder();
    const auto originalsFrom = [&](qsizetype from) {
        std::vector<const GameConfigFile *> originals;
        for (qsizetype j = from; j < std::min(from + batch, m_list.size()); ++j) {
            const GameConfigFile *c = m_list.at(j)->configFile().get();
            originals.push_back(c->getName().isEmpty() || heldTwice.contains(c) ? nullptr : c);
        }
        return originals;
    };
    // The batch being gone through and the next one, read meanwhile.
    auto current = std::make_unique<BatchReadAhead>();
    auto next = std::make_unique<BatchReadAhead>();
    if (!m_list.isEmpty())
        current->start(originalsFrom(0), folder);
    std::vector<ConfigurationRead> reads;
    qsizetype batchStart = 0;
    bool inTurn = true;
    // Something happened since the next batch began to be read.
    bool nextInTurn = false;

    for (qsizetype i = 0; i < m_list.size(); ++i) {
        const GameHandle game = m_list.at(i);
        if (i % batch == 0) {
            if (i > 0)
                std::swap(current, next);
            batchStart = i;
            reads = std::move(current->finish());
            inTurn = i > 0 && nextInTurn;
            nextInTurn = false;
            if (i + batch < m_list.size())
                next->start(originalsFrom(i + batch), folder);
        }
        ConfigurationRead &read = reads[size_t(i - batchStart)];
        // Another game's configuration already under this file name.
        const QString name = game->getConfigFileName();
        const GameConfigHandle own = game->configFile();
        bool duplicate = false;
        if (!name.isEmpty()) {
            for (auto it = byName.constFind(name); it != byName.cend() && it.key() == name; ++it)
                duplicate = duplicate || it.value() != own.get();
        }
        // A copy read ahead is taken only while nothing happened since it
        // was read; otherwise the file is read now, in its turn.
        if ((inTurn || !read.made) && !own->getName().isEmpty()) {
            read = {};
            readConfiguration(*own, folder, read);
        }
        // Anything but the main folder's file loading may ask, look beside
        // the program or write from the package: nothing reads ahead
        // meanwhile, and what was read ahead before it is read again.
        const bool simple = read.made && read.valid;
        if (!simple || duplicate)
            next->stop();
        const bool loaded =
            loadConfiguration(*game, read.made ? &read.configuration : nullptr, read.valid);
        read = {};
        inTurn = inTurn || !simple || !loaded;
        nextInTurn = nextInTurn || !simple || !loaded;
        if (loaded && !duplicate) {
            if (!listed.contains(own.get())) {
                m_configs.append(own);
                remember(own);
            }
            continue;
        }
        // Missing, broken, or another game's: the package tells again.
        ui.progressForceUnload();
        const qsizetype before = m_configs.size();
        if (reloadCurrentGameInfoFromZip(game, nullptr)) {
            for (qsizetype added = before; added < m_configs.size(); ++added)
                remember(m_configs.at(added));
        } else {
            if (listed.contains(own.get()))
                m_configs.removeOne(own);
            m_configs.append(own);
            remember(own);
        }
        game->setConfigFile(m_configs.last());
        recreated = true;
        inTurn = true;
        nextInTurn = true;
    }

    ui.progressSetHideMe(hidden);
    // A failed rebuild has told the user and left the old folder in use.
    (void)rebuildGamesConfigFolder();
    if (recreated)
        ui.showMessage(currentMessage(Message::SomeConfigFilesNotFound) + QLatin1Char('\n') +
                           currentMessage(Message::FilesRecreated),
                       QString(), MessageIcon::none);
}

// True when the folder holds exactly one entry per game, the game's file
// under the given name, and each file is known to hold its configuration's
// bytes.
bool Catalogue::holdsExactly(const QString &folder, const QStringList &names) const {
    if (QFileInfo(folder.chopped(1)).isSymLink())
        return false;
    for (qsizetype i = 0; i < m_list.size(); ++i) {
        const GameConfigHandle configuration = m_list.at(i)->configFile();
        if (configuration->getPath() != folder + names.at(i) ||
            !configuration->isStoredAt(configuration->getPath()))
            return false;
    }
    // Counted from one listing of the folder, without keeping it: every
    // entry, and those among the names (each entry is there once).
    const QSet<QString> wanted(names.cbegin(), names.cend());
    qsizetype entries = 0;
    qsizetype found = 0;
    if (DIR *directory = ::opendir(QFile::encodeName(folder).constData())) {
        while (const dirent *entry = ::readdir(directory)) {
            const char *name = entry->d_name;
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
                continue;
            ++entries;
            if (wanted.contains(QFile::decodeName(name)))
                ++found;
        }
        ::closedir(directory);
    }
    return entries == names.size() && found == wanted.size();
}

bool Catalogue::rebuildGamesConfigFolder() {
    Settings &config = Settings::instance();
    const QString configFolder = config.getHardDiskPelmaroConfigPath();
    if (normalizeFolderPath(configFolder).isEmpty())
        return false;
    const QString target = gamesConfigFolder();
    const QString fresh = configFolder + QStringLiteral("Games.new/");
    const QString old = configFolder + QStringLiteral("Games.old/");

    // The names a rebuild into an empty folder gives, in list order: a name
    // is taken once an earlier game got it.
    UsedNameList names;
    QStringList newNames;
    newNames.reserve(m_list.size());
    for (const GameHandle &game : std::as_const(m_list))
        newNames.append(game->freeConfigFileNameAmong(names, fresh));

    // What an interrupted earlier rebuild left beside the folder. What
    // cannot be deleted makes createFolderTree or the renames below fail.
    (void)deleteFolder(fresh);
    (void)deleteFolder(old);
    // Every file already there under its name with its bytes, and nothing
    // else in the folder: there is nothing to write.
    if (holdsExactly(target, newNames)) {
        producedConfigFileNames() = names;
        return true;
    }

    QStringList oldPaths;
    oldPaths.reserve(m_list.size());
    for (const GameHandle &game : std::as_const(m_list))
        oldPaths.append(game->configFile()->getPath());
    const auto giveUp = [&]() {
        for (qsizetype i = 0; i < m_list.size(); ++i)
            m_list.at(i)->configFile()->setPath(oldPaths.at(i));
        (void)deleteFolder(fresh); // the failure is reported just below
        currentUserInterface().showMessage(currentMessage(Message::CannotWriteFolder), target,
                                           MessageIcon::warning);
        return false;
    };

    if (!createFolderTree(fresh))
        return giveUp();
    // A file that already holds its bytes is linked into the new folder, not
    // written again; only what changed is written.
    for (qsizetype i = 0; i < m_list.size(); ++i) {
        const GameConfigHandle configuration = m_list.at(i)->configFile();
        const QString path = fresh + newNames.at(i);
        const bool kept = configuration->isStoredAt(oldPaths.at(i)) &&
                          ::link(QFile::encodeName(oldPaths.at(i)).constData(),
                                 QFile::encodeName(path).constData()) == 0;
        configuration->setPath(path);
        if (!kept && !configuration->dumpFile())
            return giveUp();
    }

    // The old folder steps aside, the new one takes its place, and only then
    // does the old one go. A failed step puts the old one back.
    QDir dir;
    const bool hadOld =
        QFileInfo(target.chopped(1)).exists() || QFileInfo(target.chopped(1)).isSymLink();
    if (hadOld && !dir.rename(target.chopped(1), old.chopped(1)))
        return giveUp();
    if (!dir.rename(fresh.chopped(1), target.chopped(1))) {
        if (hadOld)
            dir.rename(old.chopped(1), target.chopped(1));
        return giveUp();
    }
    // The new folder is in place; an old one that stays is deleted by the
    // next rebuild.
    if (hadOld)
        (void)deleteFolder(old);

    for (qsizetype i = 0; i < m_list.size(); ++i) {
        const GameHandle &game = m_list.at(i);
        game->setConfigFileName(newNames.at(i));
        game->configFile()->setStoredAt(game->configFile()->getPath());
    }
    producedConfigFileNames() = names;
    return true;
}

bool Catalogue::reloadCurrentGameInfoFromZip(const GameHandle &game, QStringList *names) {
    const GameHandle target = game ? game : m_shown.getCurrentGame();
    if (!target)
        return false;
    GamePackage package;
    package.setPath(target->getInputFile());
    if (!package.reloadInfo(false))
        return false;
    const GameHandle fresh = package.getNewGame();
    m_configs.append(fresh->configFile());
    if (names != nullptr)
        names->append(fresh->getName());
    return true;
}

bool Catalogue::reloadCurrentGameSnapFromZip() {
    const GameHandle game = m_shown.getCurrentGame();
    if (!game)
        return false;
    GamePackage package;
    package.setPath(game->getInputFile());
    if (!package.reloadInfo(true))
        return false;
    const QString temp = Settings::instance().getTempPath();
    const QString picture = temp + QStringLiteral("tmpsnap.jpg");
    if (fileExists(picture)) {
        const QString copy = temp + QStringLiteral("tmpsnap2.jpg");
        deleteFile(copy);
        QFile::copy(picture, copy);
    }
    return true;
}
