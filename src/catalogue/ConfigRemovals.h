#pragma once

#include "storage/GameConfigFile.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

class Game;

// The configurations of many games taken out of the configurations list at
// once: the same entries as taking them out game by game in the order they
// were queued (the game's own object, or else the first entry left with its
// file name), in one pass over the list instead of one per game.
class ConfigRemovals {
public:
    // Queues the game's configuration as it is now.
    void add(const Game &game);
    [[nodiscard]] bool isEmpty() const { return m_queued.empty(); }
    // Takes the queued configurations out of the list, keeping the order of
    // the others.
    void applyTo(QList<std::shared_ptr<GameConfigFile>> &configs) const;

private:
    struct Queued {
        const GameConfigFile *own;
        QString name;
    };
    std::vector<Queued> m_queued;
};
