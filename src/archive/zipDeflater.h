#pragma once

#include "archive/pageBuffer.h"

#include <QString>

#include <zlib.h>

#include <vector>

class fileDescriptor;
struct libdeflate_compressor;
struct zipPackJob;

// Reads and deflates the files to pack, one after the other, on one worker
// thread, with libdeflate: the compressor and the buffers are set up once
// and reused.
class zipDeflater {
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
    explicit zipDeflater(const QString &spillFolder);
    ~zipDeflater();
    zipDeflater(const zipDeflater &) = delete;
    zipDeflater &operator=(const zipDeflater &) = delete;

    // Reads and deflates the job's file, without following a link. A file
    // that does not shrink is marked stored. On failure the job is marked
    // failed with the errno of the cause, and holds nothing.
    void pack(zipPackJob &job);

private:
    libdeflate_compressor *compressor(int level);
    [[nodiscard]] bool wontShrink(const char *data, size_t size);
    [[nodiscard]] bool packWhole(zipPackJob &job, const fileDescriptor &file, qint64 size);
    void packPieces(zipPackJob &job, const fileDescriptor &file);
    z_stream *start(int level);
    fileDescriptor openSpillFile() const;

    QString m_spillFolder;
    libdeflate_compressor *m_compressor = nullptr;
    int m_compressorLevel = -1;
    z_stream m_stream{};
    int m_level = -1;
    pageBuffer m_whole;
    std::vector<char> m_piece;
    std::vector<char> m_packedPiece;
    std::vector<char> m_sample;
};
