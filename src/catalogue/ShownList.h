#pragma once

#include "catalogue/AlphabeticalOrder.h"
#include "catalogue/GameFinder.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class Game;
using GameHandle = std::shared_ptr<Game>;

// What the window shows of the catalogue: the games that pass the list
// filters and the find words, in display order (the row map), the current
// game and its row, and the counts the status bar reads. The catalogue owns
// the games; this only looks at them, and is rebuilt by refresh() after the
// games or the filters changed.
//
// List indexes are 1-based, as in the catalogue; 0 means "no game". Rows are
// 0-based.
class ShownList {
public:
    explicit ShownList(const QList<GameHandle> &games) : m_games(games) {}
    ShownList(const ShownList &) = delete;
    ShownList &operator=(const ShownList &) = delete;

    void setCurrentGameIndex(int index) { m_currentIndex = index; }
    int getCurrentGameIndex() const { return m_currentIndex; }
    void setCurrentGameId(const QString &id) { m_currentId = id; }
    QString getCurrentGameId() const { return m_currentId; }
    // The game at the current index; null when there is none.
    GameHandle getCurrentGame() const;

    // The list index shown at a row (0 for a row that is not there); the row
    // becomes the shown position.
    int getGameIndexFrom(int row);
    // The 0-based row of the current game as last selected or computed.
    int getShownPosition() const { return m_shownPosition; }
    // The list index of every row.
    const QList<int> &getRowMap() const { return m_rowMap; }
    // One flag per game of the catalogue (by 0-based position): shown at the
    // last refresh.
    [[nodiscard]] std::vector<char> shownFlags() const;

    // Installed games of the whole catalogue, counted by the last refresh.
    int getNumberOfInstalledGames() const { return m_installedCount; }

    // How a refresh chooses the current game.
    enum class RowChoice {
        // Kept when it stays visible, otherwise the first row.
        KeepCurrentGame,
        // After a deletion: the same row, or the last one when the list got
        // shorter; the newest additions do not become current.
        AfterDeletion,
    };

    // Builds the rows: appends the shown names to names in display order and
    // chooses the current game as choice says. Returns the row to select, or
    // -1 when nothing is shown.
    int refresh(QStringList &names, RowChoice choice = RowChoice::KeepCurrentGame);

    // The words the rows are narrowed to (see GameFinder), together with the
    // filters; games whose names hold them come first, then those whose
    // descriptions do, each in display order. Takes effect at the next
    // refresh.
    void setFindText(const QString &text) { m_finder.setText(text); }
    const QString &getFindText() const { return m_finder.text(); }
    [[nodiscard]] bool isFindActive() const { return m_finder.isActive(); }
    // Games that passed the filters at the last refresh, before the words.
    int getFilterPassedCount() const { return m_filterPassedCount; }
    // Games of the whole catalogue that hold the words, whatever the filters.
    int countFindMatches();
    // Makes ready what finding searches for up to count more games (their
    // folded texts); true once every game's is ready. Done a slice at a time
    // while the window is idle, the first letter typed costs no more than
    // the next.
    [[nodiscard]] bool prepareFinding(qsizetype count);

    // The import mark: the catalogue's length when it was last set; games
    // after it are the newest additions.
    void setImportMarkAtEnd() { m_importMark = static_cast<int>(m_games.size()); }
    void setImportMark(int mark) { m_importMark = mark; }
    int importMark() const { return m_importMark; }

    // Unless after a deletion, the first game added after the import mark
    // becomes current; then the mark moves to the end of the catalogue.
    void chooseNewestAddition(RowChoice choice);

private:
    GameHandle gameAt(int index) const;

    const QList<GameHandle> &m_games;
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
};
