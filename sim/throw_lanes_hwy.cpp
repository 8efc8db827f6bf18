// The throw loop in vector lanes, one source for every instruction set, with
// Google Highway. On x86 the file is compiled once for each of SSE4, AVX2 and
// AVX-512 (each pass under its own target attributes, in a namespace of its
// own), and sim/throw_path.cpp picks the pass the processor can run. Other
// processors get the one instruction set the build targets: NEON on ARM,
// SIMD128 in WebAssembly. No part of Highway's library is linked, only its
// headers are used.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "sim/draw_thresholds.h"
#include "sim/seed_jump.h"
#include "sim/throw_lanes.h"

#if defined(__x86_64__) || defined(__i386__)
// The passes the dispatch chooses among; the features each needs are those
// ProcessorSupports checks. AES and carry-less products are not used.
#define HWY_DISABLED_TARGETS (HWY_SSSE3 | HWY_AVX3_DL)
#define HWY_DISABLE_PCLMUL_AES 1
#define HWY_DISABLE_F16C 1
#else
#define HWY_COMPILE_ONLY_STATIC 1
#endif

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "sim/throw_lanes_hwy.cpp"
#include <hwy/foreach_target.h>  // must come before highway.h
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace kubeln_lanes {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Two vectors of consecutive seeds side by side, so that their
// multiplications overlap: 8 lanes with SSE4, NEON and SIMD128, 16 with AVX2,
// 32 with AVX-512; one bit per lane fits a 32-bit mask.
//
// The lanes hold the seeds with their top bit flipped, which turns the
// unsigned order into the signed one that every instruction set compares in.
// The seed jumps carry the flipped bit along unchanged, because every jump's
// multiplier is odd: a * (s + 2^31) + c = (a * s + c) + 2^31 (mod 2^32).
struct Lanes {
    using D = hn::ScalableTag<uint32_t>;
    using DI = hn::RebindToSigned<D>;
    using Vec = hn::Vec<D>;
    using IVec = hn::Vec<DI>;
    static constexpr int kHalf = static_cast<int>(HWY_LANES(uint32_t));
    static constexpr int kCount = 2 * kHalf;
    static_assert(kCount <= 32, "one bit per lane in a 32-bit mask");
    static constexpr uint32_t kTopBit = 0x80000000u;

    struct Seeds {
        Vec low;   // lanes 0 .. kHalf - 1
        Vec high;  // lanes kHalf .. kCount - 1
    };
    // Flipped like the seeds, and less one: seed >= t is seed > t - 1;
    // every threshold is at least 1.
    struct Thresholds {
        IVec atLeastFace[6];
    };

    static IVec LessOneFlipped(uint32_t threshold) {
        const uint32_t lessOne = (threshold - 1) ^ kTopBit;
        int32_t asSigned;
        std::memcpy(&asSigned, &lessOne, sizeof asSigned);
        return hn::Set(DI(), asSigned);
    }

    // Built whole rather than assigned lane by lane: some compilers would not
    // construct the vectors of an array under the target's instructions.
    static Thresholds ThresholdsOf(const DrawThresholds& die) {
        const auto& t = die.atLeastFace;
        return Thresholds{{LessOneFlipped(t[0]), LessOneFlipped(t[1]), LessOneFlipped(t[2]),
                           LessOneFlipped(t[3]), LessOneFlipped(t[4]), LessOneFlipped(t[5])}};
    }

    static Seeds Following(uint32_t seed) {
        static constexpr LaneJumps<kCount> kFirst = LaneJumpsOf<kCount>();
        const D d;
        const Vec flipped = hn::Set(d, seed ^ kTopBit);
        return {hn::Add(hn::Mul(flipped, hn::LoadU(d, kFirst.multiplier)),
                        hn::LoadU(d, kFirst.increment)),
                hn::Add(hn::Mul(flipped, hn::LoadU(d, kFirst.multiplier + kHalf)),
                        hn::LoadU(d, kFirst.increment + kHalf))};
    }

    static Seeds Advance(const Seeds& seeds) {
        constexpr SeedJump kAll = SeedJumpOf(kCount);
        const D d;
        const Vec multiplier = hn::Set(d, kAll.multiplier);
        const Vec increment = hn::Set(d, kAll.increment);
        return {hn::Add(hn::Mul(seeds.low, multiplier), increment),
                hn::Add(hn::Mul(seeds.high, multiplier), increment)};
    }

    static unsigned Bits(hn::Mask<DI> mask) {
#if HWY_TARGET == HWY_WASM
        // Highway takes a SIMD128 mask's bits through memory, lane by lane;
        // the instruction gives the lanes' top bits at once.
        return static_cast<unsigned>(wasm_i32x4_bitmask(mask.raw));
#else
        uint8_t bytes[8] = {};
        hn::StoreMaskBits(DI(), mask, bytes);
        uint32_t bits = 0;
        std::memcpy(&bits, bytes, sizeof bits);
        return kHalf == 32 ? bits : bits & ((1u << kHalf) - 1);
#endif
    }

    // One bit per lane in `lanes` whose seed is at least the threshold.
    static unsigned Reaching(const Seeds& seeds, IVec thresholdLessOne, unsigned lanes) {
        const DI di;
        const unsigned low = Bits(hn::Gt(hn::BitCast(di, seeds.low), thresholdLessOne));
        const unsigned high = Bits(hn::Gt(hn::BitCast(di, seeds.high), thresholdLessOne));
        return (low | high << kHalf) & lanes;
    }

    // The lane of the nth (from 1) set bit. The bit deposit does it at once
    // where AVX-512 is, whose processors all have a fast one; elsewhere a
    // loop over the bits, some processors with AVX2 deposit slowly.
    static unsigned LaneOfNthSetBit(unsigned bits, int64_t nth) {
#if HWY_TARGET == HWY_AVX3
        return static_cast<unsigned>(__builtin_ctz(_pdep_u32(1u << (nth - 1), bits)));
#else
        for (int64_t skipped = 1; skipped < nth; ++skipped) bits &= bits - 1;
        return static_cast<unsigned>(__builtin_ctz(bits));
#endif
    }

    static uint32_t SeedInLane(const Seeds& seeds, unsigned lane) {
        const D d;
        uint32_t lanes[kCount];
        hn::StoreU(seeds.low, d, lanes);
        hn::StoreU(seeds.high, d, lanes + kHalf);
        return lanes[lane] ^ kTopBit;
    }
};

// Adds to atLeast[k - 1] how many seeds in the lanes of `taken` reach the
// die's threshold for face k.
HWY_INLINE void CountFaces(const Lanes::Seeds& seeds, unsigned taken,
                           const Lanes::Thresholds& threshold, int64_t atLeast[6]) {
    for (int k = 0; k < 6; ++k) {
        atLeast[k] += __builtin_popcount(Lanes::Reaching(seeds, threshold.atLeastFace[k], taken));
    }
}

constexpr unsigned kAllLanes = ~0u >> (32 - Lanes::kCount);

// While more than a whole vector pair's faces are missing, as many pairs as
// leave at least one face missing go without looking at them: each brings
// at most kCount faces. Their lanes count in vectors, which cost a fraction
// of the masks counted below; only the count of faces is summed across the
// lanes in between, to learn how many are still missing. Summing all six
// counts across the lanes at the end costs about what three pairs counted
// by their masks do, so only experiments of several pairs' faces take this
// way (N = 100 in 128-bit lanes, not in AVX-512's). Leaves `missing` at
// most kCount.
HWY_INLINE void ThrowWholePairs(Lanes::Seeds& seeds, const Lanes::Thresholds& threshold,
                                int64_t accepted, int64_t& missing, int64_t atLeast[6],
                                int64_t& draws) {
    const Lanes::DI di;
    Lanes::IVec c0 = hn::Zero(di), c1 = hn::Zero(di), c2 = hn::Zero(di);
    Lanes::IVec c3 = hn::Zero(di), c4 = hn::Zero(di), c5 = hn::Zero(di);
    const auto count = [&](Lanes::IVec& faceCount, const Lanes::IVec& lessOne) {
        faceCount = hn::Sub(
            hn::Sub(faceCount, hn::VecFromMask(di, hn::Gt(hn::BitCast(di, seeds.low), lessOne))),
            hn::VecFromMask(di, hn::Gt(hn::BitCast(di, seeds.high), lessOne)));
    };
    const auto total = [&](const Lanes::IVec& faceCount) {
        return static_cast<int64_t>(hn::GetLane(hn::SumOfLanes(di, faceCount)));
    };
    const auto flush = [&] {
        atLeast[0] += total(c0);
        atLeast[1] += total(c1);
        atLeast[2] += total(c2);
        atLeast[3] += total(c3);
        atLeast[4] += total(c4);
        atLeast[5] += total(c5);
        c0 = c1 = c2 = c3 = c4 = c5 = hn::Zero(di);
    };
    // A lane's count gains at most two a pair: emptied in time.
    constexpr int64_t kPairsPerFlush = int64_t{1} << 29;
    int64_t sinceFlush = 0;
    do {
        const int64_t pairs = std::min((missing - 1) / Lanes::kCount, kPairsPerFlush - sinceFlush);
        for (int64_t i = 0; i < pairs; ++i) {
            count(c0, threshold.atLeastFace[0]);
            count(c1, threshold.atLeastFace[1]);
            count(c2, threshold.atLeastFace[2]);
            count(c3, threshold.atLeastFace[3]);
            count(c4, threshold.atLeastFace[4]);
            count(c5, threshold.atLeastFace[5]);
            seeds = Lanes::Advance(seeds);
        }
        draws += pairs * Lanes::kCount;
        sinceFlush += pairs;
        if (sinceFlush == kPairsPerFlush) {
            flush();
            sinceFlush = 0;
        }
        missing = accepted - atLeast[0] - total(c0);
    } while (missing > Lanes::kCount);
    flush();
}

void ThrowInLanes(uint32_t& seed, const DrawThresholds& die, int64_t accepted, int64_t counts[7]) {
    const Lanes::Thresholds threshold = Lanes::ThresholdsOf(die);
    int64_t atLeast[6] = {};
    int64_t draws = 0;
    Lanes::Seeds seeds = Lanes::Following(seed);
    int64_t missing = accepted;
    if (missing > 4 * Lanes::kCount) {
        ThrowWholePairs(seeds, threshold, accepted, missing, atLeast, draws);
    }

    // Then pair by pair while they leave faces missing.
    unsigned faces = 0;
    for (;;) {
        faces = Lanes::Reaching(seeds, threshold.atLeastFace[0], kAllLanes);
        const int facesHere = __builtin_popcount(faces);
        if (facesHere >= missing) break;
        CountFaces(seeds, kAllLanes, threshold, atLeast);
        draws += Lanes::kCount;
        missing -= facesHere;
        seeds = Lanes::Advance(seeds);
    }
    // The vector that brings the last missing face is counted up to its
    // lane, and the seed stops there.
    const unsigned lastLane = Lanes::LaneOfNthSetBit(faces, missing);
    CountFaces(seeds, (2u << lastLane) - 1, threshold, atLeast);
    draws += lastLane + 1;
    seed = Lanes::SeedInLane(seeds, lastLane);

    // The faces at least k minus those at least k + 1 are the faces k, and
    // the draws without a face are void.
    counts[0] += draws - atLeast[0];
    for (int face = 1; face < 6; ++face) counts[face] += atLeast[face - 1] - atLeast[face];
    counts[6] += atLeast[5];
}

// Four pairs of vectors in flight, each its own variable: arrays of vectors
// are not built under the target's instructions everywhere.
constexpr int64_t kPerStep = 4 * Lanes::kCount;

// The faces among the steps * kPerStep draws after `seed`.
HWY_INLINE int64_t CountFacesInSteps(uint32_t seed, const Lanes::IVec& thresholdLessOne,
                                     int64_t steps) {
    // A lane's count gains at most two a step, so it is emptied into the
    // total well before it could overflow 32 bits.
    constexpr int64_t kStepsPerFlush = int64_t{1} << 29;
    const Lanes::DI di;
    const auto groupAt = [&](int group) {
        return Lanes::Following(
            SeedJumpOf(static_cast<uint64_t>(group) * Lanes::kCount).Apply(seed));
    };
    Lanes::Seeds g0 = groupAt(0), g1 = groupAt(1), g2 = groupAt(2), g3 = groupAt(3);
    constexpr SeedJump kStep = SeedJumpOf(kPerStep);
    const Lanes::D d;
    const Lanes::Vec multiplier = hn::Set(d, kStep.multiplier);
    const Lanes::Vec increment = hn::Set(d, kStep.increment);
    // A reached threshold is a lane of all ones, -1, which is subtracted
    // from the lane's count.
    const auto count = [&](Lanes::Seeds& seeds, Lanes::IVec& faceCount) {
        const auto low = hn::Gt(hn::BitCast(di, seeds.low), thresholdLessOne);
        const auto high = hn::Gt(hn::BitCast(di, seeds.high), thresholdLessOne);
        faceCount =
            hn::Sub(hn::Sub(faceCount, hn::VecFromMask(di, low)), hn::VecFromMask(di, high));
        seeds.low = hn::Add(hn::Mul(seeds.low, multiplier), increment);
        seeds.high = hn::Add(hn::Mul(seeds.high, multiplier), increment);
    };
    const auto total = [&](Lanes::IVec faceCount) {
        int32_t lanes[Lanes::kHalf];
        hn::StoreU(faceCount, di, lanes);
        int64_t sum = 0;
        for (const int32_t lane : lanes) sum += lane;
        return sum;
    };
    int64_t faces = 0;
    while (steps > 0) {
        const int64_t now = steps < kStepsPerFlush ? steps : kStepsPerFlush;
        Lanes::IVec c0 = hn::Zero(di), c1 = hn::Zero(di), c2 = hn::Zero(di), c3 = hn::Zero(di);
        for (int64_t i = 0; i < now; ++i) {
            count(g0, c0);
            count(g1, c1);
            count(g2, c2);
            count(g3, c3);
        }
        faces += total(c0) + total(c1) + total(c2) + total(c3);
        steps -= now;
    }
    return faces;
}

// The faces among the `draws` (fewer than a step's) after `seed`, a pair of
// vectors at a time.
HWY_INLINE int64_t CountFacesInPairs(uint32_t seed, const Lanes::IVec& thresholdLessOne,
                                     int64_t draws) {
    Lanes::Seeds seeds = Lanes::Following(seed);
    int64_t faces = 0;
    for (; draws >= Lanes::kCount; draws -= Lanes::kCount) {
        faces += __builtin_popcount(Lanes::Reaching(seeds, thresholdLessOne, kAllLanes));
        seeds = Lanes::Advance(seeds);
    }
    if (draws > 0) {
        const unsigned lanes = (1u << draws) - 1;
        faces += __builtin_popcount(Lanes::Reaching(seeds, thresholdLessOne, lanes));
    }
    return faces;
}

// Only counts the faces, so the lanes go through the stretch without
// stopping. Counting does little per seed, so a single pair of vectors would
// wait on its own multiplications: several groups of consecutive seeds
// advance side by side, and each lane counts its faces in a vector, so that
// no mask has to leave the vector registers.
int64_t CountFacesInLanes(uint32_t seed, const DrawThresholds& die, int64_t draws) {
    const Lanes::IVec thresholdLessOne = Lanes::LessOneFlipped(die.atLeastFace[0]);
    const int64_t steps = draws / kPerStep;
    const int64_t faces = steps > 0 ? CountFacesInSteps(seed, thresholdLessOne, steps) : 0;
    const int64_t done = steps * kPerStep;
    return faces + CountFacesInPairs(SeedJumpOf(static_cast<uint64_t>(done)).Apply(seed),
                                     thresholdLessOne, draws - done);
}

}  // namespace HWY_NAMESPACE
}  // namespace kubeln_lanes
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

