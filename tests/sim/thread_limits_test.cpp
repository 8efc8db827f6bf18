// A run and a shared sort under a per-user thread limit and under an
// address-space limit, each case in a child process of its own: they end
// with the values of one thread, or, where the memory for the values cannot
// be had, with "Speicher reicht nicht aus"; none hangs (a watchdog kills a
// child that does); and while they work they leave room for two more
// threads, as far as the limit lets two start at all.

#include <gtest/gtest.h>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/bit_cast.h"
#include "platform/error.h"
#include "platform/messages.h"
#include "sim/run.h"
#include "sim/thread_team.h"
#include "sim/throw_threads.h"
#include "sim/value_sort.h"
#include "tests/sim/forced_throw_threading.h"
#include "tests/sim/urliste_values.h"
#include "tests/support/fake_clock.h"
#include "tests/support/limited_child.h"

namespace {

using namespace limited_child;

// What a limited child reports by its exit code.
enum Outcome : int {
    sameValues = 0,
    outOfMemory = 10,  // "Speicher reicht nicht aus"
    otherValues = 11,
    noRoom = 12,
    notLimited = 13,  // the limit could not be set
    otherError = 14,
};

std::string NameOf(int outcome) {
    switch (outcome) {
        case sameValues:
            return "the values of one thread";
        case outOfMemory:
            return "\"Speicher reicht nicht aus\"";
        case otherValues:
            return "other values than one thread's";
        case noRoom:
            return "no room for another thread while it worked";
        case notLimited:
            return "no limit (it could not be set)";
        case otherError:
            return "another error";
    }
    return "exit code " + std::to_string(outcome);
}

// The threads a run and the sort ask for, and the run: long enough to poll
// a few hundred times, in rounds that all threads share.
constexpr int kWanted = 8;
const RunInputs kInputs{"100", "200000", true};
const ThrowThreading kShared{kWanted, 0, int64_t{1} << 20, int64_t{1} << 20};

struct Expected {
    std::vector<double> values;
    uint32_t seed = 0;
};

// Runs from seed 1 with the given sharing; the room checked at poll 10.
struct Checked {
    bool completed = false;
    std::vector<double> values;
    uint32_t seed = 0;
    int roomAtPoll = 0;
};

Checked RunWith(const ThrowThreading& threading) {
    const ForcedThrowThreading forced(threading);
    RandomSource random{1};
    Urliste urliste;
    RunTimes times;
    FakeClock clock;
    Checked result;
    int polls = 0;
    const RunProgress progress = [&](int64_t, int64_t) {
        if (++polls == 10) result.roomAtPoll = ThreadsThatCanStartSoon(kRoomForOthers);
        return true;
    };
    result.completed =
        RunExperiments(kInputs, random, urliste, times, clock, progress) == RunOutcome::completed;
    result.values = Values(urliste);
    result.seed = random.RandSeed;
    return result;
}

const Expected& OneThreadRun() {
    static const Expected expected = [] {
        const Checked run = RunWith({1, 0, int64_t{1} << 20, int64_t{1} << 20});
        EXPECT_TRUE(run.completed);
        return Expected{run.values, run.seed};
    }();
    return expected;
}

// T-like values, many of them alike, to sort by counting on every thread.
const std::vector<double>& SortInput() {
    static const std::vector<double> values = [] {
        std::mt19937_64 engine(23);
        std::vector<double> made(400000);
        for (double& value : made) value = static_cast<double>(engine() % 3000) * 0.06;
        return made;
    }();
    return values;
}

std::vector<uint64_t> Bits(const std::vector<double>& values) {
    std::vector<uint64_t> bits;
    for (const double value : values) bits.push_back(BitCast<uint64_t>(value));
    return bits;
}

// The shared sort of the values, as the run sorts them (in place where the
// counting cannot have its table); the room checked at its first poll.
int SortAndCheck(std::vector<double>& values, int room) {
    int roomAtPoll = -1;
    const SortKeepGoing keepGoing = [&] {
        if (roomAtPoll < 0) roomAtPoll = ThreadsThatCanStartSoon(kRoomForOthers);
        return true;
    };
    const auto counted = SortByCountingDistinct(values, keepGoing, 30000, kWanted);
    if (!counted) SortInPlace(values, keepGoing);
    std::vector<double> expected = SortInput();
    std::stable_sort(expected.begin(), expected.end());
    if (Bits(values) != Bits(expected)) return otherValues;
    return roomAtPoll >= room ? sameValues : noRoom;
}

struct Limit {
    const char* what;
    int moreThreads;    // beside the child's own; -1: no thread limit
    int moreMebibytes;  // beyond the child's address space; -1: no limit
};

int LimitedRunAndSort(const Limit& limit) {
    if (limit.moreThreads >= 0 && !(BecomeUserOfItsOwn() && AllowMoreThreads(limit.moreThreads))) {
        return notLimited;
    }
    DieWithParent();
    std::vector<double> toSort = SortInput();
    if (limit.moreMebibytes >= 0 &&
        !AllowMoreAddressSpace(static_cast<uint64_t>(limit.moreMebibytes) << 20)) {
        return notLimited;
    }
    // As many of the two as can start at all under the limit.
    const int room = ThreadsThatCanStart(kRoomForOthers);
    try {
        const Checked run = RunWith(kShared);
        const Expected& expected = OneThreadRun();
        if (!run.completed) return otherError;
        if (Bits(run.values) != Bits(expected.values) || run.seed != expected.seed) {
            return otherValues;
        }
        if (run.roomAtPoll < room) return noRoom;
        return SortAndCheck(toSort, room);
    } catch (const KubelnError& error) {
        return error.Message() == msg::kOutOfMemory ? outOfMemory : otherError;
    } catch (const std::bad_alloc&) {
        return outOfMemory;
    }
}

constexpr int kWatchdogSeconds = 60;

int OutcomeUnder(const Limit& limit) {
    OneThreadRun();  // made before the child, which shares it
    SortInput();
    const int status = RunInChild([&] { return LimitedRunAndSort(limit); }, kWatchdogSeconds);
    if (!WIFEXITED(status)) {
        ADD_FAILURE() << limit.what << ": " << DescribeStatus(status);
        return -1;
    }
    return WEXITSTATUS(status);
}

// From no thread beside the calling one up to more than the run asks for.
TEST(ThreadLimits, RunsAndSortsUnderAThreadLimitEndWithTheValuesOfOneThread) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to become a user of its own";
    for (const Limit& limit : {Limit{"no thread more", 0, -1}, Limit{"1 thread more", 1, -1},
                               Limit{"2 threads more", 2, -1}, Limit{"3 threads more", 3, -1},
                               Limit{"5 threads more", 5, -1}, Limit{"8 threads more", 8, -1},
                               Limit{"20 threads more", 20, -1}}) {
        const int outcome = OutcomeUnder(limit);
        EXPECT_EQ(outcome, sameValues) << limit.what << ": " << NameOf(outcome);
    }
}

// From no room beyond what the child has, where the list itself may not
// fit, to room for every thread's stack.
TEST(ThreadLimits, RunsAndSortsUnderAnAddressSpaceLimitEndWithTheValuesOrNoMemory) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' own mappings do not keep to an address-space limit";
#endif
    for (const Limit& limit : {Limit{"no more address space", -1, 0}, Limit{"4 MiB more", -1, 4},
                               Limit{"10 MiB more", -1, 10}, Limit{"20 MiB more", -1, 20},
                               Limit{"40 MiB more", -1, 40}, Limit{"200 MiB more", -1, 200}}) {
        const int outcome = OutcomeUnder(limit);
        if (limit.moreMebibytes >= 200) {
            EXPECT_EQ(outcome, sameValues) << limit.what << ": " << NameOf(outcome);
        } else {
            EXPECT_TRUE(outcome == sameValues || outcome == outOfMemory)
                << limit.what << ": " << NameOf(outcome);
        }
    }
}

}  // namespace

#endif
