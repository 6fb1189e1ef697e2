#pragma once

#include "catalogue/Game.h"
#include "catalogue/ShownList.h"
#include "platform/OperationProgress.h"
#include "platform/UserInterface.h"
#include "storage/GameConfigFile.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class Language;
class PackageGameIndex;

using GameHandle = std::shared_ptr<Game>;
using GameConfigHandle = std::shared_ptr<GameConfigFile>;

// How one package is imported.
struct ImportOptions {
    // One file of a folder import (importFolder): the duplicate question
    // offers "Sì, tutti" and "Importa solo file nuovi" and remembers them
    // for the rest of the folder, and the new game does not become
    // current by itself.
    bool inFolder = false;
    // A single import leaves the progress window open at its end.
    bool keepProgressWindow = false;
};

// The catalogue: the games in the order in which they were stored or added,
// their identifiers, the game configuration objects known to the program,
// and what is done to many games at once (import, install, removal, the
// start-up check). What the window shows of it, and the current game, is its
// ShownList.
//
// List indexes are 1-based; 0 means "no game".
class Catalogue {
public:
    Catalogue() = default;
    Catalogue(const Catalogue &) = delete;
    Catalogue &operator=(const Catalogue &) = delete;

    // Empties the list and the configurations list.
    void reset();

    // The games; they change only through the catalogue. (Tests arrange
    // lists that no operation makes through CatalogueListEditor; a list whose
    // length was changed that way is noticed, and the identifier set made
    // again.)
    const QList<GameHandle> &getList() const { return m_list; }
    // The game at a 1-based list index; null outside the list.
    GameHandle getGame(int index) const;

    // Makes the game's identifier unique in the list (Doom, Doom_1, Doom_2...)
    // and appends the game. The catalogue keeps a set of the identifiers in
    // the list beside it: the list is changed through the catalogue only,
    // and the identifier of a listed game is not changed.
    void addGame(const GameHandle &game);
    // True when a game of the list has this identifier.
    [[nodiscard]] bool hasGameId(const QString &id);

    QList<GameConfigHandle> &getConfigs() { return m_configs; }

    void setLanguage(Language *language) { m_language = language; }
    Language *getLanguage() const { return m_language; }

    // The rows the window shows, and the current game.
    ShownList &shown() { return m_shown; }
    const ShownList &shown() const { return m_shown; }

    // Plays or sets up the current game (its play-request flag decides) and
    // returns when the launch has ended, with how it ended; without a current
    // game nothing happens (notStarted). While the game runs, progress is
    // stepped (the window stays alive).
    LaunchOutcome runCurrentGame(OperationProgress *progress = nullptr);

    // True when no game of the list comes from this package; otherwise false,
    // and existing receives the first game that does.
    [[nodiscard]] bool checkForExistingGameByInputFile(const QString &file,
                                                       GameHandle &existing) const;

    // Validates a game configuration file, writes a copy of it under a free
    // name in the main folder's Config/Games/ and registers it in the
    // configurations list. False (and nothing changes) when it is not valid.
    [[nodiscard]] bool addConfigFile(const QString &path);

    // Moves the configurations list entry named oldName to a new object for
    // Config/Games/newName with the same parameters (the DOSBox lines are the
    // new object's defaults). Nothing is written to disk. A newName that is
    // not a plain file name changes nothing.
    void refreshConfigFile(const QString &oldName, const QString &newName);

    // --- Importing (gamesImport.cpp) ---

    // Imports one package: a new game is appended (a single import makes it
    // current); a package the catalogue already has updates its game after
    // the duplicate question, keeping the user's state of it. A stopped
    // progress stops it; a declined duplicate stops progress. Reads only the
    // package's directory and its information file. True when a game was
    // added or updated.
    [[nodiscard]] bool importGame(const QString &file, OperationProgress *progress = nullptr,
                                  const ImportOptions &options = {});
    // Imports every file directly in the folder, with the progress window
    // (its Cancel stops progress); the first new game becomes current. True
    // when at least one package was imported.
    [[nodiscard]] bool importFolder(const QString &folder, OperationProgress *progress = nullptr);
    // At the very first start: offers to import the executable folder's
    // Data/ZipGames when it holds anything. True when something was imported.
    [[nodiscard]] bool autoImportGames();
    // The answer to the duplicate question during one import; 0 outside.
    UserAnswer getImportAnswer() const { return m_importAnswer; }

    // --- Installing, uninstalling and removing (gamesInstall.cpp) ---

