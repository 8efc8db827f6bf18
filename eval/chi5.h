#pragma once

#include <functional>
#include <vector>

#include "platform/checked_math.h"

// The chi-square law with five degrees of freedom.
inline constexpr Extended Chi5Norm = ext::Ratio(132980760134, 1000000000000);

Extended Chi5Density(double x);
double Chi5Integral(double lower, double upper);

struct DistributionPoint {
    double F;
    double A;
};

// The sampling of the law's curves over [0, xmax]: the step is xmax / 100,
// held as a double.
double Chi5SamplingStep(double xmax);

// Calls visit(x) for x = first, first + step, ... while x <= xmax, each x held
// as a double; nothing for a step that is not positive. With first between 0
// and step, a positive step always moves x: x stays within about 101 steps,
// so the step is never below x's last place, and the walk ends.
template <typename Visit>
void ForEachChi5Sample(double first, double step, double xmax, Visit visit) {
    if (!(step > 0)) return;
    for (double x = first; x <= xmax; x = fp::ToDouble(static_cast<Extended>(x) + step)) {
        visit(x);
    }
}

// Points (F, A) at F = s, 2s, ... while F <= xmax, s = Chi5SamplingStep(xmax),
// A adding up the integrals over [F - s, F]. xmax = 0, a negative xmax, or an
// xmax so small that s rounds to 0 gives no points.
std::vector<DistributionPoint> Chi5DistributionPoints(double xmax);

// The same points, each given to visit(point) as soon as it is computed: a
// step that overflows part-way raises after the points before it were
// visited, as a curve drawn point by point has drawn them.
void ForEachChi5DistributionPoint(double xmax,
                                  const std::function<void(const DistributionPoint&)>& visit);
