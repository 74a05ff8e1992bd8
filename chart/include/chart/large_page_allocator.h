#pragma once

#include <cstddef>

namespace lchp {

// Memory for buffers of megabytes, such as a window-sized picture. From 2 MiB up it is aligned
// to 2 MiB and the kernel is asked to back it with pages of that size, so that filling a fresh
// buffer takes a handful of page faults instead of one per 4 KiB page (on a virtual machine
// those faults cost more than the filling). Smaller sizes come from the ordinary heap. Throws
// std::bad_alloc when no memory is left.
void* AllocateLargePages(std::size_t bytes);
// Gives back what AllocateLargePages returned for the same number of bytes.
void FreeLargePages(void* memory, std::size_t bytes) noexcept;

// A standard allocator over AllocateLargePages, for std::vector.
template <typename T> class LargePageAllocator {
public:
    using value_type = T;

    LargePageAllocator() = default;
    template <typename U>
    explicit LargePageAllocator(const LargePageAllocator<U>& /*other*/) noexcept {}

    T* allocate(std::size_t count) {
        return static_cast<T*>(AllocateLargePages(count * sizeof(T)));
    }
    void deallocate(T* memory, std::size_t count) noexcept {
        FreeLargePages(memory, count * sizeof(T));
    }

    friend bool operator==(const LargePageAllocator&, const LargePageAllocator&) = default;
};

} // namespace lchp
