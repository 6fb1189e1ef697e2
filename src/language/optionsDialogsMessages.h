#pragma once

// Texts of the options dialogs, the about box and the language editor that
// the message table gained after its first 262 entries.
inline constexpr int msgLanguageFileNotDeleted = 285;
inline constexpr int msgLanguageFileNotWritten = 286;
inline constexpr int msgFindMessage = 287;
inline constexpr int msgLibrariesInUse = 288;
inline constexpr int msgEmulatorsFound = 289;
inline constexpr int msgDosboxSettingsLines = 290;
inline constexpr int msgAboutSubtitle = 291;
