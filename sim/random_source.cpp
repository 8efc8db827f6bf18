/*
 * Steps the 32-bit seed, wrapping modulo 2^32, and scales it into a range; both dice take one step
 * per throw.
 */
#include "sim/random_source.h"

int32_t RandomSource::RandomInt(int32_t range) {
    RandSeed = RandSeed * 134775813u + 1u;
    const uint64_t product = static_cast<uint64_t>(static_cast<uint32_t>(range)) * RandSeed;
    return static_cast<int32_t>(product >> 32);
}

int32_t RandomSource::RollIdealDie() { return RandomInt(7); }

int32_t RandomSource::RollLoadedDie() { return (RandomInt(12) + 1) / 2; }
