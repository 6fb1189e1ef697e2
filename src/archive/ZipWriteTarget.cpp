/*
 * Implements libzip's write side for a new archive. libzip sees an empty archive, then on
 * zip_close calls begin, write, seek, tell and commit or rollback. beginWrite creates a temporary
 * file beside m_path; write gathers bytes in a buffer, flushed with positioned writes whenever a
 * write neither continues nor overwrites what it holds. copyFromFile lets ZipReusedEntries put an
 * entry's data in place early, after which write only counts libzip's bytes over it. commitWrite
 * flushes, checks the expected CRC-32 values, sets permissions and renames the file over m_path;
 * rollbackWrite and the destructor remove it.
 */
#include "archive/ZipWriteTarget.h"

#include "archive/PackageEntryPlaces.h"
#include "archive/ZipOwnSource.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One mebibyte buffer, shared by buffered writes and by copies the kernel cannot make.
constexpr size_t bufferSize = 1024 * 1024;

// Writes all of data at offset; false on error (errno says which).
bool writeAllAt(int fd, const char *data, size_t size, zip_uint64_t offset) {
    // pwrite may write fewer bytes than asked, so the loop resumes where it stopped and retries on
    // EINTR; true means every byte is at its offset.
    while (size > 0) {
        const ssize_t written = ::pwrite(fd, data, size, off_t(offset));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= size_t(written);
        offset += zip_uint64_t(written);
    }
    return true;
}

// A new file gets what the umask allows of 0666; a replaced one keeps its
// permissions.
mode_t permissionsFor(const QByteArray &path) {
    // stat follows path, so an existing file's permission bits, including setuid, setgid and
    // sticky, are carried over.
    struct stat old {};
    if (::stat(path.constData(), &old) == 0)
        return old.st_mode & 07777;
    // The umask can only be read by setting it, so it is set to 0 and put straight back.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

ZipWriteTarget::ZipWriteTarget(const QByteArray &path) : m_path(path) {
    zip_error_init(&m_error);
}

ZipWriteTarget::~ZipWriteTarget() {
    // A target destroyed without a commit removes its temporary file.
    rollbackWrite();
    zip_error_fini(&m_error);
}

zip_t *ZipWriteTarget::createArchive(const QByteArray &path, int *error, ZipWriteTarget **handed) {
    auto *target = new ZipWriteTarget(path);
    // ZIP_TRUNCATE makes libzip start from an empty archive and never read this source's content;
    // on failure *handed is left untouched.
    zip_t *archive = openOnOwnSource(target, callback, ZIP_CREATE | ZIP_TRUNCATE, error);
    if (archive != nullptr && handed != nullptr)
        *handed = target;
    return archive;
}

bool ZipWriteTarget::beginWrite() {
    // A repeated beginWrite first drops any earlier temporary file.
    rollbackWrite();
    QByteArray pattern = m_path;
    pattern.append(".XXXXXX");
    // mkostemp replaces the six X's with a unique name and creates the file exclusively. Because
    // the file sits beside m_path, the final rename stays on one file system.
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        zip_error_set(&m_error, ZIP_ER_TMPOPEN, errno);
        return false;
    }
    m_file.reset(fd);
    m_temporaryPath = pattern;
    // The buffer exists only while an archive is written; rollbackWrite frees it.
    m_buffer.resize(bufferSize);
    m_bufferStart = m_bufferLength = 0;
    m_position = m_end = 0;
    m_copyAt = m_copyLeft = 0;
    m_copyFailed = false;
    return true;
}

bool ZipWriteTarget::flush() {
    if (m_bufferLength > 0 &&
        !writeAllAt(m_file.get(), m_buffer.data(), m_bufferLength, m_bufferStart)) {
        zip_error_set(&m_error, ZIP_ER_WRITE, errno);
        return false;
    }
    // After a flush the buffer is empty but m_bufferStart stays, so only a write at that very
    // position continues it.
    m_bufferLength = 0;
    return true;
}

