#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "eval/chi5.h"

// The law's curves as the plots sample them: the points of the distribution
// function and the density at x = 0, s, 2s, ... up to xmax (s = xmax / 100,
// the density held as a double). They depend on xmax alone, and the
// distribution takes some hundred thousand evaluations of the density. The
// last result of each is kept and given out again while xmax keeps the same
// value, bit for bit: a resize or a zoom that keeps xmax redraws without
// integrating anew.
class Chi5Curves {
  public:
    struct DensitySample {
        double x;
        double density;
    };

    const std::vector<DistributionPoint>& DistributionPoints(double xmax);
    const std::vector<DensitySample>& DensitySamples(double xmax);

  private:
    template <typename Sample>
    struct Kept {
        std::optional<uint64_t> xmaxBits;
        std::vector<Sample> samples;
    };

    Kept<DistributionPoint> distribution_;
    Kept<DensitySample> density_;
};
