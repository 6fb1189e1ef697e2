#pragma once

#include "archive/packageDirectory.h"

#include <QtGlobal>

#include <zip.h>

#include <memory>
#include <vector>

class fileDescriptor;
class zipWriteTarget;

// Entries of an existing package put as they are into an archive being
// written: each becomes a libzip source that hands over the entry's stored
// bytes (its deflate stream, or its plain bytes) with the entry's sizes,
// CRC-32, time and attributes, so libzip neither compresses nor checks
// anything again but the CRC-32 of stored bytes, which it always computes.
//
// A large deflated entry is not read at all: the kernel copies it from the
// package into place (zipWriteTarget::copyFromFile). Stored bytes are read,
// for libzip's CRC-32. What is read goes through one buffer: entries usually
// come in the package's order.
// Each entry's local header is read to find where its data starts.
//
// Lives until the archive's sources are gone (after zip_close or
// zip_discard); used on the thread that writes the archive.
class zipReusedEntries {
public:
    // Entries of package (open, packageSize bytes long) for an archive that
    // writes to target (may be null: everything is then read).
    zipReusedEntries(std::shared_ptr<const fileDescriptor> package, quint64 packageSize,
                     zipWriteTarget *target);
    ~zipReusedEntries();
    zipReusedEntries(const zipReusedEntries &) = delete;
    zipReusedEntries &operator=(const zipReusedEntries &) = delete;

    // A source for the entry (found in the package, copyable); null when
    // libzip refused to make one.
    zip_source_t *source(zip_t *archive, const packageDirectory::entry &entry);

    // Deflated entries of at least this many bytes are copied by the kernel.
    static constexpr quint64 kernelCopyMinimum = 64 * 1024;

private:
    struct entrySource;
    static zip_int64_t callback(void *userdata, void *data, zip_uint64_t length,
                                zip_source_cmd_t command);
    [[nodiscard]] bool open(entrySource &source);
    [[nodiscard]] bool readAt(quint64 offset, char *data, quint64 length, bool buffered);
    [[nodiscard]] static bool copiedByKernel(const packageDirectory::entry &entry);

    std::shared_ptr<const fileDescriptor> m_package;
    const quint64 m_packageSize;
    zipWriteTarget *const m_target;
    // Where the local headers of deflated entries the kernel copies start,
    // in order:
    // the buffer is never filled past the next one (the data behind it is
    // not read).
    std::vector<quint64> m_copiedHeaders;
    std::vector<char> m_buffer;
    quint64 m_bufferStart = 0;
    quint64 m_bufferLength = 0;
};
