#pragma once

// The throw loop that the vector paths share, over a `Lanes` type that holds
// one instruction set's operations on a vector of consecutive seeds. Each
// path's file includes this one after switching its compiler target on, so
// that the loop is compiled with that path's instructions and inlines its
// operations. For that reason nothing is included here (the path's file
// includes sim/throw_lanes.h first): whatever this file brought in would be
// compiled for the path's target too, and another file could end up linked
// to that copy.
//
// Lanes provides:
//   kCount                          the lanes of a vector, at most 32
//   Seeds                           a vector of seeds
//   Thresholds                      the die's thresholds, ready to compare,
//                                   in atLeastFace[0..5]
//   ThresholdsOf(die)
//   Following(seed)                 the seeds after 1 .. kCount steps
//   Advance(seeds)                  every lane kCount steps further
//   Reaching(seeds, threshold, in)  one bit per lane in `in` whose seed is
//                                   at least the threshold
//   LaneOfNthSetBit(bits, nth)      the lane of the nth (from 1) set bit
//   SeedInLane(seeds, lane)

// Adds to atLeast[k - 1] how many seeds in the lanes of `taken` reach the
// die's threshold for face k.
template <class Lanes>
inline void CountFaces(const typename Lanes::Seeds& seeds, unsigned taken,
                       const typename Lanes::Thresholds& threshold, int64_t atLeast[6]) {
    for (int k = 0; k < 6; ++k) {
        atLeast[k] += __builtin_popcount(Lanes::Reaching(seeds, threshold.atLeastFace[k], taken));
    }
}

template <class Lanes>
inline void ThrowInLanesLoop(uint32_t& seed, const DrawThresholds& die, int64_t accepted,
                             int64_t counts[7]) {
    constexpr unsigned kAllLanes = ~0u >> (32 - Lanes::kCount);
    const typename Lanes::Thresholds threshold = Lanes::ThresholdsOf(die);
    int64_t atLeast[6] = {};
    int64_t draws = 0;

    // Whole vectors while they leave faces missing.
    typename Lanes::Seeds seeds = Lanes::Following(seed);
    int64_t missing = accepted;
    unsigned faces = 0;
    for (;;) {
        faces = Lanes::Reaching(seeds, threshold.atLeastFace[0], kAllLanes);
        const int facesHere = __builtin_popcount(faces);
        if (facesHere >= missing) break;
        CountFaces<Lanes>(seeds, kAllLanes, threshold, atLeast);
        draws += Lanes::kCount;
        missing -= facesHere;
        seeds = Lanes::Advance(seeds);
    }
    // The vector that brings the last missing face is counted up to its
    // lane, and the seed stops there.
    const unsigned lastLane = Lanes::LaneOfNthSetBit(faces, missing);
    CountFaces<Lanes>(seeds, (2u << lastLane) - 1, threshold, atLeast);
    draws += lastLane + 1;
    seed = Lanes::SeedInLane(seeds, lastLane);

    // The faces at least k minus those at least k + 1 are the faces k, and
    // the draws without a face are void.
    counts[0] += draws - atLeast[0];
    for (int face = 1; face < 6; ++face) counts[face] += atLeast[face - 1] - atLeast[face];
    counts[6] += atLeast[5];
}

// The faces among the `draws` draws after `seed`: the draws that reach the
// die's threshold for face 1. Only counts, so the lanes go through the
// stretch without stopping; threads that split a run use it to learn where
// each one's stretch starts among the faces.
template <class Lanes>
inline int64_t CountFacesLoop(uint32_t seed, const DrawThresholds& die, int64_t draws) {
    constexpr unsigned kAllLanes = ~0u >> (32 - Lanes::kCount);
    const typename Lanes::Thresholds threshold = Lanes::ThresholdsOf(die);
    typename Lanes::Seeds seeds = Lanes::Following(seed);
    int64_t faces = 0;
    for (; draws >= Lanes::kCount; draws -= Lanes::kCount) {
        faces += __builtin_popcount(Lanes::Reaching(seeds, threshold.atLeastFace[0], kAllLanes));
        seeds = Lanes::Advance(seeds);
    }
    if (draws > 0) {
        const unsigned lanes = (1u << draws) - 1;
        faces += __builtin_popcount(Lanes::Reaching(seeds, threshold.atLeastFace[0], lanes));
    }
    return faces;
}