// Bytes go into the buffer while they continue (or overwrite) what it holds;
// anything else flushes it first. A write larger than the buffer goes
// straight to the file.
bool ZipWriteTarget::write(const char *data, zip_uint64_t length) {
    // Once a copy has failed, every later write fails, so the archive cannot be committed.
    if (m_copyFailed)
        return false;
    if (m_copyLeft > 0) {
        // While copied bytes are pending, libzip must write exactly over them, from m_copyAt and
        // within m_copyLeft; its bytes are counted, not stored. Example: after a 100000-byte copy
        // at 5000, a 65536-byte write at 5000 leaves 34464 bytes to pass from 70536.
        if (m_position != m_copyAt || length > m_copyLeft) {
            zip_error_set(&m_error, ZIP_ER_INTERNAL, 0);
            return false;
        }
        m_position += length;
        m_copyAt += length;
        m_copyLeft -= length;
        m_end = std::max(m_end, m_position);
        return true;
    }
    // A write continues the buffer if it starts inside it or right at its end and still fits. With
    // 100 bytes buffered from 4000, a write at 4100 appends, and one at 4030 overwrites, as when
    // libzip goes back to a local header.
    const bool continues = m_position >= m_bufferStart &&
                           m_position <= m_bufferStart + m_bufferLength &&
                           m_position - m_bufferStart + length <= m_buffer.size();
    if (!continues) {
        if (!flush())
            return false;
        m_bufferStart = m_position;
        if (length >= m_buffer.size()) {
            if (!writeAllAt(m_file.get(), data, size_t(length), m_position)) {
                zip_error_set(&m_error, ZIP_ER_WRITE, errno);
                return false;
            }
            m_position += length;
            // The buffer is empty after a direct write, so it starts again at the new position.
            m_bufferStart = m_position;
            m_end = std::max(m_end, m_position);
            return true;
        }
    }
    const size_t at = size_t(m_position - m_bufferStart);
    std::memcpy(m_buffer.data() + at, data, size_t(length));
    // max keeps buffered bytes that lie beyond an overwrite.
    m_bufferLength = std::max(m_bufferLength, at + size_t(length));
    m_position += length;
    m_end = std::max(m_end, m_position);
    return true;
}

bool ZipWriteTarget::copyFromFile(int source, zip_uint64_t offset, zip_uint64_t length) {
    // Only one copy may be pending, and only inside an open write. Any misuse marks the copy as
    // failed, so later writes and the commit fail too.
    if (!m_file.isOpen() || m_copyFailed || m_copyLeft > 0) {
        zip_error_set(&m_error, ZIP_ER_INTERNAL, 0);
        m_copyFailed = true;
        return false;
    }
    // Buffered bytes where the copy lands would overwrite it later.
    if (m_bufferLength > 0 && m_bufferStart + m_bufferLength > m_position &&
        m_bufferStart < m_position + length && !flush()) {
        m_copyFailed = true;
        return false;
    }
    // On success, libzip's next writes over these length bytes are only counted by write.
    if (!copyRange(source, offset, m_position, length)) {
        m_copyFailed = true;
        return false;
    }
    m_copyAt = m_position;
    m_copyLeft = length;
    return true;
}

// copy_file_range copies inside the kernel (on file systems that can, by
// sharing the blocks); between file systems, or where the kernel cannot,
// the bytes are read and written through the buffer.
bool ZipWriteTarget::copyRange(int source, zip_uint64_t from, zip_uint64_t to,
                               zip_uint64_t length) {
    // m_noKernelCopy is never reset, so once set, every later copy for this target goes straight
    // to reading and writing.
    while (length > 0 && !m_noKernelCopy) {
        // Explicit offsets leave the file offsets of both descriptors unused and unmoved.
        loff_t in = loff_t(from);
        loff_t out = loff_t(to);
        const ssize_t copied =
            ::copy_file_range(source, &in, m_file.get(), &out, size_t(length), 0);
        if (copied > 0) {
            from += zip_uint64_t(copied);
            to += zip_uint64_t(copied);
            length -= zip_uint64_t(copied);
            continue;
        }
        if (copied == 0) {
            // The package ends before the entry does.
            zip_error_set(&m_error, ZIP_ER_READ, 0);
            return false;
        }
        if (errno == EINTR)
            continue;
        // These errors mean the kernel cannot copy between these files. Bytes already copied stay,
        // and the rest goes through the buffer from the same from and to.
        if (errno != EXDEV && errno != ENOSYS && errno != EOPNOTSUPP && errno != EINVAL) {
            zip_error_set(&m_error, ZIP_ER_WRITE, errno);
            return false;
        }
        m_noKernelCopy = true;
    }
    if (length == 0)
        return true;
    // The buffer is reused for the copy, so what it held must be written out first.
    if (!flush())
        return false;
    while (length > 0) {
        const size_t piece = size_t(std::min<zip_uint64_t>(length, m_buffer.size()));
        const ssize_t got = ::pread(source, m_buffer.data(), piece, off_t(from));
        if (got < 0 && errno == EINTR)
            continue;
        // A zero read is reported as a read error without an errno.
        if (got <= 0) {
            zip_error_set(&m_error, ZIP_ER_READ, got < 0 ? errno : 0);
            return false;
        }
        if (!writeAllAt(m_file.get(), m_buffer.data(), size_t(got), to)) {
            zip_error_set(&m_error, ZIP_ER_WRITE, errno);
            return false;
        }
        from += zip_uint64_t(got);
        to += zip_uint64_t(got);
        length -= zip_uint64_t(got);
    }
    return true;
}

