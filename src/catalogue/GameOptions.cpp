/*
 * Backs the game options dialog for one game of a catalogue. It reads the game's current settings
 * into a GameOptionsValues, lists the configurations other games use so their parameters can be
 * copied in, checks the edited values and writes them back into the game. The only state is the
 * catalogue reference and the game handle given at construction, which each method reads or
 * changes directly. Reloading from the package and loading a configuration file both hand back a
 * ConfigurationItem built from the last configuration in the catalogue's list. apply does not call
 * validate, so a caller that wants the checks runs validate first.
 */
#include "catalogue/GameOptions.h"

#include "language/CurrentMessage.h"
#include "language/Message.h"
#include "launch/SandboxSettings.h"
#include "launch/ScummvmEmulator.h"
#include "platform/UserInterface.h"
#include "settings/Settings.h"
#include "storage/GameConfigFile.h"
#include "storage/TextFile.h"
#include "util/FilesUtils.h"
#include "util/FoldersUtils.h"
#include "util/PlainFileName.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// Prefix of a stored setup line that holds a message to show rather than a command. apply writes
// it followed by one space in front of the text.
const QString setupMessageMarker = QStringLiteral("__msgbox__");

QString configFolder() {
    // The folder of game configuration files; it is joined with a plain file name before a delete
    // in configurations().
    return Settings::instance().getHardDiskPelmaroConfigPath() + QStringLiteral("Games/");
}

QString baseNameOf(const QString &fileName) {
    // Drops a trailing ".pmr" in any letter case and returns other names unchanged; "Doom.PMR"
    // gives "Doom" and "Doom.cfg" stays "Doom.cfg".
    return fileName.endsWith(QLatin1String(".pmr"), Qt::CaseInsensitive) ? fileName.chopped(4)
                                                                         : fileName;
}

// Description as typed, from its stored form.
QString shownDescription(QString stored) {
    // Takes the string by value so the replace works on its own copy. apply stores the description
    // through storedDescription, the reverse step.
    return stored.replace(QLatin1String(descriptionLineBreak), QLatin1String("\n"));
}

} // namespace

GameOptions::GameOptions(Catalogue &games, GameHandle game)
    : m_games(games), m_game(std::move(game)) {}

// With no game, the result keeps the defaults of GameOptionsValues: loader dosbox, every choice
// byDefault and every flag false.
GameOptionsValues GameOptions::currentValues() const {
    GameOptionsValues values;
    if (!m_game)
        return values;
    values.name = m_game->getName();
    values.description = shownDescription(m_game->getDescription());
    values.inputFile = m_game->getInputFile();
    values.fullScreen = m_game->getFullScreenStatus();
    values.sound = m_game->getSoundStatus();
    values.showGameNotes = m_game->getShowGameNotesStatus();
    // Read through a reference, so the game must have a configuration file whenever it exists.
    const GameConfigFile &config = *m_game->configFile();
    values.loader = config.getLoader();
    values.scummVMGameId = config.getScummVMGameId();
    values.gameCommandLine = config.getGameCommandLine();
    // The stored setup line is split in two: whether it carries the message marker, and the text
    // with the markers removed.
    const QString setup = config.getSetupCommandLine();
    values.setupMessage = GameConfigFile::isSetupMessage(setup);
    values.setupCommandLine = GameConfigFile::setupTextWithoutMarkers(setup);
    values.bootable = config.isBootable();
    values.runSetupAtFirstLaunch = config.isSetupRequestedAtFirstLaunch();
    values.usesCdrom = config.isCdromUsed();
    values.cdromType = config.getCdromType();
    values.cdromImageFile = config.getCdromImageFile();
    values.dosboxLines = config.getAdditionalInfo();
    // The network permission is not in the game record; it is looked up by game id, so it follows
    // the id rather than the configuration.
    values.networkAllowed = gameMayUseNetwork(m_game->getId());
    return values;
}

