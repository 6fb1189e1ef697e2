#pragma once

// Texts of the launch that the message table gained after its first 262
// entries.
inline constexpr int msgDiscNotMounted = 280;
inline constexpr int msgNoTextEditor = 281;
inline constexpr int msgPlayInSandbox = 284;
inline constexpr int msgSandboxCannotStart = 285;
inline constexpr int msgPlayWithoutSandbox = 286;
inline constexpr int msgNetworkAccess = 287;
inline constexpr int msgQuoteInDosCommand = 288;
inline constexpr int msgCdImageOutsideFolder = 289;
inline constexpr int msgPercentInInstallFolder = 290;
inline constexpr int msgInstallFolderIsLink = 291;
inline constexpr int msgNativeProgramOfPackage = 292;
inline constexpr int msgBootImageNotInFolder = 293;
