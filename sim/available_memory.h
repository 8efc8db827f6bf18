#pragma once

#include <cstdint>

// Bytes of physical memory the program can still take without pushing the
// machine into swapping or the out-of-memory killer: on Linux the kernel's
// MemAvailable estimate, or the free physical pages where that is missing
// (available_memory.cpp); on Windows the available physical memory the
// system reports (available_memory_windows.cpp); in WebAssembly what its
// linear memory can still hold (available_memory_wasm.cpp). 0 when the
// system says nothing.
uint64_t AvailableMemoryBytes();
