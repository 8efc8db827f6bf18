#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

// The sort of a run's values, in their own array and with next to no
// scratch memory, so that a run needs little more than its eight bytes a
// value. The result is the order a stable sort gives: ascending, and values
// that compare equal in the order they came. Only -0.0 and +0.0 compare equal
// with different bits, so they keep their order among themselves; every
// other tie is of equal bits. NaN does not occur.
//
// A long sort is polled through `keepGoing` every kSortPollInterval values'
// worth of work, so that a run stays answerable through it; false stops the
// sort and leaves the values in no particular order.

// Work between two polls of keepGoing.
inline constexpr int64_t kSortPollInterval = int64_t{1} << 16;

using SortKeepGoing = std::function<bool()>;

enum class SortOutcome { sorted, cancelled };

// Picks the way: counting the distinct values where they are few, else the
// in-place sort. Counting shares its passes among up to `threads` threads
// where the values are many enough to pay for their tables (only the
// calling thread polls keepGoing).
SortOutcome SortValues(std::span<double> values, const SortKeepGoing& keepGoing = {},
                       int threads = 1);

// The ways, for the tests that hold each to the plain stable sort.
//
// Counts the distinct values in a small table and writes them back in
// order: with moderate numbers of throws a run's values repeat heavily (a
// few thousand distinct values in millions), and this touches the array
// twice, front to back. Leaves the values as they were and returns nothing
// when more than `mostDistinct` distinct values turn up, or when the table's
// memory cannot be had. With `threads` above 1, both passes go in parts to
// that many threads, each counting into a table of its own, and the tables
// are added up in between; where the system gives fewer threads or less
// memory, fewer share them.
std::optional<SortOutcome> SortByCountingDistinct(std::span<double> values,
                                                  const SortKeepGoing& keepGoing,
                                                  int64_t mostDistinct, int threads = 1);
// A quicksort in place for values that hardly repeat; the signs of the
// zeros, when both occur, are kept aside one bit each and put back in order.
SortOutcome SortInPlace(std::span<double> values, const SortKeepGoing& keepGoing);
