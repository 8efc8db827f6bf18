#include "sim/value_sort.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstddef>
#include <memory>
#include <new>
#include <span>
#include <utility>
#include <vector>

#include "platform/bit_cast.h"
#include "sim/thread_team.h"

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

// Visits [0, count) in blocks of one poll interval on the members of
// `team`, visit(from, end, member) each, whichever member is free taking the
// next block; the calling thread polls after each of its own. False when a
// visit returned false or a poll said stop.
template <typename Visit>
bool InBlocks(ThreadTeam& team, size_t count, SortPoller& poller, Visit visit) {
    const auto blockAt = [count](size_t block) {
        const size_t from = block * static_cast<size_t>(kSortPollInterval);
        return std::pair{from, std::min(count, from + static_cast<size_t>(kSortPollInterval))};
    };
    const size_t blocks = (count + static_cast<size_t>(kSortPollInterval) - 1) /
                          static_cast<size_t>(kSortPollInterval);
    return team.Share(
        blocks,
        [&](size_t block, int member) {
            const auto [from, end] = blockAt(block);
            return visit(from, end, member);
        },
        [&](size_t block) {
            const auto [from, end] = blockAt(block);
            return poller.Spend(static_cast<int64_t>(end - from));
        });
}

// The same on the calling thread alone, in order.
template <typename Visit>
bool InBlocks(size_t count, SortPoller& poller, Visit visit) {
    ThreadTeam alone(1);
    return InBlocks(alone, count, poller,
                    [&](size_t from, size_t end, int) { return visit(from, end); });
}

// A distinct value by its bits, and how often it came. No value has the bits
// of this NaN.
struct Slot {
    uint64_t bits;
    int64_t count;
};
constexpr uint64_t kFreeSlot = 0x7FF8'0000'0000'0001;

// The distinct values met so far, by their bits, with how often each came:
// -0.0 and +0.0 are two of them.
class DistinctCounts {
  public:
    // Room for up to `mostDistinct` distinct values. The table starts small
    // and doubles as values come, so that few distinct values, as with
    // N = 100, are counted in a table that the fastest cache holds; at most
    // half its slots are taken, so that a probe soon meets a free one. False
    // when the memory cannot be had.
    bool Make(int64_t mostDistinct) {
        mostDistinct_ = mostDistinct;
        // Half of them taken at most, the table needs no more slots than this.
        const size_t mostSlots = std::bit_ceil(static_cast<size_t>(2 * mostDistinct));
        return Resize(std::min(mostSlots, kFirstSlots));
    }

    // Counts the values [from, end). False as soon as more than mostDistinct
    // distinct values have turned up.
    bool Count(const double* from, const double* end) {
        for (; from != end; ++from) {
            if (!Add(BitCast<uint64_t>(*from), 1)) return false;
        }
        return true;
    }

    // Adds another table's counts to these; false as Count.
    bool Merge(const DistinctCounts& other) {
        for (size_t i = 0; i < other.slots_; ++i) {
            const Slot& s = other.table_[i];
            if (s.bits != kFreeSlot && !Add(s.bits, s.count)) return false;
        }
        return true;
    }

    // The distinct values in ascending order with their counts; the table
    // can count no more. Values with different bits are different numbers,
    // but for the two zeros, which come next to each other in either order.
    std::span<const Slot> InOrder() {
        Slot* const taken = std::remove_if(table_.get(), table_.get() + slots_,
                                           [](const Slot& s) { return s.bits == kFreeSlot; });
        std::sort(table_.get(), taken, [](const Slot& a, const Slot& b) {
            return BitCast<double>(a.bits) < BitCast<double>(b.bits);
        });
        return {table_.get(), taken};
    }

  private:
    bool Add(uint64_t bits, int64_t count) {
        // Fibonacci hashing: the top bits of the product mix all of the
        // value's bits, its last places too.
        size_t slot = static_cast<size_t>((bits * 0x9E3779B97F4A7C15u) >> shift_);
        for (;; slot = (slot + 1) & (slots_ - 1)) {
            Slot& s = table_[slot];
            if (s.bits == bits) {
                s.count += count;
                return true;
            }
            if (s.bits == kFreeSlot) {
                if (++distinct_ > mostDistinct_) return false;
                if (2 * static_cast<size_t>(distinct_) > slots_) {
                    // Full up to half: into a table twice the size, where
                    // the value finds its slot anew.
                    --distinct_;
                    return Resize(2 * slots_) && Add(bits, count);
                }
                s = {bits, count};
                return true;
            }
        }
    }

