#pragma once

#include <cstdint>

#include "sim/draw_thresholds.h"

// The throw loop in vector lanes: consecutive seeds are computed side by side
// and the faces are counted by comparing them with the die's thresholds. Each
// function draws from `seed` until `accepted` (at least 1) faces have come up,
// exactly the draws the one-by-one loop makes, and leaves `seed` where that
// loop would; it adds the faces to counts[1..6] and the void throws to
// counts[0], as ThrowAccepted does. Only call a function when the processor
// has its instructions.
void ThrowInLanesAvx2(uint32_t& seed, const DrawThresholds& die, int64_t accepted,
                      int64_t counts[7]);
void ThrowInLanesAvx512(uint32_t& seed, const DrawThresholds& die, int64_t accepted,
                        int64_t counts[7]);

// The faces among the `draws` draws after `seed`, without moving any seed:
// how many of them reach the die's threshold for face 1.
int64_t CountFacesInLanesAvx2(uint32_t seed, const DrawThresholds& die, int64_t draws);
int64_t CountFacesInLanesAvx512(uint32_t seed, const DrawThresholds& die, int64_t draws);
