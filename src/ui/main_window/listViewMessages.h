#pragma once

// Texts of the game list's finding, counts and views that were added to the
// message table. The numbers are kept here only, so that they can be moved
// in one place.
namespace listViewMessages {

inline constexpr int msgGamesOf = 298;     // "of"
inline constexpr int msgOneGame = 299;     // "game"
inline constexpr int msgFindNoMatch = 300; // "No game has these words in its name or description:"
inline constexpr int msgFindHiddenByFilters =
    301; // "Some games have these words, but the filters that are on hide them:"
inline constexpr int msgFiltersHideAll = 302; // "No game passes the filters that are on:"
inline constexpr int msgFindEscapeHint = 303; // "Escape clears the words."
inline constexpr int msgGridView = 304;       // "Show the games as picture tiles"
inline constexpr int msgFindTip =
    305; // "Type to narrow the list to the games with these words in their name or description"

} // namespace listViewMessages
