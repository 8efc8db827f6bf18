#include "sim/throw_path.h"

// The AVX2 path exists only in builds for x86 processors.
#if KUBELN_X86_THROW_PATHS

#include <immintrin.h>

#include <cstdint>

#include "sim/seed_jump.h"
#include "sim/throw_lanes.h"

// Everything below is compiled for AVX2 whatever the build's target; the
// dispatch calls it only on processors that have it. All but the entry point
// has internal linkage, so no other file can link to a copy with these
// instructions.
#pragma GCC push_options
#pragma GCC target("avx2,bmi,popcnt")

#include "sim/throw_lanes_loop.h"

namespace {

// AVX2 compares only signed integers. The lanes therefore hold the seeds with
// their top bit flipped, which turns the unsigned order into the signed one.
// The seed jumps carry the flipped bit along unchanged, because every jump's
// multiplier is odd: a * (s + 2^31) + c = (a * s + c) + 2^31 (mod 2^32).
constexpr uint32_t kTopBit = 0x80000000u;

// Eight consecutive seeds, top bits flipped, in the lanes of a 256-bit
// vector.
struct Avx2Lanes {
    static constexpr int kCount = 8;
    using Seeds = __m256i;
    // Flipped like the seeds, and less one: seed >= t is seed > t - 1, the
    // comparison AVX2 has; every threshold is at least 1.
    struct Thresholds {
        __m256i atLeastFace[6];
    };

    static Thresholds ThresholdsOf(const DrawThresholds& die) {
        Thresholds thresholds;
        for (int k = 0; k < 6; ++k) {
            const uint32_t lessOne = die.atLeastFace[k] - 1;
            thresholds.atLeastFace[k] = _mm256_set1_epi32(static_cast<int>(lessOne ^ kTopBit));
        }
        return thresholds;
    }

    static __m256i Jump(__m256i seeds, SeedJump jump) {
        return _mm256_add_epi32(
            _mm256_mullo_epi32(seeds, _mm256_set1_epi32(static_cast<int>(jump.multiplier))),
            _mm256_set1_epi32(static_cast<int>(jump.increment)));
    }

    static __m256i Following(uint32_t seed) {
        static constexpr LaneJumps<kCount> kFirst = LaneJumpsOf<kCount>();
        const __m256i flipped = _mm256_set1_epi32(static_cast<int>(seed ^ kTopBit));
        return _mm256_add_epi32(
            _mm256_mullo_epi32(
                flipped, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kFirst.multiplier))),
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kFirst.increment)));
    }

    static __m256i Advance(__m256i seeds) { return Jump(seeds, SeedJumpOf(kCount)); }

    static unsigned Reaching(__m256i seeds, __m256i thresholdLessOne, unsigned lanes) {
        const __m256i reached = _mm256_cmpgt_epi32(seeds, thresholdLessOne);
        return static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(reached))) & lanes;
    }

    // A loop over at most eight bits rather than a bit deposit, which is
    // slow on some processors that have AVX2.
    static unsigned LaneOfNthSetBit(unsigned bits, int64_t nth) {
        for (int64_t skipped = 1; skipped < nth; ++skipped) bits &= bits - 1;
        return static_cast<unsigned>(__builtin_ctz(bits));
    }

    static uint32_t SeedInLane(__m256i seeds, unsigned lane) {
        alignas(32) uint32_t lanes[kCount];
        _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), seeds);
        return lanes[lane] ^ kTopBit;
    }
};

}  // namespace

void ThrowInLanesAvx2(uint32_t& seed, const DrawThresholds& die, int64_t accepted,
                      int64_t counts[7]) {
    ThrowInLanesLoop<Avx2Lanes>(seed, die, accepted, counts);
}

#pragma GCC pop_options

#endif  // KUBELN_X86_THROW_PATHS
