#pragma once

#include <cstddef>

// A buffer for a whole file's bytes, of mapped memory that the program
// never fills with zeros, in huge pages where the kernel allows (a fault per
// 2 MB instead of per 4 KB: on a virtual machine each fault costs
// microseconds). It grows and never shrinks, so the next file of the same
// size costs nothing; what it held is lost when it grows.
class PageBuffer {
public:
    PageBuffer() = default;
    ~PageBuffer();
    PageBuffer(const PageBuffer &) = delete;
    PageBuffer &operator=(const PageBuffer &) = delete;

    // Room for at least size bytes; null when the memory cannot be had.
    char *reserve(size_t size);

private:
    char *m_data = nullptr;
    size_t m_capacity = 0;
};
