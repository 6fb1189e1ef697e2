#pragma once

#include "catalogue/AlphabeticalOrder.h"
#include "catalogue/Game.h"
#include "catalogue/GameFinder.h"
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

// The catalogue: the games in the order in which they were stored or added,
// the game configuration objects known to the program, the current game and
// the shown list (the games that pass the list filters, in display order).
//
// List indexes are 1-based, as stored in every game's list position; 0 means
// "no game". Rows of the shown list are 0-based.
class Catalogue {
public:
    Catalogue() = default;
    Catalogue(const Catalogue &) = delete;
    Catalogue &operator=(const Catalogue &) = delete;

    // Empties the list and the configurations list.
    void reset();

    QList<GameHandle> &getList() { return m_list; }
    const QList<GameHandle> &getList() const { return m_list; }
    // The game at a 1-based list index; null outside the list.
    GameHandle getGame(int index) const;

    // Makes the game's identifier unique in the list (Doom, Doom_1, Doom_2...)
    // and appends the game. The catalogue keeps a set of the identifiers in
    // the list beside it: the list is changed through the catalogue only,
    // and the identifier of a listed game is not changed. (A list whose
    // length was changed from outside is noticed, and the set made again.)
    void addGame(const GameHandle &game);
    // True when a game of the list has this identifier.
    [[nodiscard]] bool hasGameId(const QString &id);

    QList<GameConfigHandle> &getConfigs() { return m_configs; }

    void setLanguage(Language *language) { m_language = language; }
    Language *getLanguage() const { return m_language; }

    void setCurrentGameIndex(int index) { m_currentIndex = index; }
    int getCurrentGameIndex() const { return m_currentIndex; }
    void setCurrentGameId(const QString &id) { m_currentId = id; }
    QString getCurrentGameId() const { return m_currentId; }
    // The game at the current index; null when there is none.
    GameHandle getCurrentGame() const { return getGame(m_currentIndex); }
    // Plays or sets up the current game (its play-request flag decides) and
    // returns when the launch has ended, with how it ended; without a current
    // game nothing happens (notStarted).
    LaunchOutcome runCurrentGame();

    // The list index shown at a row of the shown list (0 for a row that is
    // not there); the row becomes the shown position.
    int getGameIndexFrom(int row);
    // The 0-based row of the current game as last selected or computed.
    int getShownPosition() const { return m_shownPosition; }
    // The list index of every row of the shown list.
    const QList<int> &getRowMap() const { return m_rowMap; }

    // Installed games of the whole list, counted by the last refresh.
    int getNumberOfInstalledGames() const { return m_installedCount; }

    // How a refresh chooses the current game.
    enum class RowChoice {
        // Kept when it stays visible, otherwise the first row.
        KeepCurrentGame,
        // After a deletion: the same row, or the last one when the list got
        // shorter; the newest additions do not become current.
        AfterDeletion,
    };

    // Builds the shown list: appends the shown names to names in display
    // order and chooses the current game as choice says. Returns the row to
    // select, or -1 when nothing is shown.
    int refresh(QStringList &names, RowChoice choice = RowChoice::KeepCurrentGame);

    // The words the shown list is narrowed to (see GameFinder), together
    // with the filters; games whose names hold them come first, then those
    // whose descriptions do, each in display order. Takes effect at the next
    // refresh.
    void setFindText(const QString &text) { m_finder.setText(text); }
    const QString &getFindText() const { return m_finder.text(); }
    [[nodiscard]] bool isFindActive() const { return m_finder.isActive(); }
    // Games that passed the filters at the last refresh, before the words.
    int getFilterPassedCount() const { return m_filterPassedCount; }
    // Games of the whole list that hold the words, whatever the filters.
    int countFindMatches();
    // Makes ready what finding searches for up to count more games (their
    // folded texts); true once every game's is ready. Done a slice at a time
    // while the window is idle, the first letter typed costs no more than
    // the next.
    [[nodiscard]] bool prepareFinding(qsizetype count);

    // The import mark: the list's length when it was last set; games after
    // it are the newest additions.
    void setLastImportedGameIndex() { m_importMark = static_cast<int>(m_list.size()); }
    void setCurrentLastImportedGameIndex(int mark) { m_importMark = mark; }
    int getPreviousLastImportedGameIndex() const { return m_importMark; }

    // Unless after a deletion, the first game added after the import mark
    // becomes current; then the mark moves to the end of the list.
    void updateLocalCurrentGameIndexAndId(RowChoice choice);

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

    // Imports one package: a new game is appended (in single mode it becomes
    // current); a package the catalogue already has updates its game after
    // the duplicate question, keeping the user's state of it. Folder mode
    // offers "Sì, tutti" and "Importa solo file nuovi" and remembers them for
    // the rest of the folder. An entry in cancel (created when null) stops
    // it; a declined duplicate adds one. Reads only the package's directory
    // and its information file. Single mode with keepProgress false closes
    // the progress window at the end. True when a game was added or updated.
    [[nodiscard]] bool importGame(const QString &file, bool folderMode, CancelList *cancel,
                                  bool keepProgress);
    // Imports every file directly in the folder, with the progress window
    // (Cancel offered through cancel); the first new game becomes current.
    // True when at least one package was imported.
    [[nodiscard]] bool importFolder(const QString &folder, CancelList *cancel = nullptr);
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
    [[nodiscard]] bool installCurrentGame();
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
    // Uninstall every installed game, or every installed game that is shown;
    // setup-executed flags stay. False when confirmUninstall said no or an
    // install folder could not be deleted (the user has been told; the
    // other games are uninstalled all the same).
    [[nodiscard]] bool uninstallAllGames();
    [[nodiscard]] bool uninstallAllGamesShowed();
    // Remove the current game, every game, or every shown game from the
    // list, uninstalling the installed ones and deleting their pictures (the
    // current game also loses its configuration file; the others' go with
    // the next rebuild of Config/Games/). The package is never touched.
    // False when confirmUninstall said no or an install folder could not be
    // deleted (the user has been told; the games leave the list all the
    // same).
    [[nodiscard]] bool removeCurrentGame();
    [[nodiscard]] bool removeAllGames();
    [[nodiscard]] bool removeAllGamesShowed();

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
    QSet<QString> m_ids;
    QList<GameConfigHandle> m_configs;
    Language *m_language = nullptr;
    int m_currentIndex = 0;
    QString m_currentId;
    int m_shownPosition = 1;
    QList<int> m_rowMap;
    AlphabeticalOrder m_alphabetical;
    int m_installedCount = 0;
    GameFinder m_finder;
    qsizetype m_findPrepared = 0;
    int m_filterPassedCount = 0;
    int m_importMark = 0;
    UserAnswer m_importAnswer = UserAnswer::Closed; // Closed when not asked
    UserAnswer m_configAnswer = UserAnswer::No;     // until an answer for all settles it
    // The packages of the list during a folder import; null outside.
    PackageGameIndex *m_importIndex = nullptr;
};