// Built once on first call and shared by reference after that; scummVMIds copies it before adding
// to it.
const QStringList &GameOptions::standardScummVMIds() {
    static const QStringList ids = {
        QStringLiteral("activity"),
        QStringLiteral("agi"),
        QStringLiteral("airport"),
        QStringLiteral("arttime"),
        QStringLiteral("atlantis"),
        QStringLiteral("balloon"),
        QStringLiteral("baseball"),
        QStringLiteral("baseball2001"),
        QStringLiteral("Baseball2003"),
        QStringLiteral("basketball"),
        QStringLiteral("BluesABCTime"),
        QStringLiteral("BluesBirthday"),
        QStringLiteral("brstorm"),
        QStringLiteral("catalog"),
        QStringLiteral("chase"),
        QStringLiteral("cine"),
        QStringLiteral("comi"),
        QStringLiteral("dig"),
        QStringLiteral("dimp"),
        QStringLiteral("dog"),
        QStringLiteral("elvira1"),
        QStringLiteral("elvira2"),
        QStringLiteral("farm"),
        QStringLiteral("fbear"),
        QStringLiteral("fbpack"),
        QStringLiteral("feeble"),
        QStringLiteral("football"),
        QStringLiteral("football2002"),
        QStringLiteral("freddi"),
        QStringLiteral("freddi2"),
        QStringLiteral("freddi3"),
        QStringLiteral("freddi4"),
        QStringLiteral("freddicove"),
        QStringLiteral("FreddisFunShop"),
        QStringLiteral("ft"),
        QStringLiteral("funpack"),
        QStringLiteral("gob"),
        QStringLiteral("indy3"),
        QStringLiteral("jumble"),
        QStringLiteral("jungle"),
        QStringLiteral("kyra1"),
        QStringLiteral("loom"),
        QStringLiteral("lost"),
        QStringLiteral("lure"),
        QStringLiteral("maniac"),
        QStringLiteral("maze"),
        QStringLiteral("monkey"),
        QStringLiteral("monkey2"),
        QStringLiteral("mustard"),
        QStringLiteral("pajama"),
        QStringLiteral("pajama2"),
        QStringLiteral("pajama3"),
        QStringLiteral("parallaction"),
        QStringLiteral("pass"),
        QStringLiteral("pjgames"),
        QStringLiteral("puttcircus"),
        QStringLiteral("puttmoon"),
        QStringLiteral("puttputt"),
        QStringLiteral("puttrace"),
        QStringLiteral("PuttsFunShop"),
        QStringLiteral("putttime"),
        QStringLiteral("puttzoo"),
        QStringLiteral("puzzle"),
        QStringLiteral("queen"),
        QStringLiteral("readdemo"),
        QStringLiteral("saga"),
        QStringLiteral("samnmax"),
        QStringLiteral("SamsFunShop"),
        QStringLiteral("simon1"),
        QStringLiteral("simon2"),
        QStringLiteral("sky"),
        QStringLiteral("soccer"),
        QStringLiteral("Soccer2004"),
        QStringLiteral("SoccerMLS"),
        QStringLiteral("socks"),
        QStringLiteral("spyfox"),
        QStringLiteral("spyfox2"),
        QStringLiteral("spyozon"),
        QStringLiteral("swampy"),
        QStringLiteral("sword1"),
        QStringLiteral("sword1demo"),
        QStringLiteral("sword1mac"),
        QStringLiteral("sword1macdemo"),
        QStringLiteral("sword2"),
        QStringLiteral("sword2alt"),
        QStringLiteral("sword2demo"),
        QStringLiteral("tentacle"),
        QStringLiteral("thinker1"),
        QStringLiteral("thinkerk"),
        QStringLiteral("touche"),
        QStringLiteral("water"),
        QStringLiteral("waxworks"),
        QStringLiteral("zak"),
    };
    return ids;
}

