/*
 * Takes the kernel's estimate first and falls back to the free physical pages when that yields 0.
 */
#include "sim/available_memory.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// The "MemAvailable:" line of /proc/meminfo, in bytes; 0 when it is missing.
uint64_t MemAvailableFromProc() {
    std::ifstream meminfo("/proc/meminfo");
    std::string line;
    while (std::getline(meminfo, line)) {
        std::istringstream fields(line);
        std::string key;
        uint64_t kibibytes = 0;
        // The number counts units of 1024 bytes, so 2048 becomes 2097152. A line without a number
        // in second place is skipped.
        if (fields >> key >> kibibytes && key == "MemAvailable:") return kibibytes * 1024;
    }
    return 0;
}

uint64_t FreePhysicalPages() {
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf reports failure as -1, which the cast below would turn into a huge size.
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
}

}  // namespace

uint64_t AvailableMemoryBytes() {
    const uint64_t available = MemAvailableFromProc();
    return available != 0 ? available : FreePhysicalPages();
}
