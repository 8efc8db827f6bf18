#pragma once

#include <vector>

// The chi-square law with five degrees of freedom.
inline constexpr long double Chi5Norm = 0.132980760134L;

long double Chi5Density(double x);
double Chi5Integral(double lower, double upper);

struct DistributionPoint {
    double F;
    double A;
};

std::vector<DistributionPoint> Chi5DistributionPoints(double xmax);
