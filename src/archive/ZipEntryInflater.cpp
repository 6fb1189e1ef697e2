#include "archive/ZipEntryInflater.h"

#include "archive/FileDescriptor.h"
#include "archive/ZipErrorText.h"
#include "archive/ZipSignatures.h"

#include <QtEndian>

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 localHeaderSize = 30;

// Stored entries and large deflated ones go through pieces of this size.
constexpr size_t pieceSize = 1024 * 1024;

// Entries whose data is at most this long are read in one call with their
// local header: for a package of many small files that read is most of the
// work the archive costs.
constexpr quint64 wholeReadLimit = pieceSize;

// What a local header's extra field usually takes (times, owners).
constexpr quint64 guessedExtraLength = 64;

// Bit 0: encrypted; bit 6: strongly encrypted.
constexpr quint16 encryptedFlags = 0x0041;

constexpr quint16 storedMethod = 0;
constexpr quint16 deflatedMethod = 8;

bool failWith(QString *error, const QString &text) {
    *error = text;
    return false;
}

QString readFailure() {
    return QStringLiteral("cannot read the archive: %1").arg(zipErrorText::ofSystem(errno));
}

QString writeFailure() {
    return zipErrorText::ofSystem(errno);
}

QString moreThanDeclared() {
    return QStringLiteral("it holds more than its declared size");
}

QString lessThanDeclared() {
    return QStringLiteral("it holds less than its declared size");
}

QString damaged() {
    return QStringLiteral("its compressed data is damaged");
}

QString crcDiffers() {
    return QStringLiteral("its CRC-32 does not match");
}

} // namespace

ZipEntryInflater::ZipEntryInflater(quint64 inMemoryLimit, quint64 mappedFrom)
    : m_inMemoryLimit(inMemoryLimit), m_mappedFrom(mappedFrom) {}

ZipEntryInflater::~ZipEntryInflater() {
    libdeflate_free_decompressor(m_decompressor);
}

// Where the entry's data starts: behind its local header, whose name and
// extra field may differ in length from the directory's.
bool ZipEntryInflater::dataOffset(const FileDescriptor &archive, quint64 archiveSize,
                                  const PackageEntryPlace &place, quint64 &offset, QString *error) {
    char header[localHeaderSize];
    const qint64 got = archive.readFullyAt(place.localHeaderOffset, header, localHeaderSize);
    if (got < 0)
        return failWith(error, readFailure());
    if (got != localHeaderSize || qFromLittleEndian<quint32>(header) != ZipSignature::localHeader)
        return failWith(error, QStringLiteral("its local header is missing"));
    offset = place.localHeaderOffset + quint64(localHeaderSize) +
             qFromLittleEndian<quint16>(header + 26) + qFromLittleEndian<quint16>(header + 28);
    if (offset > archiveSize || place.compressedSize > archiveSize - offset)
        return failWith(error, QStringLiteral("the archive ends inside it"));
    return true;
}

bool ZipEntryInflater::write(const FileDescriptor &archive, quint64 archiveSize,
                             const PackageEntryPlace &place, const FileDescriptor &target,
                             QString *error) {
    if ((place.flags & encryptedFlags) != 0)
        return failWith(error, QStringLiteral("it is encrypted"));
    if (place.method != storedMethod && place.method != deflatedMethod)
        return failWith(
            error, QStringLiteral("its compression method %1 is not supported").arg(place.method));
    // A small entry is read with its local header in one call.
    if (place.compressedSize <= wholeReadLimit && place.size <= m_inMemoryLimit &&
        place.compressedSize <= 2 * m_inMemoryLimit) {
        const char *data = readWithHeader(archive, archiveSize, place, error);
        if (data == nullptr)
            return false;
        if (place.method == storedMethod)
            return writeStored(data, place, target, error);
        return inflateWhole(data, place, target, error);
    }
    quint64 offset = 0;
    if (!dataOffset(archive, archiveSize, place, offset, error))
        return false;
    if (place.method == storedMethod)
        return copyStored(archive, offset, place, target, error);
    // A valid stream is hardly longer than what it holds; one that is much
    // longer goes through pieces rather than into memory whole.
    if (place.size <= m_inMemoryLimit && place.compressedSize <= 2 * m_inMemoryLimit) {
        char *packed = m_packed.reserve(size_t(place.compressedSize) + 1);
        if (packed == nullptr)
            return failWith(error, zipErrorText::ofSystem(ENOMEM));
        const qint64 got = archive.readFullyAt(offset, packed, qint64(place.compressedSize));
        if (got < 0)
            return failWith(error, readFailure());
        if (quint64(got) != place.compressedSize)
            return failWith(error, QStringLiteral("the archive ends inside it"));
        return inflateWhole(packed, place, target, error);
    }
    return inflatePieces(archive, offset, place, target, error);
}

