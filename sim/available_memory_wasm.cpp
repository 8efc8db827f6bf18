#include <emscripten/heap.h>
#include <malloc.h>

#include "sim/available_memory.h"

// A WebAssembly program has only its linear memory, whatever the machine
// has: what it can still take is the room that memory may still grow by,
// plus what malloc holds free inside it.
uint64_t AvailableMemoryBytes() {
    const uint64_t room = emscripten_get_heap_max() - emscripten_get_heap_size();
    return room + static_cast<uint64_t>(mallinfo().fordblks);
}