// Reads the directory of the temporary file, up to m_end, and compares CRC-32 values by stored
// name. Every expected name must be found, so a missing entry fails as well; an empty set passes
// without reading.
bool ZipWriteTarget::holdsExpectedCrcs() {
    if (m_expectedCrcs.isEmpty())
        return true;
    std::vector<PackageEntryPlace> places;
    if (!readPackageEntryPlaces(m_file, m_end, places))
        return false;
    qsizetype found = 0;
    for (const PackageEntryPlace &place : places) {
        const auto expected = m_expectedCrcs.constFind(place.rawName);
        if (expected == m_expectedCrcs.constEnd())
            continue;
        if (expected.value() != place.crc)
            return false;
        ++found;
    }
    return found == m_expectedCrcs.size();
}

bool ZipWriteTarget::commitWrite() {
    if (m_copyFailed || m_copyLeft > 0) {
        zip_error_set(&m_error, ZIP_ER_INTERNAL, 0);
        return false;
    }
    // The flush must come first because holdsExpectedCrcs reads the file itself.
    if (!flush())
        return false;
    if (!holdsExpectedCrcs()) {
        zip_error_set(&m_error, ZIP_ER_CRC, 0);
        return false;
    }
    // The mode is set on the descriptor before the rename, so the file appears at m_path with its
    // final permissions; close can still report a write error.
    if (::fchmod(m_file.get(), permissionsFor(m_path)) != 0 || !m_file.close()) {
        zip_error_set(&m_error, ZIP_ER_WRITE, errno);
        return false;
    }
    if (::rename(m_temporaryPath.constData(), m_path.constData()) != 0) {
        zip_error_set(&m_error, ZIP_ER_RENAME, errno);
        return false;
    }
    // Cleared so that the destructor's rollbackWrite unlinks nothing.
    m_temporaryPath.clear();
    return true;
}

void ZipWriteTarget::rollbackWrite() {
    m_file.reset();
    if (!m_temporaryPath.isEmpty())
        ::unlink(m_temporaryPath.constData());
    m_temporaryPath.clear();
    // Assigning an empty vector releases the buffer's memory, which clear would keep.
    m_buffer = std::vector<char>();
    m_bufferLength = 0;
}

zip_int64_t ZipWriteTarget::callback(void *userdata, void *data, zip_uint64_t length,
                                     zip_source_cmd_t command) {
    auto *target = static_cast<ZipWriteTarget *>(userdata);
    switch (command) {
    // The archive starts empty: there is nothing to read.
    case ZIP_SOURCE_OPEN:
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_READ:
        return 0;
    case ZIP_SOURCE_STAT: {
        if (length < sizeof(zip_stat_t))
            return -1;
        auto *stat = static_cast<zip_stat_t *>(data);
        zip_stat_init(stat);
        stat->valid = ZIP_STAT_SIZE;
        stat->size = 0;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_SEEK:
        // The archive is empty, so only a seek to position 0 succeeds.
        return zip_source_seek_compute_offset(0, 0, data, length, &target->m_error) < 0 ? -1 : 0;
    case ZIP_SOURCE_TELL:
        return 0;
    case ZIP_SOURCE_BEGIN_WRITE:
        return target->beginWrite() ? 0 : -1;
    case ZIP_SOURCE_WRITE:
        return target->write(static_cast<const char *>(data), length) ? zip_int64_t(length) : -1;
    case ZIP_SOURCE_SEEK_WRITE: {
        // Seeks may go anywhere up to m_end, the furthest byte written, which lets libzip go back
        // and rewrite local headers.
        const zip_int64_t position = zip_source_seek_compute_offset(
            target->m_position, target->m_end, data, length, &target->m_error);
        if (position < 0)
            return -1;
        target->m_position = zip_uint64_t(position);
        return 0;
    }
    case ZIP_SOURCE_TELL_WRITE:
        return zip_int64_t(target->m_position);
    case ZIP_SOURCE_COMMIT_WRITE:
        return target->commitWrite() ? 0 : -1;
    case ZIP_SOURCE_ROLLBACK_WRITE:
        target->rollbackWrite();
        return 0;
    case ZIP_SOURCE_REMOVE:
        // An archive left without entries: no file, as libzip's own target.
        if (::unlink(target->m_path.constData()) != 0 && errno != ENOENT) {
            zip_error_set(&target->m_error, ZIP_ER_REMOVE, errno);
            return -1;
        }
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(
            ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_SEEK,
            ZIP_SOURCE_TELL, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_BEGIN_WRITE,
            ZIP_SOURCE_WRITE, ZIP_SOURCE_SEEK_WRITE, ZIP_SOURCE_TELL_WRITE, ZIP_SOURCE_COMMIT_WRITE,
            ZIP_SOURCE_ROLLBACK_WRITE, ZIP_SOURCE_REMOVE, -1);
    default:
        return answerCommonCommand(target, &target->m_error, data, length, command);
    }
}
