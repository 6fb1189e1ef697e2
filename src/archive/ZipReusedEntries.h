#pragma once

#include "archive/PackageDirectory.h"

#include <QtGlobal>

#include <zip.h>

#include <memory>
#include <vector>

class FileDescriptor;
class ZipWriteTarget;

// Entries of an existing package put as they are into an archive being
// written: each becomes a libzip source that hands over the entry's stored
// bytes (its deflate stream, or its plain bytes) with the entry's sizes,
// CRC-32, time and attributes, so libzip neither compresses nor checks
// anything again but the CRC-32 of stored bytes, which it always computes.
//
// A large deflated entry is not read at all: the kernel copies it from the
// package into place (ZipWriteTarget::copyFromFile). Stored bytes are read,
// for libzip's CRC-32. What is read goes through one buffer: entries usually
// come in the package's order.
// Each entry's local header is read to find where its data starts.
//
// Lives until the archive's sources are gone (after zip_close or
// zip_discard); used on the thread that writes the archive.
class ZipReusedEntries {
public:
    // Entries of package (open, packageSize bytes long) for an archive that
    // writes to target (may be null: everything is then read).
    ZipReusedEntries(std::shared_ptr<const FileDescriptor> package, quint64 packageSize,
                     ZipWriteTarget *target);
    ~ZipReusedEntries();
    ZipReusedEntries(const ZipReusedEntries &) = delete;
    ZipReusedEntries &operator=(const ZipReusedEntries &) = delete;

    // A source for the entry (found in the package, copyable); null when
    // libzip refused to make one.
    zip_source_t *source(zip_t *archive, const PackageDirectory::Entry &entry);

    // Deflated entries of at least this many bytes are copied by the kernel.
    static constexpr quint64 kernelCopyMinimum = 64 * 1024;

private:
    struct EntrySource;
    static zip_int64_t callback(void *userdata, void *data, zip_uint64_t length,
                                zip_source_cmd_t command);
    [[nodiscard]] bool open(EntrySource &source);
    [[nodiscard]] bool readAt(quint64 offset, char *data, quint64 length, bool buffered);
    [[nodiscard]] static bool copiedByKernel(const PackageDirectory::Entry &entry);

    std::shared_ptr<const FileDescriptor> m_package;
    const quint64 m_packageSize;
    ZipWriteTarget *const m_target;
    // Where the local headers of deflated entries the kernel copies start,
    // in order:
    // the buffer is never filled past the next one (the data behind it is
    // not read).
    std::vector<quint64> m_copiedHeaders;
    std::vector<char> m_buffer;
    quint64 m_bufferStart = 0;
    quint64 m_bufferLength = 0;
};