#if defined(__x86_64__) || defined(__i386__)

void ThrowInLanes128(uint32_t& seed, const DrawThresholds& die, int64_t accepted,
                     int64_t counts[7]) {
    kubeln_lanes::N_SSE4::ThrowInLanes(seed, die, accepted, counts);
}
void ThrowInLanesAvx2(uint32_t& seed, const DrawThresholds& die, int64_t accepted,
                      int64_t counts[7]) {
    kubeln_lanes::N_AVX2::ThrowInLanes(seed, die, accepted, counts);
}
void ThrowInLanesAvx512(uint32_t& seed, const DrawThresholds& die, int64_t accepted,
                        int64_t counts[7]) {
    kubeln_lanes::N_AVX3::ThrowInLanes(seed, die, accepted, counts);
}
int64_t CountFacesInLanes128(uint32_t seed, const DrawThresholds& die, int64_t draws) {
    return kubeln_lanes::N_SSE4::CountFacesInLanes(seed, die, draws);
}
int64_t CountFacesInLanesAvx2(uint32_t seed, const DrawThresholds& die, int64_t draws) {
    return kubeln_lanes::N_AVX2::CountFacesInLanes(seed, die, draws);
}
int64_t CountFacesInLanesAvx512(uint32_t seed, const DrawThresholds& die, int64_t draws) {
    return kubeln_lanes::N_AVX3::CountFacesInLanes(seed, die, draws);
}

#else

void ThrowInLanes128(uint32_t& seed, const DrawThresholds& die, int64_t accepted,
                     int64_t counts[7]) {
    kubeln_lanes::HWY_STATIC_DISPATCH(ThrowInLanes)(seed, die, accepted, counts);
}
int64_t CountFacesInLanes128(uint32_t seed, const DrawThresholds& die, int64_t draws) {
    return kubeln_lanes::HWY_STATIC_DISPATCH(CountFacesInLanes)(seed, die, draws);
}

#endif

#endif  // HWY_ONCE
