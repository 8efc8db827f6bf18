// Throws shared among threads against one thread: the same values in the
// same order, the same seed afterwards, the same polls, and a cancel that
// leaves the seed where one thread leaves it.

#include "sim/throw_threads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/bit_cast.h"
#include "sim/experiment.h"
#include "sim/run.h"
#include "tests/sim/forced_throw_path.h"
#include "tests/sim/forced_throw_threading.h"
#include "tests/sim/run_reference.h"
#include "tests/sim/urliste_values.h"
#include "tests/support/fake_clock.h"

namespace {

ThrowThreading OneThread() {
    ThrowThreading threading;
    threading.threads = 1;
    return threading;
}

// Threads even for the smallest runs, in rounds small enough that many
// experiments are cut by stretches and rounds.
ThrowThreading Threads(int threads, int64_t roundFaces, int64_t roundExperiments) {
    return {threads, 0, roundFaces, roundExperiments};
}

std::vector<uint64_t> Bits(const std::vector<double>& values) {
    std::vector<uint64_t> bits;
    for (const double value : values) bits.push_back(BitCast<uint64_t>(value));
    return bits;
}

struct Case {
    int32_t throws;
    int64_t experiments;
    bool idealDie;
};

// N = 1 (an experiment per face), N below and above the lane widths, the
// default, N past the table of terms and past the poll interval, with few
// experiments for large N.
const Case kCases[] = {
    {1, 3000, true},   {1, 2000, false}, {2, 1500, true},  {7, 999, false},  {100, 300, true},
    {100, 301, false}, {33, 77, true},   {5000, 9, false}, {65537, 3, true}, {1 << 18, 2, false},
};

// The round sizes: down to rounds of a few faces and experiments, so that
// stretches begin and end inside experiments, a stretch can hold no face,
// and one experiment spans many rounds.
const ThrowThreading kSharings[] = {
    Threads(2, 1 << 16, 1 << 20),
    Threads(2, 1000, 7),
    Threads(3, 4099, 100),
    Threads(4, 64, 3),
    Threads(2, 7, 1),
    Threads(5, 100000, 1 << 20),
};

// The experiments in their order, by the reference loop one seed at a time.
struct Unsorted {
    std::vector<double> values;
    uint32_t seed = 0;
};

Unsorted ReferenceExperiments(const Case& test, uint32_t seed) {
    RandomSource random{seed};
    const double c = ExpectedCount(test.throws);
    Unsorted result;
    for (int64_t e = 0; e < test.experiments; ++e) {
        FaceCounts counts{};
        reference::ThrowOneSeedAtATime(random, test.idealDie, test.throws, counts);
        result.values.push_back(TestStatistic(counts, c));
    }
    result.seed = random.RandSeed;
    return result;
}

Unsorted SharedExperiments(const ThrowThreading& threading, const Case& test, uint32_t seed) {
    RandomSource random{seed};
    Urliste urliste;
    urliste.Reserve(test.experiments);
    const StatisticTerms statistic(test.throws);
    const RunProgress none;
    Poller poller(none, test.experiments);
    EXPECT_EQ(ThrowInThreads(threading, test.throws, 0, test.experiments, test.idealDie, statistic,
                             random, urliste, poller),
              SharedThrowsOutcome::kCompleted);
    return {Values(urliste), random.RandSeed};
}

std::string Describe(const Case& test, const ThrowThreading& threading, uint32_t seed) {
    return "N = " + std::to_string(test.throws) + ", " + std::to_string(test.experiments) +
           " experiments, " + (test.idealDie ? "ideal" : "loaded") + ", seed " +
           std::to_string(seed) + ", " + std::to_string(threading.threads) +
           " threads, rounds of " + std::to_string(threading.roundFaces) + " faces and " +
           std::to_string(threading.roundExperiments) + " experiments";
}

using ThreadedThrows = EveryThrowPath;

// Before sorting: every experiment's value in its place. The tiny rounds,
// each a meeting of all threads, only from one seed and where they stay few.
TEST_P(ThreadedThrows, ExperimentsInTheirOrderMatchOneSeedAtATime) {
    for (const uint32_t seed : {0u, 0xFFFFFFFFu, 2463534242u}) {
        for (const Case& test : kCases) {
            const Unsorted expected = ReferenceExperiments(test, seed);
            for (const ThrowThreading& threading : kSharings) {
                const int64_t rounds =
                    std::max(test.throws * test.experiments / threading.roundFaces,
                             test.experiments / threading.roundExperiments);
                if (rounds > (seed == 0 ? 100 : 10)) continue;
                const Unsorted actual = SharedExperiments(threading, test, seed);
                EXPECT_EQ(actual.seed, expected.seed) << Describe(test, threading, seed);
                EXPECT_EQ(Bits(actual.values), Bits(expected.values))
                    << Describe(test, threading, seed);
            }
        }
    }
}

struct WholeRun {
    std::vector<double> values;
    uint32_t seed = 0;
    std::vector<reference::Poll> polls;
    bool cancelled = false;
    std::set<std::string> threadsSeen;  // the process's threads at the polls
};

// The ids of the process's threads. A thread that has just been joined can
// still be listed for a moment (under qemu for a good while), so runs are
// compared by which threads they saw, not by how many.
std::set<std::string> ThreadsOfProcess() {
    std::set<std::string> ids;
#ifdef __linux__
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        ids.insert(entry.path().filename().string());
    }
#endif
    return ids;
}

