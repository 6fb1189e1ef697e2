#pragma once

#include "archive/PackageEntryPlaces.h"
#include "archive/PageBuffer.h"

#include <QString>

class FileDescriptor;
struct libdeflate_decompressor;

// Writes the data of one entry of an open archive into a file: the entry's
// raw bytes are read straight from the archive (behind its local header),
// stored bytes are copied and deflated ones inflated with libdeflate, the
// CRC-32 is checked. An entry never puts more bytes into the file than its
// directory record declares: the moment more comes out, the entry fails,
// before anything past the declared size is written. This is what lets a
// free-space check trust the directory.
//
// One object per thread: it keeps its decompressor and buffers across
// entries.
class ZipEntryInflater {
public:
    // Deflated entries up to inMemoryLimit bytes (unpacked) are inflated in
    // one call into one buffer; larger ones are inflated in pieces. The
    // default holds the largest file of any game seen so far.
    static constexpr quint64 defaultInMemoryLimit = 256 * 1024 * 1024;
    // Of those, entries from mappedFrom bytes on are inflated straight into
    // their file, mapped once its room is taken, where the file system
    // allows it: no buffer filled and then copied by a write.
    static constexpr quint64 defaultMappedFrom = 4 * 1024 * 1024;

    explicit ZipEntryInflater(quint64 inMemoryLimit = defaultInMemoryLimit,
                              quint64 mappedFrom = defaultMappedFrom);
    ~ZipEntryInflater();
    ZipEntryInflater(const ZipEntryInflater &) = delete;
    ZipEntryInflater &operator=(const ZipEntryInflater &) = delete;

    // Writes the entry at place of archive (archiveSize bytes long) into
    // target, from its current position. False, with the text of the cause
    // in *error, when the entry is encrypted, uses another method, is
    // damaged, does not hold its declared size or CRC-32, or a read or
    // write fails; what was written then stays for the caller to remove.
    // A target that is empty and open for reading too lets a large entry be
    // inflated through a mapping of it.
    [[nodiscard]] bool write(const FileDescriptor &archive, quint64 archiveSize,
                             const PackageEntryPlace &place, const FileDescriptor &target,
                             QString *error);

private:
    [[nodiscard]] bool dataOffset(const FileDescriptor &archive, quint64 archiveSize,
                                  const PackageEntryPlace &place, quint64 &offset, QString *error);
    [[nodiscard]] bool copyStored(const FileDescriptor &archive, quint64 offset,
                                  const PackageEntryPlace &place, const FileDescriptor &target,
                                  QString *error);
    // The entry's data behind its local header, read with it into the
    // packed buffer; null (with *error) when it cannot be read whole.
    const char *readWithHeader(const FileDescriptor &archive, quint64 archiveSize,
                               const PackageEntryPlace &place, QString *error);
    [[nodiscard]] bool writeStored(const char *data, const PackageEntryPlace &place,
                                   const FileDescriptor &target, QString *error);
    [[nodiscard]] bool inflateWhole(const char *packed, const PackageEntryPlace &place,
                                    const FileDescriptor &target, QString *error);
    enum class Mapping { written, failed, impossible };
    Mapping inflateMapped(const char *packed, const PackageEntryPlace &place,
                          const FileDescriptor &target, QString *error);
    [[nodiscard]] bool inflatePieces(const FileDescriptor &archive, quint64 offset,
                                     const PackageEntryPlace &place, const FileDescriptor &target,
                                     QString *error);

    const quint64 m_inMemoryLimit;
    const quint64 m_mappedFrom;
    libdeflate_decompressor *m_decompressor = nullptr;
    PageBuffer m_packed;
    PageBuffer m_plain;
};
