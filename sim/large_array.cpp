#include "sim/large_array.h"

#include <sanitizer/asan_interface.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace large_array_detail {

namespace {

constexpr size_t kHugePage = size_t{2} << 20;
// From this size on an array gets whole huge pages of its own: one 2 MiB
// fault costs less than the 64 small ones of 256 KiB, and the rounding up
// wastes at most 2 MiB per array.
constexpr size_t kSmallestMapped = size_t{256} << 10;

bool MappedOnItsOwn(size_t bytes) { return bytes >= kSmallestMapped; }

size_t WholeHugePages(size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

// A huge page can only back a 2 MiB-aligned range: maps a huge page more
// than asked for and cuts off the slack before and after the aligned range.
void* MapHugePageAligned(size_t bytes) {
    const size_t mappedBytes = bytes + kHugePage;
    void* mapped =
        mmap(nullptr, mappedBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    const uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    if (aligned > start) munmap(mapped, aligned - start);
    const uintptr_t end = aligned + bytes;
    if (start + mappedBytes > end) munmap(reinterpret_cast<void*>(end), start + mappedBytes - end);
    // Only advice: where the system has no huge pages, small ones serve.
    madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

}  // namespace

void* Allocate(size_t bytes) {
    if (!MappedOnItsOwn(bytes)) return std::malloc(bytes == 0 ? 1 : bytes);
    if (bytes > SIZE_MAX - 2 * kHugePage) return nullptr;
    char* memory = static_cast<char*>(MapHugePageAligned(WholeHugePages(bytes)));
    // The sanitizer build reports a use of the rounding beyond the array as
    // it would for an array from malloc; without it, these do nothing.
    if (memory != nullptr) ASAN_POISON_MEMORY_REGION(memory + bytes, WholeHugePages(bytes) - bytes);
    return memory;
}

void Release::operator()(void* memory) const {
    if (MappedOnItsOwn(bytes)) {
        ASAN_UNPOISON_MEMORY_REGION(memory, WholeHugePages(bytes));
        munmap(memory, WholeHugePages(bytes));
    } else {
        std::free(memory);
    }
}

}  // namespace large_array_detail
