#include "sim/available_memory.h"

#include <gtest/gtest.h>
#include <sys/sysinfo.h>

namespace {

// The kernel's free and total memory bracket what it reports as available;
// a mistake in the unit (kibibytes for bytes) falls far outside.
TEST(AvailableMemory, LiesBetweenHalfTheFreeAndTheTotalMemory) {
    struct sysinfo info {};
    ASSERT_EQ(sysinfo(&info), 0);
    const uint64_t free = static_cast<uint64_t>(info.freeram) * info.mem_unit;
    const uint64_t total = static_cast<uint64_t>(info.totalram) * info.mem_unit;
    const uint64_t available = AvailableMemoryBytes();
    EXPECT_GE(available, free / 2);
    EXPECT_LE(available, total);
}

}  // namespace