QStringList GameOptions::scummVMIds() {
    QStringList ids = standardScummVMIds();
    // With no added-games file, or one that cannot be opened, the standard list is returned
    // unchanged.
    QFile file(ScummvmEmulator::addedGamesFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return ids;
    // A user's list: read plain, one identifier a line. Anything that is not
    // an identifier is left out, so the list never offers an option text.
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Split on '\n' only; trimmed() then removes a trailing '\r' and spaces, so files with either
    // line ending read the same.
    for (const QByteArray &raw : lines) {
        const QString id = QString::fromUtf8(raw).trimmed();
        // The duplicate test ignores case and includes earlier added lines. "Monkey" is skipped
        // because "monkey" is standard, and a second "mygame" is skipped after the first.
        if (id.isEmpty() || !ScummvmEmulator::isGameIdentifier(id) ||
            ids.contains(id, Qt::CaseInsensitive))
            continue;
        ids.append(id);
    }
    return ids;
}

// Keeps each configuration that some game of the catalogue uses and removes the rest from the
// catalogue's list in the same pass, so calling it has side effects.
QList<ConfigurationItem> GameOptions::configurations() {
    QList<ConfigurationItem> items;
    QList<GameConfigHandle> &configs = m_games.getConfigs();
    // i moves on only when the entry is kept; after removeAt the next entry slides into slot i.
    // With [A, orphan, B], i stays 1 after the removal and B is checked next.
    for (qsizetype i = 0; i < configs.size();) {
        const GameConfigHandle config = configs.at(i);
        const auto user = std::find_if(
            m_games.getList().cbegin(), m_games.getList().cend(), [&config](const GameHandle &g) {
                // A game uses the configuration when it holds the same handle, or when its
                // configuration file name equals the configuration's non-empty name, ignoring
                // case.
                return g->configFile() == config ||
                       (!config->getName().isEmpty() &&
                        g->getConfigFileName().compare(config->getName(), Qt::CaseInsensitive) ==
                            0);
            });
        if (user != m_games.getList().cend()) {
            // The text is the name of the first game found, so a configuration shared by several
            // games shows under one of them only.
            items.append({(*user)->getName(), baseNameOf(config->getName())});
            ++i;
            continue;
        }
        // Only a file of the program's own folder goes: a plain name joined
        // to Config/Games/, which no game of the catalogue names.
        const QString name = config->getName();
        // The file is deleted only when the name is a plain file name, so it cannot point outside
        // the configuration folder. The list entry is removed either way.
        if (isPlainFileName(name))
            deleteFile(configFolder() + name);
        configs.removeAt(i);
    }
    // Stable and case-insensitive, so entries whose texts differ only in case keep their list
    // order.
    std::stable_sort(items.begin(), items.end(),
                     [](const ConfigurationItem &a, const ConfigurationItem &b) {
                         return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
                     });
    return items;
}

bool GameOptions::isOwnConfiguration(const ConfigurationItem &item) const {
    // Compares the file names with the ".pmr" suffix restored, ignoring case; with no game it is
    // always false.
    const QString fileName = item.baseName + QStringLiteral(".pmr");
    return m_game && fileName.compare(m_game->getConfigFileName(), Qt::CaseInsensitive) == 0;
}

int GameOptions::ownConfigurationIndex(const QList<ConfigurationItem> &items) const {
    // Returns the first match, as an int for use as a list-widget index.
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (isOwnConfiguration(items.at(i)))
            return int(i);
    }
    return -1;
}

GameConfigHandle GameOptions::findConfiguration(const QString &baseName) const {
    // Linear search for the first configuration whose name matches baseName plus ".pmr", ignoring
    // case; null when none does.
    const QString fileName = baseName + QStringLiteral(".pmr");
    for (const GameConfigHandle &config : m_games.getConfigs()) {
        if (config->getName().compare(fileName, Qt::CaseInsensitive) == 0)
            return config;
    }
    return nullptr;
}

