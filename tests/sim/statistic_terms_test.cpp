#include "sim/statistic_terms.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/bit_cast.h"
#include "platform/error.h"
#include "platform/messages.h"
#include "tests/support/error_of.h"

namespace {

// Counts of one experiment: h1..h5 as given, the rest made up to N.
FaceCounts Experiment(int64_t throws, std::array<int64_t, 5> faces, int64_t voids) {
    int64_t sixth = throws;
    for (const int64_t face : faces) sixth -= face;
    return {voids, faces[0], faces[1], faces[2], faces[3], faces[4], sixth};
}

// Every count in the table, counts past it and mixes of both, for the default
// N, small ones, N = 6 (c = 1 exactly), a negative N, and N beyond the table.
TEST(StatisticTerms, SameBitsAsTestStatistic) {
    std::mt19937_64 engine(3);
    for (const int32_t throws : {100, 1, 2, 6, 7, 4095, 4096, 4097, 10000, 1000000}) {
        const StatisticTerms statistic(throws);
        const double c = ExpectedCount(throws);
        std::uniform_int_distribution<int64_t> share(0, throws / 5);
        for (int trial = 0; trial < 3000; ++trial) {
            const FaceCounts start = Experiment(throws,
                                                {share(engine), share(engine), share(engine),
                                                 share(engine), trial % 2 == 0 ? share(engine) : 0},
                                                trial);
            FaceCounts expectedCounts = start, counts = start;
            const double expected = TestStatistic(expectedCounts, c);
            ASSERT_EQ(BitCast<uint64_t>(statistic.Statistic(counts)), BitCast<uint64_t>(expected))
                << "N = " << throws << ", trial " << trial;
            ASSERT_EQ(counts, FaceCounts{});
        }
    }
    for (const int32_t throws : {-1, -7, INT32_MIN}) {
        FaceCounts expectedCounts{}, counts{};
        EXPECT_EQ(StatisticTerms(throws).Statistic(counts),
                  TestStatistic(expectedCounts, ExpectedCount(throws)));
    }
}

// Batches of every size up to a run's and past a group of 32, with and
// without a count past the table, against TestStatistic: for N whose first
// two faces are tabled (up to 128), one just past that, and a large one.
TEST(StatisticTerms, BatchGivesEachExperimentsStatistic) {
    std::mt19937_64 engine(8);
    for (const int32_t throws : {5000, 100, 128, 129, 6, 1}) {
        const StatisticTerms statistic(throws);
        const double c = ExpectedCount(throws);
        std::uniform_int_distribution<int64_t> share(0, throws / 5);
        for (const size_t size : {1, 2, 7, 8, 9, 31, 32, 33, 70}) {
            for (const bool pastTheTable : {false, true}) {
                std::vector<FaceCounts> batch, single;
                for (size_t j = 0; j < size; ++j) {
                    const int64_t first = pastTheTable && j == size - 1 ? 4500 : share(engine);
                    batch.push_back(Experiment(
                        throws, {first, share(engine), share(engine), share(engine), share(engine)},
                        7));
                }
                single = batch;
                std::vector<double> values(size);
                statistic.Statistics(batch, values);
                for (size_t j = 0; j < size; ++j) {
                    EXPECT_EQ(BitCast<uint64_t>(values[j]),
                              BitCast<uint64_t>(TestStatistic(single[j], c)))
                        << "N = " << throws << ", " << size << " experiments, number " << j;
                    EXPECT_EQ(batch[j], FaceCounts{});
                }
            }
        }
    }
}

TEST(StatisticTerms, ZeroThrowsRaiseTheInvalidOperation) {
    const StatisticTerms statistic(0);
    FaceCounts counts{};
    EXPECT_EQ(ErrorOf([&] { statistic.Statistic(counts); }), msg::kInvalidOperation);
}

}  // namespace
