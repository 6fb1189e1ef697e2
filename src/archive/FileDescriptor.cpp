#include "archive/FileDescriptor.h"

#include <cerrno>
#include <unistd.h>
#include <utility>

FileDescriptor::~FileDescriptor() {
    reset();
}

FileDescriptor::FileDescriptor(FileDescriptor &&other) noexcept : m_fd(other.release()) {}

FileDescriptor &FileDescriptor::operator=(FileDescriptor &&other) noexcept {
    if (this != &other)
        reset(other.release());
    return *this;
}

int FileDescriptor::release() noexcept {
    return std::exchange(m_fd, -1);
}

void FileDescriptor::reset(int fd) noexcept {
    if (fd == m_fd)
        return;
    const int savedErrno = errno;
    // Replacing a descriptor has no one to tell that closing the old one
    // failed; the descriptor is gone either way.
    (void)close();
    errno = savedErrno;
    m_fd = fd;
}

// Not retried after EINTR: on Linux the descriptor is gone whatever close
// answers, and a retry could close one another thread has just opened.
bool FileDescriptor::close() noexcept {
    if (m_fd < 0)
        return true;
    return ::close(release()) == 0;
}

bool FileDescriptor::writeAll(const char *data, qint64 size) const {
    while (size > 0) {
        const ssize_t written = ::write(m_fd, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

qint64 FileDescriptor::readFully(char *data, qint64 size) const {
    qint64 done = 0;
    while (done < size) {
        const ssize_t got = ::read(m_fd, data + done, static_cast<size_t>(size - done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

qint64 FileDescriptor::readFullyAt(quint64 offset, char *data, qint64 size) const {
    qint64 done = 0;
    while (done < size) {
        const ssize_t got = ::pread(m_fd, data + done, static_cast<size_t>(size - done),
                                    static_cast<off_t>(offset + static_cast<quint64>(done)));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (got == 0)
            break;
        done += got;
    }
    return done;
}