// The local header's name and extra field are taken to be the directory
// name and a little more; when they are longer the rest is read after them.
const char *ZipEntryInflater::readWithHeader(const FileDescriptor &archive, quint64 archiveSize,
                                             const PackageEntryPlace &place, QString *error) {
    const quint64 start = place.localHeaderOffset;
    if (start > archiveSize) {
        failWith(error, QStringLiteral("its local header is missing"));
        return nullptr;
    }
    // Room for the longest name and extra field a header can state.
    constexpr quint64 longestHeader = quint64(localHeaderSize) + 2 * 0xFFFF;
    char *buffer = m_packed.reserve(size_t(longestHeader + place.compressedSize) + 1);
    if (buffer == nullptr) {
        failWith(error, zipErrorText::ofSystem(ENOMEM));
        return nullptr;
    }
    const quint64 guess = quint64(localHeaderSize) + quint64(place.rawName.size()) +
                          guessedExtraLength + place.compressedSize;
    const qint64 got =
        archive.readFullyAt(start, buffer, qint64(std::min(guess, archiveSize - start)));
    if (got < 0) {
        failWith(error, readFailure());
        return nullptr;
    }
    if (got < localHeaderSize || qFromLittleEndian<quint32>(buffer) != ZipSignature::localHeader) {
        failWith(error, QStringLiteral("its local header is missing"));
        return nullptr;
    }
    const quint64 header = quint64(localHeaderSize) + qFromLittleEndian<quint16>(buffer + 26) +
                           qFromLittleEndian<quint16>(buffer + 28);
    if (header > archiveSize - start || place.compressedSize > archiveSize - start - header) {
        failWith(error, QStringLiteral("the archive ends inside it"));
        return nullptr;
    }
    const quint64 end = header + place.compressedSize;
    if (quint64(got) < end) {
        const qint64 rest = qint64(end - quint64(got));
        const qint64 more = archive.readFullyAt(start + quint64(got), buffer + got, rest);
        if (more < 0) {
            failWith(error, readFailure());
            return nullptr;
        }
        if (more != rest) {
            failWith(error, QStringLiteral("the archive ends inside it"));
            return nullptr;
        }
    }
    return buffer + header;
}

bool ZipEntryInflater::copyStored(const FileDescriptor &archive, quint64 offset,
                                  const PackageEntryPlace &place, const FileDescriptor &target,
                                  QString *error) {
    // Stored bytes are what the entry holds: their count is its size.
    if (place.compressedSize > place.size)
        return failWith(error, moreThanDeclared());
    if (place.compressedSize < place.size)
        return failWith(error, lessThanDeclared());
    char *buffer = m_plain.reserve(pieceSize);
    if (buffer == nullptr)
        return failWith(error, zipErrorText::ofSystem(ENOMEM));
    quint32 crc = 0;
    for (quint64 done = 0; done < place.size;) {
        const qint64 piece = qint64(std::min<quint64>(pieceSize, place.size - done));
        const qint64 got = archive.readFullyAt(offset + done, buffer, piece);
        if (got < 0)
            return failWith(error, readFailure());
        if (got != piece)
            return failWith(error, QStringLiteral("the archive ends inside it"));
        crc = quint32(libdeflate_crc32(crc, buffer, size_t(piece)));
        if (!target.writeAll(buffer, piece))
            return failWith(error, writeFailure());
        done += quint64(piece);
    }
    if (crc != place.crc)
        return failWith(error, crcDiffers());
    return true;
}

bool ZipEntryInflater::writeStored(const char *data, const PackageEntryPlace &place,
                                   const FileDescriptor &target, QString *error) {
    if (place.compressedSize > place.size)
        return failWith(error, moreThanDeclared());
    if (place.compressedSize < place.size)
        return failWith(error, lessThanDeclared());
    if (quint32(libdeflate_crc32(0, data, size_t(place.size))) != place.crc)
        return failWith(error, crcDiffers());
    if (!target.writeAll(data, qint64(place.size)))
        return failWith(error, writeFailure());
    return true;
}

// The output buffer holds exactly the declared size: libdeflate stops there
// and tells that more would have come.
bool ZipEntryInflater::inflateWhole(const char *packed, const PackageEntryPlace &place,
                                    const FileDescriptor &target, QString *error) {
    if (m_decompressor == nullptr) {
        m_decompressor = libdeflate_alloc_decompressor();
        if (m_decompressor == nullptr)
            return failWith(error, zipErrorText::ofSystem(ENOMEM));
    }
    if (place.size >= m_mappedFrom && place.size > 0) {
        const Mapping outcome = inflateMapped(packed, place, target, error);
        if (outcome != Mapping::impossible)
            return outcome == Mapping::written;
    }
    char *plain = m_plain.reserve(size_t(place.size) + 1);
    if (plain == nullptr)
        return failWith(error, zipErrorText::ofSystem(ENOMEM));
    size_t produced = 0;
    const libdeflate_result result =
        libdeflate_deflate_decompress_ex(m_decompressor, packed, size_t(place.compressedSize),
                                         plain, size_t(place.size), nullptr, &produced);
    if (result == LIBDEFLATE_INSUFFICIENT_SPACE)
        return failWith(error, moreThanDeclared());
    if (result != LIBDEFLATE_SUCCESS)
        return failWith(error, damaged());
    if (produced != place.size)
        return failWith(error, lessThanDeclared());
    if (quint32(libdeflate_crc32(0, plain, produced)) != place.crc)
        return failWith(error, crcDiffers());
    if (!target.writeAll(plain, qint64(produced)))
        return failWith(error, writeFailure());
    return true;
}

