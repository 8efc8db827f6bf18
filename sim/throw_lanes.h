#pragma once

#include <cstdint>

#include "sim/draw_thresholds.h"

// The throw loop in vector lanes (sim/throw_lanes_hwy.cpp): consecutive seeds
// are computed side by side and the faces are counted by comparing them with
// the die's thresholds. Each function draws from `seed` until `accepted` (at
// least 1) faces have come up, exactly the draws the one-by-one loop makes,
// and leaves `seed` where that loop would; it adds the faces to counts[1..6]
// and the void throws to counts[0], as ThrowAccepted does. Only call a
// function when the processor has its instructions (ProcessorSupports).
//
// The 128-bit lanes are SSE4 on x86, NEON on ARM and SIMD128 in
// WebAssembly; the others exist on x86 only.
void ThrowInLanes128(uint32_t& seed, const DrawThresholds& die, int64_t accepted,
                     int64_t counts[7]);
#if defined(__x86_64__) || defined(__i386__)
void ThrowInLanesAvx2(uint32_t& seed, const DrawThresholds& die, int64_t accepted,
                      int64_t counts[7]);
void ThrowInLanesAvx512(uint32_t& seed, const DrawThresholds& die, int64_t accepted,
                        int64_t counts[7]);
#endif

// The faces among the `draws` draws after `seed`, without moving any seed:
// how many of them reach the die's threshold for face 1.
int64_t CountFacesInLanes128(uint32_t seed, const DrawThresholds& die, int64_t draws);
#if defined(__x86_64__) || defined(__i386__)
int64_t CountFacesInLanesAvx2(uint32_t seed, const DrawThresholds& die, int64_t draws);
int64_t CountFacesInLanesAvx512(uint32_t seed, const DrawThresholds& die, int64_t draws);
#endif
