#include "eval/class_frequencies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "platform/error.h"
#include "platform/messages.h"
#include "tests/eval/class_walk_reference.h"
#include "tests/support/error_of.h"
#include "tests/support/value_list.h"

namespace {

struct BuildCase {
    std::string name;
    std::vector<double> values;
    double w;
    int32_t n;
    double maxValue;
    int32_t roundedTop;
    int32_t classCount;
    std::vector<double> freq;  // empty: all zero
};

void PrintTo(const BuildCase& c, std::ostream* os) { *os << c.name; }

class BuildTable : public testing::TestWithParam<BuildCase> {};

TEST_P(BuildTable, GivesTopClassCountAndFrequencies) {
    const BuildCase& c = GetParam();
    const ValueList list(c.values);
    // Ascending lists both ways: value by value and by bisection.
    const bool ascends = std::is_sorted(c.values.begin(), c.values.end());
    for (const bool ascending : {false, ascends}) {
        const ClassFrequencies result = BuildClassFrequencies(list.Values(), c.w, c.n, ascending);
        EXPECT_EQ(result.classWidth, c.w);
        EXPECT_EQ(result.experiments, c.n);
        EXPECT_EQ(result.maxValue, c.maxValue);
        EXPECT_EQ(result.roundedTop, c.roundedTop);
        EXPECT_EQ(result.classCount, c.classCount);
        const std::vector<double> expected =
            c.freq.empty() ? std::vector<double>(c.classCount, 0.0) : c.freq;
        EXPECT_EQ(AllFrequencies(result), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    ClassFrequencies, BuildTable,
    testing::Values(
        // The last node (7.9) is neither the maximum nor counted; 3.5 rounds
        // to the even 4; 1.0 and 2.0 sit on upper bounds and go one class up.
        BuildCase{
            "LastNodeLeftOut", {0.4, 1.0, 2.0, 2.5, 7.9}, 1, 4, 2.5, 4, 5, {0.25, 0.25, 0.5, 0, 0}},
        BuildCase{"HalfRoundsToEven", {1.5, 9}, 1, 1, 1.5, 2, 3, {0, 1, 0}},
        BuildCase{"ThreeValues", {1, 2, 3}, 1, 2, 2, 3, 4, {0, 0.5, 0.5, 0}},
        // 10 / 0.1 lies just below 100 in extended precision.
        BuildCase{"TenthWidth", {9.7}, 0.1, 7, 9.7, 10, 100, {}},
        // Nothing is counted, so n = 0 divides nothing.
        BuildCase{"OneNodeWithNoExperiments", {3.7}, 1, 0, 3.7, 5, 6, {}},
        BuildCase{"EmptyList", {}, 1, 300, 0, 1, 2, {}},
        BuildCase{"EmptyListNarrow", {}, 0.3, 300, 0, 0, 1, {}},
        // Values of a run with a negative N are negative: the top is below 0
        // and no class exists.
        BuildCase{"NegativeTopNoClass", {-100, -100, -100}, 1, 2, -100, -99, 0, {}},
        BuildCase{"UnsortedMaximum",
                  {3.2, 0.5, 1.1, 0.2},
                  1,
                  3,
                  3.2,
                  4,
                  5,
                  {1.0 / 3, 1.0 / 3, 0, 1.0 / 3, 0}}),
    [](const testing::TestParamInfo<BuildCase>& info) { return info.param.name; });

// The upper class bounds b_1 = w, b_(j+1) = b_j + w, held as doubles.
std::vector<double> RunningBounds(double w, size_t count) {
    std::vector<double> bounds;
    double bound = w;
    while (bounds.size() < count) {
        bounds.push_back(bound);
        bound = static_cast<double>(static_cast<Extended>(bound) + w);
    }
    return bounds;
}

// With w = 0.1 and vmax = 10.3 the last class ends just below 10: values
// from there on are counted nowhere, the value on b_K included.
TEST(ClassFrequencies, ValuesFromTheLastUpperBoundOnAreCountedNowhere) {
    const std::vector<double> bounds = RunningBounds(0.1, 100);
    const double lastBound = bounds.back();
    ASSERT_LT(lastBound, 10.0);
    const double insideLastClass = (bounds[98] + lastBound) / 2;
    const ValueList list({insideLastClass, lastBound, 10.0, 10.3, 50});
    const ClassFrequencies result = BuildClassFrequencies(list.Values(), 0.1, 4);
    ASSERT_EQ(result.roundedTop, 10);
    ASSERT_EQ(result.classCount, 100);
    EXPECT_EQ(result.Frequency(99), 0.25);
    double sum = 0;
    for (double f : AllFrequencies(result)) sum += f;
    EXPECT_EQ(sum, 0.25);
}

struct ErrorCase {
    std::string name;
    std::vector<double> values;
    double w;
    int32_t n;
    std::string message;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class BuildErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(BuildErrors, RaiseTheirMessage) {
    const ErrorCase& c = GetParam();
    const ValueList list(c.values);
    EXPECT_EQ(ErrorOf([&] { BuildClassFrequencies(list.Values(), c.w, c.n); }), c.message);
}

INSTANTIATE_TEST_SUITE_P(
    ClassFrequencies, BuildErrors,
    testing::Values(
        ErrorCase{"ZeroWidth", {2.6, 3, 4}, 0, 2, msg::kDivisionByZero},
        ErrorCase{"ZeroWidthZeroTop", {0.3, 0.4, 9}, 0, 2, msg::kInvalidOperation},
        ErrorCase{"ZeroWidthEmptyList", {}, 0, 2, msg::kInvalidOperation},
        ErrorCase{"NoExperimentsWithACountedValue", {1, 2}, 1, 0, msg::kDivisionByZero},
        ErrorCase{"NegativeWidth", {1, 2, 3}, -1, 2, msg::kClassWidthNotPositive},
        ErrorCase{"NegativeWidthBelowTop", {30, 40}, -0.1, 2, msg::kClassWidthNotPositive},
        ErrorCase{"NaNWidth", {1, 2}, std::nan(""), 2, msg::kClassWidthNotPositive},
        // K would be 10000001.
        ErrorCase{"OneClassTooMany", {9999999, 1e9}, 1, 2, msg::TooManyClasses(kMaxClassCount)},
        // K far beyond 32 bits: the limit speaks before the truncation fails.
        ErrorCase{"WidthFarTooSmall", {20, 21}, 1e-12, 2, msg::TooManyClasses(kMaxClassCount)},
        ErrorCase{"SmallestWidth", {20, 21}, 5e-324, 2, msg::TooManyClasses(kMaxClassCount)},
        // vmax + w beyond 32 bits cannot be rounded.
        ErrorCase{"TopBeyond32Bits", {3e9, 4e9}, 1, 2, msg::kInvalidOperation}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

TEST(ClassFrequencies, AllowsExactlyTheLargestClassCount) {
    const ValueList list({9999998, 1e9});
    const ClassFrequencies result = BuildClassFrequencies(list.Values(), 1, 1);
    EXPECT_EQ(result.classCount, kMaxClassCount);
    EXPECT_EQ(result.counted, (std::vector<CountedClass>{{kMaxClassCount - 2, 1.0}}));
}

// Sorted values that crowd the class bounds (on them, one place either side,
// and either side of the extended lower bound b_j - w), plus random ones.
std::vector<double> ValuesAroundBounds(double w, double top, std::mt19937_64& random) {
    std::vector<double> values;
    for (const double bound : RunningBounds(w, static_cast<size_t>(top / w) + 2)) {
        const double lower = static_cast<double>(static_cast<Extended>(bound) - w);
        values.insert(values.end(),
                      {bound, std::nextafter(bound, 0.0), std::nextafter(bound, 2 * top), lower,
                       std::nextafter(lower, 0.0), std::nextafter(lower, 2 * top)});
    }
    std::uniform_real_distribution<double> uniform(0, top + w);
    for (int i = 0; i < 2000; ++i) values.push_back(uniform(random));
    std::sort(values.begin(), values.end());
    return values;
}

// How many classes hold v, by the definition of class j.
int ClassesHolding(double v, double w, const std::vector<double>& bounds) {
    int holding = 0;
    for (const double bound : bounds) {
        holding += static_cast<Extended>(bound) - w <= v && v < bound;
    }
    return holding;
}

TEST(ClassFrequencies, OneWalkMatchesOneWalkPerClassBitForBit) {
    std::mt19937_64 random(20240611);
    int inTwoClasses = 0;
    int inNoClass = 0;
    const struct {
        double w;
        double top;
    } widths[] = {{1, 25}, {0.7, 25}, {0.3, 17}, {0.1, 20.3}, {0.25, 9}, {1e-3, 4.1}};
    for (const auto& [w, top] : widths) {
        SCOPED_TRACE("w = " + std::to_string(w));
        const std::vector<double> values = ValuesAroundBounds(w, top, random);
        const ValueList list(values);
        // The list's own n, and n whose 1/n sums grow past 1 or fall below 0;
        // each counted value by value and, as the values ascend, by
        // bisection from class to class.
        for (const int32_t n : {static_cast<int32_t>(values.size() - 1), 7, -3}) {
            const ClassFrequencies walked = BuildClassFrequencies(list.Values(), w, n);
            const ClassFrequencies bisected = BuildClassFrequencies(list.Values(), w, n, true);
            EXPECT_EQ(bisected.maxValue, walked.maxValue);
            EXPECT_EQ(bisected.classCount, walked.classCount);
            for (const ClassFrequencies* result : {&walked, &bisected}) {
                EXPECT_EQ(AllFrequencies(*result),
                          ClassFrequenciesByClassWalks(list.Values(), w, n, result->classCount))
                    << "n = " << n << (result == &bisected ? ", ascending" : "");
            }
        }
        const auto n = static_cast<int32_t>(values.size() - 1);
        const ClassFrequencies result = BuildClassFrequencies(list.Values(), w, n);
        const std::vector<double> bounds = RunningBounds(w, result.classCount);
        for (size_t i = 0; i + 1 < values.size(); ++i) {
            const int holding = ClassesHolding(values[i], w, bounds);
            inTwoClasses += holding == 2;
            inNoClass += holding == 0 && values[i] < bounds.back();
        }
    }
    EXPECT_GT(inTwoClasses, 0);
    EXPECT_GT(inNoClass, 0);
}

TEST(ClassFrequencies, OneWalkMatchesOnUnsortedValues) {
    std::mt19937_64 random(7);
    std::vector<double> values = ValuesAroundBounds(0.3, 12, random);
    std::shuffle(values.begin(), values.end(), random);
    const ValueList list(values);
    const ClassFrequencies result = BuildClassFrequencies(list.Values(), 0.3, 301);
    EXPECT_EQ(AllFrequencies(result),
              ClassFrequenciesByClassWalks(list.Values(), 0.3, 301, result.classCount));
}

// Tens of thousands of hits in one class: 1/n is added that many times, each
// sum held as a double, through several binades.
TEST(ClassFrequencies, ManyHitsInOneClassAddUpAsOneByOne) {
    std::vector<double> values(100'001, 1.5);
    std::fill(values.begin() + 60'000, values.end(), 2.25);
    const ValueList list(values);
    for (const int32_t n : {100'000, 7, -3}) {
        for (const bool ascending : {false, true}) {
            const ClassFrequencies result = BuildClassFrequencies(list.Values(), 1, n, ascending);
            EXPECT_EQ(AllFrequencies(result),
                      ClassFrequenciesByClassWalks(list.Values(), 1, n, result.classCount))
                << "n = " << n;
        }
    }
}

}  // namespace
