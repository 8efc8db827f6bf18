#pragma once

#include <cstdint>
#include <span>

// RandSeed's sequence runs through all 2^32 seeds before it repeats, so a
// seed's place in it, counted in steps from seed 0, is a number below 2^32,
// and the faces of any stretch of draws are the faces before its end less
// those before its start. The program carries the faces of each block of
// kFaceTableBlock draws of the whole period, for each die, so that threads
// sharing a run learn where their stretches begin without counting them
// draw by draw. The browser's build, which throws on one thread, carries no
// table and counts.
//
// The table is sim/face_table.bin, made into a source at build time and
// written by the program make_face_table (sim/make_face_table.cpp); the face
// table's test checks it against the draws. Its 262144 bytes are
// 2 * kFaceTableBlocks numbers of 16 bits, little-endian (a block of 2^16
// draws has fewer than 2^16 faces, some being void): first the ideal die's,
// then the loaded die's, and each die's in the order of the blocks, block j
// holding the faces among the draws from the seed j * kFaceTableBlock steps
// after seed 0 (SeedAtPosition) to the next block's.

inline constexpr int kFaceTableBlockBits = 16;
inline constexpr uint64_t kFaceTableBlock = uint64_t{1} << kFaceTableBlockBits;
inline constexpr uint64_t kFaceTableBlocks = (uint64_t{1} << 32) / kFaceTableBlock;

#if defined(__EMSCRIPTEN__)
inline constexpr bool kHasFaceTable = false;
#else
inline constexpr bool kHasFaceTable = true;
#endif

// Steps from seed 0 to `seed` in RandSeed's sequence.
uint32_t SeedPosition(uint32_t seed);

// The seed `position` steps after seed 0.
uint32_t SeedAtPosition(uint64_t position);

// CountFaces(SeedAtPosition(from), idealDie, to - from): the faces among
// the draws from the place `from` to the place `to` (from <= to; places past
// 2^32 are in the sequence's next rounds). From the table, with the draws of
// the blocks the two places cut counted; without one, all counted.
int64_t FacesBetween(uint64_t from, uint64_t to, bool idealDie);

// The faces of each block of the period on the chosen die, as carried;
// empty without a table.
std::span<const uint16_t> FaceTableBlocks(bool idealDie);
