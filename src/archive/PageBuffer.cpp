/*
 * Holds a reusable anonymous mapping, rounded to 2 MB and advised for huge pages. It is freed only
 * when it must grow, or on destruction.
 */
#include "archive/PageBuffer.h"

#include <sys/mman.h>

namespace {

constexpr size_t hugePage = 2 * 1024 * 1024;

} // namespace

PageBuffer::~PageBuffer() {
    if (m_data != nullptr)
        ::munmap(m_data, m_capacity);
}

char *PageBuffer::reserve(size_t size) {
    if (size <= m_capacity && m_data != nullptr)
        return m_data;
    if (m_data != nullptr)
        ::munmap(m_data, m_capacity);
    m_data = nullptr;
    m_capacity = 0;
    // Rounds size plus one huge page down to a whole number of huge pages. For example, 3 MB gives
    // 4 MB, 0 gives 2 MB and exactly 2 MB gives 4 MB.
    const size_t capacity = (size + hugePage) / hugePage * hugePage;
    void *data =
        ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (data == MAP_FAILED)
        return nullptr;
    ::madvise(data, capacity, MADV_HUGEPAGE);
    m_data = static_cast<char *>(data);
    m_capacity = capacity;
    return m_data;
}
