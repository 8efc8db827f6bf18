#include "eval/chi5_curves.h"

#include "platform/bit_cast.h"
#include "platform/checked_math.h"

namespace {

// Gives the kept samples for xmax, computing them with `compute` when they
// were kept for another xmax, or not at all; a computation that raises keeps
// nothing.
template <typename Kept, typename Compute>
const auto& KeptFor(Kept& kept, double xmax, Compute compute) {
    const auto bits = BitCast<uint64_t>(xmax);
    if (kept.xmaxBits != bits) {
        kept.xmaxBits.reset();
        kept.samples = compute();
        kept.xmaxBits = bits;
    }
    return kept.samples;
}

}  // namespace

const std::vector<DistributionPoint>& Chi5Curves::DistributionPoints(double xmax) {
    return KeptFor(distribution_, xmax, [xmax] { return Chi5DistributionPoints(xmax); });
}

const std::vector<Chi5Curves::DensitySample>& Chi5Curves::DensitySamples(double xmax) {
    return KeptFor(density_, xmax, [xmax] {
        std::vector<DensitySample> samples;
        ForEachChi5Sample(0, Chi5SamplingStep(xmax), xmax, [&samples](double x) {
            samples.push_back({x, fp::ToDouble(Chi5Density(x))});
        });
        return samples;
    });
}
