#include "quorvel/core/working_memory.hpp"

#if defined(__GLIBC__)

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

// With glibc the allocations come from malloc's main heap, grown once to the expected size and
// advised to use transparent huge pages.
namespace working_memory {

namespace {

constexpr std::size_t HUGE_PAGE = std::size_t{2} << 20;
// glibc's defaults; set again, they no longer rise by themselves as large blocks are freed.
constexpr int DEFAULT_MMAP_THRESHOLD = 128 * 1024;
constexpr int DEFAULT_TRIM_THRESHOLD = 128 * 1024;

}  // namespace

bool prepare(std::size_t bytes) {
    // Below a huge page of work the savings are too small to be worth the rounding up.
    if (bytes < HUGE_PAGE)
        return false;
    // Large blocks are kept out of separate mappings (which would each be faulted in page by
    // page), and freed memory stays in the heap for the next allocation.
    if (mallopt(M_MMAP_THRESHOLD, 1 << 30) == 0 || mallopt(M_TRIM_THRESHOLD, 1 << 30) == 0)
        return false;
    // Growing the heap and giving the room back writes only the block's header.
    void* room = std::malloc(bytes + HUGE_PAGE);
    if (room == nullptr)
        return true;
    const auto start = reinterpret_cast<std::uintptr_t>(room);
    std::free(room);
    const auto first = (start + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
    const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0)) & ~(HUGE_PAGE - 1);
    if (first < end)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
    return true;
}

void release() {
    mallopt(M_MMAP_THRESHOLD, DEFAULT_MMAP_THRESHOLD);
    mallopt(M_TRIM_THRESHOLD, DEFAULT_TRIM_THRESHOLD);
    malloc_trim(0);
}

}  // namespace working_memory

#else

// Other allocators offer a user's process no choice of page size (Windows gives large pages only
// to a process holding a privilege that users do not have): nothing to set up.
namespace working_memory {

bool prepare(std::size_t) {
    return false;
}

void release() {}

}  // namespace working_memory

#endif