// Overwrites only the loader-related fields. Name, description, package, the choices,
// networkAllowed and the request flags keep what the caller had in values.
bool GameOptions::takeParameters(const ConfigurationItem &item, GameOptionsValues &values) const {
    const GameConfigHandle config = findConfiguration(item.baseName);
    if (!config)
        return false;
    values.loader = config->getLoader();
    values.scummVMGameId = config->getScummVMGameId();
    values.gameCommandLine = config->getGameCommandLine();
    const QString setup = config->getSetupCommandLine();
    values.setupMessage = GameConfigFile::isSetupMessage(setup);
    values.setupCommandLine = GameConfigFile::setupTextWithoutMarkers(setup);
    values.runSetupAtFirstLaunch = config->isSetupRequestedAtFirstLaunch();
    values.bootable = config->isBootable();
    values.usesCdrom = config->isCdromUsed();
    values.cdromType = config->getCdromType();
    values.cdromImageFile = config->getCdromImageFile();
    values.dosboxLines = config->getAdditionalInfo();
    return true;
}

void GameOptions::makeGameCurrent() {
    // The handle is looked up in the full list; a game not in it leaves the current game as it is.
    const qsizetype index = m_games.getList().indexOf(m_game);
    if (index >= 0 && m_games.shown().getCurrentGame() != m_game)
        m_games.shown().setCurrentGameIndex(int(index) + 1);
}

// The wait notice is hidden before any warning, so the two never show together.
bool GameOptions::reloadParametersFromZip(ConfigurationItem &item) {
    UserInterface &ui = currentUserInterface();
    ui.waitShow(currentMessage(Message::PleaseWait));
    QStringList names;
    // The catalogue fills names during the reload.
    const bool reloaded = m_games.reloadCurrentGameInfoFromZip(m_game, &names);
    ui.waitHide();
    // An empty name list or an empty configuration list counts as failure even when the reload
    // reports success, because the item below needs both.
    if (!reloaded || names.isEmpty() || m_games.getConfigs().isEmpty()) {
        ui.showMessage(currentMessage(Message::CannotReloadFromPackage), QString(),
                       MessageIcon::warning);
        return false;
    }
    // Takes the last name reported and the last configuration in the catalogue's list.
    item = {names.last(), baseNameOf(m_games.getConfigs().last()->getName())};
    return true;
}

bool GameOptions::reloadSnapshotFromZip(QString &picture) {
    UserInterface &ui = currentUserInterface();
    ui.waitShow(currentMessage(Message::PleaseWait));
    // The snapshot reload works on the catalogue's current game. This game is made current for the
    // call, and the previous index is restored afterwards whether or not the reload worked.
    const int previous = m_games.shown().getCurrentGameIndex();
    makeGameCurrent();
    const bool reloaded = m_games.reloadCurrentGameSnapFromZip();
    m_games.shown().setCurrentGameIndex(previous);
    ui.waitHide();
    // Success also needs the extracted picture at this fixed name in the temporary folder; a
    // reload that returns true without leaving the file is still reported as failure.
    const QString copy = Settings::instance().getTempPath() + QStringLiteral("tmpsnap2.jpg");
    if (!reloaded || !fileExists(copy)) {
        ui.showMessage(currentMessage(Message::CannotReloadFromPackage), QString(),
                       MessageIcon::warning);
        return false;
    }
    picture = copy;
    return true;
}

bool GameOptions::loadConfigurationFile(const QString &path, ConfigurationItem &item) {
    UserInterface &ui = currentUserInterface();
    if (!fileExists(path)) {
        ui.showMessage(currentMessage(Message::FileNotFound), QString(), MessageIcon::warning);
        return false;
    }
    // The catalogue checks the file and adds it to its configuration list; false means it holds no
    // configuration.
    if (!m_games.addConfigFile(path)) {
        ui.showMessage(currentMessage(Message::FileHoldsNoConfig), QString(), MessageIcon::warning);
        return false;
    }
    // The item text is the chosen file's name with its extension, and the base name comes from the
    // configuration just appended.
    item = {QFileInfo(path).fileName(), baseNameOf(m_games.getConfigs().last()->getName())};
    return true;
}