WholeRun RunWith(const ThrowThreading& threading, const Case& test, uint32_t seed,
                 size_t cancelAt) {
    const ForcedThrowThreading forced(threading);
    RandomSource random{seed};
    Urliste urliste;
    RunTimes times;
    FakeClock clock;
    WholeRun result;
    const RunProgress progress = [&](int64_t done, int64_t total) {
        result.polls.push_back({done, total});
        result.threadsSeen.merge(ThreadsOfProcess());
        return result.polls.size() != cancelAt;
    };
    const RunInputs inputs{std::to_string(test.throws), std::to_string(test.experiments - 1),
                           test.idealDie};
    result.cancelled =
        RunExperiments(inputs, random, urliste, times, clock, progress) == RunOutcome::Cancelled;
    result.values = Values(urliste);
    result.seed = random.RandSeed;
    return result;
}

void ExpectSameRun(const WholeRun& actual, const WholeRun& expected, const std::string& what) {
    EXPECT_EQ(actual.cancelled, expected.cancelled) << what;
    EXPECT_EQ(actual.seed, expected.seed) << what;
    EXPECT_EQ(Bits(actual.values), Bits(expected.values)) << what;
    EXPECT_EQ(actual.polls, expected.polls) << what;
}

// Whole runs with polls, completed and cancelled at polls that come in the
// middle of experiments (large N), between them (N = 100) and after many
// experiments without a throw between (N = 1).
TEST_P(ThreadedThrows, RunsPollAndCancelAsOneThreadDoes) {
    const Case runs[] = {
        {100, 3001, true}, {1 << 20, 2, false}, {1, 200000, true}, {7, 40001, false}};
    for (const Case& test : runs) {
        for (const size_t cancelAt : {0u, 1u, 2u, 4u}) {
            const WholeRun expected = RunWith(OneThread(), test, 99u, cancelAt);
            if (cancelAt == 0) {
                ASSERT_GE(expected.polls.size(), 4u) << "the case should poll a few times";
            }
            for (const ThrowThreading& threading :
                 {Threads(2, 1 << 14, 1 << 20), Threads(3, 20000, 5000),
                  Threads(2, 1 << 20, 1 << 20)}) {
                const WholeRun actual = RunWith(threading, test, 99u, cancelAt);
                ExpectSameRun(actual, expected,
                              Describe(test, threading, 99u) + ", cancelled at poll " +
                                  std::to_string(cancelAt));
#ifdef __linux__
                // Polls during the first experiment come before the threads.
                if (cancelAt == 0) {
                    EXPECT_TRUE(std::ranges::any_of(actual.threadsSeen, [&](const std::string& id) {
                        return !expected.threadsSeen.contains(id);
                    })) << "the throws should have been shared among threads";
                }
#endif
            }
        }
    }
}

// Runs in a row, as the program makes them: each goes on from the seed the
// one before left, on one thread and on several.
TEST_P(ThreadedThrows, RunsInARowContinueTheSameSequence) {
    uint32_t oneThreadSeed = 0;
    uint32_t sharedSeed = 0;
    for (const Case& test : kCases) {
        const WholeRun expected = RunWith(OneThread(), test, oneThreadSeed, 0);
        const WholeRun actual = RunWith(Threads(2, 5000, 64), test, sharedSeed, 0);
        ExpectSameRun(actual, expected, Describe(test, Threads(2, 5000, 64), sharedSeed));
        oneThreadSeed = expected.seed;
        sharedSeed = actual.seed;
    }
}

// The default sharing leaves small runs on one thread and shares large ones.
TEST(ThrowThreading, SmallRunsStayOnOneThread) {
    ThrowThreading threading = DefaultThrowThreading();
    EXPECT_GE(threading.threads, 1);
    threading.threads = 2;
    EXPECT_FALSE(ThrowsInThreads(threading, 100, 300));
    EXPECT_TRUE(ThrowsInThreads(threading, 100, 1000000));
    EXPECT_FALSE(ThrowsInThreads(threading, 0, 1000000000));
    EXPECT_FALSE(ThrowsInThreads(threading, -5, 1000000000));
    threading.threads = 1;
    EXPECT_FALSE(ThrowsInThreads(threading, 100, 1000000));
}

KUBELN_FOR_EVERY_THROW_PATH(ThreadedThrows);

}  // namespace
