#include "archive/PackageDirectory.h"

#include "archive/EntryNameCoding.h"
#include "archive/FileDescriptor.h"

#include <QFile>

#include <libdeflate.h>

#include <cerrno>
#include <ctime>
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
    quint32 value = 0;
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
        value = libdeflate_crc32(value, buffer.data(), size_t(got));
        total += quint64(got);
    }
    crc = value;
    return total == expectedSize;
}

// A directory time (local time, two-second steps) as a calendar time, the
// way libzip states it, so that files an install dated compare equal.
time_t dosTimeToTime(quint16 date, quint16 time) {
    struct tm parts {};
    parts.tm_isdst = -1;
    parts.tm_year = ((date >> 9) & 127) + 1980 - 1900;
    parts.tm_mon = ((date >> 5) & 15) - 1;
    parts.tm_mday = date & 31;
    parts.tm_hour = (time >> 11) & 31;
    parts.tm_min = (time >> 5) & 63;
    parts.tm_sec = (time << 1) & 62;
    return mktime(&parts);
}

} // namespace

PackageDirectory::~PackageDirectory() {
    close();
}

bool PackageDirectory::open(const QString &path) {
    close();
    auto file = std::make_shared<FileDescriptor>(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    struct stat info;
    if (!file->isOpen() || ::fstat(file->get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        !readPackageEntryPlaces(*file, quint64(info.st_size), m_places))
        return false;
    m_file = std::move(file);
    m_fileSize = quint64(info.st_size);
    m_index.reserve(qsizetype(m_places.size()));
    for (size_t i = 0; i < m_places.size(); ++i) {
        // A name stored twice: the reader unpacks the first one's data.
        const QByteArray key = slashedBytes(m_places[i].rawName);
        if (!m_index.contains(key))
            m_index.insert(key, quint64(i));
    }
    return true;
}

void PackageDirectory::close() {
    m_file.reset();
    m_fileSize = 0;
    m_places.clear();
    m_index.clear();
}

// The stored bytes are not known from the name: every encoding it may have
// come from is tried.
bool PackageDirectory::find(const QString &name, Entry &found) const {
    if (!isOpen())
        return false;
    for (const QByteArray &stored : entryNameCoding::storedCandidates(name)) {
        const auto at = m_index.constFind(stored);
        if (at != m_index.constEnd()) {
            found = entryAt(at.value());
            return true;
        }
    }
    return false;
}

bool PackageDirectory::findStored(const QByteArray &storedName, Entry &found) const {
    if (!isOpen())
        return false;
    const auto at =
        m_index.constFind(storedName.contains('\\') ? slashedBytes(storedName) : storedName);
    if (at == m_index.constEnd())
        return false;
    found = entryAt(at.value());
    return true;
}

PackageDirectory::Entry PackageDirectory::entryAt(quint64 index) const {
    const PackageEntryPlace &place = m_places[size_t(index)];
    Entry found;
    found.index = index;
    found.size = place.size;
    found.crc = place.crc;
    found.mtime = dosTimeToTime(place.dosDate, place.dosTime);
    found.mtimeKnown = true;
    // Bit 0: encrypted; bit 6: strongly encrypted.
    const bool encrypted = (place.flags & 0x0041) != 0;
    found.deflated = place.method == 8;
    found.copyable = !encrypted && (place.method == 0 || found.deflated);
    found.place = place;
    return found;
}

bool PackageDirectory::fileMatches(const QString &path, const Entry &packed) {
    const QByteArray native = QFile::encodeName(path);
    struct stat info;
    if (::lstat(native.constData(), &info) != 0 || !S_ISREG(info.st_mode) ||
        quint64(info.st_size) != packed.size)
        return false;
    // An install gives every file its entry's time, to the second, with no
    // fraction; whatever writes the file later gives it a time of its own.
    if (packed.mtimeKnown && info.st_mtim.tv_sec == packed.mtime && info.st_mtim.tv_nsec == 0)
        return true;
    const FileDescriptor file(::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    quint32 crc = 0;
    return file.isOpen() && fileCrc(file.get(), packed.size, crc) && crc == packed.crc;
}

quint64 PackageDirectory::unpackedSize() const {
    quint64 total = 0;
    for (const PackageEntryPlace &place : m_places)
        total += place.size;
    return total;
}