bool GameOptions::validate(const GameOptionsValues &values) {
    UserInterface &ui = currentUserInterface();
    const auto refuse = [&ui](const QString &text) {
        ui.showMessage(text, QString(), MessageIcon::warning);
        return false;
    };
    // The checks run in this order and stop at the first failure, so the user sees one message at
    // a time.
    if (values.name.trimmed().isEmpty())
        return refuse(currentMessage(Message::EnterGameName));
    // Only the windows and dosbox loaders need a game command; scummVM runs from its identifier.
    if ((values.loader == LoaderKind::windows || values.loader == LoaderKind::dosbox) &&
        values.gameCommandLine.trimmed().isEmpty())
        return refuse(currentMessage(Message::EnterGameCommand));
    // A physical drive needs no image file; the image kinds do.
    if (values.usesCdrom && values.cdromType != CdromKind::physicalDrive &&
        values.cdromImageFile.trimmed().isEmpty())
        return refuse(currentMessage(Message::EnterImageToMount));
    const QString path = values.inputFile.trimmed();
    // The package path must end in ".zip", ignoring case, after trimming.
    if (!path.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive))
        return refuse(currentMessage(Message::GivenPackageInvalid));
    GameHandle other;
    // Refuses when the catalogue check fails for this path and the game it reports is not the one
    // being edited. The message names the path and the other game.
    if (!m_games.checkForExistingGameByInputFile(path, other) && other != m_game)
        return refuse(currentMessage(Message::GameAlreadyLinkedToFile) + QLatin1Char(' ') + path +
                      QStringLiteral(" (") + other->getName() + QStringLiteral(").\n") +
                      currentMessage(Message::ChooseAnotherFile));
    // Only a typed path that does not exist asks; No is the default, and only Yes lets validation
    // pass.
    if (values.inputFileTyped && !fileExists(path) &&
        ui.askUser(currentMessage(Message::PackageMissingGoOn),
                   currentMessage(Message::FileNotFound), false,
                   {currentMessage(Message::Yes), currentMessage(Message::No)})
                .button != UserAnswer::Yes)
        return false;
    return true;
}

