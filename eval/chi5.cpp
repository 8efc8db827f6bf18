#include "eval/chi5.h"


#include "platform/checked_math.h"
#include "platform/extended_exp.h"

namespace {
constexpr Extended kIntegrationFraction = ext::Ratio(1, 1000);
constexpr Extended kSamplingFraction = ext::Ratio(1, 100);
constexpr Extended kExponentFactor = 0.5;
}  // namespace

Extended Chi5Density(double x) {
    const Extended scaled = fp::Sqrt(x) * Chi5Norm * x;
    return scaled * ext::Exp(-static_cast<Extended>(x) * kExponentFactor);
}

// Left rectangle sum with 1000 steps of h; the end term at x = upper is
// included when the running x has not passed upper. A step that is 0
// (upper = lower, or an interval too small to divide) or too small to move
// the running x would never pass upper: the integral is then 0.
double Chi5Integral(double lower, double upper) {
    const double h = fp::ToDouble((static_cast<Extended>(upper) - lower) * kIntegrationFraction);
    if (!(h > 0)) return 0.0;
    double sum = 0.0;
    double x = lower;
    while (x <= upper) {
        sum = fp::ToDouble(Chi5Density(x) * h + sum);
        const double next = fp::ToDouble(static_cast<Extended>(x) + h);
        if (next == x) return 0.0;
        x = next;
    }
    return sum;
}

double Chi5SamplingStep(double xmax) {
    return fp::ToDouble(static_cast<Extended>(xmax) * kSamplingFraction);
}

std::vector<DistributionPoint> Chi5DistributionPoints(double xmax) {
    std::vector<DistributionPoint> points;
    ForEachChi5DistributionPoint(
        xmax, [&points](const DistributionPoint& point) { points.push_back(point); });
    return points;
}

void ForEachChi5DistributionPoint(double xmax,
                                  const std::function<void(const DistributionPoint&)>& visit) {
    const double s = Chi5SamplingStep(xmax);
    double A = 0.0;
    ForEachChi5Sample(s, s, xmax, [&](double F) {
        const double lower = fp::ToDouble(static_cast<Extended>(F) - s);
        A = fp::ToDouble(static_cast<Extended>(Chi5Integral(lower, F)) + A);
        visit({F, A});
    });
}
