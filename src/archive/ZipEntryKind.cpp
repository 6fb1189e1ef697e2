/*
 * Sorts a central directory record into file, folder or special entry. The trailing separator
 * decides first, then the Unix file type kept in the high half of the external attributes, then
 * the MS-DOS folder bit for systems that keep MS-DOS attributes.
 */
#include "archive/ZipEntryKind.h"

#include <sys/stat.h>

namespace {

// Systems of the "version made by" field.
constexpr int msDos = 0;
constexpr int unixSystem = 3;
constexpr int os2Hpfs = 6;
constexpr int windowsNtfs = 10;
constexpr int windowsVfat = 14;
constexpr int macOsX = 19;

constexpr quint32 msDosFolderAttribute = 0x10;

} // namespace

ZipEntryKind kindOfZipEntry(quint16 versionMadeBy, quint32 externalAttributes,
                            bool nameEndsWithSeparator) {
    if (nameEndsWithSeparator)
        return ZipEntryKind::folder;
    const int system = versionMadeBy >> 8;
    bool msDosAttributes =
        system == msDos || system == os2Hpfs || system == windowsNtfs || system == windowsVfat;
    if (system == unixSystem || system == macOsX) {
        // The high 16 bits carry the Unix st_mode. A type of zero means none was stored, so the
        // low MS-DOS bits are read instead; any type other than file, pipe or folder is special.
        switch ((externalAttributes >> 16) & S_IFMT) {
        case 0:
            msDosAttributes = true;
            break;
        case S_IFREG:
        case S_IFIFO:
            return ZipEntryKind::file;
        case S_IFDIR:
            return ZipEntryKind::folder;
        default:
            return ZipEntryKind::special;
        }
    }
    if (msDosAttributes && (externalAttributes & msDosFolderAttribute) != 0)
        return ZipEntryKind::folder;
    return ZipEntryKind::file;
}
