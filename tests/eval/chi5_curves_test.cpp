#include "eval/chi5_curves.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/checked_math.h"

namespace {

// The density samples as a redraw took them before they were kept.
std::vector<Chi5Curves::DensitySample> FreshDensitySamples(double xmax) {
    std::vector<Chi5Curves::DensitySample> samples;
    ForEachChi5Sample(0, Chi5SamplingStep(xmax), xmax, [&](double x) {
        samples.push_back({x, fp::ToDouble(Chi5Density(x))});
    });
    return samples;
}

void ExpectSameSamples(const std::vector<Chi5Curves::DensitySample>& kept,
                       const std::vector<Chi5Curves::DensitySample>& fresh) {
    ASSERT_EQ(kept.size(), fresh.size());
    for (size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i].x, fresh[i].x) << i;
        EXPECT_EQ(kept[i].density, fresh[i].density) << i;
    }
}

void ExpectSamePoints(const std::vector<DistributionPoint>& kept,
                      const std::vector<DistributionPoint>& fresh) {
    ASSERT_EQ(kept.size(), fresh.size());
    for (size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i].F, fresh[i].F) << i;
        EXPECT_EQ(kept[i].A, fresh[i].A) << i;
    }
}

// Whatever xmax came before, the curves are those of the xmax asked for, bit
// for bit; asked again for the same xmax, the kept ones are given out.
TEST(Chi5Curves, AlwaysTheCurvesOfTheXmaxAskedFor) {
    Chi5Curves curves;
    const double sequence[] = {20, 20, 15, -3, 20, 0, -0.0, 1e-320, 7.5, 20.000000000000004, 20};
    for (const double xmax : sequence) {
        SCOPED_TRACE(xmax);
        ExpectSamePoints(curves.DistributionPoints(xmax), Chi5DistributionPoints(xmax));
        ExpectSameSamples(curves.DensitySamples(xmax), FreshDensitySamples(xmax));
    }
    const auto& points = curves.DistributionPoints(20);
    EXPECT_EQ(&curves.DistributionPoints(20), &points);
    EXPECT_EQ(points.size(), 100u);
    EXPECT_EQ(curves.DensitySamples(20).size(), 101u);
}

}  // namespace
