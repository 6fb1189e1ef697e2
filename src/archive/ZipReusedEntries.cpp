/*
 * Makes libzip sources that replay an existing package's entries unchanged into the archive being
 * written. source() creates an EntrySource per entry and, for entries the kernel copies, records
 * the local header offset in the sorted m_copiedHeaders. On open, the entry's local header is read
 * to find where its data starts. A kernel-copied entry then has its data copied into the write
 * target at once, and its READ commands report lengths without filling libzip's memory. Other
 * entries are read through the shared buffer in readAt. Stat and attribute answers come from the
 * package directory, so libzip takes the data as already compressed.
 */
#include "archive/ZipReusedEntries.h"

#include "archive/FileDescriptor.h"
#include "archive/ZipOwnSource.h"
#include "archive/ZipSignatures.h"
#include "archive/ZipWriteTarget.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// This is the fixed part of a local header; the name length sits at offset 26 and the extra field
// length at 28.
constexpr quint64 localHeaderSize = 30;
constexpr size_t bufferSize = 1024 * 1024;

// These read little-endian values, the byte order zip records use, whatever the host's order is.
quint16 u16(const char *p) {
    const auto *u = reinterpret_cast<const uchar *>(p);
    return quint16(u[0] | (u[1] << 8));
}

quint32 u32(const char *p) {
    return quint32(u16(p)) | (quint32(u16(p + 2)) << 16);
}

} // namespace

struct ZipReusedEntries::EntrySource {
    // The directory entry is copied, so the source does not rely on the caller's entry; the owner,
    // held by reference, must outlive every source.
    EntrySource(ZipReusedEntries &owner, const PackageDirectory::Entry &found)
        : entries(owner), entry(found) {
        zip_error_init(&error);
    }
    ~EntrySource() { zip_error_fini(&error); }
    EntrySource(const EntrySource &) = delete;
    EntrySource &operator=(const EntrySource &) = delete;

    ZipReusedEntries &entries;
    const PackageDirectory::Entry entry;
    // dataOffset is found by open, and position counts the bytes of that data already handed to
    // libzip.
    quint64 dataOffset = 0;
    quint64 position = 0;
    // Copied by the kernel: not read at all.
    bool unread = false;
    zip_error_t error;
};

ZipReusedEntries::ZipReusedEntries(std::shared_ptr<const FileDescriptor> package,
                                   quint64 packageSize, ZipWriteTarget *target)
    : m_package(std::move(package)), m_packageSize(packageSize), m_target(target) {}

ZipReusedEntries::~ZipReusedEntries() = default;

bool ZipReusedEntries::copiedByKernel(const PackageDirectory::Entry &entry) {
    return entry.deflated && entry.place.compressedSize >= kernelCopyMinimum;
}

zip_source_t *ZipReusedEntries::source(zip_t *archive, const PackageDirectory::Entry &entry) {
    auto *state = new EntrySource(*this, entry);
    zip_source_t *made = zip_source_function(archive, callback, state);
    if (made == nullptr) {
        // No source took the state, so it is freed here.
        delete state;
        return nullptr;
    }
    // Only a write target can take a kernel copy. The offset is inserted at its sorted place,
    // keeping duplicates side by side, so readAt can find the next copied header with a binary
    // search.
    if (m_target != nullptr && copiedByKernel(entry)) {
        const quint64 header = entry.place.localHeaderOffset;
        m_copiedHeaders.insert(
            std::upper_bound(m_copiedHeaders.begin(), m_copiedHeaders.end(), header), header);
    }
    return made;
}

// Reads length bytes at offset, through the buffer when asked (and when
// they fit in it).
bool ZipReusedEntries::readAt(quint64 offset, char *data, quint64 length, bool buffered) {
    // Ranges past the package's end are rejected; comparing length with what is left avoids the
    // overflow that offset + length could cause.
    if (offset > m_packageSize || length > m_packageSize - offset)
        return false;
    // A range that lies wholly inside the current window is served from it, whether or not
    // buffered was asked.
    if (offset >= m_bufferStart && offset + length <= m_bufferStart + m_bufferLength) {
        std::memcpy(data, m_buffer.data() + (offset - m_bufferStart), size_t(length));
        return true;
    }
    // Unbuffered reads, and reads as large as the buffer, go straight to the package and leave the
    // window untouched.
    if (!buffered || length >= bufferSize)
        return m_package->readFullyAt(offset, data, qint64(length)) == qint64(length);
    m_buffer.resize(bufferSize);
    quint64 fill = std::min<quint64>(bufferSize, m_packageSize - offset);
    // Up to the next entry the kernel copies, whose data is never read.
    const auto next = std::upper_bound(m_copiedHeaders.begin(), m_copiedHeaders.end(), offset);
    // Example: 30 bytes read at 1000, with a copied header at 5000, fill min(1 MiB, 5000 + 512 -
    // 1000) = 4512 bytes. That reaches past that header, so its later header read can come from
    // the window. The fill never drops below length.
    if (next != m_copiedHeaders.end())
        fill = std::max(length, std::min(fill, *next + 512 - offset));
    fill = std::min(fill, m_packageSize - offset);
    const qint64 got = m_package->readFullyAt(offset, m_buffer.data(), qint64(fill));
    // m_buffer has already been overwritten, so a failed fill must empty the window; otherwise old
    // offsets would map to new bytes.
    if (got < qint64(length)) {
        m_bufferLength = 0;
        return false;
    }
    m_bufferStart = offset;
    m_bufferLength = quint64(got);
    std::memcpy(data, m_buffer.data(), size_t(length));
    return true;
}

