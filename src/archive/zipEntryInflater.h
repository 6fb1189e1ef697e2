#pragma once

#include "archive/packageEntryPlaces.h"
#include "archive/pageBuffer.h"

#include <QString>

class fileDescriptor;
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
class zipEntryInflater {
public:
    // Deflated entries up to inMemoryLimit bytes (unpacked) are inflated in
    // one call into one buffer; larger ones are inflated in pieces. The
    // default holds the largest file of any game seen so far.
    static constexpr quint64 defaultInMemoryLimit = 256 * 1024 * 1024;
    // Of those, entries from mappedFrom bytes on are inflated straight into
    // their file, mapped once its room is taken, where the file system
    // allows it: no buffer filled and then copied by a write.
    static constexpr quint64 defaultMappedFrom = 4 * 1024 * 1024;

    explicit zipEntryInflater(quint64 inMemoryLimit = defaultInMemoryLimit,
                              quint64 mappedFrom = defaultMappedFrom);
    ~zipEntryInflater();
    zipEntryInflater(const zipEntryInflater &) = delete;
    zipEntryInflater &operator=(const zipEntryInflater &) = delete;

    // Writes the entry at place of archive (archiveSize bytes long) into
    // target, from its current position. False, with the text of the cause
    // in *error, when the entry is encrypted, uses another method, is
    // damaged, does not hold its declared size or CRC-32, or a read or
    // write fails; what was written then stays for the caller to remove.
    // A target that is empty and open for reading too lets a large entry be
    // inflated through a mapping of it.
    [[nodiscard]] bool write(const fileDescriptor &archive, quint64 archiveSize,
                             const packageEntryPlace &place, const fileDescriptor &target,
                             QString *error);

private:
    [[nodiscard]] bool dataOffset(const fileDescriptor &archive, quint64 archiveSize,
                                  const packageEntryPlace &place, quint64 &offset, QString *error);
    [[nodiscard]] bool copyStored(const fileDescriptor &archive, quint64 offset,
                                  const packageEntryPlace &place, const fileDescriptor &target,
                                  QString *error);
    [[nodiscard]] bool inflateWhole(const fileDescriptor &archive, quint64 offset,
                                    const packageEntryPlace &place, const fileDescriptor &target,
                                    QString *error);
    enum class mapping { written, failed, impossible };
    mapping inflateMapped(const char *packed, const packageEntryPlace &place,
                          const fileDescriptor &target, QString *error);
    [[nodiscard]] bool inflatePieces(const fileDescriptor &archive, quint64 offset,
                                     const packageEntryPlace &place, const fileDescriptor &target,
                                     QString *error);

    const quint64 m_inMemoryLimit;
    const quint64 m_mappedFrom;
    libdeflate_decompressor *m_decompressor = nullptr;
    pageBuffer m_packed;
    pageBuffer m_plain;
};
