#pragma once

#include <cstdint>

// The deterministic pseudo-random source and the two dice. The whole state is
// RandSeed; it is 0 at program start and only RandomInt changes it.
struct RandomSource {
    uint32_t RandSeed = 0;

    // Advances RandSeed by one step and returns a value in 0 .. range - 1.
    int32_t RandomInt(int32_t range);
    // 0 is a void throw, 1..6 are faces; one RandomInt(7).
    int32_t RollIdealDie();
    // 0 is a void throw; the six comes half as often; one RandomInt(12).
    int32_t RollLoadedDie();
};