    // Moves the counts into a table of `slots` slots.
    bool Resize(size_t slots) {
        std::unique_ptr<Slot[]> old = std::move(table_);
        const size_t oldSlots = slots_;
        table_.reset(new (std::nothrow) Slot[slots]);
        if (!table_) return false;
        slots_ = slots;
        shift_ = 64 - std::countr_zero(slots_);
        std::fill(table_.get(), table_.get() + slots_, Slot{kFreeSlot, 0});
        distinct_ = 0;
        for (size_t i = 0; i < oldSlots; ++i) {
            if (old[i].bits != kFreeSlot) Add(old[i].bits, old[i].count);
        }
        return true;
    }

    // 64 KiB.
    static constexpr size_t kFirstSlots = 4096;

    std::unique_ptr<Slot[]> table_;
    size_t slots_ = 0;
    int shift_ = 0;
    int64_t mostDistinct_ = 0;
    int64_t distinct_ = 0;
};

// The bytes of a table that has grown to hold `mostDistinct` distinct values.
size_t TableBytes(int64_t mostDistinct) {
    return std::bit_ceil(static_cast<size_t>(2 * mostDistinct)) * sizeof(Slot);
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

// The threads that count: each beside the calling one needs a table of its
// own, so they are taken only as far as their tables stay within half a
// byte a value, and a run keeps near its eight bytes a value.
int CountingThreads(int threads, size_t count, size_t tableBytes) {
    const size_t affordable = 1 + count / (2 * tableBytes);
    return static_cast<int>(
        std::min<size_t>(static_cast<size_t>(std::max(1, threads)), affordable));
}

// A table for each of `threads` threads, as far as their memory can be had:
// where it runs short, fewer threads count. Empty when not even the first
// one's can be had.
std::vector<DistinctCounts> MakeTables(int threads, int64_t mostDistinct) {
    std::vector<DistinctCounts> tables(static_cast<size_t>(std::max(1, threads)));
    for (size_t i = 0; i < tables.size(); ++i) {
        if (!tables[i].Make(mostDistinct)) {
            tables.resize(i);
            break;
        }
    }
    return tables;
}

enum class Counted { counted, tooMany, cancelled };

// Counts the values on the team, each member into its own table.
Counted CountDistinct(ThreadTeam& team, std::span<const double> values,
                      std::vector<DistinctCounts>& tables, SortPoller& poller) {
    const double* const data = values.data();
    std::atomic<bool> tooMany{false};
    if (InBlocks(team, values.size(), poller, [&](size_t from, size_t end, int member) {
            if (tables[static_cast<size_t>(member)].Count(data + from, data + end)) return true;
            tooMany.store(true, std::memory_order_relaxed);
            return false;
        })) {
        return Counted::counted;
    }
    return tooMany.load() ? Counted::tooMany : Counted::cancelled;
}

// Adds the other tables' counts to the first one's and lets them go; false
// as soon as more distinct values turn up than a table keeps.
bool MergeTables(std::vector<DistinctCounts>& tables) {
    for (size_t i = 1; i < tables.size(); ++i) {
        if (!tables[0].Merge(tables[i])) return false;
    }
    tables.resize(1);
    return true;
}

// The values in order, as runs of equal bits; `fill` where the run is still
// to be written.
struct Run {
    double value;
    int64_t count;
    bool fill;
};

struct Runs {
    std::vector<Run> runs;
    int64_t negatives = 0;
    int64_t zeros = 0;  // of both signs
    int zeroRuns = 0;
};

Runs RunsInOrder(DistinctCounts& counts) {
    Runs result;
    for (const Slot& s : counts.InOrder()) {
        const double value = BitCast<double>(s.bits);
        if (value < 0) result.negatives += s.count;
        if (value == 0) {
            result.zeros += s.count;
            ++result.zeroRuns;
        }
        result.runs.push_back({value, s.count, true});
    }
    return result;
}

// Where zeros of both signs occur they move as they are: first to the front
// in their order, over values already counted, then to their place after
// the negative values, and their two runs are left as they stand. False
// when a poll said stop.
bool MoveZeros(std::span<double> values, Runs& runs, SortPoller& poller) {
    if (runs.zeroRuns != 2) return true;
    double* const data = values.data();
    size_t kept = 0;
    if (!InBlocks(values.size(), poller, [&](size_t from, size_t end) {
            for (size_t i = from; i < end; ++i) {
                if (data[i] == 0) data[kept++] = data[i];
            }
            return true;
        })) {
        return false;
    }
    std::copy_backward(data, data + runs.zeros, data + runs.negatives + runs.zeros);
    for (Run& run : runs.runs) {
        if (run.value == 0) run.fill = false;
    }
    return true;
}

// Writes each run's value over its place on the team. False when a poll
// said stop.
bool WriteBack(ThreadTeam& team, std::span<double> values, const std::vector<Run>& runs,
               SortPoller& poller) {
    // Each run's end, to find where a block begins.
    std::vector<int64_t> ends(runs.size());
    int64_t at = 0;
    for (size_t i = 0; i < runs.size(); ++i) ends[i] = at += runs[i].count;
    double* const data = values.data();
    return InBlocks(team, values.size(), poller, [&](size_t from, size_t end, int) {
        auto run = static_cast<size_t>(
            std::upper_bound(ends.begin(), ends.end(), static_cast<int64_t>(from)) - ends.begin());
        for (size_t i = from; i < end; ++run) {
            const size_t runEnd = std::min(end, static_cast<size_t>(ends[run]));
            if (runs[run].fill) std::fill(data + i, data + runEnd, runs[run].value);
            i = runEnd;
        }
        return true;
    });
}

}  // namespace

