#pragma once

#include "archive/FileDescriptor.h"

#include <QByteArray>
#include <QHash>

#include <zip.h>

#include <vector>

// Where libzip writes a new archive: a temporary file beside the target,
// put in the target's place only when the archive is complete (removed
// otherwise), through a large buffer. libzip writes a few kilobytes at a
// time and goes back to each entry's local header once the entry's data is
// written; on a plain file each of those costs system calls, here most of
// them land in the buffer.
class ZipWriteTarget {
public:
    // A new, empty archive that zip_close writes to path (replacing a file
    // there only on success). Null on failure, with the libzip error code in
    // *error.
    // The target is handed out in *target (when not null): it lives as long
    // as the archive.
    static zip_t *createArchive(const QByteArray &path, int *error,
                                ZipWriteTarget **target = nullptr);

    // The next length bytes libzip writes, from where it writes now, are the
    // bytes from offset on of the file source: an entry's data copied as it
    // is. The kernel copies them here at once, without passing them through
    // this process (read and written when it cannot); what libzip then
    // writes for them is skipped. False on failure (libzip's next write then
    // fails too).
    [[nodiscard]] bool copyFromFile(int source, zip_uint64_t offset, zip_uint64_t length);

    // The entry of that stored name must end up with that CRC-32: libzip
    // computes the CRC-32 of stored bytes it copies, so bytes damaged in the
    // package they come from would get one of their own. The archive is
    // checked before it takes the target's place; a difference fails it.
    void expectCrc(const QByteArray &name, quint32 crc) { m_expectedCrcs.insert(name, crc); }

    ZipWriteTarget(const ZipWriteTarget &) = delete;
    ZipWriteTarget &operator=(const ZipWriteTarget &) = delete;

private:
    explicit ZipWriteTarget(const QByteArray &path);
    ~ZipWriteTarget();

    // Only the source, once made, deletes the target.
    template <typename State>
    friend zip_t *openOnOwnSource(State *, zip_source_callback, int, int *);
    template <typename State>
    friend zip_int64_t answerCommonCommand(State *, zip_error_t *, void *, zip_uint64_t,
                                           zip_source_cmd_t);

    [[nodiscard]] bool beginWrite();
    [[nodiscard]] bool write(const char *data, zip_uint64_t length);
    [[nodiscard]] bool flush();
    [[nodiscard]] bool copyRange(int source, zip_uint64_t from, zip_uint64_t to,
                                 zip_uint64_t length);
    [[nodiscard]] bool holdsExpectedCrcs();
    [[nodiscard]] bool commitWrite();
    void rollbackWrite();
    static zip_int64_t callback(void *userdata, void *data, zip_uint64_t length,
                                zip_source_cmd_t command);

    const QByteArray m_path;
    QByteArray m_temporaryPath;
    FileDescriptor m_file;
    std::vector<char> m_buffer;
    // The buffer holds the bytes from m_bufferStart on, m_bufferLength of
    // them, not yet written to the file.
    zip_uint64_t m_bufferStart = 0;
    size_t m_bufferLength = 0;
    zip_uint64_t m_position = 0;
    zip_uint64_t m_end = 0;
    // Bytes already copied in place that libzip's writes still have to pass,
    // from m_copyAt on.
    zip_uint64_t m_copyAt = 0;
    zip_uint64_t m_copyLeft = 0;
    bool m_copyFailed = false;
    // The kernel cannot copy between these files: read and written instead.
    bool m_noKernelCopy = false;
    QHash<QByteArray, quint32> m_expectedCrcs;
    zip_error_t m_error;
};
