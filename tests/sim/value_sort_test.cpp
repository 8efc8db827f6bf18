// The sort of a run's values, each way it can go, against the plain stable
// sort: the same values in the same order, bit for bit, so that -0.0 and
// +0.0 keep their order among themselves; and polled and stopped as it goes.

#include "sim/value_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/bit_cast.h"

namespace {

std::vector<uint64_t> Bits(const std::vector<double>& values) {
    std::vector<uint64_t> bits;
    for (const double value : values) bits.push_back(BitCast<uint64_t>(value));
    return bits;
}

enum class Way { chosen, counting, countingInThreads, inPlace };

// Sorts a copy of `values` the given way; nothing when the counting way
// gives up.
std::optional<std::vector<double>> SortedBy(Way way, std::vector<double> values) {
    switch (way) {
        case Way::chosen:
            EXPECT_EQ(SortValues(values), SortOutcome::sorted);
            return values;
        case Way::counting: {
            const auto outcome = SortByCountingDistinct(values, {}, int64_t{1} << 16);
            if (!outcome) return std::nullopt;
            EXPECT_EQ(*outcome, SortOutcome::sorted);
            return values;
        }
        case Way::countingInThreads: {
            const auto outcome = SortByCountingDistinct(values, {}, int64_t{1} << 16, 3);
            if (!outcome) return std::nullopt;
            EXPECT_EQ(*outcome, SortOutcome::sorted);
            return values;
        }
        case Way::inPlace:
            EXPECT_EQ(SortInPlace(values, {}), SortOutcome::sorted);
            return values;
    }
    return std::nullopt;
}

void ExpectSortedAsTheStableSort(const std::vector<double>& values, const std::string& what) {
    std::vector<double> expected = values;
    std::stable_sort(expected.begin(), expected.end());
    for (const Way way : {Way::chosen, Way::counting, Way::countingInThreads, Way::inPlace}) {
        const auto sorted = SortedBy(way, values);
        if (!sorted) continue;
        EXPECT_EQ(Bits(*sorted), Bits(expected))
            << what << ", " << values.size() << " values, way " << static_cast<int>(way);
    }
}

// T-like values: multiples of 0.06 from a few to many distinct ones, some a
// unit in the last place apart; sizes around the pieces the quicksort leaves
// to the library and around a poll interval.
TEST(ValueSort, RandomListsWithTiesOfEverySizeAsTheStableSort) {
    std::mt19937 engine(20240611);
    for (const int distinctValues : {1, 2, 40, 1000, 100000, 1 << 30}) {
        std::uniform_int_distribution<int> pick(0, distinctValues - 1);
        std::uniform_int_distribution<int> lastPlace(-1, 1);
        for (const size_t size : {2u, 3u, 64u, 4097u, 70000u, 300000u}) {
            std::vector<double> values(size);
            for (double& value : values) {
                const double multiple = pick(engine) * 0.06;
                value = std::nextafter(multiple, multiple + lastPlace(engine));
            }
            ExpectSortedAsTheStableSort(values, std::to_string(distinctValues) + " distinct");
        }
    }
}

// Negative T comes from N < 0; -0.0 and 0.0 compare equal and must keep
// their order; the extremes of the double range sort as numbers too.
TEST(ValueSort, NegativeValuesSignedZerosAndExtremes) {
    const double inf = std::numeric_limits<double>::infinity();
    const double tiny = std::numeric_limits<double>::denorm_min();
    const double huge = std::numeric_limits<double>::max();
    ExpectSortedAsTheStableSort({-0.9999999999999999, 0.0, -0.0, -2.5, 0.0, -0.0, 4.64}, "mixed");
    ExpectSortedAsTheStableSort({-0.0, 0.0, -0.0}, "zeros");
    ExpectSortedAsTheStableSort({0.0, -0.0, 0.0, -0.0, 0.0}, "zeros");
    ExpectSortedAsTheStableSort(std::vector<double>(300, -0.9999999999999999), "all equal");
    ExpectSortedAsTheStableSort(
        {inf, -inf, huge, -huge, tiny, -tiny, 0.0, -0.0, 1.0, -1.0, std::nextafter(1.0, 2.0)},
        "extremes");

    // Many zeros of both signs among values that hardly repeat, so that the
    // in-place way keeps their signs aside and the counting way gives up.
    std::mt19937_64 engine(5);
    std::uniform_real_distribution<double> spread(-50, 50);
    for (const int zeroEvery : {2, 10, 1000}) {
        std::vector<double> mixed(100000);
        for (size_t i = 0; i < mixed.size(); ++i) {
            mixed[i] = i % zeroEvery == 0 ? (engine() % 2 ? 0.0 : -0.0) : spread(engine);
        }
        ExpectSortedAsTheStableSort(mixed, "zeros every " + std::to_string(zeroEvery));
    }
}

// Orders that trouble a quicksort: sorted, reversed, organ pipe, sawtooth,
// and runs of ties; and the tiny lists.
TEST(ValueSort, SortedReversedPatternedAndTinyLists) {
    std::vector<double> ascending(100000);
    for (size_t i = 0; i < ascending.size(); ++i) ascending[i] = static_cast<double>(i / 3);
    const std::vector<double> descending(ascending.rbegin(), ascending.rend());
    std::vector<double> organPipe(ascending.begin(), ascending.begin() + 50000);
    organPipe.insert(organPipe.end(), descending.begin() + 50000, descending.end());
    std::vector<double> sawtooth;
    for (int repeat = 0; repeat < 20; ++repeat) {
        for (int i = 0; i < 5000; ++i) sawtooth.push_back(i * 0.5);
    }
    for (const auto& values :
         {ascending, descending, organPipe, sawtooth, std::vector<double>{4.64},
          std::vector<double>{2.0, 1.0}, std::vector<double>{}}) {
        ExpectSortedAsTheStableSort(values, "pattern");
    }
}

TEST(ValueSort, CountingGivesUpOnTooManyDistinctValuesAndLeavesThemAlone) {
    std::vector<double> values;
    for (int i = 0; i < 1000; ++i) values.push_back((i * 7919 % 1000 + 1) * 0.25);
    std::vector<double> kept = values;
    EXPECT_EQ(SortByCountingDistinct(kept, {}, 999), std::nullopt);
    EXPECT_EQ(Bits(kept), Bits(values));
    ASSERT_EQ(SortByCountingDistinct(kept, {}, 1000), SortOutcome::sorted);
    EXPECT_TRUE(std::is_sorted(kept.begin(), kept.end()));
}

// Each way polls about once per interval of its work, and stops at the poll
// that says so.
TEST(ValueSort, EachWayIsPolledAndStops) {
    std::mt19937_64 engine(7);
    std::uniform_int_distribution<int> few(0, 999);
    std::uniform_real_distribution<double> many(0, 20);
    std::vector<double> repeating(1000000);
    for (double& value : repeating) value = few(engine) * 0.06;
    std::vector<double> distinct(1000000);
    for (double& value : distinct) value = many(engine);

    for (const auto* values : {&repeating, &distinct}) {
        const auto size = static_cast<int64_t>(values->size());
        std::vector<double> copy = *values;
        int64_t polls = 0;
        ASSERT_EQ(SortValues(copy, [&polls] { return ++polls > 0; }), SortOutcome::sorted);
        EXPECT_TRUE(std::is_sorted(copy.begin(), copy.end()));
        // At least one pass over the values; a quicksort some twenty.
        EXPECT_GE(polls, size / kSortPollInterval);
        EXPECT_LE(polls, 64 * size / kSortPollInterval);

        for (const int64_t stopAt : {int64_t{1}, polls / 2, polls}) {
            copy = *values;
            int64_t calls = 0;
            EXPECT_EQ(SortValues(copy, [&] { return ++calls < stopAt; }), SortOutcome::cancelled)
                << stopAt;
            EXPECT_EQ(calls, stopAt);
        }
    }
}

// Counting shared among threads: the same order as the plain stable sort for
// every number of threads, with zeros of one sign or both among the
// repeating values and cut by the parts; it gives up as one thread does,
// and only the calling thread polls, stops when told and passes on what its
// poll throws, with the other threads ended.
TEST(ValueSortThreads, CountingSharedAmongThreadsAsTheStableSort) {
    std::mt19937_64 engine(11);
    std::uniform_int_distribution<int> pick(-30, 300);
    std::vector<double> tLike(400000);
    for (double& value : tLike) value = std::max(0, pick(engine)) * 0.06;
    std::vector<double> bothZeros = tLike;
    for (size_t i = 0; i < bothZeros.size(); i += 7) bothZeros[i] = engine() % 2 ? 0.0 : -0.0;
    std::vector<double> negatives = tLike;
    for (size_t i = 0; i < negatives.size(); i += 3) negatives[i] = -negatives[i] - 1;
    // Enough distinct values that each thread's table grows, and the sum of
    // them more.
    std::vector<double> manyDistinct = tLike;
    for (size_t i = 0; i < manyDistinct.size(); i += 2) manyDistinct[i] = (engine() % 20000) * 0.5;
    for (const auto& [values, what] :
         {std::pair{tLike, "T-like"}, std::pair{bothZeros, "zeros of both signs"},
          std::pair{negatives, "negatives"}, std::pair{manyDistinct, "many distinct"},
          std::pair{std::vector<double>(200000, -0.0), "-0.0"}}) {
        std::vector<double> expected = values;
        std::stable_sort(expected.begin(), expected.end());
        for (const int threads : {2, 4, 7}) {
            std::vector<double> sorted = values;
            ASSERT_EQ(SortByCountingDistinct(sorted, {}, 30000, threads), SortOutcome::sorted)
                << what << ", " << threads << " threads";
            EXPECT_EQ(Bits(sorted), Bits(expected)) << what << ", " << threads << " threads";
        }
    }
    std::vector<double> kept = tLike;
    EXPECT_EQ(SortByCountingDistinct(kept, {}, 299, 4), std::nullopt);
    EXPECT_EQ(Bits(kept), Bits(tLike));
}

// A run's sort shares its counting only where the values pay for the
// threads' tables: from about two million of them.
TEST(ValueSortThreads, LongRunsSortSharedAsTheStableSort) {
    std::mt19937_64 engine(17);
    std::vector<double> values((size_t{1} << 21) + 12345);
    for (double& value : values) value = static_cast<double>(engine() % 5000) * 0.06;
    std::vector<double> expected = values;
    std::stable_sort(expected.begin(), expected.end());
    int64_t polls = 0;
    ASSERT_EQ(SortValues(values, [&polls] { return ++polls > 0; }, 8), SortOutcome::sorted);
    EXPECT_EQ(Bits(values), Bits(expected));
    EXPECT_GT(polls, 0);
}

TEST(ValueSortThreads, OnlyTheCallerPollsAndItsStopOrThrowEndsAllThreads) {
    std::mt19937_64 engine(13);
    std::vector<double> values(1000000);
    for (double& value : values) value = static_cast<double>(engine() % 1000) * 0.06;
    const std::thread::id caller = std::this_thread::get_id();
    int64_t polls = 0;
    bool elsewhere = false;
    std::vector<double> copy = values;
    ASSERT_EQ(SortByCountingDistinct(copy, [&] {
                  elsewhere |= std::this_thread::get_id() != caller;
                  return ++polls > 0;
              }, 1000, 4),
              SortOutcome::sorted);
    EXPECT_FALSE(elsewhere);
    // The caller takes the first part of each pass, and polls there.
    EXPECT_GE(polls, 2);

    for (const int64_t stopAt : {1, 2}) {
        copy = values;
        int64_t calls = 0;
        EXPECT_EQ(SortByCountingDistinct(copy, [&] { return ++calls < stopAt; }, 1000, 4),
                  SortOutcome::cancelled);
        EXPECT_EQ(calls, stopAt);
    }
    copy = values;
    EXPECT_THROW(SortByCountingDistinct(copy, [] () -> bool { throw std::runtime_error("poll"); },
                                        1000, 4),
                 std::runtime_error);
}

}  // namespace
