// A seed's place in the sequence, and the carried faces of its blocks,
// against the draws themselves. The program make_face_table writes the
// table anew (sim/face_table.h).
#include "sim/face_table.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "sim/draw_thresholds.h"
#include "sim/experiment.h"
#include "sim/throw_path.h"

namespace {

TEST(SeedPosition, IsTheNumberOfStepsFromSeedZero) {
    RandomSource random;
    for (uint32_t steps = 0; steps < 5000; ++steps) {
        ASSERT_EQ(SeedPosition(random.RandSeed), steps);
        ASSERT_EQ(SeedAtPosition(steps), random.RandSeed);
        random.RandomInt(1);
    }
    std::mt19937 engine(17);
    for (int trial = 0; trial < 10000; ++trial) {
        const uint32_t seed = engine();
        ASSERT_EQ(SeedAtPosition(SeedPosition(seed)), seed) << seed;
    }
    // The sequence goes round after 2^32 steps.
    EXPECT_EQ(SeedAtPosition(uint64_t{1} << 32), 0u);
    EXPECT_EQ(SeedPosition(SeedAtPosition((uint64_t{1} << 32) - 1)), 0xFFFFFFFFu);
}

// The faces between two places of the sequence, from the table, are those
// the draws between them show: stretches within a block, across blocks and
// across the end of the period, on both dice.
TEST(FaceTable, FacesBetweenPlacesAreTheDrawsFaces) {
    std::mt19937_64 engine(4);
    for (const bool idealDie : {true, false}) {
        for (int trial = 0; trial < 300; ++trial) {
            uint64_t start = engine() & 0xFFFFFFFFu;
            if (trial % 10 == 0) start = 0xFFFFFFFFu - engine() % 100000;       // near the end
            if (trial % 10 == 1) start = (engine() & 0xFFFF0000u) + trial % 3;  // at a block
            const uint64_t draws = engine() % (5 * kFaceTableBlock);
            ASSERT_EQ(FacesBetween(start, start + draws, idealDie),
                      CountFaces(SeedAtPosition(start), idealDie, static_cast<int64_t>(draws)))
                << "die " << idealDie << ", from " << start << ", " << draws << " draws";
        }
        // A whole period shows every seed once: all but those below the
        // threshold of the first face.
        if (kHasFaceTable) {
            EXPECT_EQ(FacesBetween(12345, (uint64_t{1} << 32) + 12345, idealDie),
                      (int64_t{1} << 32) -
                          (idealDie ? kIdealDieThresholds : kLoadedDieThresholds).atLeastFace[0]);
        }
    }
}

// Every block of the carried table against its draws where the vector lanes
// count them in a second or so; elsewhere (emulated processors, and the
// sanitizers' build, which counts twenty times slower) a sample.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

TEST(FaceTable, CarriedBlocksHoldTheirDrawsFaces) {
    if (!kHasFaceTable) GTEST_SKIP() << "this build throws on one thread and carries no table";
    const bool every = !kSanitized && (CurrentThrowPath() == ThrowPath::kAvx2 ||
                                       CurrentThrowPath() == ThrowPath::kAvx512);
    std::mt19937_64 engine(9);
    for (const bool idealDie : {true, false}) {
        const std::span<const uint16_t> blocks = FaceTableBlocks(idealDie);
        ASSERT_EQ(blocks.size(), kFaceTableBlocks);
        for (uint64_t j = 0; j < kFaceTableBlocks; ++j) {
            if (!every && engine() % 256 != 0) continue;
            const int64_t faces = CountFaces(SeedAtPosition(j * kFaceTableBlock), idealDie,
                                             static_cast<int64_t>(kFaceTableBlock));
            ASSERT_EQ(blocks[j], faces) << "die " << idealDie << ", block " << j;
        }
    }
}

}  // namespace
