#pragma once

#include <QtGlobal>

// The four-byte marks that open each record of a zip archive, as the file
// holds them in little-endian order ("PK" and two record bytes).
namespace ZipSignature {

inline constexpr quint32 localHeader = 0x04034b50;
inline constexpr quint32 centralHeader = 0x02014b50;
inline constexpr quint32 directoryEnd = 0x06054b50;
inline constexpr quint32 zip64DirectoryEnd = 0x06064b50;
inline constexpr quint32 zip64Locator = 0x07064b50;

} // namespace ZipSignature
