#include <cstdlib>

#include "sim/large_array.h"

// The arrays come from the heap where no huge pages can be had: Windows maps
// large pages only for users granted the right to lock memory in, which
// schools do not grant, and a run pays one fault per small page there;
// WebAssembly has one linear memory, in which nothing can be mapped or given
// back in parts.
namespace large_array_detail {

void* Allocate(size_t bytes) { return std::malloc(bytes == 0 ? 1 : bytes); }

void Release::operator()(void* memory) const { std::free(memory); }

}  // namespace large_array_detail
