#pragma once

#include <QtGlobal>

// An open file descriptor owned by one object: closed when the object goes,
// handed on by moving, never copied. A descriptor shared by several owners
// (an archive read by several threads, a folder that queued files go into)
// is held through a shared pointer to one of these.
//
// The read and write loops go on after an interrupted call and after a short
// read or write, so a caller only ever sees everything, the end of the file,
// or an error (with errno saying which).
class FileDescriptor {
public:
    FileDescriptor() = default;
    // Takes ownership of fd (a negative value holds nothing).
    explicit FileDescriptor(int fd) noexcept : m_fd(fd) {}
    ~FileDescriptor();
    FileDescriptor(FileDescriptor &&other) noexcept;
    FileDescriptor &operator=(FileDescriptor &&other) noexcept;
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;

    int get() const { return m_fd; }
    [[nodiscard]] bool isOpen() const { return m_fd >= 0; }

    // Gives the descriptor up without closing it; this object holds nothing.
    int release() noexcept;

    // Closes the descriptor held, if any, and takes fd. errno is left as it
    // was: a failure being reported is not overwritten by the close.
    void reset(int fd = -1) noexcept;

    // Closes now and tells whether the kernel accepted it: for a file just
    // written, a failed close can mean lost data. errno says why on false.
    // Nothing is held afterwards either way.
    [[nodiscard]] bool close() noexcept;

    // Writes all size bytes. False on error.
    [[nodiscard]] bool writeAll(const char *data, qint64 size) const;

    // Reads size bytes; fewer only at the end of the file. -1 on error.
    qint64 readFully(char *data, qint64 size) const;

    // Like readFully, at offset and without moving the file position: any
    // number of threads may read one descriptor this way.
    qint64 readFullyAt(quint64 offset, char *data, qint64 size) const;

private:
    int m_fd = -1;
};
