/*
 * Reads each job's file and turns it into raw deflate data, as zip entries hold it, reusing one
 * zlib stream across jobs while the level stays the same. Files no larger than inMemoryLimit are
 * read whole into memory and deflated in one call, and the result is left in job.data. Larger
 * files are read in 1 MiB pieces, and their deflate output is written to a spill file left in
 * job.spill. Both paths record the plain size and CRC-32, and mark the job stored when deflating
 * does not shrink it. Every failure goes through one lambda that clears what the job held.
 */
#include "archive/zipDeflater.h"

#include "archive/fileDescriptor.h"
#include "archive/zipPackJob.h"

#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Large files are read and deflated in pieces of this size.
constexpr size_t pieceSize = 1024 * 1024;

// zlib's largest memory level: what libzip itself uses at level 9.
constexpr int deflateMemoryLevel = 9;

} // namespace

zipDeflater::zipDeflater(const QString &spillFolder) : m_spillFolder(spillFolder) {}

zipDeflater::~zipDeflater() {
    // m_level is 0 or more only after a successful deflateInit2, so deflateEnd never runs on a
    // stream that was never set up.
    if (m_level >= 0)
        deflateEnd(&m_stream);
}

// A stream for the level, reset when the last file used the same one.
z_stream *zipDeflater::start(int level) {
    // For the same level, deflateReset keeps the stream's allocated state instead of freeing it
    // and setting it up again.
    if (m_level == level) {
        if (deflateReset(&m_stream) != Z_OK)
            return nullptr;
        return &m_stream;
    }
    if (m_level >= 0)
        deflateEnd(&m_stream);
    // Cleared before the init, so a failed deflateInit2 leaves no stream that the destructor or
    // the next call would end.
    m_level = -1;
    m_stream = z_stream{};
    // Negative window bits give raw deflate, with no zlib header or trailer.
    if (deflateInit2(&m_stream, level, Z_DEFLATED, -MAX_WBITS, deflateMemoryLevel,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        return nullptr;
    m_level = level;
    return &m_stream;
}

// An unnamed temporary file in the spill folder; where the file system has
// no unnamed files, a named one removed at once.
fileDescriptor zipDeflater::openSpillFile() const {
    const QByteArray native = QFile::encodeName(m_spillFolder);
    // O_TMPFILE makes a file with no name in the folder; where it fails, the mkostemp path below
    // is taken.
    fileDescriptor file(::open(native.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    if (file.isOpen())
        return file;
    QByteArray pattern = native + "/.pelmaro-pack-XXXXXX";
    file.reset(::mkostemp(pattern.data(), O_CLOEXEC));
    if (file.isOpen())
        ::unlink(pattern.constData());
    return file;
}

void zipDeflater::pack(zipPackJob &job) {
    auto failWith = [&](int code) {
        job.failed = true;
        job.errorCode = code;
        job.data = QByteArray();
        job.spill.reset();
    };
    fileDescriptor file(
        ::open(QFile::encodeName(job.path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!file.isOpen())
        return failWith(errno);
    struct stat info;
    // fstat works on the open descriptor, so the file checked is the one read; anything but a
    // regular file fails with EINVAL.
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return failWith(EINVAL);
    job.mtime = info.st_mtime;
    job.mode = info.st_mode;
    // Levels are clamped into zlib's range: 0 becomes 1, 12 becomes 9.
    z_stream *stream = start(qBound(1, job.level, 9));
    if (stream == nullptr)
        return failWith(ENOMEM);

    if (info.st_size <= inMemoryLimit) {
        // One byte more than expected tells whether the file grew.
        QByteArray plain(qsizetype(info.st_size) + 1, Qt::Uninitialized);
        qint64 got = file.readFully(plain.data(), plain.size());
        // A read that fills the buffer means the file grew after fstat. For a 10-byte stat the
        // buffer has 11 bytes; if 11 come back, it doubles to 22 and reading goes on until a read
        // falls short.
        while (got == plain.size()) {
            plain.resize(plain.size() * 2);
            const qint64 more = file.readFully(plain.data() + got, plain.size() - got);
            if (more < 0) {
                got = -1;
                break;
            }
            got += more;
        }
        if (got < 0)
            return failWith(errno);
        file.reset();
        plain.truncate(qsizetype(got));
        job.size = zip_uint64_t(got);
        job.crc = quint32(
            crc32_z(0, reinterpret_cast<const Bytef *>(plain.constData()), size_t(plain.size())));
        // An empty file ends here with size 0 and the CRC of no bytes, without calling deflate.
        if (plain.isEmpty()) {
            job.data = plain;
            return;
        }
        // deflateBound is the worst-case output, so one Z_FINISH call must reach Z_STREAM_END; any
        // other result fails the job.
        QByteArray packed(qsizetype(deflateBound(stream, uLong(plain.size()))), Qt::Uninitialized);
        stream->next_in = reinterpret_cast<Bytef *>(plain.data());
        stream->avail_in = uInt(plain.size());
        stream->next_out = reinterpret_cast<Bytef *>(packed.data());
        stream->avail_out = uInt(packed.size());
        if (deflate(stream, Z_FINISH) != Z_STREAM_END)
            return failWith(ENOMEM);
        // Output that is not smaller than the input keeps the plain bytes: 100 in and 100 out is
        // stored.
        job.deflated = stream->total_out < uLong(plain.size());
        if (job.deflated) {
            packed.truncate(qsizetype(stream->total_out));
            job.compressedSize = zip_uint64_t(packed.size());
            job.data = std::move(packed);
        } else {
            job.data = std::move(plain);
        }
        job.heldBytes = job.data.size();
        return;
    }

    job.spill = openSpillFile();
    if (!job.spill.isOpen())
        return failWith(errno);
    // Set up by the first large file only: most workers never need them.
    if (m_piece.empty()) {
        m_piece.resize(pieceSize);
        m_packedPiece.resize(pieceSize);
    }
    uLong crc = crc32_z(0, nullptr, 0);
    zip_uint64_t total = 0;
    bool finished = false;
    while (!finished) {
        const qint64 got = file.readFully(m_piece.data(), qint64(m_piece.size()));
        if (got < 0)
            return failWith(errno);
        crc = crc32_z(crc, reinterpret_cast<const Bytef *>(m_piece.data()), size_t(got));
        total += zip_uint64_t(got);
        // A short read marks the last piece. For a file of exactly 2 MiB, the reads return 1 MiB,
        // 1 MiB and then 0, and that empty read finishes the stream.
        const bool last = got < qint64(m_piece.size());
        stream->next_in = reinterpret_cast<Bytef *>(m_piece.data());
        stream->avail_in = uInt(got);
        // A full output buffer may leave deflate output pending, so deflate is called again until
        // the buffer has room left or the stream ends.
        do {
            stream->next_out = reinterpret_cast<Bytef *>(m_packedPiece.data());
            stream->avail_out = uInt(m_packedPiece.size());
            const int result = deflate(stream, last ? Z_FINISH : Z_NO_FLUSH);
            if (result == Z_STREAM_ERROR)
                return failWith(ENOMEM);
            const qint64 produced = qint64(m_packedPiece.size() - stream->avail_out);
            if (!job.spill.writeAll(m_packedPiece.data(), produced))
                return failWith(errno);
            finished = result == Z_STREAM_END;
        } while (stream->avail_out == 0 && !finished);
    }
    job.size = total;
    job.crc = quint32(crc);
    job.deflated = stream->total_out < total;
    job.compressedSize = job.deflated ? zip_uint64_t(stream->total_out) : 0;
    // For a stored large file the spill is dropped, so the job holds no bytes from here.
    if (!job.deflated)
        job.spill.reset();
}
