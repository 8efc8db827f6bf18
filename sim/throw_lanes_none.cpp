#include <cstdlib>

#include "sim/throw_lanes.h"

// Processors without the x86 vector loops: ProcessorSupports refuses both
// paths, so nothing calls these; they only satisfy the linker.
void ThrowInLanesAvx2(uint32_t&, const DrawThresholds&, int64_t, int64_t[7]) { std::abort(); }
void ThrowInLanesAvx512(uint32_t&, const DrawThresholds&, int64_t, int64_t[7]) { std::abort(); }
