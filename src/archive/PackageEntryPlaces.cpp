/*
 * Locates a zip file's central directory from the end of the file and parses each of its records
 * into a PackageEntryPlace. findDirectory scans the file's last 64 KiB plus 22 bytes for the end
 * record, and readZipDirectoryEnd turns that record into an offset, a limit and an entry count.
 * readPackageEntryPlaces then reads that whole span into memory and walks it record by record.
 * 32-bit fields holding 0xFFFFFFFF are replaced from the ZIP64 extra field. Any inconsistency
 * empties the result and returns false, so callers never see a partial list.
 */
#include "archive/PackageEntryPlaces.h"

#include "archive/ZipDirectoryEnd.h"
#include "archive/ZipSignatures.h"

#include <algorithm>

namespace {

// Fixed parts of the end of central directory record and of a central directory file header, as
// the zip format lays them out.
constexpr quint64 endRecordSize = 22;
constexpr quint64 centralHeaderSize = 46;
// The end record and the longest comment it may carry.
constexpr quint64 tailSize = endRecordSize + 0xFFFF;
// Caps the central directory read into memory at 1 GiB, so a damaged end record cannot make readAt
// allocate an arbitrary amount.
constexpr quint64 centralDirectoryLimit = 1024ull * 1024 * 1024;

// Zip fields are little-endian; u32 and u64 are built from two halves. The caller must ensure at
// least 2, 4 or 8 bytes lie past at.
quint16 u16(const QByteArray &b, qsizetype at) {
    const auto *p = reinterpret_cast<const uchar *>(b.constData() + at);
    return quint16(p[0] | (p[1] << 8));
}

quint32 u32(const QByteArray &b, qsizetype at) {
    return quint32(u16(b, at)) | (quint32(u16(b, at + 2)) << 16);
}

quint64 u64(const QByteArray &b, qsizetype at) {
    return quint64(u32(b, at)) | (quint64(u32(b, at + 4)) << 32);
}

// Reads exactly size bytes at offset into bytes; a short read counts as failure.
bool readAt(const FileDescriptor &file, quint64 offset, quint64 size, QByteArray &bytes) {
    bytes.resize(qsizetype(size));
    return file.readFullyAt(offset, bytes.data(), qint64(size)) == qint64(size);
}

// The last end record signature whose record fits in the file.
bool findDirectory(const FileDescriptor &file, quint64 fileSize, ZipDirectoryEnd &place) {
    if (fileSize < endRecordSize)
        return false;
    // For a 1000-byte file, start is 0 and the whole file is scanned. For a larger one, only its
    // last 65557 bytes are scanned.
    const quint64 start = fileSize - std::min(fileSize, tailSize);
    QByteArray tail;
    if (!readAt(file, start, fileSize - start, tail))
        return false;
    // The scan starts at the last offset where a full 22-byte record still fits and moves
    // backward, so the record nearest the end wins.
    qsizetype at = tail.size() - qsizetype(endRecordSize);
    while (at >= 0 && u32(tail, at) != ZipSignature::directoryEnd)
        --at;
    if (at < 0)
        return false;
    if (!readZipDirectoryEnd(file, start + quint64(at), tail.mid(at, qsizetype(endRecordSize)),
                             place))
        return false;
    // The directory must lie before its limit, span at most the cap, and have room for entries
    // headers of 46 bytes each. For example, 460 bytes allow at most 10 entries.
    return place.offset <= place.limit && place.limit - place.offset <= centralDirectoryLimit &&
           place.entries <= (place.limit - place.offset) / centralHeaderSize;
}

// Values too large for their field are in the extended information field,
// in this order, each only when its field is full.
bool readZip64Values(const QByteArray &cd, qsizetype field, qsizetype fieldsEnd,
                     quint64 *uncompressed, quint64 *compressed, quint64 *offset) {
    // Walks the extra field as id/size headers of 4 bytes each, followed by their data, stopping
    // once fewer than 4 bytes remain.
    while (fieldsEnd - field >= 4) {
        const quint16 id = u16(cd, field);
        const quint16 size = u16(cd, field + 2);
        // A declared size running past the extra field makes the record invalid.
        if (fieldsEnd - field - 4 < size)
            return false;
        if (id == 0x0001) {
            qsizetype value = field + 4;
            const qsizetype valueEnd = value + size;
            auto take = [&](quint64 *target) {
                if (target == nullptr)
                    return true;
                if (valueEnd - value < 8)
                    return false;
                *target = u64(cd, value);
                value += 8;
                return true;
            };
            // Only requested values are consumed, in the field's order, so the second value read
            // fills compressed when uncompressed was not requested.
            return take(uncompressed) && take(compressed) && take(offset);
        }
        field += 4 + size;
    }
    // A full 32-bit field with no ZIP64 field to back it is an error.
    return false;
}

} // namespace

