#include "archive/packageDirectory.h"

#include "archive/entryNameCoding.h"
#include "archive/fileDescriptor.h"
#include "archive/zipReadAheadSource.h"

#include <QFile>

#include <zip.h>
#include <zlib.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

QByteArray slashedBytes(QByteArray name) {
    name.replace('\\', '/');
    return name;
}

// The CRC-32 of a file's bytes; false when it cannot be read whole.
bool fileCrc(int fd, quint64 expectedSize, quint32 &crc) {
    std::vector<char> buffer(1024 * 1024);
    uLong value = crc32_z(0, nullptr, 0);
    quint64 total = 0;
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (got == 0)
            break;
        value = crc32_z(value, reinterpret_cast<const Bytef *>(buffer.data()), size_t(got));
        total += quint64(got);
    }
    crc = quint32(value);
    return total == expectedSize;
}

} // namespace

packageDirectory::~packageDirectory() {
    close();
}

// Read through the read-ahead source: copying entries out of the package
// reads it front to back in libzip's small pieces.
bool packageDirectory::open(const QString &path) {
    close();
    auto file = std::make_shared<fileDescriptor>(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    struct stat info;
    if (!file->isOpen() || ::fstat(file->get(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    int error = 0;
    m_archive = zipReadAheadSource::openArchive(file, zip_uint64_t(info.st_size), &error);
    if (m_archive == nullptr)
        return false;
    const zip_int64_t count = zip_get_num_entries(m_archive, 0);
    m_index.reserve(qsizetype(count));
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *raw = zip_get_name(m_archive, zip_uint64_t(i), ZIP_FL_ENC_RAW);
        if (raw == nullptr)
            continue;
        // A name stored twice: the reader unpacks the first one's data.
        const QByteArray key = slashedBytes(QByteArray(raw));
        if (!m_index.contains(key))
            m_index.insert(key, quint64(i));
    }
    return true;
}

void packageDirectory::close() {
    if (m_archive != nullptr)
        zip_discard(m_archive);
    m_archive = nullptr;
    m_index.clear();
}

// The stored bytes are not known from the name: every encoding it may have
// come from is tried.
bool packageDirectory::find(const QString &name, entry &found) const {
    if (m_archive == nullptr)
        return false;
    auto at = m_index.constEnd();
    for (const QByteArray &stored : entryNameCoding::storedCandidates(name)) {
        at = m_index.constFind(stored);
        if (at != m_index.constEnd())
            break;
    }
    if (at == m_index.constEnd())
        return false;

    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(m_archive, at.value(), 0, &stat) != 0)
        return false;
    const zip_uint64_t needed = ZIP_STAT_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD;
    if ((stat.valid & needed) != needed)
        return false;
    found = entry();
    found.index = at.value();
    found.size = stat.size;
    found.crc = stat.crc;
    found.mtimeKnown = (stat.valid & ZIP_STAT_MTIME) != 0;
    found.mtime = found.mtimeKnown ? stat.mtime : 0;
    const bool encrypted =
        (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method != ZIP_EM_NONE;
    found.deflated = stat.comp_method == ZIP_CM_DEFLATE;
    found.copyable = !encrypted && (stat.comp_method == ZIP_CM_STORE || found.deflated);
    return true;
}

bool packageDirectory::fileMatches(const QString &path, const entry &packed) {
    const QByteArray native = QFile::encodeName(path);
    struct stat info;
    if (::lstat(native.constData(), &info) != 0 || !S_ISREG(info.st_mode) ||
        quint64(info.st_size) != packed.size)
        return false;
    // An install gives every file its entry's time, to the second, with no
    // fraction; whatever writes the file later gives it a time of its own.
    if (packed.mtimeKnown && info.st_mtim.tv_sec == packed.mtime && info.st_mtim.tv_nsec == 0)
        return true;
    const fileDescriptor file(::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    quint32 crc = 0;
    return file.isOpen() && fileCrc(file.get(), packed.size, crc) && crc == packed.crc;
}

quint64 packageDirectory::unpackedSize() const {
    if (m_archive == nullptr)
        return 0;
    quint64 total = 0;
    const zip_int64_t count = zip_get_num_entries(m_archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(m_archive, zip_uint64_t(i), 0, &stat) == 0 &&
            (stat.valid & ZIP_STAT_SIZE) != 0)
            total += stat.size;
    }
    return total;
}