std::optional<SortOutcome> SortByCountingDistinct(std::span<double> values,
                                                  const SortKeepGoing& keepGoing,
                                                  int64_t mostDistinct, int threads) {
    mostDistinct = std::min<int64_t>(mostDistinct, static_cast<int64_t>(values.size()));
    if (mostDistinct < 1) return std::nullopt;
    std::vector<DistinctCounts> tables = MakeTables(threads, mostDistinct);
    if (tables.empty()) return std::nullopt;
    ThreadTeam team(static_cast<int>(tables.size()));
    SortPoller poller(keepGoing);
    switch (CountDistinct(team, values, tables, poller)) {
        case Counted::tooMany:
            return std::nullopt;
        case Counted::cancelled:
            return SortOutcome::cancelled;
        case Counted::counted:
            break;
    }
    if (!MergeTables(tables)) return std::nullopt;
    Runs runs = RunsInOrder(tables[0]);
    if (!MoveZeros(values, runs, poller) || !WriteBack(team, values, runs.runs, poller)) {
        return SortOutcome::cancelled;
    }
    return SortOutcome::sorted;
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
        return SortOutcome::cancelled;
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
    if (!QuickSort(data, data + count, depth, poller)) return SortOutcome::cancelled;
    if (!signs.empty()) {
        double* zero = std::lower_bound(data, data + count, 0.0);
        for (size_t k = 0; k < static_cast<size_t>(zeros); ++k) {
            zero[k] = (signs[k / 64] >> (k % 64)) & 1 ? -0.0 : 0.0;
        }
    }
    return SortOutcome::sorted;
}

SortOutcome SortValues(std::span<double> values, const SortKeepGoing& keepGoing, int threads) {
    if (values.size() < 2) return SortOutcome::sorted;
    const int64_t mostDistinct =
        std::min(kMostDistinct, static_cast<int64_t>(values.size()) / kLeastRepeats);
    if (const auto counted = SortByCountingDistinct(
            values, keepGoing, mostDistinct,
            CountingThreads(threads, values.size(), TableBytes(mostDistinct)))) {
        return *counted;
    }
    return SortInPlace(values, keepGoing);
}
