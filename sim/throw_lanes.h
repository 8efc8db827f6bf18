#pragma once

#include <cstdint>

#include "sim/draw_thresholds.h"

// The throw loop in vector lanes: consecutive seeds are computed side by side
// and the faces are counted by comparing them with the die's thresholds. Each
// function draws from `seed` until `accepted` (at least 1) faces have come up,
// exactly the draws the one-by-one loop makes, and leaves `seed` where that
// loop would. Only call a function when the processor has its instructions.

// The draws of one call: `draws` counts every draw, void ones included, and
// atLeastFace[k - 1] the draws whose face is k or more.
struct DrawTally {
    int64_t draws = 0;
    int64_t atLeastFace[6] = {};
};

void ThrowInLanesAvx2(uint32_t& seed, const DrawThresholds& die, int64_t accepted,
                      DrawTally& tally);
void ThrowInLanesAvx512(uint32_t& seed, const DrawThresholds& die, int64_t accepted,
                        DrawTally& tally);
