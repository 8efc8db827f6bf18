#include "sim/large_array.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Sizes on both sides of the point where arrays get whole huge pages of
// their own, and of a huge page: each array can be written from its first to
// its last element and is distinct from the others; the sanitizer build
// checks the small ones' bounds and every release.
TEST(LargeArray, EverySizeCanBeWrittenEndToEnd) {
    const size_t sizes[] = {0,
                            1,
                            1000,
                            (size_t{256} << 10) / 8 - 1,
                            (size_t{256} << 10) / 8,
                            (size_t{2} << 20) / 8,
                            (size_t{2} << 20) / 8 + 1,
                            size_t{3} << 20};
    for (const size_t count : sizes) {
        LargeArray<uint64_t> array = AllocateLargeArray<uint64_t>(count);
        ASSERT_NE(array, nullptr) << count;
        for (size_t i = 0; i < count; ++i) array[i] = i;
        uint64_t sum = 0;
        for (size_t i = 0; i < count; ++i) sum += array[i];
        // In 64 bits: a 32-bit size_t (WebAssembly) would wrap.
        EXPECT_EQ(sum, count == 0 ? 0 : uint64_t{count} * (count - 1) / 2) << count;
    }
}

#if defined(__SANITIZE_ADDRESS__)
// An array mapped on its own ends where it was asked to end, not at the end
// of its last huge page.
TEST(LargeArrayDeathTest, SanitizerCatchesAWriteJustPastAMappedArray) {
    const size_t count = (size_t{3} << 20) / 8 + 1;
    EXPECT_DEATH(
        {
            LargeArray<uint64_t> array = AllocateLargeArray<uint64_t>(count);
            volatile uint64_t* element = array.get() + count;
            *element = 1;
        },
        "use-after-poison");
}
#endif

TEST(LargeArray, ImpossibleSizesGiveNothing) {
    EXPECT_EQ(AllocateLargeArray<uint64_t>(SIZE_MAX / 4), nullptr);
    EXPECT_EQ(AllocateLargeArray<uint64_t>(SIZE_MAX / 8 - 1), nullptr);
}

}  // namespace
