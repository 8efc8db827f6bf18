/*
 * Pins the random sequence to known numbers, since simulated results depend on it draw by draw. A
 * draw first steps the seed, x * 134775813 + 1 modulo 2^32, then scales the new seed to the range;
 * both dice are built on such draws and share the same stepping.
 */
#include "sim/random_source.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Starts from seed 0 on each call, so that results for different ranges come from the same seeds.
std::vector<int32_t> Draw(int32_t range, int count) {
    RandomSource random;
    std::vector<int32_t> results;
    for (int i = 0; i < count; ++i) results.push_back(random.RandomInt(range));
    return results;
}

TEST(RandomSource, SeedSequenceFromProgramStartIsTheSameWhateverTheRanges) {
    const std::vector<uint32_t> expected = {1u, 134775814u, 3698175007u, 870078620u, 1172187917u};
    for (const int32_t range : {1, 7, 12, 2147483647}) {
        RandomSource random;
        for (const uint32_t seed : expected) {
            random.RandomInt(range);
            EXPECT_EQ(random.RandSeed, seed) << "range " << range;
        }
    }
}

// The third seed, 3698175007, lies at about 0.861 of 2^32: times 7 gives 6.03, so 6, and times 12
// gives 10.33, so 10.
TEST(RandomSource, FirstTwelveResultsOfRanges7And12) {
    EXPECT_EQ(Draw(7, 12), (std::vector<int32_t>{0, 0, 6, 1, 1, 4, 2, 1, 2, 2, 0, 3}));
    EXPECT_EQ(Draw(12, 12), (std::vector<int32_t>{0, 0, 10, 2, 3, 8, 3, 1, 4, 5, 0, 5}));
}

// The loaded die draws from 12 values and folds them to faces, so a draw of 10 shows as 5.
TEST(RandomSource, DiceMapTheSequenceAndConsumeOneNumberPerThrow) {
    RandomSource ideal;
    std::vector<int32_t> idealThrows;
    for (int i = 0; i < 12; ++i) idealThrows.push_back(ideal.RollIdealDie());
    EXPECT_EQ(idealThrows, Draw(7, 12));

    RandomSource loaded;
    std::vector<int32_t> loadedThrows;
    for (int i = 0; i < 12; ++i) loadedThrows.push_back(loaded.RollLoadedDie());
    EXPECT_EQ(loadedThrows, (std::vector<int32_t>{0, 0, 5, 1, 2, 4, 2, 1, 2, 3, 0, 3}));
    EXPECT_EQ(loaded.RandSeed, ideal.RandSeed);
}

TEST(RandomSource, LoadedDieTableCoversEveryDraw) {
    // Seeds chosen so that the next seed lies at the start of the r-th
    // twelfth of the 2^32 range: RandomInt(12) then returns r.
    const int32_t expected[12] = {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6};
    const uint32_t inverseMultiplier = 3645876429u;  // 134775813 * this = 1 mod 2^32
    for (uint32_t r = 0; r < 12; ++r) {
        // Rounded up to the first seed that yields r: for r = 1 it is 357913942, as one less still
        // gives 0.
        const uint32_t target = static_cast<uint32_t>(((uint64_t{r} << 32) + 11) / 12);
        RandomSource random;
        // Undoes one step; for r = 0 the subtraction wraps round, which unsigned arithmetic
        // allows.
        random.RandSeed = (target - 1u) * inverseMultiplier;
        EXPECT_EQ(random.RollLoadedDie(), expected[r]) << "r = " << r;
        EXPECT_EQ(random.RandSeed, target);
    }
}

TEST(RandomSource, ResultStaysBelowTheRangeForTheLargestSeed) {
    // The seed before 2^32 - 1 under the step x * 134775813 + 1.
    RandomSource random;
    random.RandSeed = (0xFFFFFFFFu - 1u) * 3645876429u;
    EXPECT_EQ(random.RandomInt(7), 6);
    EXPECT_EQ(random.RandSeed, 0xFFFFFFFFu);
}

}  // namespace
