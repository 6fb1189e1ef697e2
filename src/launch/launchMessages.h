/*
 * Gives each launch text a named index, so callers fetch the text by name rather than by a bare
 * number. Each value must match the position of its text in the message table; changing one shows
 * a different text.
 */
#pragma once

// Texts of the launch that the message table gained after its first 262
// entries.
inline constexpr int msgDiscNotMounted = 280;
inline constexpr int msgPlayInSandbox = 286;
inline constexpr int msgSandboxCannotStart = 287;
inline constexpr int msgPlayWithoutSandbox = 288;
inline constexpr int msgNetworkAccess = 289;
inline constexpr int msgQuoteInDosCommand = 290;
inline constexpr int msgCdImageOutsideFolder = 291;
inline constexpr int msgPercentInInstallFolder = 292;
inline constexpr int msgInstallFolderIsLink = 293;
inline constexpr int msgNativeProgramOfPackage = 294;
inline constexpr int msgBootImageNotInFolder = 295;
inline constexpr int msgGameFailedAtOnce = 296;
inline constexpr int msgLastLinesOfOutput = 297;
