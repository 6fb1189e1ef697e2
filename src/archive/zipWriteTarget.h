#pragma once

#include "archive/fileDescriptor.h"

#include <QByteArray>

#include <zip.h>

#include <vector>

// Where libzip writes a new archive: a temporary file beside the target,
// put in the target's place only when the archive is complete (removed
// otherwise), through a large buffer. libzip writes a few kilobytes at a
// time and goes back to each entry's local header once the entry's data is
// written; on a plain file each of those costs system calls, here most of
// them land in the buffer.
class zipWriteTarget {
public:
    // A new, empty archive that zip_close writes to path (replacing a file
    // there only on success). Null on failure, with the libzip error code in
    // *error.
    static zip_t *createArchive(const QByteArray &path, int *error);

    zipWriteTarget(const zipWriteTarget &) = delete;
    zipWriteTarget &operator=(const zipWriteTarget &) = delete;

private:
    explicit zipWriteTarget(const QByteArray &path);
    ~zipWriteTarget();

    bool beginWrite();
    bool write(const char *data, zip_uint64_t length);
    bool flush();
    bool commitWrite();
    void rollbackWrite();
    static zip_int64_t callback(void *userdata, void *data, zip_uint64_t length,
                                zip_source_cmd_t command);

    const QByteArray m_path;
    QByteArray m_temporaryPath;
    fileDescriptor m_file;
    std::vector<char> m_buffer;
    // The buffer holds the bytes from m_bufferStart on, m_bufferLength of
    // them, not yet written to the file.
    zip_uint64_t m_bufferStart = 0;
    size_t m_bufferLength = 0;
    zip_uint64_t m_position = 0;
    zip_uint64_t m_end = 0;
    zip_error_t m_error;
};
