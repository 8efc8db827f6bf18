/*
 * Checks the values ComputeMeanAndSpread returns, the order it reports them in, and what has been
 * reported when an error stops it. Evaluate sends a list through BuildClassFrequencies and the
 * computation and gathers reports, error text and result for the tests to inspect. Small lists are
 * compared with hand-worked numbers, larger ones with ClassValuesOverEveryClass, which must agree
 * to the last bit. The parameterised cases use n = 0 and n = 1, where a division fails.
 */
#include "eval/mean_and_spread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/checked_math.h"
#include "platform/error.h"
#include "platform/messages.h"
#include "tests/eval/class_walk_reference.h"
#include "tests/support/error_of.h"
#include "tests/support/value_list.h"

namespace {

using Shown = std::vector<std::pair<MeanField, double>>;

// Builds the class frequencies as the command does, then computes the four
// values and records what was shown, in order, up to an error.
struct Evaluation {
    Shown shown;
    std::string error;
    MeanAndSpread result;
};

Evaluation Evaluate(const std::vector<double>& values, double w, int32_t n) {
    const ValueList list(values);
    // Stands outside ErrorOf: an error thrown while counting the classes would leave Evaluate
    // rather than end up in error.
    const ClassFrequencies classes = BuildClassFrequencies(list.Values(), w, n);
    Evaluation evaluation;
    evaluation.error = ErrorOf([&] {
        evaluation.result = ComputeMeanAndSpread(
            list.Values(), classes, n,
            [&](MeanField field, double value) { evaluation.shown.emplace_back(field, value); });
    });
    return evaluation;
}

TEST(MeanAndSpread, ThreeValuesShowAllFourInOrder) {
    const Evaluation e = Evaluate({1, 2, 3}, 1, 2);
    EXPECT_EQ(e.error, "");
    // The list mean is 6 / 2 = 3; the squared deviations 4, 1 and 0 over n - 1 = 1 give 5. The
    // classes leave out the last value, so 1 and 2 count 1/2 each at midpoints 1.5 and 2.5: mean
    // 2, spread 2 * 0.25 / 1 = 0.5.
    const Shown expected = {{MeanField::listMean, 3},
                            {MeanField::listSpread, 5},
                            {MeanField::classMean, 2},
                            {MeanField::classSpread, 0.5}};
    EXPECT_EQ(e.shown, expected);
    EXPECT_EQ(e.result.listMean, 3);
    EXPECT_EQ(e.result.listSpread, 5);
    EXPECT_EQ(e.result.classMean, 2);
    EXPECT_EQ(e.result.classSpread, 0.5);
}

TEST(MeanAndSpread, ListMeanDividesTheSumOfAllValuesByN) {
    const Evaluation e = Evaluate(std::vector<double>(301, 5.0), 1, 300);
    EXPECT_EQ(e.error, "");
    EXPECT_EQ(e.result.listMean, static_cast<double>(ext::Ratio(1505, 300)));
    // Every counted value lies in class [5, 6) with midpoint 5.5; 300 times
    // 1/300 adds up to 1 only up to rounding.
    EXPECT_NEAR(e.result.classMean, 5.5, 1e-13);
    EXPECT_NEAR(e.result.classSpread, 0, 1e-20);
}

// The class mean and spread summed over every class in turn, an empty one's
// too, with the running midpoint: the reference for the sums that visit only
// the classes holding values.
MeanAndSpread ClassValuesOverEveryClass(const ClassFrequencies& classes, int32_t n) {
    const double w = classes.classWidth;
    const std::vector<double> freq = AllFrequencies(classes);
    const auto sum = [&](auto term) {
        double total = 0.0;
        // Later midpoints come from adding w again and again, rounding each time; (k + 0.5) * w
        // can differ in the last bit, and the test allows no tolerance.
        double midpoint = fp::ToDouble(static_cast<Extended>(w) * 0.5);
        for (const double f : freq) {
            // An empty class adds a zero term, so leaving it out cannot change the total; its
            // midpoint step still has to be taken.
            total = fp::ToDouble(term(f, midpoint) + total);
            midpoint = fp::ToDouble(static_cast<Extended>(midpoint) + w);
        }
        return total;
    };
    MeanAndSpread result;
    result.classMean = sum([](double f, double m) { return static_cast<Extended>(f) * m; });
    const double d = sum([&result](double f, double m) {
        const Extended deviation = static_cast<Extended>(m) - result.classMean;
        return deviation * f * deviation;
    });
    // n is widened before the subtraction, which would overflow for the smallest int32_t.
    result.classSpread =
        fp::ToDouble(fp::Div(static_cast<Extended>(n) * d, static_cast<int64_t>(n) - 1));
    return result;
}

TEST(MeanAndSpread, ClassValuesAreThoseSummedOverEveryClass) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> spread(0, 20);
    std::vector<double> values(301);
    for (double& v : values) v = spread(random);
    std::sort(values.begin(), values.end());
    // With w = 1 the gap between 3 and 17.25 leaves classes 4 to 16 empty, and the ties put
    // several values in one class.
    std::vector<double> ties = {0.5, 0.5, 0.5, 3, 3, 17.25, 17.25, 40};
    for (const std::vector<double>* list : {&values, &ties}) {
        for (const double w : {1.0, 0.3, 7.0, 1e-3, 3e-5}) {
            // The first n equals the number of counted values; 2 makes the frequencies add up to
            // more than 1, and -7 turns them and n - 1 negative.
            for (const int32_t n : {static_cast<int32_t>(list->size()) - 1, 2, -7}) {
                SCOPED_TRACE(testing::Message()
                             << list->size() << " values, w " << w << ", n " << n);
                const Evaluation e = Evaluate(*list, w, n);
                ASSERT_EQ(e.error, "");
                const ValueList nodes(*list);
                const MeanAndSpread expected =
                    ClassValuesOverEveryClass(BuildClassFrequencies(nodes.Values(), w, n), n);
                EXPECT_EQ(e.result.classMean, expected.classMean);
                EXPECT_EQ(e.result.classSpread, expected.classSpread);
            }
        }
    }
}

