#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "eval/chi5.h"

// The law's curves as the plots sample them: the points of the distribution
// function and the density at x = 0, s, 2s, ... up to xmax (s = xmax / 100,
// the density held as a double). They depend on xmax alone, and the
// distribution takes some hundred thousand evaluations of the density. The
// last complete curve of each is kept and given out again while xmax keeps
// the same value, bit for bit: a resize or a zoom that keeps xmax redraws
// without integrating anew.
//
// A curve is given out sample by sample, each as soon as it is computed, so
// that a plot draws it point by point: a sampling that overflows part-way
// raises after the samples before it were visited, and a visit that raises
// stops the sampling. Either way the curve is incomplete and nothing is kept.
class Chi5Curves {
  public:
    struct DensitySample {
        double x;
        double density;
    };

    void VisitDistributionPoints(double xmax,
                                 const std::function<void(const DistributionPoint&)>& visit);
    void VisitDensitySamples(double xmax, const std::function<void(const DensitySample&)>& visit);

  private:
    template <typename Sample>
    struct Kept {
        std::optional<uint64_t> xmaxBits;
        std::vector<Sample> samples;
    };

    Kept<DistributionPoint> distribution_;
    Kept<DensitySample> density_;
};
