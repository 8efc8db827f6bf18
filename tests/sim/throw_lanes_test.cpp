// The throw loop's paths against the reference loop one seed at a time and
// against known counts from program start, and the constants the vector
// lanes are built on.

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "sim/draw_thresholds.h"
#include "sim/experiment.h"
#include "sim/seed_jump.h"
#include "sim/throw_path.h"
#include "tests/sim/forced_throw_path.h"
#include "tests/sim/run_reference.h"

namespace {

uint32_t StepOneByOne(uint32_t seed, uint64_t steps) {
    RandomSource random{seed};
    for (uint64_t i = 0; i < steps; ++i) random.RandomInt(1);
    return random.RandSeed;
}

TEST(SeedJump, EqualsThatManySingleSteps) {
    for (const uint32_t seed : {0u, 1u, 0x80000000u, 0xFFFFFFFFu, 3698175007u}) {
        for (const uint64_t steps : {0, 1, 2, 7, 8, 9, 15, 16, 17, 100, 4097}) {
            EXPECT_EQ(SeedJumpOf(steps).Apply(seed), StepOneByOne(seed, steps))
                << seed << " by " << steps;
        }
    }
    // The sequence has the full period of 2^32 steps.
    EXPECT_EQ(SeedJumpOf(uint64_t{1} << 32).multiplier, 1u);
    EXPECT_EQ(SeedJumpOf(uint64_t{1} << 32).increment, 0u);
    const LaneJumps<16> lanes = LaneJumpsOf<16>();
    for (int lane = 0; lane < 16; ++lane) {
        EXPECT_EQ(lanes.multiplier[lane] * 12345u + lanes.increment[lane],
                  StepOneByOne(12345u, lane + 1u));
    }
}

// The face of the throw whose new seed is `seed`.
int32_t FaceOfSeed(uint32_t seed, bool idealDie) {
    const int32_t range = idealDie ? RandomSource::kIdealRange : RandomSource::kLoadedRange;
    const auto draw = static_cast<int32_t>((uint64_t{seed} * static_cast<uint32_t>(range)) >> 32);
    return idealDie ? RandomSource::IdealFace(draw) : RandomSource::LoadedFace(draw);
}

TEST(DrawThresholds, EachIsTheFirstSeedWhoseThrowReachesItsFace) {
    for (const bool idealDie : {true, false}) {
        const DrawThresholds& die = idealDie ? kIdealDieThresholds : kLoadedDieThresholds;
        for (int32_t k = 1; k <= 6; ++k) {
            const uint32_t threshold = die.atLeastFace[k - 1];
            EXPECT_GE(FaceOfSeed(threshold, idealDie), k) << "die " << idealDie << ", k " << k;
            EXPECT_LT(FaceOfSeed(threshold - 1, idealDie), k) << "die " << idealDie << ", k " << k;
        }
    }
}

TEST(ThrowPath, FastestAdmittedPathIsChosenAndTheScalarOneWithoutAvx2) {
    struct Case {
        bool (*supports)(ThrowPath);
        ThrowPath expected;
    };
    const Case cases[] = {
        {[](ThrowPath path) { return path == ThrowPath::scalar; }, ThrowPath::scalar},
        {[](ThrowPath path) { return path <= ThrowPath::lanes128; }, ThrowPath::lanes128},
        {[](ThrowPath path) { return path != ThrowPath::avx512; }, ThrowPath::avx2},
        {[](ThrowPath) { return true; }, ThrowPath::avx512},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(FastestThrowPath(test.supports), test.expected) << NameOf(test.expected);
    }
    EXPECT_EQ(CurrentThrowPath(), FastestThrowPath(ProcessorSupports));
}

TEST(ThrowPath, APathTheProcessorLacksIsRefused) {
    for (const ThrowPath path :
         {ThrowPath::scalar, ThrowPath::lanes128, ThrowPath::avx2, ThrowPath::avx512}) {
        const ThrowPath before = CurrentThrowPath();
        ForcedThrowPath forced(path);
        EXPECT_EQ(forced.Taken(), ProcessorSupports(path)) << NameOf(path);
        EXPECT_EQ(CurrentThrowPath(), forced.Taken() ? path : before) << NameOf(path);
    }
    EXPECT_TRUE(ProcessorSupports(ThrowPath::scalar));
}

using ThrowLoop = EveryThrowPath;

// Runs of accepted counts around the lane widths and four times them (where
// the lanes begin to count without looking), single faces, the default N
// and long experiments, from seeds at the ends of the range and seeds
// reached by throws; counts that do not start at zero must be added to.
TEST_P(ThrowLoop, SameCountsAndSeedAsOneSeedAtATime) {
    const int64_t acceptedCounts[] = {0,   1,   2,   7,   8,   9,    15,   16,  17,
                                      31,  32,  33,  63,  64,  65,   100,  127, 128,
                                      129, 130, 255, 256, 257, 1000, 65536};
    const uint32_t seeds[] = {0u,          1u,          0x7FFFFFFFu,          0x80000000u,
                              0xFFFFFFFEu, 0xFFFFFFFFu, StepOneByOne(0, 120), StepOneByOne(0, 112),
                              2463534242u};
    for (const bool idealDie : {true, false}) {
        for (const uint32_t seed : seeds) {
            for (const int64_t accepted : acceptedCounts) {
                const FaceCounts start = {3, 1, 4, 1, 5, 9, 2};
                RandomSource expectedRandom{seed}, random{seed};
                FaceCounts expected = start, counts = start;
                reference::ThrowOneSeedAtATime(expectedRandom, idealDie, accepted, expected);
                ThrowAccepted(random, idealDie, accepted, counts);
                ASSERT_EQ(counts, expected)
                    << "die " << idealDie << ", seed " << seed << ", " << accepted << " accepted";
                ASSERT_EQ(random.RandSeed, expectedRandom.RandSeed)
                    << "die " << idealDie << ", seed " << seed << ", " << accepted << " accepted";
            }
        }
    }
}

// Many experiments in a row, each starting where the last one stopped, so
// that every lane and every end of a vector is met as the last throw.
TEST_P(ThrowLoop, LongSequenceOfExperimentsStaysInStep) {
    std::mt19937 engine(11);
    std::uniform_int_distribution<int64_t> accepted(1, 300);
    for (const bool idealDie : {true, false}) {
        RandomSource expectedRandom, random;
        for (int experiment = 0; experiment < 5000; ++experiment) {
            const int64_t n = accepted(engine);
            FaceCounts expected{}, counts{};
            reference::ThrowOneSeedAtATime(expectedRandom, idealDie, n, expected);
            ThrowAccepted(random, idealDie, n, counts);
            ASSERT_EQ(counts, expected) << "experiment " << experiment << ", die " << idealDie;
            ASSERT_EQ(random.RandSeed, expectedRandom.RandSeed) << "experiment " << experiment;
        }
    }
}

FaceCounts Counts(int64_t voids, std::array<int64_t, 6> faces) {
    return {voids, faces[0], faces[1], faces[2], faces[3], faces[4], faces[5]};
}

// Known answers, which no reference loop can share a fault with: from
// program start, the first experiment of N = 100 with the ideal die makes
// 120 throws, 20 of them void, and the second goes on from there; the
// loaded die's first makes 112, 12 of them void. T follows from the counts.
TEST_P(ThrowLoop, FirstIdealExperimentsFromProgramStart) {
    RandomSource random;
    FaceCounts counts{};
    const double c = ExpectedCount(100);

    ThrowAccepted(random, true, 100, counts);
    EXPECT_EQ(counts, Counts(20, {22, 14, 12, 18, 20, 14}));
    EXPECT_EQ(random.RandSeed, StepOneByOne(0, 120));
    EXPECT_EQ(TestStatistic(counts, c), 4.64);
    EXPECT_EQ(counts, FaceCounts{});

    ThrowAccepted(random, true, 100, counts);
    const int64_t voids = counts[0];
    EXPECT_EQ(counts, Counts(voids, {14, 19, 20, 20, 11, 16}));
    EXPECT_EQ(random.RandSeed, StepOneByOne(0, 120 + 100 + voids));
    EXPECT_EQ(TestStatistic(counts, c), 4.0399999999999991);
}

TEST_P(ThrowLoop, FirstLoadedExperimentFromProgramStart) {
    RandomSource random;
    FaceCounts counts{};
    ThrowAccepted(random, false, 100, counts);
    EXPECT_EQ(counts, Counts(12, {19, 18, 15, 21, 20, 7}));
    EXPECT_EQ(random.RandSeed, StepOneByOne(0, 112));
    EXPECT_EQ(TestStatistic(counts, ExpectedCount(100)), 7.9999999999999991);
}

// The faces among a stretch of draws, which threads count to learn where
// their stretches begin: lengths around one and several steps of every
// path's groups of lanes (up to 128 draws at a time) and a long stretch,
// against counting one draw at a time.
TEST_P(ThrowLoop, CountedFacesMatchOneDrawAtATime) {
    const int64_t lengths[] = {0,  1,  7,   8,   15,  16,  17,  31,  32,   33,   63,
                               64, 65, 127, 128, 129, 255, 256, 257, 1000, 4096, 100003};
    for (const bool idealDie : {true, false}) {
        const int32_t range = idealDie ? RandomSource::kIdealRange : RandomSource::kLoadedRange;
        for (const uint32_t seed : {0u, 0x7FFFFFFFu, 0xFFFFFFFFu, 2463534242u}) {
            for (const int64_t draws : lengths) {
                RandomSource random{seed};
                int64_t expected = 0;
                for (int64_t i = 0; i < draws; ++i) expected += random.RandomInt(range) != 0;
                EXPECT_EQ(CountFaces(seed, idealDie, draws), expected)
                    << "die " << idealDie << ", seed " << seed << ", " << draws << " draws";
            }
        }
    }
}

KUBELN_FOR_EVERY_THROW_PATH(ThrowLoop);

}  // namespace
