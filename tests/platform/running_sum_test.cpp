#include "platform/running_sum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/checked_math.h"
#include "platform/error.h"
#include "platform/messages.h"

namespace {

// The sum as the tick loop forms it, one addition after the other: the
// values up to the first above `limit`, or up to the value after which the
// sum stops growing or a step raises.
struct PlainSum {
    std::vector<double> values;
    RunningSum::Next after = RunningSum::Next::more;
    std::string fault;
};

PlainSum AddUp(double start, double step, double limit, size_t atMost) {
    PlainSum sum;
    double x = start;
    while (x <= limit && sum.values.size() < atMost) {
        sum.values.push_back(x);
        double next = 0;
        try {
            next = fp::ToDouble(static_cast<Extended>(x) + step);
        } catch (const KubelnError& error) {
            sum.after = RunningSum::Next::fault;
            sum.fault = error.Message();
            return sum;
        }
        if (!(next > x)) {
            sum.after = RunningSum::Next::stalled;
            return sum;
        }
        x = next;
    }
    return sum;
}

void ExpectSame(double start, double step, double limit) {
    SCOPED_TRACE(testing::Message()
                 << std::hexfloat << "start " << start << " step " << step << " limit " << limit);
    const PlainSum plain = AddUp(start, step, limit, 3'000'000);
    ASSERT_LT(plain.values.size(), 3'000'000u) << "too long a case for the plain sum";
    RunningSum sum(start, step);
    sum.ExtendPast(limit);
    ASSERT_EQ(sum.Known(), static_cast<int64_t>(plain.values.size()));
    EXPECT_EQ(sum.After(), plain.after);
    EXPECT_EQ(sum.Fault(), plain.fault);
    for (size_t k = 0; k < plain.values.size(); ++k) {
        ASSERT_EQ(sum.At(static_cast<int64_t>(k)), plain.values[k]) << "value " << k;
    }
}

TEST(RunningSum, MatchesTheAdditionsOneByOne) {
    struct Case {
        double start, step, limit;
    };
    const double ulpOf1 = std::nextafter(1.0, 2.0) - 1.0;
    const Case cases[] = {
        {0, 1, 100000},
        {-50000, 1, 50000},
        {0, 0.1, 1000},
        {-1e-9, 1.3e-15, 1e-9},                      // across zero, through many binades
        {1e6, 1e-5, 1e6 + 1},                        // a step of few units of the last place
        {1, ulpOf1 / 2, 2},                          // every sum a tie: stalls at once
        {1 + ulpOf1, ulpOf1 / 2, 2},                 // a tie from an odd significand first
        {1, ulpOf1 * 1.5, 1 + 3000 * ulpOf1},        // ties to even, 1.5 units each
        {1, ulpOf1 * 0.5000001, 1 + 3000 * ulpOf1},  // just above half a unit
        {-1, ulpOf1 * 0.75, -1 + 3000 * ulpOf1},     // towards zero, the grid gets finer
        {4.9e-324, 4.9e-324, 1e-320},                // subnormals
        {0, 4.9e-324, 1e-317},                       // two million of them
        {-1e-317, 1e-320, 1e-317},                   // subnormals across zero
        {-3e-308, 1e-310, 3e-308},                   // lowest binades, subnormals
        {0, 1e-300, 1e-296},                         // stalls where the spacing passes 2e-300
        {-1.7e308, 1e307, 1.7e308},                  // steps until none goes on
        {1.7e308, 1e307, DBL_MAX},                   // overflow of the first step
        {0, 3, 1e5},
        {1e15, 0.3, 1e15 + 1000},
        {-1e-3, 1e-9, 1e-3},
        {0, -0.1, 1},           // a negative step: the start, then a stall
        {-1.7e308, -1e307, 0},  // ... or the overflow of its first step
    };
    for (const Case& c : cases) ExpectSame(c.start, c.step, c.limit);
}

TEST(RunningSum, MatchesOnRandomStartsAndSteps) {
    std::mt19937_64 random(20261216);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_int_distribution<int> exponent(-60, 60);
    for (int i = 0; i < 300; ++i) {
        const double start = std::ldexp(unit(random), exponent(random));
        const double step = std::ldexp(std::fabs(unit(random)), exponent(random));
        // Up to some 10^5 steps, or to where the sum stalls.
        const double limit = start + step * std::ldexp(std::fabs(unit(random)), 16);
        ExpectSame(start, step, limit);
    }
}

// A step on the subnormals' grid takes some 10^12 values or more to where it
// stalls, through all the subnormals and up the binades where it still
// moves the sum. They are kept in a few stretches per binade, not one per
// value, and each agrees with the additions one by one from there.
TEST(RunningSum, KeepsASubnormalStepInFewStretches) {
    for (const double step : {4.9e-324, 1e-320, 1e-315, 1e-310}) {
        for (const double start : {0.0, -1e-318}) {
            SCOPED_TRACE(testing::Message() << "step " << step << " start " << start);
            RunningSum sum(start, step);
            sum.ExtendPast(20);
            ASSERT_EQ(sum.After(), RunningSum::Next::stalled);
            EXPECT_LT(sum.StretchCount(), 200u);
            const double last = sum.At(sum.Known() - 1);
            EXPECT_EQ(fp::ToDouble(static_cast<Extended>(last) + step), last);
            for (int64_t k = 1; k < sum.Known(); k = k * 3 + 1) {
                double x = sum.At(k - 1);
                for (int64_t i = k; i < std::min(k + 100, sum.Known()); ++i) {
                    x = fp::ToDouble(static_cast<Extended>(x) + step);
                    ASSERT_EQ(sum.At(i), x) << "value " << i;
                }
            }
        }
    }
    // The smallest step covers the grid below 2^-1021 unit by unit; from
    // there the spacing is two units, and every sum a tie that stays put.
    RunningSum smallest(0, 4.9e-324);
    smallest.ExtendPast(20);
    ASSERT_EQ(smallest.Known(), (int64_t{1} << 53) + 1);
    EXPECT_EQ(smallest.At(12345), 12345 * 4.9e-324);
    EXPECT_EQ(smallest.At(int64_t{1} << 53), 0x1p-1021);
}

// A distance sum is taken on for a given number of values, also past where
// it stops growing, and stops at a step that raises.
TEST(RunningSum, ExtendsToACountAndHoldsAStalledValue) {
    RunningSum stalled(1e20, 1);
    stalled.ExtendTo(1000);
    ASSERT_GE(stalled.Known(), 1000);
    EXPECT_EQ(stalled.At(999), 1e20);

    // Extended one value at a time, as the sum polygon asks for its levels.
    RunningSum growing(0, 0.1);
    double x = 0;
    for (int64_t k = 0; k < 5000; ++k) {
        growing.Require(k + 1);
        ASSERT_EQ(growing.At(k), x) << k;
        x = fp::ToDouble(static_cast<Extended>(x) + 0.1);
    }

    RunningSum overflowing(1e308, 3e307);
    overflowing.ExtendTo(100);
    EXPECT_EQ(overflowing.Known(), 3);  // 1e308, 1.3e308, 1.6e308
    EXPECT_EQ(overflowing.After(), RunningSum::Next::fault);
    EXPECT_EQ(overflowing.Fault(), msg::kOverflow);
    // Values up to the fault are there; one past it raises the step's error.
    overflowing.Require(3);
    try {
        overflowing.Require(4);
        ADD_FAILURE() << "no error for the value after the overflow";
    } catch (const KubelnError& error) {
        EXPECT_EQ(error.Message(), msg::kOverflow);
    }
}

// The levels of the cumulative curves: 1/n in extended precision added to a
// double level, rising from 1/n for the step curve, falling from 1 for the
// F1=F2 staircase; n may be negative. Same bits, the sign of zero included.
TEST(RunningSum, MatchesTheLevelsOfTheCurvesStepByStep) {
    for (const int32_t n : {1, 3, 7, 300, 1000, 999983, -300, -1}) {
        const Extended share = ext::Ratio(1, n);
        for (const bool falling : {false, true}) {
            SCOPED_TRACE(testing::Message() << "n " << n << (falling ? " falling" : " rising"));
            const Extended step = falling ? -share : share;
            double level = falling ? 1.0 : fp::ToDouble(share);
            RunningSum sum(level, step);
            sum.ExtendTo(1'100'000);
            ASSERT_GE(sum.Known(), 1'100'000);
            for (int64_t k = 0; k < 1'100'000; ++k) {
                const double known = sum.At(k);
                ASSERT_EQ(std::memcmp(&known, &level, sizeof level), 0)
                    << "level " << k << ": " << known << " instead of " << level;
                level = fp::ToDouble(level + step);
            }
        }
    }
}

}  // namespace
