// Whole runs on every throw path against the reference run core (the same
// values in the same order, bit for bit, the same seed afterwards and the
// same error) and against the known values of the first runs from program
// start.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/bit_cast.h"
#include "platform/error.h"
#include "sim/run.h"
#include "tests/sim/forced_throw_path.h"
#include "tests/sim/run_reference.h"
#include "tests/sim/urliste_values.h"
#include "tests/support/error_of.h"
#include "tests/support/fake_clock.h"

namespace {

struct RunCase {
    int32_t throws;
    int32_t experiments;
    bool idealDie;
};

// N = 0, 1, negative, the default, numbers divisible by 6 (whose T can be
// exactly 0), odd numbers around the lane widths, N past the table of terms
// and past the poll interval; n from one experiment to tens of thousands.
const RunCase kCases[] = {
    {100, 300, true}, {100, 300, false}, {100, 0, true},     {1, 1000, true},     {1, 1000, false},
    {6, 5000, true},  {12, 3000, false}, {0, 5, true},       {0, 0, false},       {-1, 10, true},
    {-7, 3, false},   {7, 999, true},    {17, 2000, false},  {100, 20000, true},  {600, 500, false},
    {5000, 40, true}, {65537, 2, false}, {1 << 20, 1, true}, {100, 20000, false}, {3, 10000, true},
};

// Values compared as bit patterns, so that -0.0 and 0.0 differ.
std::vector<uint64_t> Bits(const std::vector<double>& values) {
    std::vector<uint64_t> bits;
    for (const double value : values) bits.push_back(BitCast<uint64_t>(value));
    return bits;
}

reference::RunResult RunOnCurrentPath(const RunCase& test, uint32_t seed, size_t cancelAt) {
    RandomSource random{seed};
    Urliste urliste;
    RunTimes times;
    FakeClock clock;
    reference::RunResult result;
    const RunInputs inputs{std::to_string(test.throws), std::to_string(test.experiments),
                           test.idealDie};
    result.error = ErrorOf([&] {
        const RunOutcome outcome = RunExperiments(inputs, random, urliste, times, clock,
                                                  reference::RecordingProgress(result, cancelAt));
        result.cancelled = outcome == RunOutcome::cancelled;
    });
    result.values = Values(urliste);
    result.seed = random.RandSeed;
    return result;
}

// Returns the reference run, so that callers can go on from its seed.
reference::RunResult ExpectSameRun(const RunCase& test, uint32_t seed, size_t cancelAt = 0) {
    const reference::RunResult expected =
        reference::Run(test.throws, test.experiments, test.idealDie, seed, cancelAt);
    const reference::RunResult actual = RunOnCurrentPath(test, seed, cancelAt);
    const std::string what =
        "N = " + std::to_string(test.throws) + ", n = " + std::to_string(test.experiments) +
        (test.idealDie ? ", ideal" : ", loaded") + ", seed " + std::to_string(seed);
    EXPECT_EQ(actual.error, expected.error) << what;
    EXPECT_EQ(actual.seed, expected.seed) << what;
    EXPECT_EQ(Bits(actual.values), Bits(expected.values)) << what;
    return expected;
}

using RunPaths = EveryThrowPath;

// One program session: every case continues from the seed where the one
// before it stopped, as runs do.
TEST_P(RunPaths, RunsInARowFromProgramStartMatchTheReference) {
    uint32_t seed = 0;
    int64_t zeros = 0;
    for (const RunCase& test : kCases) {
        const reference::RunResult expected = ExpectSameRun(test, seed);
        seed = expected.seed;
        zeros += std::count(expected.values.begin(), expected.values.end(), 0.0);
    }
    EXPECT_GT(zeros, 0) << "the cases should meet T = 0, which the sort keeps apart";
}

TEST_P(RunPaths, RunsFromArbitrarySeedsMatchTheReference) {
    for (const uint32_t seed : {0xFFFFFFFFu, 0x80000000u, 0x7FFFFFFFu, 2463534242u}) {
        for (const RunCase& test : {kCases[0], kCases[1], kCases[5], kCases[12]}) {
            ExpectSameRun(test, seed);
        }
    }
}

// A cancel stops the throws where the reference stops them: the seed goes
// on from there in the next run. Polls come in the middle of experiments
// (N = 2^20), after every 2^16 experiments without throws (N = -3), and
// between them (N = 100).
TEST_P(RunPaths, CancelledRunsStopTheSeedWhereTheReferenceDoes) {
    for (const RunCase& test : {RunCase{100, 3000, true}, RunCase{1 << 20, 0, false},
                                RunCase{-3, 200000, true}, RunCase{7, 30000, false}}) {
        for (const size_t cancelAt : {1u, 2u, 3u}) ExpectSameRun(test, 99u, cancelAt);
    }
}

// Known answers from program start, on every path: runs of one experiment
// each give the first experiments' T one after the other.
TEST_P(RunPaths, OneExperimentPerRunAndEachRunContinuesTheSequence) {
    struct Case {
        bool idealDie;
        std::vector<double> firstRuns;
    };
    const Case cases[] = {{true, {4.64, 4.0399999999999991}}, {false, {7.9999999999999991}}};
    for (const Case& test : cases) {
        RandomSource random;
        Urliste urliste;
        RunTimes times;
        FakeClock clock;
        for (const double expected : test.firstRuns) {
            RunExperiments({"100", "0", test.idealDie}, random, urliste, times, clock);
            EXPECT_EQ(Values(urliste), std::vector<double>{expected});
        }
    }
}

KUBELN_FOR_EVERY_THROW_PATH(RunPaths);

}  // namespace
