#include "sim/radix_sort.h"

#include <array>
#include <utility>

namespace {

constexpr int kDigitBits = 8;
constexpr int kDigits = 64 / kDigitBits;
constexpr size_t kBuckets = size_t{1} << kDigitBits;

using Histogram = std::array<size_t, kBuckets>;

inline size_t DigitOf(uint64_t key, int digit) {
    return static_cast<size_t>(key >> (digit * kDigitBits)) & (kBuckets - 1);
}

}  // namespace

uint64_t* RadixSortKeys(uint64_t* keys, uint64_t* buffer, size_t count) {
    if (count == 0) return keys;
    // One pass counts every digit, so each later pass only moves keys.
    std::array<Histogram, kDigits> histograms{};
    for (size_t i = 0; i < count; ++i) {
        for (int digit = 0; digit < kDigits; ++digit) ++histograms[digit][DigitOf(keys[i], digit)];
    }

    uint64_t* from = keys;
    uint64_t* to = buffer;
    for (int digit = 0; digit < kDigits; ++digit) {
        Histogram& histogram = histograms[digit];
        // A digit that all keys share would move every key to where it is.
        if (histogram[DigitOf(from[0], digit)] == count) continue;
        size_t start = 0;
        for (size_t& bucket : histogram) start += std::exchange(bucket, start);
        for (size_t i = 0; i < count; ++i) to[histogram[DigitOf(from[i], digit)]++] = from[i];
        std::swap(from, to);
    }
    return from;
}
