/*
 * Checks one experiment in three stages: the expected count per face, the throws that fill the
 * counters, and the statistic worked out from both. Counters and random source are passed by
 * reference and carry state from call to call: the throws move the seed on, and the statistic sets
 * the counters back to zero, so the next experiment can reuse them. Expected values are exact
 * where rounding is the point and otherwise allow 1e-14.
 */
#include "sim/experiment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "platform/error.h"
#include "platform/extended.h"
#include "platform/messages.h"

namespace {

// RandSeed after `throws` calls of the source from program start.
uint32_t SeedAfter(int throws) {
    // A new source starts at seed 0, and a draw moves the seed one step whatever its range, so
    // range 1 serves just to count steps.
    RandomSource random;
    for (int i = 0; i < throws; ++i) random.RandomInt(1);
    return random.RandSeed;
}

// Index 0 holds the void throws, indices 1 to 6 the faces.
FaceCounts Counts(int64_t voids, std::array<int64_t, 6> faces) {
    return {voids, faces[0], faces[1], faces[2], faces[3], faces[4], faces[5]};
}

// The repeating bits 1010... are cut at 64 and rounded up, hence the final B; a 53-bit double
// would end in zeros.
TEST(ExpectedCount, OneSixthIsHeldInExtendedPrecision) {
    const Extended oneSixth = 1.0L / 6;
    uint64_t significand = 0;
    std::memcpy(&significand, &oneSixth, sizeof significand);
    EXPECT_EQ(significand, 0xAAAAAAAAAAAAAAABu);
}

TEST(ExpectedCount, IsTheDoubleNearestToNOverSix) {
    // A double division is correctly rounded, so it gives the nearest double.
    EXPECT_EQ(ExpectedCount(100), 16.666666666666668);
    EXPECT_EQ(ExpectedCount(0), 0.0);
    std::mt19937 engine(1);
    std::uniform_int_distribution<int32_t> any(INT32_MIN, INT32_MAX);
    std::vector<int32_t> throws = {1, -1, 5, 7, 600, INT32_MAX, INT32_MIN};
    for (int i = 0; i < 10000; ++i) throws.push_back(any(engine));
    for (const int32_t n : throws) {
        ASSERT_EQ(ExpectedCount(n), static_cast<double>(n) / 6.0) << "N = " << n;
    }
}

// Void throws use up draws too: 20 voids and 100 accepted throws move the seed 120 steps. With c =
// 100/6, the squares of the faces add up to 1744, and 1744 / c - 100 = 4.64.
TEST(Experiment, FirstTwoIdealExperimentsFromProgramStart) {
    RandomSource random;
    FaceCounts counts{};
    const double c = ExpectedCount(100);

    ThrowAccepted(random, true, 100, counts);
    EXPECT_EQ(counts, Counts(20, {22, 14, 12, 18, 20, 14}));
    EXPECT_EQ(random.RandSeed, SeedAfter(120));
    EXPECT_EQ(TestStatistic(counts, c), 4.64);
    EXPECT_EQ(counts, FaceCounts{});

    ThrowAccepted(random, true, 100, counts);
    // The voids are left out of this comparison by putting 0 in their place on both sides.
    EXPECT_EQ(Counts(0, {counts[1], counts[2], counts[3], counts[4], counts[5], counts[6]}),
              Counts(0, {14, 19, 20, 20, 11, 16}));
    EXPECT_NEAR(TestStatistic(counts, c), 4.04, 1e-14);
}

TEST(Experiment, FirstLoadedExperimentFromProgramStart) {
    RandomSource random;
    FaceCounts counts{};
    ThrowAccepted(random, false, 100, counts);
    EXPECT_EQ(counts, Counts(12, {19, 18, 15, 21, 20, 7}));
    EXPECT_EQ(random.RandSeed, SeedAfter(112));
    EXPECT_NEAR(TestStatistic(counts, ExpectedCount(100)), 8.0, 1e-14);
}

// With nothing to accept, no number may be drawn, or later experiments would start from another
// seed.
TEST(Experiment, NoThrowsForZeroOrFewerAccepted) {
    RandomSource random;
    FaceCounts counts{};
    ThrowAccepted(random, true, 0, counts);
    ThrowAccepted(random, false, -5, counts);
    EXPECT_EQ(random.RandSeed, 0u);
    EXPECT_EQ(counts, FaceCounts{});
}

TEST(TestStatistic, TermsAndSumFollowExtendedPrecisionRounding) {
    // The sum rounded to double after each extended addition; plain double
    // arithmetic would give exactly 8 for the loaded die's first experiment.
    struct Case {
        std::array<int64_t, 6> faces;
        int32_t throws;
        double expected;
    };
    const Case cases[] = {
        {{22, 14, 12, 18, 20, 14}, 100, 4.64},
        {{14, 19, 20, 20, 11, 16}, 100, 4.0399999999999991},
        {{19, 18, 15, 21, 20, 7}, 100, 7.9999999999999991},
        {{0, 0, 0, 0, 0, 0}, -1, -0.99999999999999989},
    };
    for (const Case& test : cases) {
        // The three voids must not change the statistic, yet have to be cleared with the faces.
        FaceCounts counts = Counts(3, test.faces);
        EXPECT_EQ(TestStatistic(counts, ExpectedCount(test.throws)), test.expected);
        EXPECT_EQ(counts, FaceCounts{});
    }
}

TEST(TestStatistic, ZeroExpectedCountIsAnError) {
    // Zero throws leave every counter at 0, so the first term is 0/0; counts
    // that did not come from zero throws divide by zero.
    struct Case {
        FaceCounts counts;
        const char* message;
    };
    const Case cases[] = {{FaceCounts{}, msg::kInvalidOperation},
                          {Counts(0, {3, 0, 0, 0, 0, 0}), msg::kDivisionByZero}};
    for (const Case& test : cases) {
        // A copy, because the statistic writes to its counters and the table is const.
        FaceCounts counts = test.counts;
        try {
            TestStatistic(counts, ExpectedCount(0));
            ADD_FAILURE() << "no error raised";
        } catch (const KubelnError& error) {
            EXPECT_EQ(error.Message(), test.message);
        }
    }
}

}  // namespace
