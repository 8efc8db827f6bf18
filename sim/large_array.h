#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

// Memory for the large arrays of a run: its list of values.
// Touching fresh memory for the first time costs the kernel one page fault
// per page, which for megabytes of 4 KiB pages can take longer than the work
// done in them. Large arrays are therefore mapped on their own in whole
// 2 MiB pages and offered huge pages, one fault per 2 MiB, and given back to
// the system as soon as they are freed. The rounding up costs at most one
// huge page per array, which the quarter of the memory that a run leaves
// free (see Urliste) absorbs.

namespace large_array_detail {

// Frees what Allocate returned; `bytes` is the size asked for.
struct Release {
    size_t bytes = 0;
    void operator()(void* memory) const;
};

// Room for `bytes`, or null when the memory cannot be had.
void* Allocate(size_t bytes);

}  // namespace large_array_detail

template <typename T>
using LargeArray = std::unique_ptr<T[], large_array_detail::Release>;

// Room for `count` objects of T, left uninitialised; null when the memory
// cannot be had.
template <typename T>
LargeArray<T> AllocateLargeArray(size_t count) {
    static_assert(std::is_trivial_v<T>, "the objects are neither built nor destroyed");
    // No array may reach PTRDIFF_MAX bytes, or the difference of two of its
    // pointers would overflow: in WebAssembly, whose memory reaches 4 GiB,
    // that is an array of 2 GiB.
    if (count > static_cast<size_t>(PTRDIFF_MAX) / sizeof(T)) return LargeArray<T>(nullptr, {});
    const size_t bytes = count * sizeof(T);
    return LargeArray<T>(static_cast<T*>(large_array_detail::Allocate(bytes)), {bytes});
}