void GameOptions::apply(const GameOptionsValues &values, SnapshotChoice choice,
                        const QString &picture) {
    // Dereferences the handle, so apply needs a game.
    Game &game = *m_game;
    // Removing the picture clears the file, its name and the snapshot state before the staging
    // below.
    if (choice == SnapshotChoice::none) {
        game.deleteSnapshotFile();
        game.setSnapFileName(QString());
        game.setNoSnapFile();
    }

    // The picture to keep waits in the temporary folder for refresh().
    const QString temporary = Settings::instance().getTempPath() + QStringLiteral("tmpsnap.jpg");
    // Without the folder the copy below fails and the picture stays where
    // it is: nothing is lost.
    static_cast<void>(createFolderTree(Settings::instance().getTempPath()));
    // Clears whatever an earlier apply left, so the temporary file only ever holds this game's
    // picture.
    deleteFile(temporary);
    const QString snapshot = game.getSnapFilePath();
    if (!snapshot.isEmpty() && fileExists(snapshot)) {
        // The current snapshot is moved into the temporary file. The original is deleted only
        // after a successful copy, so a failed copy leaves it in place.
        if (QFile::copy(snapshot, temporary))
            deleteFile(snapshot);
    }
    if (choice == SnapshotChoice::file && fileExists(picture)) {
        const QString staged = temporary + QStringLiteral(".new");
        deleteFile(staged);
        // The old picture stays until the new one is wholly there.
        if (QFile::copy(picture, staged)) {
            deleteFile(temporary);
            QFile::rename(staged, temporary);
        }
    }
    // For none, the copy made above is dropped as well.
    if (choice == SnapshotChoice::none)
        deleteFile(temporary);

    QString setup = values.setupCommandLine;
    bool setupMessage = values.setupMessage;
    // An empty setup line is stored as a message with the no-setup text, so the game never has a
    // blank setup command.
    if (setup.isEmpty()) {
        setupMessage = true;
        setup = currentMessage(Message::NoSetupAvailable);
    }

    game.setName(values.name.trimmed());
    game.setDescription(storedDescription(values.description.trimmed()));
    game.setInputFile(values.inputFile.trimmed());
    game.setFullScreenStatus(values.fullScreen);
    game.setSoundStatus(values.sound);
    game.setShowGameNotesStatus(values.showGameNotes);
    game.setLoader(values.loader);
    // A scummVM game stores no command line, whatever the form held.
    game.setGameCommandLine(values.loader == LoaderKind::scummVM ? QString()
                                                                 : values.gameCommandLine);
    // The marker goes back in front with one space, the form currentValues and takeParameters
    // split again.
    game.setSetupCommandLine(setupMessage ? setupMessageMarker + QLatin1Char(' ') + setup : setup);
    // Bootable is kept only for the dosbox loader; every other loader stores false.
    game.setBootableStatus(values.loader == LoaderKind::dosbox && values.bootable);
    // The dialog shows what is stored when it opens again; a game without a
    // stored value stays off the network.
    static_cast<void>(setGameMayUseNetwork(game.getId(), values.loader == LoaderKind::dosbox &&
                                                             values.networkAllowed));
    // The setup runs at first launch only when it is a command, not a message, and the loader is
    // not scummVM.
    const bool runSetup =
        values.runSetupAtFirstLaunch && !setupMessage && values.loader != LoaderKind::scummVM;
    // Turning the request on when it was off marks the setup as not yet run, so it runs at the
    // next launch. Leaving an existing request on keeps the executed state.
    if (runSetup && !game.isSetupRequestedAtFirstLaunch())
        game.setSetupExecutedStatus(false);
    game.setRunSetupAtFirstLaunch(runSetup);
    game.setScummVMGameId(values.loader == LoaderKind::scummVM ? values.scummVMGameId.trimmed()
                                                               : QString());
    if (!values.usesCdrom) {
        game.setCdromStatus(false);
        game.setCdromImageFile(QString());
        game.setCdromType(CdromKind::physicalDrive);
    } else {
        // Only DOSBox mounts images itself.
        CdromKind type = values.cdromType;
        // An image type that only DOSBox mounts falls back to the physical drive under any other
        // loader. The image path is then cleared below.
        if (type == CdromKind::dosboxImage && values.loader != LoaderKind::dosbox)
            type = CdromKind::physicalDrive;
        game.setCdromStatus(true);
        game.setCdromType(type);
        game.setCdromImageFile(type == CdromKind::physicalDrive ? QString()
                                                                : values.cdromImageFile.trimmed());
    }
    // DOSBox lines are written only for a dosbox game with lines to write; otherwise the
    // configuration keeps the lines it already has.
    if (values.loader == LoaderKind::dosbox && !values.dosboxLines.isEmpty())
        game.configFile()->setAdditionalInfo(values.dosboxLines);

    if (values.repackRequested)
        game.setRedumpRequestStatus(true);

    // The snapshot name points at the staged "tmpsnap" picture when the game still has a name or
    // the choice changed; an unchanged game without a picture is marked as having none.
    if (!game.getSnapFileName().isEmpty() || choice != SnapshotChoice::unchanged)
        game.setSnapFileName(QStringLiteral("tmpsnap"));
    else
        game.setNoSnapFile();
    // The values stand in the record even when the configuration file could
    // not be written: refresh has told the user which file.
    (void)game.refresh();
}
