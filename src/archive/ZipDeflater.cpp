#include "archive/ZipDeflater.h"

#include "archive/FileDescriptor.h"
#include "archive/ZipPackJob.h"

#include <QFile>

#include <libdeflate.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Large files are read and deflated in pieces of this size.
constexpr size_t pieceSize = 1024 * 1024;

// zlib's largest memory level: what libzip itself uses at level 9.
constexpr int deflateMemoryLevel = 9;

// libdeflate's level 6 already makes smaller packages of real game data
// than zlib's level 9, at a third of the time (bench/README.md).
constexpr int packageLevel = 6;

// Files of sampled sound, pictures and video are compressed already:
// libdeflate spends as long on them as on text, for nothing. Pieces of this
// size at the start, the middle and the end of a file tell; a file of fewer
// than samplingMinimum bytes is deflated whole. A compressible file pays
// for one piece (its first shrinks), at most an eighth more work.
constexpr size_t sampleSize = 8 * 1024;
constexpr size_t samplingMinimum = 8 * sampleSize;

// A piece must save more than this part of itself (1/128: 64 bytes of
// 8 KB) to count as one that shrinks.
constexpr size_t sampleSlack = 128;

// Larger files are deflated in pieces: a whole one would take too much
// memory.
constexpr qint64 wholeLimit = qint64(512) * 1024 * 1024;

// A mapping of a file, undone when it goes.
class Mapping {
public:
    Mapping(int fd, size_t size, int protection)
        : m_size(size),
          m_data(size == 0 ? MAP_FAILED : ::mmap(nullptr, size, protection, MAP_SHARED, fd, 0)) {}
    ~Mapping() {
        if (m_data != MAP_FAILED)
            ::munmap(m_data, m_size);
    }
    Mapping(const Mapping &) = delete;
    Mapping &operator=(const Mapping &) = delete;
    bool isMapped() const { return m_data != MAP_FAILED; }
    char *data() const { return static_cast<char *>(m_data); }

private:
    size_t m_size;
    void *m_data;
};

} // namespace

ZipDeflater::ZipDeflater(const QString &spillFolder) : m_spillFolder(spillFolder) {}

ZipDeflater::~ZipDeflater() {
    libdeflate_free_compressor(m_compressor);
    if (m_level >= 0)
        deflateEnd(&m_stream);
}

int ZipDeflater::libdeflateLevel(int level) {
    return level >= 9 ? packageLevel : qBound(1, level, packageLevel);
}

libdeflate_compressor *ZipDeflater::compressor(int level) {
    const int wanted = libdeflateLevel(level);
    if (m_compressor != nullptr && m_compressorLevel == wanted)
        return m_compressor;
    libdeflate_free_compressor(m_compressor);
    m_compressor = libdeflate_alloc_compressor(wanted);
    m_compressorLevel = m_compressor != nullptr ? wanted : -1;
    return m_compressor;
}

// True when none of the sampled pieces of the size bytes at data shrinks:
// the file is stored without deflating it whole. A file with anything
// compressible at its start, its middle or its end is deflated.
bool ZipDeflater::wontShrink(const char *data, size_t size) {
    if (size < samplingMinimum)
        return false;
    // What does not fit in the room left after the slack does not shrink.
    m_sample.resize(sampleSize);
    const size_t room = sampleSize - sampleSize / sampleSlack - 1;
    for (const size_t at : {size_t(0), size / 2 - sampleSize / 2, size - sampleSize}) {
        if (libdeflate_deflate_compress(m_compressor, data + at, sampleSize, m_sample.data(),
                                        room) != 0)
            return false;
    }
    return true;
}

