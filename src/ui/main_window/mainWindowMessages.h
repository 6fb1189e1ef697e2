#pragma once

// Texts of the main window that were added to the message table. The
// numbers are kept here only, so that they can be moved in one place.
namespace mainWindowMessages {

inline constexpr int msgFindGame = 270;       // "Cerca gioco..."
inline constexpr int msgFindGamePrompt = 271; // "Cerca:"
inline constexpr int msgRefreshList = 272;    // "Aggiorna lista"

} // namespace mainWindowMessages