    // Installs the current game into its install folder. A missing package,
    // a folder that may never be uninstalled or a "No" to the non-empty
    // folder question install nothing. A failed extraction is reported and
    // undone: only what the install added goes. Closes the progress window.
    // The extraction steps progress.
    [[nodiscard]] bool installCurrentGame(OperationProgress *progress = nullptr);
    // The step before installed games are uninstalled (by their own command,
    // uninstall all or shown, a removal): the games whose install folders
    // hold changes since the install may be archived first
    // (archiveBeforeUninstall). False cancels the whole operation; otherwise
    // games keeps only those that may go (a game whose archive failed stays
    // installed, and is not removed).
    [[nodiscard]] bool confirmUninstall(QList<GameHandle> &games);
    // Uninstalls the current game after confirmUninstall and clears its
    // setup-executed flag (the caller asked the user first). False when
    // there was nothing to do, confirmUninstall said no, or the folder
    // could not be deleted (the user has been told).
    [[nodiscard]] bool uninstallCurrentGame();
    // Which games an operation on many games takes.
    enum class GameSelection {
        Every,
        // The rows of the shown list at its last refresh.
        ShownOnly,
    };
    // Uninstalls the selected installed games; setup-executed flags stay.
    // False when confirmUninstall said no or an install folder could not be
    // deleted (the user has been told; the other games are uninstalled all
    // the same).
    [[nodiscard]] bool uninstallGames(GameSelection which);
    // Remove the current game, or the selected games, from the list,
    // uninstalling the installed ones and deleting their pictures (the
    // current game also loses its configuration file; the others' go with
    // the next rebuild of Config/Games/). The package is never touched.
    // False when confirmUninstall said no or an install folder could not be
    // deleted (the user has been told; the games leave the list all the
    // same).
    [[nodiscard]] bool removeCurrentGame();
    [[nodiscard]] bool removeGames(GameSelection which);

    // --- Start-up check and reloading from packages (gamesCheck.cpp) ---

    // The start-up check: packages missing at their place are found again in
    // the executable folder's Data/ZipGames/ or their games removed (only
    // when the package is really gone; a package on a folder that is not
    // there at all, an unmounted drive, keeps its game), snapshots are
    // renamed after their games, every game's configuration is loaded (or
    // rebuilt from its package) and Config/Games/ is written anew. True when
    // the snapshot pass renamed pictures.
    bool checkGamesFiles();
    // Renames every game's picture after its game; a picture that could not
    // be moved is reported once. True when pictures were renamed: the
    // catalogue that names them wants saving at once (see
    // MainConfigFile::checkGamesFiles).
    bool checkGamesSnapFiles();
    // The start-up check's step for one game: its configuration (command
    // lines, loader, DOSBox settings) read from Config/Games/, or rebuilt
    // from its package when that file is missing or broken. False when
    // neither worked and the game holds the defaults.
    [[nodiscard]] bool loadGameConfiguration(const GameHandle &game);
    // Reads the game's package (the current game when null) into a new record
    // with its own configuration file, and appends that configuration to the
    // configurations list (its name to names when given). The game itself is
    // not changed.
    [[nodiscard]] bool reloadCurrentGameInfoFromZip(const GameHandle &game = nullptr,
                                                    QStringList *names = nullptr);
    // Fetches the current game's picture from its package into the temporary
    // folder as tmpsnap.jpg and tmpsnap2.jpg.
    [[nodiscard]] bool reloadCurrentGameSnapFromZip();
    // Writes every game's configuration file into a folder beside
    // Config/Games/ under fresh names (name.pmr, name_1.pmr, ...), which then
    // takes the old folder's place. On any failure the old folder and the
    // games' file names stay as they were; false.
    [[nodiscard]] bool rebuildGamesConfigFolder();

private:
    friend struct CatalogueListEditor;

    void updateExistingGame(const GameHandle &existing, const GameHandle &added);
    void removeConfig(const GameHandle &game);
    [[nodiscard]] bool checkPackages();
    void checkConfigurations();
    [[nodiscard]] bool loadConfiguration(Game &game, GameConfigFile *readAhead = nullptr,
                                         bool readAheadValid = false);
    [[nodiscard]] bool holdsExactly(const QString &folder, const QStringList &names) const;
    // Takes the game at a 0-based position out of the list and the
    // identifier set.
    void removeGameAt(qsizetype position);
    // Takes the games marked by 0-based position (marked holds one entry per
    // game) out of the list and the identifier set, in one pass.
    void removeMarkedGames(const std::vector<char> &marked);
    void syncIds();

    QList<GameHandle> m_list;
    ShownList m_shown{m_list};
    QSet<QString> m_ids;
    QList<GameConfigHandle> m_configs;
    Language *m_language = nullptr;
    UserAnswer m_importAnswer = UserAnswer::Closed; // Closed when not asked
    UserAnswer m_configAnswer = UserAnswer::No;     // until an answer for all settles it
    // The packages of the list during a folder import; null outside.
    PackageGameIndex *m_importIndex = nullptr;
};
