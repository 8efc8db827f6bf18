#include "sim/available_memory.h"

#include <emscripten/heap.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

// Not the machine's memory (which the host's /proc would tell) but the
// linear memory's: at least the room it may still grow by, at most its
// largest size.
TEST(AvailableMemory, LiesWithinTheLinearMemory) {
    const uint64_t available = AvailableMemoryBytes();
    EXPECT_GE(available, emscripten_get_heap_max() - emscripten_get_heap_size());
    EXPECT_LE(available, emscripten_get_heap_max());
}

// Memory taken and written is no longer available.
TEST(AvailableMemory, ShrinksByWhatIsTaken) {
    constexpr size_t kTaken = size_t{64} << 20;
    const uint64_t before = AvailableMemoryBytes();
    void* block = std::malloc(kTaken);
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, kTaken);
    const uint64_t after = AvailableMemoryBytes();
    std::free(block);
    EXPECT_LE(after + kTaken, before + (size_t{1} << 20));
}

}  // namespace
