#pragma once

#include <QString>

#include <zlib.h>

#include <vector>

class fileDescriptor;
struct zipPackJob;

// Reads and deflates the files to pack, one after the other, on one worker
// thread: the zlib stream and the buffers are set up once and reused.
class zipDeflater {
public:
    // Files up to this size are read and deflated in memory; larger ones
    // are deflated in pieces into an unnamed temporary file.
    static constexpr qint64 inMemoryLimit = 16 * 1024 * 1024;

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
    z_stream *start(int level);
    fileDescriptor openSpillFile() const;

    QString m_spillFolder;
    z_stream m_stream{};
    int m_level = -1;
    std::vector<char> m_piece;
    std::vector<char> m_packedPiece;
};
