#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/bit_cast.h"

// Doubles as unsigned 64-bit keys whose order is the numbers' order: a
// positive number gets its sign bit set, a negative one has all bits flipped,
// so that a larger magnitude gives a smaller key. -0.0 and +0.0 get different
// keys although they compare equal; callers keep zeros apart. NaN does not
// occur.
inline constexpr uint64_t kSignBit = uint64_t{1} << 63;

inline uint64_t SortKeyOf(double value) {
    const uint64_t bits = BitCast<uint64_t>(value);
    return (bits & kSignBit) != 0 ? ~bits : bits | kSignBit;
}

inline double ValueOfSortKey(uint64_t key) {
    return BitCast<double>((key & kSignBit) != 0 ? key & ~kSignBit : ~key);
}

// Sorts `count` keys ascending with a stable radix sort of one byte per pass,
// least significant byte first, skipping the bytes that all keys share.
// `buffer` is scratch room for `count` keys; the result is in `keys` or in
// `buffer`, whichever is returned.
uint64_t* RadixSortKeys(uint64_t* keys, uint64_t* buffer, size_t count);
