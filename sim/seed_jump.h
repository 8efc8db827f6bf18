#pragma once

#include <cstdint>

// The seed step s -> s * 134775813 + 1 (mod 2^32) is affine, and so is any
// number of steps taken at once: k steps take s to multiplier * s + increment
// with constants that depend only on k. Vector code uses them to hold k
// consecutive seeds side by side and to move all of them k steps ahead with
// one multiplication and one addition.
struct SeedJump {
    uint32_t multiplier = 1;
    uint32_t increment = 0;

    constexpr uint32_t Apply(uint32_t seed) const { return multiplier * seed + increment; }
};

inline constexpr SeedJump kOneSeedStep{134775813u, 1u};

// The jump of `steps` seed steps, by composing the single step with itself
// as in fast exponentiation.
constexpr SeedJump SeedJumpOf(uint64_t steps) {
    SeedJump result;
    SeedJump power = kOneSeedStep;
    for (; steps != 0; steps >>= 1) {
        if (steps & 1) {
            result = {power.multiplier * result.multiplier,
                      power.multiplier * result.increment + power.increment};
        }
        power = {power.multiplier * power.multiplier,
                 power.multiplier * power.increment + power.increment};
    }
    return result;
}

// The jumps of 1, 2, ..., kLanes steps, one per lane: applied to one seed,
// they give the next kLanes seeds side by side.
template <int kLanes>
struct LaneJumps {
    uint32_t multiplier[kLanes];
    uint32_t increment[kLanes];
};

template <int kLanes>
constexpr LaneJumps<kLanes> LaneJumpsOf() {
    LaneJumps<kLanes> jumps{};
    for (int lane = 0; lane < kLanes; ++lane) {
        const SeedJump jump = SeedJumpOf(static_cast<uint64_t>(lane) + 1);
        jumps.multiplier[lane] = jump.multiplier;
        jumps.increment[lane] = jump.increment;
    }
    return jumps;
}
