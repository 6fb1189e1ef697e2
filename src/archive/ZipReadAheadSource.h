#pragma once

#include <zip.h>

#include <memory>
#include <vector>

class FileDescriptor;

// A libzip source on an archive file that is already open: positioned reads,
// so that every reader of the archive, on any thread, shares the one
// descriptor; through a read-ahead buffer, so that libzip's small reads cost
// no system call.
class ZipReadAheadSource {
public:
    // Opens for reading the archive in file, which is size bytes long. The
    // archive holds its share of the file until it is freed. Null on
    // failure, with the libzip error code in *error. Extra libzip open flags
    // (ZIP_CHECKCONS) may be given, and a smaller buffer for reads that jump
    // through the file.
    static zip_t *openArchive(std::shared_ptr<const FileDescriptor> file, zip_uint64_t size,
                              int *error, int flags = 0, size_t bufferSize = 256 * 1024);

    ZipReadAheadSource(const ZipReadAheadSource &) = delete;
    ZipReadAheadSource &operator=(const ZipReadAheadSource &) = delete;

private:
    ZipReadAheadSource(std::shared_ptr<const FileDescriptor> file, zip_uint64_t size,
                       size_t bufferSize);
    ~ZipReadAheadSource();

    // Only the source, once made, deletes the reader.
    template <typename State>
    friend zip_t *openOnOwnSource(State *, zip_source_callback, int, int *);
    template <typename State>
    friend zip_int64_t answerCommonCommand(State *, zip_error_t *, void *, zip_uint64_t,
                                           zip_source_cmd_t);

    zip_int64_t read(char *data, zip_uint64_t length);
    static zip_int64_t callback(void *userdata, void *data, zip_uint64_t length,
                                zip_source_cmd_t command);

    std::shared_ptr<const FileDescriptor> m_file;
    zip_uint64_t m_size = 0;
    zip_uint64_t m_position = 0;
    std::vector<char> m_buffer;
    zip_uint64_t m_bufferStart = 0;
    size_t m_bufferLength = 0;
    zip_error_t m_error;
};
