#pragma once

#include "archive/PageBuffer.h"

#include <QString>

#include <zlib.h>

#include <vector>

class FileDescriptor;
struct libdeflate_compressor;
struct ZipPackJob;

// Reads and deflates the files to pack, one after the other, on one worker
// thread, with libdeflate: the compressor and the buffers are set up once
// and reused.
class ZipDeflater {
public:
    // Files up to this size are read and deflated in memory; larger ones
    // are deflated whole into a mapped unnamed temporary file (in pieces
    // with zlib when they are very large).
    static constexpr qint64 inMemoryLimit = 16 * 1024 * 1024;

    // libdeflate's level for a requested level (1 to 9, as zlib counts):
    // level 9, what packages are written with, is the libdeflate level that
    // keeps packages no larger than `zip -9` makes them, measured on real
    // game data.
    static int libdeflateLevel(int level);

    // Temporary files go into spillFolder: the folder of the archive being
    // written, on the disk that must hold the archive anyway.
    explicit ZipDeflater(const QString &spillFolder);
    ~ZipDeflater();
    ZipDeflater(const ZipDeflater &) = delete;
    ZipDeflater &operator=(const ZipDeflater &) = delete;

    // Reads and deflates the job's file, without following a link. A file
    // that does not shrink is marked stored. On failure the job is marked
    // failed with the errno of the cause, and holds nothing.
    void pack(ZipPackJob &job);

private:
    libdeflate_compressor *compressor(int level);
    [[nodiscard]] bool wontShrink(const char *data, size_t size);
    [[nodiscard]] bool packWhole(ZipPackJob &job, const FileDescriptor &file, qint64 size);
    void packPieces(ZipPackJob &job, const FileDescriptor &file);
    z_stream *start(int level);
    FileDescriptor openSpillFile() const;

    QString m_spillFolder;
    libdeflate_compressor *m_compressor = nullptr;
    int m_compressorLevel = -1;
    z_stream m_stream{};
    int m_level = -1;
    PageBuffer m_whole;
    std::vector<char> m_piece;
    std::vector<char> m_packedPiece;
    std::vector<char> m_sample;
};
