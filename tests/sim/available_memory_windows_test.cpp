#include "sim/available_memory.h"

#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

// What is available lies within the physical memory, and a machine that runs
// the tests has at least a mebibyte of it free; a mistake in the unit
// (kibibytes or pages for bytes) falls outside.
TEST(AvailableMemory, LiesBetweenAMebibyteAndThePhysicalMemory) {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof(status);
    ASSERT_TRUE(GlobalMemoryStatusEx(&status));
    const uint64_t available = AvailableMemoryBytes();
    EXPECT_GE(available, uint64_t{1} << 20);
    EXPECT_LE(available, status.ullTotalPhys);
}

}  // namespace
