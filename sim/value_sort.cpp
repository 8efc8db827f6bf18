#include "sim/value_sort.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#include "platform/bit_cast.h"

namespace {

// The most distinct values the counting way keeps: their table of twice as
// many slots, 16 bytes each, stays within the processor's second-level
// cache, where a lookup is quick whatever the order of the values.
constexpr int64_t kMostDistinct = int64_t{1} << 15;
// Counting pays where each distinct value comes at least this often on
// average; with fewer repeats the table would fill up before the end and
// its work be lost.
constexpr int64_t kLeastRepeats = 8;

// Counts work down to the next poll of keepGoing.
class SortPoller {
  public:
    explicit SortPoller(const SortKeepGoing& keepGoing) : keepGoing_(keepGoing) {}

    // Books `work` units; polls when they are used up. False means stop.
    bool Spend(int64_t work) {
        untilPoll_ -= work;
        if (untilPoll_ > 0) return true;
        untilPoll_ = kSortPollInterval;
        return !keepGoing_ || keepGoing_();
    }

  private:
    const SortKeepGoing& keepGoing_;
    int64_t untilPoll_ = kSortPollInterval;
};

// Visits [0, count) in blocks of one poll interval, polling after each.
// False when a visit returns false or a poll says stop.
template <typename Visit>
bool InBlocks(size_t count, SortPoller& poller, Visit visit) {
    for (size_t from = 0; from < count; from += kSortPollInterval) {
        const size_t end = std::min(count, from + static_cast<size_t>(kSortPollInterval));
        if (!visit(from, end)) return false;
        if (!poller.Spend(static_cast<int64_t>(end - from))) return false;
    }
    return true;
}

// A distinct non-zero value by its bits, and how often it came. No value has
// the bits of this NaN.
struct Slot {
    uint64_t bits;
    int64_t count;
};
constexpr uint64_t kFreeSlot = 0x7FF8'0000'0000'0001;

// Writes `count` copies of `value` from `at` on, polling as it goes.
bool Fill(double* at, int64_t count, double value, SortPoller& poller) {
    return InBlocks(static_cast<size_t>(count), poller, [&](size_t from, size_t end) {
        std::fill(at + from, at + end, value);
        return true;
    });
}

// The classic two-way partition around the value at *lo: afterwards
// [lo, split) holds no value above it and [split, hi) none below, both
// non-empty. Values equal to it stop both scans and are spread over both
// sides, so that runs of ties split evenly.
double* Partition(double* lo, double* hi, SortPoller& poller, bool& stopped) {
    const double pivot = *lo;
    double* i = lo - 1;
    double* j = hi;
    int64_t booked = 0;
    for (;;) {
        do ++i;
        while (*i < pivot);
        do --j;
        while (pivot < *j);
        if (i >= j) break;
        std::iter_swap(i, j);
        // A partition of billions of values takes seconds: it is polled too.
        const int64_t done = (i - lo) + (hi - j);
        if (done - booked >= kSortPollInterval) {
            if (!poller.Spend(done - booked)) {
                stopped = true;
                return j + 1;
            }
            booked = done;
        }
    }
    stopped = !poller.Spend((hi - lo) - booked);
    return j + 1;
}

// Puts the median of the first, middle and last value at *lo.
void MedianToFront(double* lo, double* hi) {
    double* middle = lo + (hi - lo) / 2;
    double* last = hi - 1;
    double* median;
    if (*lo < *middle) {
        median = *middle < *last ? middle : (*lo < *last ? last : lo);
    } else {
        median = *lo < *last ? lo : (*middle < *last ? last : middle);
    }
    std::iter_swap(lo, median);
}

// Pieces this small are left to the library's sort, one poll each.
constexpr ptrdiff_t kPiece = 4096;

bool QuickSort(double* lo, double* hi, int depth, SortPoller& poller) {
    while (hi - lo > kPiece) {
        if (depth-- == 0) {
            // Pivots that keep splitting badly: heapsort bounds the time.
            std::make_heap(lo, hi);
            std::sort_heap(lo, hi);
            return poller.Spend(hi - lo);
        }
        MedianToFront(lo, hi);
        bool stopped = false;
        double* split = Partition(lo, hi, poller, stopped);
        if (stopped) return false;
        // The smaller side first, by recursion; the larger one in this loop,
        // so that the stack stays logarithmic.
        if (split - lo < hi - split) {
            if (!QuickSort(lo, split, depth, poller)) return false;
            lo = split;
        } else {
            if (!QuickSort(split, hi, depth, poller)) return false;
            hi = split;
        }
    }
    std::sort(lo, hi);
    return poller.Spend(hi - lo);
}

}  // namespace

