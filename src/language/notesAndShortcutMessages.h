#pragma once

// Texts of the notes window, of a game's desktop shortcut and of handing a
// play request to the running program.
inline constexpr int msgNotesTitle = 306;        // "Note"
inline constexpr int msgNotesFindNext = 307;     // "Trova successivo"
inline constexpr int msgNotesNoMatch = 308;      // "Testo non trovato"
inline constexpr int msgNotesSave = 309;         // "Salva"
inline constexpr int msgNotesClose = 310;        // "Chiudi"
inline constexpr int msgNotesNotSaved = 311;     // "Le note non sono state salvate:"
inline constexpr int msgGameIdentifier = 312;    // "Identificativo:"
inline constexpr int msgCreateShortcut = 313;    // "Crea un collegamento sul desktop"
inline constexpr int msgShortcutOnDesktop = 314; // "Anche sul desktop"
inline constexpr int msgShortcutCreated = 315;   // "Collegamento creato:"
inline constexpr int msgShortcutNotWritten = 316;
inline constexpr int msgShortcutBadId = 317;
inline constexpr int msgNoDesktopFolder = 318;
inline constexpr int msgNotesFind = 319; // "Trova:"
