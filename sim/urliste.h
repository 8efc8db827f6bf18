#pragma once

#include <cstdint>
#include <span>

#include "sim/available_memory.h"
#include "sim/large_array.h"
#include "sim/value_sort.h"

// The values of an Urliste in list order, first to last: what every
// evaluation and plot reads. Each value's successor is the next one in the
// array, and the last value has none.
using UrlisteValues = std::span<const double>;

// The list of the T values of the last completed run. It owns its values
// and keeps them in one array in list order, so that a value costs eight
// bytes and every walk reads memory front to back; every other part only
// reads them through Values().
//
// A run reserves the array for all of its values after its first experiment,
// which is where a run that cannot fit is refused. Memory is only taken when
// it fits into three quarters of what the probe reports as available, so a
// huge run gets "Speicher reicht nicht aus" instead of the out-of-memory
// killer; the last quarter stays for the rest of the program and the
// machine. The sort works in the array itself (see SortValues); its few
// megabytes of table and stack come out of that quarter, and the one bit a
// zero it may need is counted with each value.
class Urliste {
  public:
    // Reports the bytes of memory still available; injectable for tests.
    using MemoryProbe = uint64_t (*)();

    Urliste() = default;
    explicit Urliste(MemoryProbe probe) : probe_(probe) {}
    Urliste(const Urliste&) = delete;
    Urliste& operator=(const Urliste&) = delete;

    UrlisteValues Values() const { return {values_.get(), static_cast<size_t>(size_)}; }
    bool Empty() const { return size_ == 0; }
    // The number of values, kept as they are appended: no walk.
    int64_t Size() const { return size_; }
    // Whether the values ascend (none is below the one before), as they do
    // after a sort, kept as they are appended: no walk.
    bool Ascending() const { return ascending_; }

    // Makes sure `count` more values can be held, and sorted, before a run
    // appends them; raises "Speicher reicht nicht aus" when they cannot.
    void Reserve(int64_t count);
    // Appends a value at the end; raises "Speicher reicht nicht aus" when
    // memory runs out. Without a reservation the array doubles as it fills.
    void Append(double value);
    // The same for several values, in their order.
    void Append(std::span<const double> values);
    // Appends room for `count` values and gives it, to be filled before the
    // list is read; whether the values ascend is not known until a sort.
    std::span<double> AppendUnfilled(int64_t count);
    // SortUrliste: ascending, equal values in their order (see SortValues).
    // Polled through `keepGoing` as it goes; false when that stopped it,
    // with the values then in no particular order. Up to `threads` threads
    // may share it.
    bool Sort(const SortKeepGoing& keepGoing = {}, int threads = 1);
    // DiscardUrliste: frees the values; the list is empty afterwards.
    void Discard();

  private:
    // Whether `count` values fit into three quarters of the memory the probe
    // reports.
    bool FitsInMemory(int64_t count) const;
    // Moves the values into an array of `capacity`; the list is unchanged
    // when that raises.
    void Grow(int64_t capacity);

    MemoryProbe probe_ = AvailableMemoryBytes;
    LargeArray<double> values_;
    int64_t size_ = 0;
    int64_t capacity_ = 0;
    bool ascending_ = true;
};
