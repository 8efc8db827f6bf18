#include <immintrin.h>

#include "sim/seed_jump.h"
#include "sim/throw_lanes.h"

// Compiled for AVX2 whatever the build's target; the dispatch calls it only
// on processors that have it. Every helper carries the same target so that it
// inlines, and has internal linkage so that no other file can link to a copy
// with these instructions.
#define KUBELN_AVX2 __attribute__((target("avx2,bmi,popcnt")))

namespace {

constexpr int kLanes = 8;

// AVX2 compares only signed integers. The lanes therefore hold the seeds with
// their top bit flipped, which turns the unsigned order into the signed one.
// The seed jumps carry the flipped bit along unchanged, because every jump's
// multiplier is odd: a * (s + 2^31) + c = (a * s + c) + 2^31 (mod 2^32).
constexpr uint32_t kTopBit = 0x80000000u;

// Eight copies of a seed jump, for all lanes at once.
struct VectorJump {
    __m256i multiplier;
    __m256i increment;
};

KUBELN_AVX2 inline __m256i Jump(__m256i seeds, const VectorJump& jump) {
    return _mm256_add_epi32(_mm256_mullo_epi32(seeds, jump.multiplier), jump.increment);
}

// The seeds after 1, 2, ..., 8 steps from `seed`, top bits flipped.
KUBELN_AVX2 inline __m256i NextEightFlippedSeeds(uint32_t seed) {
    static constexpr LaneJumps<kLanes> kFirst = LaneJumpsOf<kLanes>();
    const VectorJump first{_mm256_loadu_si256(reinterpret_cast<const __m256i*>(kFirst.multiplier)),
                           _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kFirst.increment))};
    return Jump(_mm256_set1_epi32(static_cast<int>(seed ^ kTopBit)), first);
}

KUBELN_AVX2 inline uint32_t SeedInLane(__m256i flippedSeeds, unsigned lane) {
    alignas(32) uint32_t lanes[kLanes];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), flippedSeeds);
    return lanes[lane] ^ kTopBit;
}

// One bit per lane whose seed reaches `threshold`: seed >= t is seed > t - 1,
// and every threshold is at least 1.
KUBELN_AVX2 inline unsigned LanesReaching(__m256i flippedSeeds, __m256i flippedThresholdLess1) {
    const __m256i reached = _mm256_cmpgt_epi32(flippedSeeds, flippedThresholdLess1);
    return static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(reached)));
}

// The lane of the `nth` (1-based) set bit of `bits`. A loop over at most
// eight bits rather than a bit deposit, which is slow on some processors
// that have AVX2.
KUBELN_AVX2 inline unsigned LaneOfNthSetBit(unsigned bits, int64_t nth) {
    for (int64_t skipped = 1; skipped < nth; ++skipped) bits &= bits - 1;
    return static_cast<unsigned>(__builtin_ctz(bits));
}

// Adds to atLeast[k - 1] how many of the seeds in the lanes of `taken` reach
// the die's threshold for face k.
KUBELN_AVX2 inline void CountFaces(__m256i flippedSeeds, unsigned taken, const __m256i threshold[6],
                                   int64_t atLeast[6]) {
    for (int k = 0; k < 6; ++k) {
        atLeast[k] += __builtin_popcount(LanesReaching(flippedSeeds, threshold[k]) & taken);
    }
}

}  // namespace

KUBELN_AVX2 void ThrowInLanesAvx2(uint32_t& seed, const DrawThresholds& die, int64_t accepted,
                                  DrawTally& tally) {
    constexpr SeedJump kAllLanes = SeedJumpOf(kLanes);
    const VectorJump advance{_mm256_set1_epi32(static_cast<int>(kAllLanes.multiplier)),
                             _mm256_set1_epi32(static_cast<int>(kAllLanes.increment))};
    __m256i threshold[6];
    for (int k = 0; k < 6; ++k) {
        threshold[k] = _mm256_set1_epi32(static_cast<int>((die.atLeastFace[k] - 1) ^ kTopBit));
    }
    int64_t atLeast[6] = {};
    int64_t draws = 0;

    // Whole vectors while they leave faces missing.
    __m256i seeds = NextEightFlippedSeeds(seed);
    int64_t missing = accepted;
    for (;;) {
        const unsigned faces = LanesReaching(seeds, threshold[0]);
        const int facesHere = __builtin_popcount(faces);
        if (facesHere >= missing) {
            // This vector brings the last missing face: it is counted up to
            // that lane, and the seed stops there.
            const unsigned lastLane = LaneOfNthSetBit(faces, missing);
            CountFaces(seeds, (2u << lastLane) - 1, threshold, atLeast);
            draws += lastLane + 1;
            seed = SeedInLane(seeds, lastLane);
            break;
        }
        CountFaces(seeds, 0xFF, threshold, atLeast);
        draws += kLanes;
        missing -= facesHere;
        seeds = Jump(seeds, advance);
    }

    tally.draws += draws;
    for (int k = 0; k < 6; ++k) tally.atLeastFace[k] += atLeast[k];
}
