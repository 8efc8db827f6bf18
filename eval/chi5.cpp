#include "eval/chi5.h"

#include <cmath>

#include "platform/checked_math.h"

namespace {
constexpr long double kIntegrationFraction = 0.001L;
constexpr long double kSamplingFraction = 0.01L;
}  // namespace

long double Chi5Density(double x) {
    const long double root = fp::Sqrt(x);
    const long double scaled = root * Chi5Norm * static_cast<long double>(x);
    return scaled * std::exp(-static_cast<long double>(x) * 0.5L);
}

double Chi5Integral(double lower, double upper) {
    const double h = fp::ToDouble((static_cast<long double>(upper) - lower) * kIntegrationFraction);
    // A step of 0 (upper == lower, or an interval too small to divide) would
    // never move x past upper: the integral is then 0.
    if (!(h > 0)) return 0.0;
    double sum = 0.0;
    double x = lower;
    while (x <= upper) {
        sum = fp::ToDouble(Chi5Density(x) * h + sum);
        const double next = x + h;
        if (next == x) break;
        x = next;
    }
    return sum;
}

std::vector<DistributionPoint> Chi5DistributionPoints(double xmax) {
    std::vector<DistributionPoint> points;
    const double s = fp::ToDouble(static_cast<long double>(xmax) * kSamplingFraction);
    // xmax = 0 or a step too small to move F yields no points instead of a
    // loop that never ends.
    if (!(s > 0)) return points;
    double F = s;
    double A = 0.0;
    while (F <= xmax) {
        const double lower = fp::ToDouble(static_cast<long double>(F) - s);
        A = fp::ToDouble(static_cast<long double>(Chi5Integral(lower, F)) + A);
        points.push_back({F, A});
        const double next = F + s;
        if (next == F) break;
        F = next;
    }
    return points;
}
