#pragma once

#include <cstdint>

// The deterministic pseudo-random source and the two dice. The whole state is
// RandSeed; it is 0 at program start and only RandomInt changes it.
//
// The members are defined here, inline, because a run calls them hundreds of
// millions of times: inlined, RandSeed stays in a register across the throw
// loop instead of being loaded and stored around an out-of-line call.
struct RandomSource {
    uint32_t RandSeed = 0;

    // Advances RandSeed by one step and returns a value in 0 .. range - 1.
    int32_t RandomInt(int32_t range);
    // 0 is a void throw, 1..6 are faces; one RandomInt(7).
    int32_t RollIdealDie();
    // 0 is a void throw; the six comes half as often; one RandomInt(12).
    int32_t RollLoadedDie();

    // The dice as a range for RandomInt and a map from its result to the
    // throw value, for loops that count draws first and faces afterwards.
    static constexpr int32_t kIdealRange = 7;
    static constexpr int32_t kLoadedRange = 12;
    static constexpr int32_t IdealFace(int32_t draw) { return draw; }
    // Only the draw 11 gives a six; the draw 0 is void.
    static constexpr int32_t LoadedFace(int32_t draw) { return (draw + 1) / 2; }
};

// The new seed times the range, as an unsigned 64-bit product; its upper 32
// bits are the result.
inline int32_t RandomSource::RandomInt(int32_t range) {
    RandSeed = RandSeed * 134775813u + 1u;
    const uint64_t product = static_cast<uint64_t>(static_cast<uint32_t>(range)) * RandSeed;
    return static_cast<int32_t>(product >> 32);
}

inline int32_t RandomSource::RollIdealDie() { return IdealFace(RandomInt(kIdealRange)); }

inline int32_t RandomSource::RollLoadedDie() { return LoadedFace(RandomInt(kLoadedRange)); }
