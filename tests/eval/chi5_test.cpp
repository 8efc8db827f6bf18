#include "eval/chi5.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/error.h"
#include "platform/extended_exp.h"
#include "platform/messages.h"
#include "tests/support/error_of.h"

namespace {

// pi rounded to the 64 bits of the extended significand.
constexpr Extended kPi = ext::FromBits(false, 0x4000, 0xC90FDAA22168C235u);

TEST(Chi5Density, MatchesTheLawsValues) {
    const struct {
        double x;
        double density;
        double tolerance;
    } table[] = {{0, 0, 0},
                 {1, 0.0806569, 1e-7},
                 {3, 0.1541803, 1e-7},
                 {5, 0.1220415, 1e-7},
                 {10, 0.0283346, 1e-7},
                 {20, 0.00054, 5e-6}};
    for (const auto& row : table) {
        EXPECT_NEAR(static_cast<double>(Chi5Density(row.x)), row.density, row.tolerance)
            << "x = " << row.x;
    }
}

// The twelve-digit constant, not the exact 1/(3 sqrt(2 pi)), scales every
// value; at x = 4 all other factors are exact.
TEST(Chi5Density, UsesTheTwelveDigitNorm) {
    EXPECT_EQ(Chi5Density(4), 8 * Chi5Norm * ext::Exp(-2));
    EXPECT_NE(Chi5Norm, 1 / (3 * ext::Sqrt(2 * kPi)));
}

TEST(Chi5Density, NegativeXIsAnInvalidOperation) {
    EXPECT_EQ(ErrorOf([&] { Chi5Density(-1); }), msg::kInvalidOperation);
}

TEST(Chi5Integral, OverTheWholeRangeComesCloseToOne) {
    // The law gives 0.99875 up to 20; the left sum adds about h/2 f(0..20).
    EXPECT_NEAR(Chi5Integral(0, 20), 0.99875, 1e-4);
}

TEST(Chi5Integral, IntervalsWithoutAUsableStepGiveZero) {
    const struct {
        const char* name;
        double lower;
        double upper;
    } table[] = {{"upper below lower", 5, 3},
                 {"upper equals lower", 2, 2},
                 {"step rounds to zero", 0, 5e-324},
                 {"step below the last place of x", 1e20, 1e20 + 1e6}};
    for (const auto& row : table) {
        EXPECT_EQ(Chi5Integral(row.lower, row.upper), 0.0) << row.name;
    }
}

TEST(Chi5DistributionPoints, UpToTwentyGivesOneHundredPoints) {
    const std::vector<DistributionPoint> points = Chi5DistributionPoints(20);
    ASSERT_EQ(points.size(), 100u);
    EXPECT_EQ(points.front().F, 0.2);
    EXPECT_EQ(points[24].F, 5.0000000000000018);
    EXPECT_NEAR(points[24].A, 0.58457, 5e-6);
    EXPECT_EQ(points.back().F, 19.99999999999996);
    EXPECT_NEAR(points.back().A, 0.99936, 5e-6);
    for (size_t k = 1; k < points.size(); ++k) {
        EXPECT_GT(points[k].F, points[k - 1].F);
        EXPECT_GT(points[k].A, points[k - 1].A);
    }
}

TEST(Chi5DistributionPoints, UpToFifteenGivesNinetyNinePoints) {
    const std::vector<DistributionPoint> points = Chi5DistributionPoints(15);
    ASSERT_EQ(points.size(), 99u);
    EXPECT_NEAR(points.back().F, 14.85, 1e-12);
}

TEST(Chi5DistributionPoints, NoPointsWithoutAPositiveStep) {
    for (const double xmax : {-1.0, -20.0, 0.0, 1e-323}) {
        EXPECT_TRUE(Chi5DistributionPoints(xmax).empty()) << "xmax = " << xmax;
    }
}

// How many terms the rectangle sum over [lower, upper] adds: the running x
// starts at lower and moves by h, each step in extended precision and then
// held as a double, until it passes upper.
int TermCount(double lower, double upper) {
    const double h = static_cast<double>((static_cast<Extended>(upper) - lower) * ext::Ratio(1, 1000));
    int terms = 0;
    for (double x = lower; x <= upper; x = static_cast<double>(static_cast<Extended>(x) + h)) {
        ++terms;
    }
    return terms;
}

TEST(Chi5DistributionPoints, UpToTwentySeventyNineIntegralsIncludeTheirEndTerm) {
    const double step = static_cast<double>(20 * ext::Ratio(1, 100));
    int withEndTerm = 0;
    for (const DistributionPoint& point : Chi5DistributionPoints(20)) {
        const double lower = static_cast<double>(static_cast<Extended>(point.F) - step);
        const int terms = TermCount(lower, point.F);
        ASSERT_TRUE(terms == 1000 || terms == 1001) << terms;
        withEndTerm += terms == 1001;
    }
    EXPECT_EQ(withEndTerm, 79);
}

}  // namespace