TEST(MeanAndSpread, EmptyListGivesZeros) {
    const Evaluation e = Evaluate({}, 1, 300);
    EXPECT_EQ(e.error, "");
    const Shown expected = {{MeanField::listMean, 0},
                            {MeanField::listSpread, 0},
                            {MeanField::classMean, 0},
                            {MeanField::classSpread, 0}};
    EXPECT_EQ(e.shown, expected);
}

struct ErrorCase {
    std::string name;
    std::vector<double> values;
    int32_t n;
    Shown shownBefore;
    std::string message;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class MeanAndSpreadErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(MeanAndSpreadErrors, LeaveEarlierValuesShown) {
    const ErrorCase& c = GetParam();
    const Evaluation e = Evaluate(c.values, 1, c.n);
    EXPECT_EQ(e.error, c.message);
    EXPECT_EQ(e.shown, c.shownBefore);
}

// A nonzero sum over 0 reports division by zero, 0 / 0 an invalid operation. With n = 1 the mean
// still succeeds and the spread divides by n - 1 = 0: {1, 2} has squared deviations 4 + 1 = 5 to
// divide, {2} has 0.
INSTANTIATE_TEST_SUITE_P(
    MeanAndSpread, MeanAndSpreadErrors,
    testing::Values(
        ErrorCase{"NoExperimentsOneValue", {4}, 0, {}, msg::kDivisionByZero},
        ErrorCase{"NoExperimentsZeroSum", {0}, 0, {}, msg::kInvalidOperation},
        ErrorCase{"NoExperimentsEmptyList", {}, 0, {}, msg::kInvalidOperation},
        ErrorCase{"OneExperiment", {1, 2}, 1, {{MeanField::listMean, 3}}, msg::kDivisionByZero},
        ErrorCase{
            "OneExperimentNoSpread", {2}, 1, {{MeanField::listMean, 2}}, msg::kInvalidOperation},
        ErrorCase{
            "OneExperimentEmptyList", {}, 1, {{MeanField::listMean, 0}}, msg::kInvalidOperation}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

}  // namespace