// The file's room is taken first: a mapping written beyond the room the
// disk has would kill the program instead of failing a write. Where the
// room cannot be taken this way, or the pages cannot all be made writable
// up front, the entry goes through the buffer and write() instead.
ZipEntryInflater::Mapping ZipEntryInflater::inflateMapped(const char *packed,
                                                          const PackageEntryPlace &place,
                                                          const FileDescriptor &target,
                                                          QString *error) {
    // The file must start empty at its beginning for its bytes to be the
    // mapping's.
    struct stat info;
    if (::fstat(target.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size != 0 ||
        ::lseek(target.get(), 0, SEEK_CUR) != 0)
        return Mapping::impossible;
    const size_t size = size_t(place.size);
    if (::fallocate(target.get(), 0, 0, off_t(size)) != 0) {
        if (errno == EOPNOTSUPP || errno == ENOSYS || errno == EINVAL)
            return Mapping::impossible;
        failWith(error, writeFailure());
        return Mapping::failed;
    }
    void *address = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, target.get(), 0);
    if (address == MAP_FAILED)
        return Mapping::impossible;
    char *plain = static_cast<char *>(address);
    struct Unmapper {
        void *address;
        size_t size;
        ~Unmapper() { ::munmap(address, size); }
    } unmap{address, size};
    // Every page made writable in one call rather than one fault at a time;
    // a page the file system refuses shows here as an error, not a signal.
    if (::madvise(address, size, MADV_POPULATE_WRITE) != 0)
        return Mapping::impossible;
    size_t produced = 0;
    const libdeflate_result result = libdeflate_deflate_decompress_ex(
        m_decompressor, packed, size_t(place.compressedSize), plain, size, nullptr, &produced);
    if (result == LIBDEFLATE_INSUFFICIENT_SPACE)
        return failWith(error, moreThanDeclared()), Mapping::failed;
    if (result != LIBDEFLATE_SUCCESS)
        return failWith(error, damaged()), Mapping::failed;
    if (produced != size)
        return failWith(error, lessThanDeclared()), Mapping::failed;
    if (quint32(libdeflate_crc32(0, plain, produced)) != place.crc)
        return failWith(error, crcDiffers()), Mapping::failed;
    // Where a write would have left the file's position.
    if (::lseek(target.get(), off_t(size), SEEK_SET) < 0) {
        failWith(error, writeFailure());
        return Mapping::failed;
    }
    return Mapping::written;
}

// Too large for one buffer: zlib inflates piece by piece, and each piece is
// written only once it is known to stay within the declared size.
bool ZipEntryInflater::inflatePieces(const FileDescriptor &archive, quint64 offset,
                                     const PackageEntryPlace &place, const FileDescriptor &target,
                                     QString *error) {
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return failWith(error, zipErrorText::ofSystem(ENOMEM));
    struct Ender {
        z_stream &stream;
        ~Ender() { inflateEnd(&stream); }
    } end{stream};

    char *packed = m_packed.reserve(pieceSize);
    char *plain = m_plain.reserve(pieceSize);
    if (packed == nullptr || plain == nullptr)
        return failWith(error, zipErrorText::ofSystem(ENOMEM));
    quint64 read = 0;
    quint64 written = 0;
    quint32 crc = 0;
    for (;;) {
        if (stream.avail_in == 0 && read < place.compressedSize) {
            const qint64 piece = qint64(std::min<quint64>(pieceSize, place.compressedSize - read));
            const qint64 got = archive.readFullyAt(offset + read, packed, piece);
            if (got < 0)
                return failWith(error, readFailure());
            if (got != piece)
                return failWith(error, QStringLiteral("the archive ends inside it"));
            read += quint64(piece);
            stream.next_in = reinterpret_cast<Bytef *>(packed);
            stream.avail_in = uInt(piece);
        }
        stream.next_out = reinterpret_cast<Bytef *>(plain);
        stream.avail_out = uInt(pieceSize);
        const int result = inflate(&stream, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
            return failWith(error, damaged());
        const quint64 produced = pieceSize - stream.avail_out;
        if (produced > place.size - written)
            return failWith(error, moreThanDeclared());
        crc = quint32(libdeflate_crc32(crc, plain, size_t(produced)));
        if (produced > 0 && !target.writeAll(plain, qint64(produced)))
            return failWith(error, writeFailure());
        written += produced;
        if (result == Z_STREAM_END)
            break;
        // No progress with all the input read: the stream stops short.
        if (result == Z_BUF_ERROR ||
            (produced == 0 && stream.avail_in == 0 && read == place.compressedSize))
            return failWith(error, damaged());
    }
    if (written != place.size)
        return failWith(error, lessThanDeclared());
    if (crc != place.crc)
        return failWith(error, crcDiffers());
    return true;
}