// The local header tells where the data starts; it must be the entry's own.
bool ZipReusedEntries::open(EntrySource &source) {
    const PackageEntryPlace &place = source.entry.place;
    const bool byKernel = m_target != nullptr && copiedByKernel(source.entry);
    char header[localHeaderSize];
    // The signature and the name length must match the directory's, so an offset that points at
    // anything else fails as inconsistent. Kernel-copied entries ask for no buffering, though a
    // window that already holds the header still serves it.
    if (!readAt(place.localHeaderOffset, header, localHeaderSize, !byKernel) ||
        u32(header) != ZipSignature::localHeader ||
        u16(header + 26) != quint16(place.rawName.size())) {
        zip_error_set(&source.error, ZIP_ER_INCONS, 0);
        return false;
    }
    // Data follows the fixed header, the name and the local extra field, whose length can differ
    // from the central directory's. Example: a header at 100 with a 9-byte name and 28 extra bytes
    // puts the data at 100 + 30 + 9 + 28 = 167.
    const quint64 data =
        place.localHeaderOffset + localHeaderSize + u16(header + 26) + u16(header + 28);
    // All of the compressed data must lie inside the package; the check is written so it cannot
    // overflow.
    if (data > m_packageSize || place.compressedSize > m_packageSize - data) {
        zip_error_set(&source.error, ZIP_ER_INCONS, 0);
        return false;
    }
    source.dataOffset = data;
    // These are reset on every open, so a source libzip opens again starts from its first byte.
    source.position = 0;
    source.unread = false;
    if (byKernel) {
        // The copy lands at the target's current write position, which must be where libzip is
        // about to write this entry's data.
        if (!m_target->copyFromFile(m_package->get(), data, place.compressedSize)) {
            zip_error_set(&source.error, ZIP_ER_WRITE, errno);
            return false;
        }
        source.unread = true;
    }
    return true;
}

zip_int64_t ZipReusedEntries::callback(void *userdata, void *data, zip_uint64_t length,
                                       zip_source_cmd_t command) {
    auto *source = static_cast<EntrySource *>(userdata);
    const PackageDirectory::Entry &entry = source->entry;
    switch (command) {
    case ZIP_SOURCE_STAT: {
        if (length < sizeof(zip_stat_t))
            return -1;
        auto *stat = static_cast<zip_stat_t *>(data);
        zip_stat_init(stat);
        stat->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD |
                      ZIP_STAT_ENCRYPTION_METHOD;
        stat->size = entry.size;
        stat->comp_size = entry.place.compressedSize;
        stat->crc = entry.crc;
        stat->comp_method = entry.deflated ? ZIP_CM_DEFLATE : ZIP_CM_STORE;
        stat->encryption_method = ZIP_EM_NONE;
        if (entry.mtimeKnown) {
            stat->valid |= ZIP_STAT_MTIME;
            stat->mtime = entry.mtime;
        }
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_OPEN:
        return source->entries.open(*source) ? 0 : -1;
    case ZIP_SOURCE_READ: {
        // left reaches 0 once compressedSize bytes have gone by, so further reads return 0, the
        // end of the data.
        const quint64 left = entry.place.compressedSize - source->position;
        const quint64 n = std::min<quint64>(left, length);
        // Bytes the kernel copied are skipped by the write target: libzip
        // passes them on unread.
        if (!source->unread && !source->entries.readAt(source->dataOffset + source->position,
                                                       static_cast<char *>(data), n, true)) {
            zip_error_set(&source->error, ZIP_ER_READ, errno);
            return -1;
        }
        // position also advances for unread bytes, so libzip sees the full compressed length pass
        // and the target skips exactly that many.
        source->position += n;
        return zip_int64_t(n);
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_GET_FILE_ATTRIBUTES: {
        if (length < sizeof(zip_file_attributes_t))
            return -1;
        // What the package's directory says of the entry, as libzip carries
        // it over when it copies an entry from one archive to another.
        auto *attributes = static_cast<zip_file_attributes_t *>(data);
        attributes->valid |= ZIP_FILE_ATTRIBUTES_ASCII | ZIP_FILE_ATTRIBUTES_HOST_SYSTEM |
                             ZIP_FILE_ATTRIBUTES_EXTERNAL_FILE_ATTRIBUTES |
                             ZIP_FILE_ATTRIBUTES_GENERAL_PURPOSE_BIT_FLAGS;
        attributes->ascii = entry.place.internalAttributes & 1;
        attributes->host_system = zip_uint8_t(entry.place.versionMadeBy >> 8);
        attributes->external_file_attributes = entry.place.externalAttributes;
        attributes->general_purpose_bit_flags = entry.place.flags;
        // The bits libzip takes over: the compression options and UTF-8.
        attributes->general_purpose_bit_mask = 0x0836;
        return sizeof(zip_file_attributes_t);
    }
    case ZIP_SOURCE_SUPPORTS:
        return entrySourceCommands();
    default:
        return answerCommonCommand(source, &source->error, data, length, command);
    }
}
