#include <immintrin.h>

#include <cstdint>

#include "sim/seed_jump.h"
#include "sim/throw_lanes.h"

// Everything below is compiled for AVX-512 whatever the build's target; the
// dispatch calls it only on processors that have it. It has internal linkage,
// so no other file can link to a copy with these instructions.
#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw,avx512vl,bmi,bmi2,popcnt")

#include "sim/throw_lanes_loop.h"

namespace {

// Sixteen consecutive seeds in the lanes of a 512-bit vector; AVX-512
// compares unsigned numbers into a bit per lane.
struct Avx512Lanes {
    static constexpr int kCount = 16;
    using Seeds = __m512i;
    struct Thresholds {
        __m512i atLeastFace[6];
    };

    static Thresholds ThresholdsOf(const DrawThresholds& die) {
        Thresholds thresholds;
        for (int k = 0; k < 6; ++k) {
            thresholds.atLeastFace[k] = _mm512_set1_epi32(static_cast<int>(die.atLeastFace[k]));
        }
        return thresholds;
    }

    static __m512i Jump(__m512i seeds, SeedJump jump) {
        return _mm512_add_epi32(
            _mm512_mullo_epi32(seeds, _mm512_set1_epi32(static_cast<int>(jump.multiplier))),
            _mm512_set1_epi32(static_cast<int>(jump.increment)));
    }

    static __m512i Following(uint32_t seed) {
        static constexpr LaneJumps<kCount> kFirst = LaneJumpsOf<kCount>();
        return _mm512_add_epi32(_mm512_mullo_epi32(_mm512_set1_epi32(static_cast<int>(seed)),
                                                   _mm512_loadu_si512(kFirst.multiplier)),
                                _mm512_loadu_si512(kFirst.increment));
    }

    static __m512i Advance(__m512i seeds) { return Jump(seeds, SeedJumpOf(kCount)); }

    static unsigned Reaching(__m512i seeds, __m512i threshold, unsigned lanes) {
        return _mm512_mask_cmpge_epu32_mask(static_cast<__mmask16>(lanes), seeds, threshold);
    }

    // The bit deposit puts a single bit where the nth set bit is; every
    // processor with AVX-512 has a fast one.
    static unsigned LaneOfNthSetBit(unsigned bits, int64_t nth) {
        return static_cast<unsigned>(__builtin_ctz(_pdep_u32(1u << (nth - 1), bits)));
    }

    static uint32_t SeedInLane(__m512i seeds, unsigned lane) {
        alignas(64) uint32_t lanes[kCount];
        _mm512_store_si512(lanes, seeds);
        return lanes[lane];
    }
};

}  // namespace

void ThrowInLanesAvx512(uint32_t& seed, const DrawThresholds& die, int64_t accepted,
                        DrawTally& tally) {
    ThrowInLanesLoop<Avx512Lanes>(seed, die, accepted, tally);
}

#pragma GCC pop_options
