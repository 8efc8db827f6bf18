#include "sim/throw_path.h"

// The AVX-512 path exists only in builds for x86 processors.
#if KUBELN_X86_THROW_PATHS

#include <immintrin.h>

#include <cstdint>

#include "sim/seed_jump.h"
#include "sim/throw_lanes.h"

// Everything below is compiled for AVX-512 whatever the build's target; the
// dispatch calls it only on processors that have it. All but the entry point
// has internal linkage, so no other file can link to a copy with these
// instructions.
#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw,avx512vl,bmi,bmi2,popcnt")

#include "sim/throw_lanes_loop.h"

namespace {

// Thirty-two consecutive seeds in the lanes of two 512-bit vectors. AVX-512
// compares unsigned numbers into a bit per lane; the bits of both vectors are
// joined into one 32-bit mask, so that each count of a face costs one bit
// count for 32 seeds, and the two vectors' multiplications overlap.
struct Avx512Lanes {
    static constexpr int kCount = 32;
    struct Seeds {
        __m512i low;   // lanes 0 .. 15
        __m512i high;  // lanes 16 .. 31
    };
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

    static __m512i Jump(__m512i seeds, __m512i multiplier, __m512i increment) {
        return _mm512_add_epi32(_mm512_mullo_epi32(seeds, multiplier), increment);
    }

    static Seeds Following(uint32_t seed) {
        static constexpr LaneJumps<kCount> kFirst = LaneJumpsOf<kCount>();
        const __m512i seeds = _mm512_set1_epi32(static_cast<int>(seed));
        return {Jump(seeds, _mm512_loadu_si512(kFirst.multiplier),
                     _mm512_loadu_si512(kFirst.increment)),
                Jump(seeds, _mm512_loadu_si512(kFirst.multiplier + 16),
                     _mm512_loadu_si512(kFirst.increment + 16))};
    }

    static Seeds Advance(const Seeds& seeds) {
        constexpr SeedJump kAll = SeedJumpOf(kCount);
        const __m512i multiplier = _mm512_set1_epi32(static_cast<int>(kAll.multiplier));
        const __m512i increment = _mm512_set1_epi32(static_cast<int>(kAll.increment));
        return {Jump(seeds.low, multiplier, increment), Jump(seeds.high, multiplier, increment)};
    }

    static unsigned Reaching(const Seeds& seeds, __m512i threshold, unsigned lanes) {
        const __mmask16 low =
            _mm512_mask_cmpge_epu32_mask(static_cast<__mmask16>(lanes), seeds.low, threshold);
        const __mmask16 high = _mm512_mask_cmpge_epu32_mask(static_cast<__mmask16>(lanes >> 16),
                                                            seeds.high, threshold);
        return _cvtmask32_u32(_mm512_kunpackw(high, low));
    }

    // The bit deposit puts a single bit where the nth set bit is; every
    // processor with AVX-512 has a fast one.
    static unsigned LaneOfNthSetBit(unsigned bits, int64_t nth) {
        return static_cast<unsigned>(__builtin_ctz(_pdep_u32(1u << (nth - 1), bits)));
    }

    static uint32_t SeedInLane(const Seeds& seeds, unsigned lane) {
        alignas(64) uint32_t lanes[kCount];
        _mm512_store_si512(lanes, seeds.low);
        _mm512_store_si512(lanes + 16, seeds.high);
        return lanes[lane];
    }
};

}  // namespace

void ThrowInLanesAvx512(uint32_t& seed, const DrawThresholds& die, int64_t accepted,
                        int64_t counts[7]) {
    ThrowInLanesLoop<Avx512Lanes>(seed, die, accepted, counts);
}

#pragma GCC pop_options

#endif  // KUBELN_X86_THROW_PATHS
