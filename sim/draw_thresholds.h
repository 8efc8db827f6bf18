#pragma once

#include <array>
#include <cstdint>

#include "sim/random_source.h"

// RandomInt(range) is the upper half of range * seed, so it is at least d
// exactly when the new seed is at least ceil(d * 2^32 / range). The faces of
// both dice grow with the draw, so "the face is at least k" is one unsigned
// comparison of the seed: no multiplication is needed to count faces. Vector
// code counts, for k = 1..6, how many seeds reach each threshold.
struct DrawThresholds {
    // atLeastFace[k - 1]: the smallest seed whose throw shows a face >= k.
    std::array<uint32_t, 6> atLeastFace;
};

namespace draw_thresholds_detail {

template <int32_t kRange, int32_t (*face)(int32_t)>
constexpr DrawThresholds Of() {
    DrawThresholds thresholds{};
    for (int32_t k = 1; k <= 6; ++k) {
        int32_t draw = 0;
        while (face(draw) < k) ++draw;
        const uint64_t scaled = (uint64_t{static_cast<uint32_t>(draw)} << 32) + kRange - 1;
        thresholds.atLeastFace[k - 1] = static_cast<uint32_t>(scaled / kRange);
    }
    return thresholds;
}

}  // namespace draw_thresholds_detail

inline constexpr DrawThresholds kIdealDieThresholds =
    draw_thresholds_detail::Of<RandomSource::kIdealRange, RandomSource::IdealFace>();
inline constexpr DrawThresholds kLoadedDieThresholds =
    draw_thresholds_detail::Of<RandomSource::kLoadedRange, RandomSource::LoadedFace>();
