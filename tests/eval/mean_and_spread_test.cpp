#include "eval/mean_and_spread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/bit_cast.h"
#include "platform/checked_math.h"
#include "platform/error.h"
#include "platform/messages.h"
#include "tests/eval/class_walk_reference.h"
#include "tests/eval/list_sums_reference.h"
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

Evaluation Evaluate(const std::vector<double>& values, const ClassFrequencies& classes, int32_t n,
                    bool ascending = false) {
    const ValueList list(values);
    Evaluation evaluation;
    evaluation.error = ErrorOf([&] {
        evaluation.result = ComputeMeanAndSpread(
            list.Values(), classes, n,
            [&](MeanField field, double value) { evaluation.shown.emplace_back(field, value); },
            ascending);
    });
    return evaluation;
}

Evaluation Evaluate(const std::vector<double>& values, double w, int32_t n) {
    const ValueList list(values);
    return Evaluate(values, BuildClassFrequencies(list.Values(), w, n), n);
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

// The four values the plain way: the list's sums one value at a time, and
// the class values over every class.
Evaluation ValueByValue(const std::vector<double>& values, const ClassFrequencies& classes,
                        int32_t n) {
    Evaluation e;
    const auto show = [&e](MeanField field, double value) { e.shown.emplace_back(field, value); };
    e.error = ErrorOf([&] {
        ListMeanAndSpreadValueByValue(values, n, e.result, show);
        const MeanAndSpread byClass = ClassValuesOverEveryClass(classes, n);
        e.result.classMean = byClass.classMean;
        show(MeanField::classMean, e.result.classMean);
        e.result.classSpread = byClass.classSpread;
        show(MeanField::classSpread, e.result.classSpread);
    });
    return e;
}

// What was shown, bit for bit: the sign of a zero and every last bit count.
std::vector<std::pair<MeanField, uint64_t>> Bits(const Shown& shown) {
    std::vector<std::pair<MeanField, uint64_t>> bits;
    for (const auto& [field, value] : shown) bits.emplace_back(field, BitCast<uint64_t>(value));
    return bits;
}

// Compares the command's values with the plain loop's for `values` and each
// n: what is shown, in order, and the error that stops it. Values that ascend
// are taken both as a list known to ascend and as one that is not. The
// classes are those of no values, which every n can divide: a list's own
// counting raises for n = 0 before its sums are reached (see the errors
// below), and the class values are held to their plain sums above.
void ExpectValueByValue(const std::vector<double>& values, const std::vector<int32_t>& ns) {
    for (const int32_t n : ns) {
        const ClassFrequencies classes = BuildClassFrequencies({}, 1, n);
        const Evaluation expected = ValueByValue(values, classes, n);
        for (const bool ascending : {false, true}) {
            if (ascending && !std::is_sorted(values.begin(), values.end())) continue;
            SCOPED_TRACE(testing::Message() << "n " << n << (ascending ? ", ascending" : ""));
            const Evaluation e = Evaluate(values, classes, n, ascending);
            EXPECT_EQ(e.error, expected.error);
            EXPECT_EQ(Bits(e.shown), Bits(expected.shown));
        }
    }
}

// A list of runs of equal values: each value `count` times, in this order.
std::vector<double> Runs(const std::vector<std::pair<double, int64_t>>& runs) {
    std::vector<double> values;
    for (const auto& [value, count] : runs) values.insert(values.end(), count, value);
    return values;
}

struct RunsCase {
    const char* name;
    std::vector<double> values;
    std::vector<int32_t> ns;  // beside the number of values less one
};

TEST(MeanAndSpread, ListSumsOfRunsAreThoseOfTheValueByValueLoop) {
    std::mt19937_64 random(11);
    // Like a run's T values of N = 100: a few dozen distinct values, most of
    // them many times over.
    std::vector<std::pair<double, int64_t>> statistics;
    for (int k = 0; k < 40; ++k) {
        statistics.emplace_back(k * 0.7200000000000001 + 0.04, 1 + random() % 20'000);
    }
    // More runs than the sums keep between their walks, with ties among
    // them.
    std::vector<std::pair<double, int64_t>> many;
    for (int k = 0; k < 70'000; ++k) many.emplace_back(k * 0.25, k % 7 == 0 ? 20 : 1);
    const std::vector<RunsCase> cases = {
        {"more runs than are kept", Runs(many), {}},
        {"ties", Runs(statistics), {0, 1, 7, -3, INT32_MAX, INT32_MIN}},
        {"negative values of N < 0", Runs({{-0.9999999999999999, 50'000}}), {0, 2}},
        {"a sum too large for the values to move",
         Runs({{-1e17, 1}, {1.0, 5'000}, {3.0, 5'000}, {7.0, 5'000}}),
         {}},
        {"a sum the values move once", Runs({{-9999999999999998.0, 1}, {1.0, 100}}), {}},
        {"steps of ties to even",
         Runs({{0x1p53, 1}, {1.5, 30'000}, {1.0, 30'000}, {0.5, 100}}),
         {}},
        {"a sum that grows until the values stall it",
         Runs({{0x1p52, 1}, {0.375, 30'000}, {0x1p-2, 30'000}}),
         {}},
        {"subnormal values", Runs({{0x1p-1074, 30'000}, {1e-310, 30'000}, {2.2e-308, 30'000}}), {}},
        {"squares near the subnormals",
         Runs({{0.0, 1}, {1e-160, 20'000}, {3e-160, 20'000}, {3.3e-158, 20'000}}),
         {}},
        {"squares stalling at zero", Runs({{1e-300, 40'000}}), {}},
        {"zeros of both signs", Runs({{-0.0, 500}, {0.0, 500}, {-0.0, 500}}), {0, 1, -1}},
        {"a sum that overflows within a run", Runs({{1e305, 20'000}}), {}},
        {"squares that overflow at once", Runs({{1e300, 20'000}}), {}},
        {"squares that overflow within a run", Runs({{-1e153, 3'000}, {1e153, 3'000}}), {}},
        {"huge values that cancel", Runs({{-1e303, 100}, {1e303, 100}}), {0, 1}},
    };
    for (const RunsCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int32_t> ns = c.ns;
        ns.push_back(static_cast<int32_t>(c.values.size()) - 1);
        ExpectValueByValue(c.values, ns);
    }
}

// Runs of random lengths and values of every size, the shortest runs that
// are added in closed form among them.
TEST(MeanAndSpread, ListSumsOfRandomRunsAreThoseOfTheValueByValueLoop) {
    std::mt19937_64 random(5);
    const auto uniform = [&random](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    const int64_t lengths[] = {1, 2, 15, 16, 17, 40, 300, 3'000};
    const std::vector<std::function<double()>> families = {
        [&] { return std::ldexp(uniform(1, 2), static_cast<int>(random() % 12) - 4); },
        [&] { return std::ldexp(uniform(-2, 2), static_cast<int>(random() % 2000) - 1000); },
        [&] { return std::ldexp(static_cast<double>(random() % 4096), -1074); },
        [&] { return uniform(-4, 4) * 1e-160; },
        [&] { return uniform(-4, 4) * 1e152; },
        [&] { return uniform(-1, 1) * 0x1p53; },
    };
    for (int list = 0; list < 100; ++list) {
        std::vector<std::pair<double, int64_t>> runs(1 + random() % 10);
        for (auto& [value, count] : runs) {
            value = families[random() % families.size()]();
            count = lengths[random() % std::size(lengths)];
        }
        std::vector<double> values = Runs(runs);
        if (list % 2 == 0) std::sort(values.begin(), values.end());
        SCOPED_TRACE(testing::Message() << "list " << list);
        ExpectValueByValue(values, {static_cast<int32_t>(values.size()) - 1, 1});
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
