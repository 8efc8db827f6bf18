/*
 * Replays a stored curve when xmax has the same bits as before; otherwise computes it, forwarding
 * each sample while collecting a copy. Both public methods share one helper and differ only in
 * store and sampler.
 */
#include "eval/chi5_curves.h"

#include "platform/bit_cast.h"
#include "platform/checked_math.h"

namespace {

// Visits the samples kept for xmax, or samples afresh with `sample`, visiting
// each as it comes; the samples are kept only once all of them came.
template <typename Sample, typename Sampling>
void VisitKept(auto& kept, double xmax, Sampling sample,
               const std::function<void(const Sample&)>& visit) {
    // Comparing bits keeps 0.0 and -0.0 apart and lets a NaN match itself.
    const auto bits = BitCast<uint64_t>(xmax);
    if (kept.xmaxBits == bits) {
        for (const Sample& known : kept.samples) visit(known);
        return;
    }
    // The key goes first, so an exception from sample or visit cannot leave it matching an
    // incomplete curve.
    kept.xmaxBits.reset();
    kept.samples.clear();
    std::vector<Sample> samples;
    sample([&](const Sample& fresh) {
        samples.push_back(fresh);
        visit(fresh);
    });
    kept.samples = std::move(samples);
    kept.xmaxBits = bits;
}

}  // namespace

void Chi5Curves::VisitDistributionPoints(
    double xmax, const std::function<void(const DistributionPoint&)>& visit) {
    VisitKept<DistributionPoint>(
        distribution_, xmax, [xmax](const auto& each) { ForEachChi5DistributionPoint(xmax, each); },
        visit);
}

void Chi5Curves::VisitDensitySamples(double xmax,
                                     const std::function<void(const DensitySample&)>& visit) {
    VisitKept<DensitySample>(
        density_, xmax,
        [xmax](const auto& each) {
            // With xmax = 0 the step is 0, so not even x = 0 is visited.
            ForEachChi5Sample(0, Chi5SamplingStep(xmax), xmax, [&each](double x) {
                each(DensitySample{x, fp::ToDouble(Chi5Density(x))});
            });
        },
        visit);
}
