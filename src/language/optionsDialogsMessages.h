#pragma once

// Texts of the options dialogs, the about box, the creation wizard and the
// language editor that the message table gained after its first 262
// entries.
inline constexpr int msgLanguageFileNotDeleted = 273;
inline constexpr int msgLanguageFileNotWritten = 274;
inline constexpr int msgFindMessage = 275;
inline constexpr int msgLibrariesInUse = 276;
inline constexpr int msgEmulatorsFound = 277;
inline constexpr int msgDosboxSettingsLines = 278;
inline constexpr int msgAboutSubtitle = 279;
inline constexpr int msgAboutTitle = 284;         // "Pelmaro - Versione", then the version
inline constexpr int msgNewGamePackageName = 285; // "Nuovo gioco.zip"