bool readPackageEntryPlaces(const FileDescriptor &file, quint64 fileSize,
                            std::vector<PackageEntryPlace> &places) {
    // Cleared first so that every early return leaves places empty.
    places.clear();
    ZipDirectoryEnd place;
    QByteArray cd;
    // The central directory is read in one piece; all bounds below are checked against cd.size().
    if (!findDirectory(file, fileSize, place) ||
        !readAt(file, place.offset, place.limit - place.offset, cd))
        return false;
    places.reserve(size_t(place.entries));
    qsizetype at = 0;
    for (quint64 i = 0; i < place.entries; ++i) {
        // Each record must fit its fixed header and start with the central header signature.
        if (cd.size() - at < qsizetype(centralHeaderSize) ||
            u32(cd, at) != ZipSignature::centralHeader) {
            places.clear();
            return false;
        }
        const quint16 nameLength = u16(cd, at + 28);
        const quint16 extraLength = u16(cd, at + 30);
        const quint16 commentLength = u16(cd, at + 32);
        // For example, a 10-byte name, no extra field and no comment give 56 bytes. The next
        // record starts that far on.
        const qsizetype total =
            qsizetype(centralHeaderSize) + nameLength + extraLength + commentLength;
        if (cd.size() - at < total) {
            places.clear();
            return false;
        }
        PackageEntryPlace entry;
        entry.versionMadeBy = u16(cd, at + 4);
        entry.flags = u16(cd, at + 8);
        entry.method = u16(cd, at + 10);
        entry.dosTime = u16(cd, at + 12);
        entry.dosDate = u16(cd, at + 14);
        entry.crc = u32(cd, at + 16);
        entry.compressedSize = u32(cd, at + 20);
        entry.size = u32(cd, at + 24);
        const bool uncompressedFull = entry.size == 0xFFFFFFFF;
        entry.internalAttributes = u16(cd, at + 36);
        entry.externalAttributes = u32(cd, at + 38);
        entry.localHeaderOffset = u32(cd, at + 42);
        entry.rawName = cd.mid(at + qsizetype(centralHeaderSize), nameLength);
        const bool compressedFull = entry.compressedSize == 0xFFFFFFFF;
        const bool offsetFull = entry.localHeaderOffset == 0xFFFFFFFF;
        // Only sizes or offsets stored as all ones need the ZIP64 extra field, which follows the
        // name.
        if (uncompressedFull || compressedFull || offsetFull) {
            const qsizetype field = at + qsizetype(centralHeaderSize) + nameLength;
            if (!readZip64Values(cd, field, field + extraLength,
                                 uncompressedFull ? &entry.size : nullptr,
                                 compressedFull ? &entry.compressedSize : nullptr,
                                 offsetFull ? &entry.localHeaderOffset : nullptr)) {
                places.clear();
                return false;
            }
        }
        places.push_back(std::move(entry));
        at += total;
    }
    return true;
}
