#include <immintrin.h>

#include "sim/seed_jump.h"
#include "sim/throw_lanes.h"

// Compiled for AVX-512 whatever the build's target; the dispatch calls it
// only on processors that have it. Every helper carries the same target so
// that it inlines, and has internal linkage so that no other file can link to
// a copy with these instructions.
#define KUBELN_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl,bmi,bmi2,popcnt")))

namespace {

constexpr int kLanes = 16;

// Sixteen copies of a seed jump, for all lanes at once.
struct VectorJump {
    __m512i multiplier;
    __m512i increment;
};

KUBELN_AVX512 inline __m512i Jump(__m512i seeds, const VectorJump& jump) {
    return _mm512_add_epi32(_mm512_mullo_epi32(seeds, jump.multiplier), jump.increment);
}

// The seeds after 1, 2, ..., 16 steps from `seed`.
KUBELN_AVX512 inline __m512i NextSixteenSeeds(uint32_t seed) {
    static constexpr LaneJumps<kLanes> kFirst = LaneJumpsOf<kLanes>();
    const VectorJump first{_mm512_loadu_si512(kFirst.multiplier),
                           _mm512_loadu_si512(kFirst.increment)};
    return Jump(_mm512_set1_epi32(static_cast<int>(seed)), first);
}

KUBELN_AVX512 inline uint32_t SeedInLane(__m512i seeds, unsigned lane) {
    alignas(64) uint32_t lanes[kLanes];
    _mm512_store_si512(lanes, seeds);
    return lanes[lane];
}

// The lane of the `nth` (1-based) set bit of `bits`: the bit deposit puts a
// single bit where that one is. Every processor with AVX-512 has a fast one.
KUBELN_AVX512 inline unsigned LaneOfNthSetBit(unsigned bits, int64_t nth) {
    return static_cast<unsigned>(__builtin_ctz(_pdep_u32(1u << (nth - 1), bits)));
}

// Adds to atLeast[k - 1] how many of the seeds in the lanes of `taken` reach
// the die's threshold for face k.
KUBELN_AVX512 inline void CountFaces(__m512i seeds, __mmask16 taken, const __m512i threshold[6],
                                     int64_t atLeast[6]) {
    for (int k = 0; k < 6; ++k) {
        atLeast[k] += __builtin_popcount(_mm512_mask_cmpge_epu32_mask(taken, seeds, threshold[k]));
    }
}

}  // namespace

KUBELN_AVX512 void ThrowInLanesAvx512(uint32_t& seed, const DrawThresholds& die, int64_t accepted,
                                      DrawTally& tally) {
    constexpr SeedJump kAllLanes = SeedJumpOf(kLanes);
    const VectorJump advance{_mm512_set1_epi32(static_cast<int>(kAllLanes.multiplier)),
                             _mm512_set1_epi32(static_cast<int>(kAllLanes.increment))};
    __m512i threshold[6];
    for (int k = 0; k < 6; ++k) {
        threshold[k] = _mm512_set1_epi32(static_cast<int>(die.atLeastFace[k]));
    }
    int64_t atLeast[6] = {};
    int64_t draws = 0;

    // Whole vectors while they leave faces missing.
    __m512i seeds = NextSixteenSeeds(seed);
    int64_t missing = accepted;
    for (;;) {
        const __mmask16 faces = _mm512_cmpge_epu32_mask(seeds, threshold[0]);
        const int facesHere = __builtin_popcount(faces);
        if (facesHere >= missing) {
            // This vector brings the last missing face: it is counted up to
            // that lane, and the seed stops there.
            const unsigned lastLane = LaneOfNthSetBit(faces, missing);
            CountFaces(seeds, static_cast<__mmask16>((2u << lastLane) - 1), threshold, atLeast);
            draws += lastLane + 1;
            seed = SeedInLane(seeds, lastLane);
            break;
        }
        CountFaces(seeds, 0xFFFF, threshold, atLeast);
        draws += kLanes;
        missing -= facesHere;
        seeds = Jump(seeds, advance);
    }

    tally.draws += draws;
    for (int k = 0; k < 6; ++k) tally.atLeastFace[k] += atLeast[k];
}
