#include "chart/large_page_allocator.h"

#include <cstdlib>
#include <limits>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace lchp {

namespace {

// The size of the kernel's large pages on x86-64 and on arm64 with 4 KiB base pages.
constexpr std::size_t kLargePage = std::size_t{2} << 20;

} // namespace

void* AllocateLargePages(std::size_t bytes) {
    if (bytes < kLargePage) {
        return ::operator new(bytes);
    }
    if (bytes > std::numeric_limits<std::size_t>::max() - kLargePage) {
        throw std::bad_alloc();
    }
    const std::size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
    void* memory = std::aligned_alloc(kLargePage, rounded);
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
#ifdef MADV_HUGEPAGE
    // Only advice: where the kernel has no large pages to give, small ones serve as before.
    madvise(memory, rounded, MADV_HUGEPAGE);
#endif
    return memory;
}

void FreeLargePages(void* memory, std::size_t bytes) noexcept {
    if (bytes < kLargePage) {
        ::operator delete(memory);
        return;
    }
    std::free(memory);
}

} // namespace lchp
