#pragma once

#include <cstdint>

// Bytes of physical memory the program can still take without pushing the
// machine into swapping or the out-of-memory killer: the kernel's
// MemAvailable estimate, or the free physical pages where that is missing.
uint64_t AvailableMemoryBytes();
