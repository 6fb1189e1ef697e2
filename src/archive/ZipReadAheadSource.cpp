/*
 * Serves libzip a read-only source over a descriptor that is already open and shared. openArchive
 * passes a new reader and callback to openOnOwnSource, and libzip then drives it through open,
 * stat, seek, tell and read commands. Because reads are positioned, the reader keeps its own
 * m_position. read answers from a window of the file held in m_buffer: it refills that window from
 * m_position on a miss, and bypasses it for requests at least as large as the buffer. Commands not
 * handled here go to answerCommonCommand.
 */
#include "archive/ZipReadAheadSource.h"

#include "archive/FileDescriptor.h"
#include "archive/ZipOwnSource.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

ZipReadAheadSource::ZipReadAheadSource(std::shared_ptr<const FileDescriptor> file,
                                       zip_uint64_t size, size_t bufferSize)
    : m_file(std::move(file)), m_size(size), m_buffer(bufferSize) {
    zip_error_init(&m_error);
}

ZipReadAheadSource::~ZipReadAheadSource() {
    zip_error_fini(&m_error);
}

zip_t *ZipReadAheadSource::openArchive(std::shared_ptr<const FileDescriptor> file,
                                       zip_uint64_t size, int *error, int flags,
                                       size_t bufferSize) {
    // ZIP_RDONLY is always added, so flags can only add to it and the archive never asks this
    // source to write.
    return openOnOwnSource(new ZipReadAheadSource(std::move(file), size, bufferSize), callback,
                           ZIP_RDONLY | flags, error);
}

zip_int64_t ZipReadAheadSource::read(char *data, zip_uint64_t length) {
    zip_uint64_t done = 0;
    // The loop runs until length bytes are copied or m_size is reached. A shorter result comes
    // only from the file's end or from a read that returned no bytes.
    while (done < length && m_position < m_size) {
        const zip_uint64_t wanted = std::min(length - done, m_size - m_position);
        // A window hit: with the window at 1000 and m_position at 1100, copying starts 100 bytes
        // into the buffer and stops at the window's end or at wanted, whichever comes first.
        if (m_position >= m_bufferStart && m_position < m_bufferStart + m_bufferLength) {
            const zip_uint64_t at = m_position - m_bufferStart;
            const zip_uint64_t n = std::min<zip_uint64_t>(wanted, m_bufferLength - at);
            std::memcpy(data + done, m_buffer.data() + at, n);
            done += n;
            m_position += n;
            continue;
        }
        // A large read goes straight to libzip's memory.
        const bool direct = wanted >= m_buffer.size();
        // A miss refills the whole buffer from m_position even when fewer bytes are wanted, so the
        // following small reads hit; the next loop pass then copies from the new window.
        char *target = direct ? data + done : m_buffer.data();
        const size_t ask = direct ? size_t(wanted) : m_buffer.size();
        const qint64 got = m_file->readFullyAt(m_position, target, qint64(ask));
        if (got < 0) {
            zip_error_set(&m_error, ZIP_ER_READ, errno);
            return -1;
        }
        // No bytes below m_size means the file is shorter than m_size says, so the loop stops with
        // what it has.
        if (got == 0)
            break;
        if (direct) {
            done += zip_uint64_t(got);
            m_position += zip_uint64_t(got);
        } else {
            // Only buffered refills move the window; direct reads leave it alone, so a later small
            // read can still hit it.
            m_bufferStart = m_position;
            m_bufferLength = size_t(got);
        }
    }
    return zip_int64_t(done);
}

zip_int64_t ZipReadAheadSource::callback(void *userdata, void *data, zip_uint64_t length,
                                         zip_source_cmd_t command) {
    auto *reader = static_cast<ZipReadAheadSource *>(userdata);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        // Rewinding keeps the buffered window, which still serves reads at its offsets.
        reader->m_position = 0;
        return 0;
    case ZIP_SOURCE_READ:
        return reader->read(static_cast<char *>(data), length);
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        if (length < sizeof(zip_stat_t))
            return -1;
        auto *stat = static_cast<zip_stat_t *>(data);
        zip_stat_init(stat);
        stat->valid = ZIP_STAT_SIZE;
        stat->size = reader->m_size;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_SEEK: {
        // The seek request (offset and whence in data) becomes an absolute position within
        // 0..m_size, or the call fails with m_error set.
        const zip_int64_t position = zip_source_seek_compute_offset(
            reader->m_position, reader->m_size, data, length, &reader->m_error);
        if (position < 0)
            return -1;
        reader->m_position = zip_uint64_t(position);
        return 0;
    }
    case ZIP_SOURCE_TELL:
        return zip_int64_t(reader->m_position);
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        return answerCommonCommand(reader, &reader->m_error, data, length, command);
    }
}
