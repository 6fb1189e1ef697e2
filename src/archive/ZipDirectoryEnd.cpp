/*
 * Finds where a zip archive's central directory lies. The 22-byte end record gives the entry
 * count, the start offset and the end limit, and readZip64 then replaces them from the ZIP64 end
 * record when a valid locator precedes it. A locator with no ZIP64 record behind it falls back to
 * the end record's values, unless one is full.
 */
#include "archive/ZipDirectoryEnd.h"

#include "archive/FileDescriptor.h"
#include "archive/ZipSignatures.h"

#include <QtEndian>

namespace {

constexpr qint64 zip64LocatorSize = 20;
constexpr qint64 zip64EndSize = 56;

quint16 u16(const char *at) {
    return qFromLittleEndian<quint16>(at);
}
quint32 u32(const char *at) {
    return qFromLittleEndian<quint32>(at);
}
quint64 u64(const char *at) {
    return qFromLittleEndian<quint64>(at);
}

// none: no locator. broken: the locator points at no ZIP64 end record. otherDisks: the archive
// spans disks.
enum class Zip64Reading { none, read, broken, otherDisks };

Zip64Reading readZip64(const FileDescriptor &file, quint64 endOffset, ZipDirectoryEnd &end) {
    char locator[zip64LocatorSize];
    if (endOffset < quint64(zip64LocatorSize) ||
        file.readFullyAt(endOffset - zip64LocatorSize, locator, zip64LocatorSize) !=
            zip64LocatorSize ||
        u32(locator) != ZipSignature::zip64Locator)
        return Zip64Reading::none;
    const quint64 zip64Offset = u64(locator + 8);
    char zip64[zip64EndSize];
    // The ZIP64 end record must lie before its locator; endOffset is already at least 20 here, so
    // the subtraction cannot wrap.
    if (zip64Offset > endOffset - zip64LocatorSize ||
        file.readFullyAt(zip64Offset, zip64, zip64EndSize) != zip64EndSize ||
        u32(zip64) != ZipSignature::zip64DirectoryEnd)
        return Zip64Reading::broken;
    if (u32(locator + 16) > 1 || u32(zip64 + 16) != u32(zip64 + 20))
        return Zip64Reading::otherDisks;
    end.entries = u64(zip64 + 32);
    end.offset = u64(zip64 + 48);
    // The directory then ends where the ZIP64 end record begins.
    end.limit = zip64Offset;
    return Zip64Reading::read;
}

} // namespace

bool readZipDirectoryEnd(const FileDescriptor &file, quint64 endOffset, const QByteArray &endRecord,
                         ZipDirectoryEnd &end) {
    if (endRecord.size() < 22)
        return false;
    const char *record = endRecord.constData();
    // This disk's number must equal the directory's start disk.
    if (u16(record + 4) != u16(record + 6))
        return false;
    end.entries = u16(record + 10);
    end.offset = u32(record + 16);
    end.limit = endOffset;
    switch (readZip64(file, endOffset, end)) {
    case Zip64Reading::none:
    case Zip64Reading::read:
        return true;
    case Zip64Reading::otherDisks:
        return false;
    case Zip64Reading::broken:
        break;
    }
    // A full 16- or 32-bit field means the real value is only in the ZIP64 records, which are
    // broken here.
    return end.entries != 0xFFFF && u32(record + 12) != 0xFFFFFFFF && end.offset != 0xFFFFFFFF;
}
