#pragma once

#include "ui/main_window/ListFilters.h"

#include <QString>

// The texts that sum the game list up: its count for the status bar, and,
// when nothing is shown, what hides the games.
namespace listSummary {

// "6 games", "1 game", or "3 of 6 games" when filters or words hide some.
QString countText(int shown, int total);

// Why an empty list is empty: the words no game holds, the filters that
// hide the games that hold them, or the filters that hide every game.
// Empty when the catalogue holds no game.
struct EmptyList {
    int total = 0;         // games in the catalogue
    ListFlags flags;       // the filters that are on
    QString words;         // as typed; empty when not finding
    int filterPassed = 0;  // games the filters let through
    int wordsAnywhere = 0; // games that hold the words, whatever the filters
};
QString emptyReason(const EmptyList &list);

} // namespace listSummary