std::optional<SortOutcome> SortByCountingDistinct(std::span<double> values,
                                                  const SortKeepGoing& keepGoing,
                                                  int64_t mostDistinct) {
    const size_t count = values.size();
    mostDistinct = std::min<int64_t>(mostDistinct, static_cast<int64_t>(count));
    if (mostDistinct < 1) return std::nullopt;
    // At most half the slots are taken, so a probe soon meets a free one.
    const size_t slots = std::bit_ceil(static_cast<size_t>(2 * mostDistinct));
    const int shift = 64 - std::countr_zero(slots);
    std::unique_ptr<Slot[]> table(new (std::nothrow) Slot[slots]);
    if (!table) return std::nullopt;
    std::fill(table.get(), table.get() + slots, Slot{kFreeSlot, 0});

    SortPoller poller(keepGoing);
    int64_t distinct = 0;
    int64_t zeros = 0;
    bool tooMany = false;
    double* const data = values.data();
    const bool counted = InBlocks(count, poller, [&](size_t from, size_t end) {
        for (size_t i = from; i < end; ++i) {
            const double value = data[i];
            if (value == 0) {
                ++zeros;
                continue;
            }
            const uint64_t bits = BitCast<uint64_t>(value);
            // Fibonacci hashing: the top bits of the product mix all of the
            // value's bits, its last places too.
            size_t slot = static_cast<size_t>((bits * 0x9E3779B97F4A7C15u) >> shift);
            for (;; slot = (slot + 1) & (slots - 1)) {
                Slot& s = table[slot];
                if (s.bits == bits) {
                    ++s.count;
                    break;
                }
                if (s.bits == kFreeSlot) {
                    if (++distinct > mostDistinct) {
                        tooMany = true;
                        return false;
                    }
                    s = {bits, 1};
                    break;
                }
            }
        }
        return true;
    });
    if (tooMany) return std::nullopt;
    if (!counted) return SortOutcome::kCancelled;

    // The distinct values in order: non-zero values with different bits are
    // different numbers.
    Slot* const taken = std::remove_if(table.get(), table.get() + slots,
                                       [](const Slot& s) { return s.bits == kFreeSlot; });
    std::sort(table.get(), taken, [](const Slot& a, const Slot& b) {
        return BitCast<double>(a.bits) < BitCast<double>(b.bits);
    });
    int64_t negatives = 0;
    const Slot* firstPositive = table.get();
    for (; firstPositive != taken && BitCast<double>(firstPositive->bits) < 0; ++firstPositive) {
        negatives += firstPositive->count;
    }

    // The zeros, whose signs may differ, move as they are: first to the
    // front in their order, over values already counted, then to their
    // place after the negative values.
    if (zeros > 0) {
        size_t kept = 0;
        if (!InBlocks(count, poller, [&](size_t from, size_t end) {
                for (size_t i = from; i < end; ++i) {
                    if (data[i] == 0) data[kept++] = data[i];
                }
                return true;
            })) {
            return SortOutcome::kCancelled;
        }
        std::copy_backward(data, data + zeros, data + negatives + zeros);
    }
    double* at = data;
    for (const Slot* s = table.get(); s != taken; ++s) {
        if (s == firstPositive) at += zeros;
        if (!Fill(at, s->count, BitCast<double>(s->bits), poller)) return SortOutcome::kCancelled;
        at += s->count;
    }
    return SortOutcome::kSorted;
}

SortOutcome SortInPlace(std::span<double> values, const SortKeepGoing& keepGoing) {
    SortPoller poller(keepGoing);
    const size_t count = values.size();
    double* const data = values.data();
    int64_t zeros = 0;
    bool negativeZero = false;
    bool positiveZero = false;
    if (!InBlocks(count, poller, [&](size_t from, size_t end) {
            for (size_t i = from; i < end; ++i) {
                if (data[i] != 0) continue;
                ++zeros;
                (std::signbit(data[i]) ? negativeZero : positiveZero) = true;
            }
            return true;
        })) {
        return SortOutcome::kCancelled;
    }
    // The zeros' signs in their order, one bit each, where both occur.
    std::vector<uint64_t> signs;
    if (negativeZero && positiveZero) {
        signs.resize(static_cast<size_t>(zeros + 63) / 64);
        size_t zero = 0;
        for (size_t i = 0; i < count; ++i) {
            if (data[i] != 0) continue;
            if (std::signbit(data[i])) signs[zero / 64] |= uint64_t{1} << (zero % 64);
            ++zero;
        }
    }
    const int depth = 2 * (std::bit_width(count) + 1);
    if (!QuickSort(data, data + count, depth, poller)) return SortOutcome::kCancelled;
    if (!signs.empty()) {
        double* zero = std::lower_bound(data, data + count, 0.0);
        for (size_t k = 0; k < static_cast<size_t>(zeros); ++k) {
            zero[k] = (signs[k / 64] >> (k % 64)) & 1 ? -0.0 : 0.0;
        }
    }
    return SortOutcome::kSorted;
}

SortOutcome SortValues(std::span<double> values, const SortKeepGoing& keepGoing) {
    if (values.size() < 2) return SortOutcome::kSorted;
    const int64_t mostDistinct =
        std::min(kMostDistinct, static_cast<int64_t>(values.size()) / kLeastRepeats);
    if (const auto counted = SortByCountingDistinct(values, keepGoing, mostDistinct)) {
        return *counted;
    }
    return SortInPlace(values, keepGoing);
}
