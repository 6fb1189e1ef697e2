#pragma once

#include "catalogue/gameClass.h"
#include "storage/gameConfigFileClass.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class languageClass;

using gameHandle = std::shared_ptr<gameClass>;
using gameConfigHandle = std::shared_ptr<gameConfigFileClass>;

// The catalogue: the games in the order in which they were stored or added,
// the game configuration objects known to the program, the current game and
// the shown list (the games that pass the list filters, in display order).
//
// List indexes are 1-based, as stored in every game's list position; 0 means
// "no game". Rows of the shown list are 0-based.
class gamesClass {
public:
    gamesClass() = default;
    gamesClass(const gamesClass &) = delete;
    gamesClass &operator=(const gamesClass &) = delete;

    // Empties the list and the configurations list.
    void reset();

    QList<gameHandle> &getList() { return m_list; }
    const QList<gameHandle> &getList() const { return m_list; }
    // The game at a 1-based list index; null outside the list.
    gameHandle getGame(int index) const;

    // Makes the game's identifier unique in the list (Doom, Doom_1, Doom_2...)
    // and appends the game.
    void addGame(const gameHandle &game);

    QList<gameConfigHandle> &getConfigs() { return m_configs; }

    void setLanguage(languageClass *language) { m_language = language; }
    languageClass *getLanguage() const { return m_language; }

    void setCurrentGameIndex(int index) { m_currentIndex = index; }
    int getCurrentGameIndex() const { return m_currentIndex; }
    void setCurrentGameId(const QString &id) { m_currentId = id; }
    QString getCurrentGameId() const { return m_currentId; }
    void setLocalCurrentGameIndex(int index) { m_currentIndex = index; }
    void setLocalCurrentGameId(const QString &id) { m_currentId = id; }
    // The game at the current index; null when there is none.
    gameHandle getCurrentGame() const { return getGame(m_currentIndex); }
    // Plays or sets up the current game (its play-request flag decides) and
    // returns when the launch has ended; nothing happens without a current game.
    void runCurrentGame();

    // The list index shown at a row of the shown list (0 for a row that is
    // not there); the row becomes the shown position.
    int getGameIndexFrom(int row);
    // The 0-based row of the current game as last selected or computed.
    int getShownPosition() const { return m_shownPosition; }
    // The list index of every row of the shown list.
    const QList<int> &getRowMap() const { return m_rowMap; }

    // Installed games of the whole list, counted by the last refresh.
    int getNumberOfInstalledGames() const { return m_installedCount; }

    // Builds the shown list: appends the shown names to names in display
    // order and chooses the current game. A filter change keeps the current
    // game when it stays visible and otherwise falls back to the first row;
    // with mode -1 (after a deletion) the selection stays on the same row, or
    // on the last one when the list got shorter. Returns the row to select,
    // or -1 when nothing is shown.
    int refresh(QStringList &names, int mode = 0);
    int refreshForDelete(QStringList &names) { return refresh(names, -1); }

    // The import mark: the list's length when it was last set; games after
    // it are the newest additions.
    void setLastImportedGameIndex() { m_importMark = static_cast<int>(m_list.size()); }
    void setCurrentLastImportedGameIndex(int mark) { m_importMark = mark; }
    int getPreviousLastImportedGameIndex() const { return m_importMark; }

    // Unless mode is -1, the first game added after the import mark becomes
    // current; then the mark moves to the end of the list.
    void updateLocalCurrentGameIndexAndId(int mode);

    // True when no game of the list comes from this package; otherwise false,
    // and existing receives the first game that does.
    bool checkForExistingGameByInputFile(const QString &file, gameHandle &existing) const;

    // Validates a game configuration file, writes a copy of it under a free
    // name in the main folder's Config/Games/ and registers it in the
    // configurations list. False (and nothing changes) when it is not valid.
    bool addConfigFile(const QString &path);

    // Moves the configurations list entry named oldName to a new object for
    // Config/Games/newName with the same parameters (the DOSBox lines are the
    // new object's defaults). Nothing is written to disk. A newName that is
    // not a plain file name changes nothing.
    void refreshConfigFile(const QString &oldName, const QString &newName);

private:
    QList<gameHandle> m_list;
    QList<gameConfigHandle> m_configs;
    languageClass *m_language = nullptr;
    int m_currentIndex = 0;
    QString m_currentId;
    int m_shownPosition = 1;
    QList<int> m_rowMap;
    int m_installedCount = 0;
    int m_importMark = 0;
};
