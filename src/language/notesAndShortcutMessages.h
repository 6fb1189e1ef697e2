#pragma once

// Texts of the notes window, of a game's desktop shortcut and of handing a
// play request to the running program.
inline constexpr int msgNotesTitle = 310;        // "Note"
inline constexpr int msgNotesFindNext = 311;     // "Trova successivo"
inline constexpr int msgNotesNoMatch = 312;      // "Testo non trovato"
inline constexpr int msgNotesSave = 313;         // "Salva"
inline constexpr int msgNotesClose = 314;        // "Chiudi"
inline constexpr int msgNotesNotSaved = 315;     // "Le note non sono state salvate:"
inline constexpr int msgGameIdentifier = 316;    // "Identificativo:"
inline constexpr int msgCreateShortcut = 317;    // "Crea un collegamento sul desktop"
inline constexpr int msgShortcutOnDesktop = 318; // "Anche sulla scrivania"
inline constexpr int msgShortcutCreated = 319;   // "Collegamento creato:"
inline constexpr int msgShortcutNotWritten = 320;
inline constexpr int msgShortcutBadId = 321;
inline constexpr int msgNoDesktopFolder = 322;
inline constexpr int msgNotesFind = 323; // "Trova:"
