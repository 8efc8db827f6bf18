#include "sim/run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/error.h"
#include "platform/messages.h"
#include "sim/available_memory.h"
#include "sim/experiment.h"
#include "tests/sim/urliste_values.h"
#include "tests/support/error_of.h"
#include "tests/support/fake_clock.h"

namespace {

uint64_t OneMebibyte() { return uint64_t{1} << 20; }

// A program state after one completed default run, with a clock that has
// times left for the next run.
class RunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(RunExperiments({"100", "4", true}, random, urliste, times, clock),
                  RunOutcome::completed);
        seedBefore = random.RandSeed;
    }

    // Runs with `inputs` and expects `message` and the state of a run that
    // failed before its first value: t0 new, t1 and t2 kept, no list.
    void ExpectRefused(const RunInputs& inputs, const std::string& message) {
        EXPECT_EQ(ErrorOf([&] { RunExperiments(inputs, random, urliste, times, clock); }), message);
        EXPECT_EQ(times.t0, 400);
        EXPECT_EQ(times.t1, 200);
        EXPECT_EQ(times.t2, 300);
        EXPECT_TRUE(urliste.Empty());
    }

    RandomSource random;
    Urliste urliste;
    RunTimes times;
    FakeClock clock{{100, 200, 300, 400, 500, 600}};
    uint32_t seedBefore = 0;
};

TEST(Run, DefaultRunFromProgramStart) {
    RandomSource fresh;
    Urliste list;
    RunTimes runTimes;
    FakeClock runClock;
    ASSERT_EQ(RunExperiments({"100", "300", true}, fresh, list, runTimes, runClock),
              RunOutcome::completed);
    const std::vector<double> values = Values(list);
    EXPECT_EQ(values.size(), 301u);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    for (const double firstTwo : {4.64, 4.0399999999999991}) {
        EXPECT_TRUE(std::binary_search(values.begin(), values.end(), firstTwo)) << firstTwo;
    }
    EXPECT_GE(values.front(), 0.0);
}

TEST(Run, FieldTextFormsReadAsTheSameNumber) {
    RandomSource reference;
    Urliste expected;
    RunTimes runTimes;
    FakeClock referenceClock;
    RunExperiments({"100", "3", true}, reference, expected, runTimes, referenceClock);
    for (const char* text : {" 100", "+100", "$64"}) {
        RandomSource fresh;
        Urliste list;
        FakeClock runClock;
        RunExperiments({text, "$3", true}, fresh, list, runTimes, runClock);
        EXPECT_EQ(Values(list), Values(expected)) << text;
    }
}

TEST_F(RunTest, NegativeThrowsGiveNEqualValuesInRunOrder) {
    ASSERT_EQ(RunExperiments({"-1", "4", false}, random, urliste, times, clock),
              RunOutcome::completed);
    EXPECT_EQ(Values(urliste), std::vector<double>(5, -0.99999999999999989));
    EXPECT_EQ(random.RandSeed, seedBefore);
}

TEST_F(RunTest, FieldErrorsStopTheRunAfterDiscardingTheOldList) {
    // The throws field is read first: with both wrong, its text is reported.
    ExpectRefused({"100 ", "1e2", true}, "'100 ' ist kein gültiger Integerwert");
}

TEST_F(RunTest, ExperimentsFieldErrorNamesItsText) {
    ExpectRefused({"100", "", true}, "'' ist kein gültiger Integerwert");
}

TEST_F(RunTest, ZeroThrowsStopTheFirstExperimentWithTheInvalidOperation) {
    ExpectRefused({"0", "300", true}, msg::kInvalidOperation);
    EXPECT_EQ(random.RandSeed, seedBefore);
}

TEST_F(RunTest, NegativeExperimentCountIsRefused) {
    ExpectRefused({"100", "-1", true}, "Die Anzahl der Experimente darf nicht negativ sein");
    EXPECT_EQ(random.RandSeed, seedBefore);
}

// The seed after one experiment of `throws` accepted throws from `seed`.
uint32_t SeedAfterOneExperiment(uint32_t seed, int32_t throws, bool idealDie) {
    RandomSource random{seed};
    FaceCounts counts{};
    ThrowAccepted(random, idealDie, throws, counts);
    return random.RandSeed;
}

TEST_F(RunTest, RunThatCannotHoldItsValuesIsRefusedAndTheNextRunWorks) {
    Urliste small(OneMebibyte);
    RunTimes smallTimes{7, 8, 9};
    FakeClock smallClock({10, 20, 30, 40});
    EXPECT_EQ(ErrorOf([&] {
                  RunExperiments({"100", "100000", true}, random, small, smallTimes, smallClock);
              }),
              msg::kOutOfMemory);
    // Memory is first needed for the first value, after its experiment.
    EXPECT_TRUE(small.Empty());
    EXPECT_EQ(random.RandSeed, SeedAfterOneExperiment(seedBefore, 100, true));
    EXPECT_EQ(smallTimes.t0, 10);
    EXPECT_EQ(smallTimes.t1, 8);

    EXPECT_EQ(RunExperiments({"100", "1000", true}, random, small, smallTimes, smallClock),
              RunOutcome::completed);
    EXPECT_EQ(Values(small).size(), 1001u);
}

