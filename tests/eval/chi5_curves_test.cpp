#include "eval/chi5_curves.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/checked_math.h"
#include "platform/error.h"
#include "platform/messages.h"

namespace {

using DensitySample = Chi5Curves::DensitySample;

// The samples of a curve, and the error that stopped it part-way, if any.
template <typename Sample>
struct Curve {
    std::vector<Sample> samples;
    std::string error;
};

template <typename Sample, typename Sampling>
Curve<Sample> Collect(Sampling sampling) {
    Curve<Sample> curve;
    try {
        sampling([&curve](const Sample& sample) { curve.samples.push_back(sample); });
    } catch (const KubelnError& error) {
        curve.error = error.Message();
    }
    return curve;
}

// The loops as written, sample after sample, each step on its own.
Curve<DensitySample> PlainDensity(double xmax) {
    return Collect<DensitySample>([xmax](const auto& visit) {
        const double s = Chi5SamplingStep(xmax);
        if (!(s > 0)) return;
        for (double x = 0; x <= xmax; x = fp::ToDouble(static_cast<Extended>(x) + s)) {
            visit({x, fp::ToDouble(Chi5Density(x))});
        }
    });
}

Curve<DistributionPoint> PlainDistribution(double xmax) {
    return Collect<DistributionPoint>([xmax](const auto& visit) {
        const double s = Chi5SamplingStep(xmax);
        if (!(s > 0)) return;
        double A = 0;
        for (double F = s; F <= xmax; F = fp::ToDouble(static_cast<Extended>(F) + s)) {
            A = fp::ToDouble(Chi5Integral(fp::ToDouble(static_cast<Extended>(F) - s), F) +
                             static_cast<Extended>(A));
            visit({F, A});
        }
    });
}

Curve<DensitySample> KeptDensity(Chi5Curves& curves, double xmax) {
    return Collect<DensitySample>(
        [&](const auto& visit) { curves.VisitDensitySamples(xmax, visit); });
}

Curve<DistributionPoint> KeptDistribution(Chi5Curves& curves, double xmax) {
    return Collect<DistributionPoint>(
        [&](const auto& visit) { curves.VisitDistributionPoints(xmax, visit); });
}

void ExpectSame(const Curve<DensitySample>& kept, const Curve<DensitySample>& plain) {
    EXPECT_EQ(kept.error, plain.error);
    ASSERT_EQ(kept.samples.size(), plain.samples.size());
    for (size_t i = 0; i < kept.samples.size(); ++i) {
        EXPECT_EQ(kept.samples[i].x, plain.samples[i].x) << i;
        EXPECT_EQ(kept.samples[i].density, plain.samples[i].density) << i;
    }
}

void ExpectSame(const Curve<DistributionPoint>& kept, const Curve<DistributionPoint>& plain) {
    EXPECT_EQ(kept.error, plain.error);
    ASSERT_EQ(kept.samples.size(), plain.samples.size());
    for (size_t i = 0; i < kept.samples.size(); ++i) {
        EXPECT_EQ(kept.samples[i].F, plain.samples[i].F) << i;
        EXPECT_EQ(kept.samples[i].A, plain.samples[i].A) << i;
    }
}

// Whatever xmax came before, the curves are those of the xmax asked for, bit
// for bit, and stop where the loop stops; asked again for the same xmax, they
// come out the same.
TEST(Chi5Curves, AlwaysTheCurvesOfTheXmaxAskedFor) {
    Chi5Curves curves;
    // 1.78E308: the step after the last sample overflows.
    const double sequence[] = {20, 20, 15,   -3,     20,  1.78e308,           1.78e308,
                               20, 0,  -0.0, 1e-320, 7.5, 20.000000000000004, 1.78e308,
                               20};
    for (const double xmax : sequence) {
        SCOPED_TRACE(xmax);
        ExpectSame(KeptDistribution(curves, xmax), PlainDistribution(xmax));
        ExpectSame(KeptDensity(curves, xmax), PlainDensity(xmax));
    }
    EXPECT_EQ(KeptDistribution(curves, 20).samples.size(), 100u);
    EXPECT_EQ(KeptDensity(curves, 20).samples.size(), 101u);
}

// The overflow after the last sample comes after every sample was visited,
// every time the curve is asked for: a curve that failed is not kept.
TEST(Chi5Curves, ACurveThatOverflowsIsVisitedUpToTheOverflowAndNotKept) {
    Chi5Curves curves;
    for (int round = 0; round < 2; ++round) {
        const Curve<DensitySample> density = KeptDensity(curves, 1.78e308);
        EXPECT_EQ(density.error, msg::kOverflow);
        EXPECT_EQ(density.samples.size(), 101u);
        const Curve<DistributionPoint> distribution = KeptDistribution(curves, 1.78e308);
        EXPECT_EQ(distribution.error, msg::kOverflow);
        EXPECT_EQ(distribution.samples.size(), 100u);
    }
}

// A visit that raises, as the drawing of a point outside the pixel range
// does, stops the sampling there; the curve is not kept, and the next visit
// samples all of it.
TEST(Chi5Curves, AVisitThatRaisesStopsTheCurveAndKeepsNothing) {
    Chi5Curves curves;
    int visited = 0;
    const auto failAtTen = [&visited](const DensitySample&) {
        if (++visited == 10) throw KubelnError(msg::kInvalidOperation);
    };
    EXPECT_THROW(curves.VisitDensitySamples(20, failAtTen), KubelnError);
    EXPECT_EQ(visited, 10);
    ExpectSame(KeptDensity(curves, 20), PlainDensity(20));

    visited = 0;
    const auto failAtFive = [&visited](const DistributionPoint&) {
        if (++visited == 5) throw KubelnError(msg::kInvalidOperation);
    };
    EXPECT_THROW(curves.VisitDistributionPoints(20, failAtFive), KubelnError);
    EXPECT_EQ(visited, 5);
    ExpectSame(KeptDistribution(curves, 20), PlainDistribution(20));
}

}  // namespace