// A stream for the level, reset when the last file used the same one.
z_stream *ZipDeflater::start(int level) {
    if (m_level == level) {
        if (deflateReset(&m_stream) != Z_OK)
            return nullptr;
        return &m_stream;
    }
    if (m_level >= 0)
        deflateEnd(&m_stream);
    m_level = -1;
    m_stream = z_stream{};
    if (deflateInit2(&m_stream, level, Z_DEFLATED, -MAX_WBITS, deflateMemoryLevel,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        return nullptr;
    m_level = level;
    return &m_stream;
}

// An unnamed temporary file in the spill folder; where the file system has
// no unnamed files, a named one removed at once.
FileDescriptor ZipDeflater::openSpillFile() const {
    const QByteArray native = QFile::encodeName(m_spillFolder);
    FileDescriptor file(::open(native.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    if (file.isOpen())
        return file;
    QByteArray pattern = native + "/.pelmaro-pack-XXXXXX";
    file.reset(::mkostemp(pattern.data(), O_CLOEXEC));
    if (file.isOpen())
        ::unlink(pattern.constData());
    return file;
}

void ZipDeflater::pack(ZipPackJob &job) {
    auto failWith = [&](int code) {
        job.failed = true;
        job.errorCode = code;
        job.data = QByteArray();
        job.spill.reset();
    };
    FileDescriptor file(
        ::open(QFile::encodeName(job.path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!file.isOpen())
        return failWith(errno);
    struct stat info;
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return failWith(EINVAL);
    job.mtime = info.st_mtime;
    job.mode = info.st_mode;
    libdeflate_compressor *packer = compressor(job.level);
    if (packer == nullptr)
        return failWith(ENOMEM);

    if (info.st_size <= inMemoryLimit) {
        // One byte more than expected tells whether the file grew.
        QByteArray plain(qsizetype(info.st_size) + 1, Qt::Uninitialized);
        qint64 got = file.readFully(plain.data(), plain.size());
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
        job.crc = quint32(libdeflate_crc32(0, plain.constData(), size_t(plain.size())));
        if (plain.isEmpty()) {
            job.data = plain;
            return;
        }
        if (wontShrink(plain.constData(), size_t(plain.size()))) {
            job.data = std::move(plain);
            job.heldBytes = job.data.size();
            return;
        }
        QByteArray packed(
            qsizetype(libdeflate_deflate_compress_bound(packer, size_t(plain.size()))),
            Qt::Uninitialized);
        const size_t made = libdeflate_deflate_compress(
            packer, plain.constData(), size_t(plain.size()), packed.data(), size_t(packed.size()));
        job.deflated = made > 0 && made < size_t(plain.size());
        if (job.deflated) {
            packed.truncate(qsizetype(made));
            job.compressedSize = zip_uint64_t(made);
            job.data = std::move(packed);
        } else {
            job.data = std::move(plain);
        }
        job.heldBytes = job.data.size();
        return;
    }

    if (!packWhole(job, file, qint64(info.st_size)))
        packPieces(job, file);
}

// The whole file, read into memory and deflated in one call into the mapped
// spill file. False, with the job untouched, when the file is too large for
// that or the spill file cannot be mapped; a failure after that marks the
// job failed and answers true.
bool ZipDeflater::packWhole(ZipPackJob &job, const FileDescriptor &file, qint64 size) {
    if (size > wholeLimit)
        return false;
    FileDescriptor spill = openSpillFile();
    if (!spill.isOpen())
        return false;
    const size_t bound = libdeflate_deflate_compress_bound(m_compressor, size_t(size));
    if (::ftruncate(spill.get(), off_t(bound)) != 0)
        return false;
    const Mapping packed(spill.get(), bound, PROT_READ | PROT_WRITE);
    if (!packed.isMapped())
        return false;
    // Read, not mapped: a file that shrinks while it is read must not stop
    // the program. One byte more than expected tells whether it grew.
    char *whole = m_whole.reserve(size_t(size) + 1);
    if (whole == nullptr)
        return false;
    const qint64 got = file.readFully(whole, size + 1);
    if (got != size) {
        job.failed = true;
        job.errorCode = got < 0 ? errno : EAGAIN;
        return true;
    }
    job.size = zip_uint64_t(size);
    job.crc = quint32(libdeflate_crc32(0, whole, size_t(size)));
    if (wontShrink(whole, size_t(size)))
        return true; // stored: read again from its path
    const size_t made =
        libdeflate_deflate_compress(m_compressor, whole, size_t(size), packed.data(), bound);
    job.deflated = made > 0 && made < size_t(size);
    if (!job.deflated)
        return true; // stored: read again from its path
    if (::ftruncate(spill.get(), off_t(made)) != 0) {
        job.failed = true;
        job.errorCode = errno;
        return true;
    }
    job.compressedSize = zip_uint64_t(made);
    job.spill = std::move(spill);
    return true;
}

// Deflated in pieces with zlib into the spill file: for files that cannot
// be mapped.
void ZipDeflater::packPieces(ZipPackJob &job, const FileDescriptor &file) {
    auto failWith = [&](int code) {
        job.failed = true;
        job.errorCode = code;
        job.data = QByteArray();
        job.spill.reset();
    };
    z_stream *stream = start(qBound(1, job.level, 9));
    if (stream == nullptr)
        return failWith(ENOMEM);
    job.spill = openSpillFile();
    if (!job.spill.isOpen())
        return failWith(errno);
    // Set up by the first large file only: most workers never need them.
    if (m_piece.empty()) {
        m_piece.resize(pieceSize);
        m_packedPiece.resize(pieceSize);
    }
    quint32 crc = 0;
    zip_uint64_t total = 0;
    bool finished = false;
    while (!finished) {
        const qint64 got = file.readFully(m_piece.data(), qint64(m_piece.size()));
        if (got < 0)
            return failWith(errno);
        crc = libdeflate_crc32(crc, m_piece.data(), size_t(got));
        total += zip_uint64_t(got);
        const bool last = got < qint64(m_piece.size());
        stream->next_in = reinterpret_cast<Bytef *>(m_piece.data());
        stream->avail_in = uInt(got);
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
    if (!job.deflated)
        job.spill.reset();
}
