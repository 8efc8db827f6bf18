#include <cstdlib>

#include "sim/large_array.h"

// Windows maps large pages only for users granted the right to lock memory
// in, which schools do not grant; the arrays come from the heap there, and a
// run pays one fault per small page.
namespace large_array_detail {

void* Allocate(size_t bytes) { return std::malloc(bytes == 0 ? 1 : bytes); }

void Release::operator()(void* memory) const { std::free(memory); }

}  // namespace large_array_detail
