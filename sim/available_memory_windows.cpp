/*
 * Reports the free physical memory in bytes, or 0 when Windows cannot tell.
 */
#include "sim/available_memory.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

uint64_t AvailableMemoryBytes() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof(status);
    if (!GlobalMemoryStatusEx(&status)) return 0;
    return status.ullAvailPhys;
}