TEST_F(RunTest, LargestExperimentCountIsRefusedOnThisMachine) {
    // 2^31 values take 16 GiB, and a bit each for the sort.
    if (AvailableMemoryBytes() / 4 * 3 >= (uint64_t{1} << 31) * 65 / 8) {
        GTEST_SKIP() << "this machine could hold 2^31 values";
    }
    ExpectRefused({"100", "2147483647", true}, msg::kOutOfMemory);
    EXPECT_EQ(random.RandSeed, SeedAfterOneExperiment(seedBefore, 100, true));
}

// N = 0 fails in the first experiment, before its value would need memory:
// whatever n is, the invalid operation comes first and no throw is made. 2^31
// values would take 16 GiB; the small probe cannot hold 10^5, whatever the
// machine.
TEST_F(RunTest, ZeroThrowsFailBeforeARunTooLargeToHold) {
    Urliste small(OneMebibyte);
    const struct {
        Urliste& list;
        const char* experiments;
    } cases[] = {{urliste, "2147483647"}, {small, "100000"}};
    for (const auto& test : cases) {
        test.list.Append(1.0);
        EXPECT_EQ(
            ErrorOf([&] {
                RunExperiments({"0", test.experiments, true}, random, test.list, times, clock);
            }),
            msg::kInvalidOperation)
            << test.experiments;
        EXPECT_TRUE(test.list.Empty());
        EXPECT_EQ(random.RandSeed, seedBefore);
    }
}

struct Poll {
    int64_t done;
    int64_t total;
    bool operator==(const Poll&) const = default;
};

// Runs with a hook that records its polls and cancels at poll `cancelAt`
// (counting from 1; 0 never cancels).
RunOutcome RunPolled(const RunInputs& inputs, int cancelAt, std::vector<Poll>& polls,
                     RandomSource& random, Urliste& urliste, RunTimes& times) {
    FakeClock clock({1, 2, 3});
    return RunExperiments(inputs, random, urliste, times, clock, [&](int64_t done, int64_t total) {
        polls.push_back({done, total});
        return static_cast<int>(polls.size()) != cancelAt;
    });
}

TEST(RunProgress, PollsCoverThrowsAndExperimentsAndLeaveTheResultAlone) {
    struct Case {
        RunInputs inputs;
        size_t minimumPolls;
    };
    // About (101 * 1001) / 2^16 polls, then 2^20 accepted throws in one
    // experiment, then 200001 experiments without a throw.
    for (const Case& test : {Case{{"100", "1000", true}, 1}, Case{{"1048576", "0", false}, 16},
                             Case{{"-3", "200000", true}, 3}}) {
        RandomSource polledRandom, plainRandom;
        Urliste polled, plain;
        RunTimes polledTimes, plainTimes;
        std::vector<Poll> polls;
        ASSERT_EQ(RunPolled(test.inputs, 0, polls, polledRandom, polled, polledTimes),
                  RunOutcome::completed);
        FakeClock clock({1, 2, 3});
        RunExperiments(test.inputs, plainRandom, plain, plainTimes, clock);
        EXPECT_EQ(Values(polled), Values(plain));
        EXPECT_EQ(polledRandom.RandSeed, plainRandom.RandSeed);

        const int64_t total = Values(plain).size();
        EXPECT_GE(polls.size(), test.minimumPolls) << test.inputs.throwsText;
        for (size_t i = 0; i < polls.size(); ++i) {
            EXPECT_EQ(polls[i].total, total);
            EXPECT_LE(polls[i].done, total);
            if (i > 0) {
                EXPECT_LE(polls[i - 1].done, polls[i].done);
            }
        }
    }
}

TEST(RunProgress, CancelDiscardsTheListAndKeepsTheLastTimes) {
    RandomSource random;
    Urliste urliste;
    urliste.Append(1.0);
    RunTimes times{7, 8, 9};
    std::vector<Poll> polls;
    EXPECT_EQ(RunPolled({"100", "10000", true}, 3, polls, random, urliste, times),
              RunOutcome::cancelled);
    EXPECT_EQ(polls.size(), 3u);
    EXPECT_LT(polls.back().done, 10001);
    EXPECT_TRUE(urliste.Empty());
    EXPECT_EQ(times.t0, 1);
    EXPECT_EQ(times.t1, 8);
    EXPECT_EQ(times.t2, 9);
}

// The sort of a long run is polled too, with every experiment done, and a
// cancel there ends the run as one during the throws does, with the new t1.
TEST(RunProgress, TheSortIsPolledAndCanBeCancelled) {
    const RunInputs inputs{"1", "300000", true};
    std::vector<Poll> polls;
    {
        RandomSource random;
        Urliste urliste;
        RunTimes times;
        ASSERT_EQ(RunPolled(inputs, 0, polls, random, urliste, times), RunOutcome::completed);
    }
    const auto firstOfSort = std::find(polls.begin(), polls.end(), Poll{300001, 300001});
    ASSERT_NE(firstOfSort, polls.end());
    EXPECT_GE(polls.end() - firstOfSort, 4) << "each pass over the values polls";

    RandomSource random;
    Urliste urliste;
    RunTimes times{7, 8, 9};
    std::vector<Poll> cancelled;
    EXPECT_EQ(RunPolled(inputs, static_cast<int>(firstOfSort - polls.begin()) + 1, cancelled,
                        random, urliste, times),
              RunOutcome::cancelled);
    EXPECT_TRUE(urliste.Empty());
    EXPECT_EQ(times.t0, 1);
    EXPECT_EQ(times.t1, 2);
    EXPECT_EQ(times.t2, 9);
}

}  // namespace
