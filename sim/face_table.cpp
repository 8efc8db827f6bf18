#include "sim/face_table.h"

#include <array>
#include <cstddef>
#include <cstdlib>
#include <vector>

#include "sim/experiment.h"
#include "sim/seed_jump.h"

namespace {

// The jumps of 2^k steps.
constexpr std::array<SeedJump, 32> kPowerJumps = [] {
    std::array<SeedJump, 32> jumps{};
    for (int k = 0; k < 32; ++k) jumps[static_cast<size_t>(k)] = SeedJumpOf(uint64_t{1} << k);
    return jumps;
}();

}  // namespace

// A jump of 2^k steps flips bit k of the seed and keeps the bits below it:
// the sequence of the seeds' lowest k + 1 bits has the period 2^(k + 1). So
// the steps that lead from seed 0 to `seed` are found bit by bit, from the
// lowest.
uint32_t SeedPosition(uint32_t seed) {
    uint32_t at = 0;
    uint32_t position = 0;
    for (int k = 0; k < 32; ++k) {
        if (((at ^ seed) >> k & 1) != 0) {
            at = kPowerJumps[static_cast<size_t>(k)].Apply(at);
            position |= uint32_t{1} << k;
        }
    }
    return position;
}

uint32_t SeedAtPosition(uint64_t position) { return SeedJumpOf(position).Apply(0); }

#if defined(__EMSCRIPTEN__)

int64_t FacesBetween(uint64_t from, uint64_t to, bool idealDie) {
    return CountFaces(SeedAtPosition(from), idealDie, static_cast<int64_t>(to - from));
}

std::span<const uint16_t> FaceTableBlocks(bool) { return {}; }

#else

// sim/face_table.bin, made into a source at build time (its format is in
// the header).
extern const unsigned char kFaceTableBytes[];
extern const size_t kFaceTableSize;

namespace {

struct Table {
    std::vector<uint16_t> blocks;
    std::vector<uint32_t> before;  // before[j]: the faces of the blocks before block j
};

Table TableFrom(size_t first) {
    Table table;
    table.blocks.resize(kFaceTableBlocks);
    table.before.resize(kFaceTableBlocks + 1);
    for (size_t j = 0; j < kFaceTableBlocks; ++j) {
        const size_t at = 2 * (first + j);
        table.blocks[j] = static_cast<uint16_t>(kFaceTableBytes[at] | kFaceTableBytes[at + 1] << 8);
        table.before[j + 1] = table.before[j] + table.blocks[j];
    }
    return table;
}

const Table& TableOf(bool idealDie) {
    static const std::array<Table, 2> tables = [] {
        // The build carries the file; one of another size is a broken build.
        if (kFaceTableSize != 2 * 2 * kFaceTableBlocks) std::abort();
        return std::array<Table, 2>{TableFrom(0), TableFrom(kFaceTableBlocks)};
    }();
    return tables[idealDie ? 0 : 1];
}

// The faces of the draws of the places [0, place).
int64_t FacesBefore(uint64_t place, bool idealDie) {
    const Table& table = TableOf(idealDie);
    const uint64_t within = place & 0xFFFFFFFFu;
    const uint64_t block = within >> kFaceTableBlockBits;
    const auto cut = static_cast<int64_t>(within & (kFaceTableBlock - 1));
    return static_cast<int64_t>(place >> 32) * table.before.back() +
           table.before[static_cast<size_t>(block)] +
           CountFaces(SeedAtPosition(block * kFaceTableBlock), idealDie, cut);
}

}  // namespace

int64_t FacesBetween(uint64_t from, uint64_t to, bool idealDie) {
    // Within a block or two, counting is as quick.
    if (to - from <= 2 * kFaceTableBlock) {
        return CountFaces(SeedAtPosition(from), idealDie, static_cast<int64_t>(to - from));
    }
    return FacesBefore(to, idealDie) - FacesBefore(from, idealDie);
}

std::span<const uint16_t> FaceTableBlocks(bool idealDie) { return TableOf(idealDie).blocks; }

#endif
