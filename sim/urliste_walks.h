#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/index_runs.h"
#include "sim/urliste.h"

// The walks the evaluations and the plot make over the list, in list order
// from the first value. Naming them keeps the one rule that differs between
// callers visible at the call: whether the last value takes part.

// Every value.
template <typename Visit>
void ForEachValue(UrlisteValues values, Visit visit) {
    for (const double value : values) visit(value);
}

// Every value that has a successor: all but the last. visit(value,
// successor).
template <typename Visit>
void ForEachValueWithSuccessor(UrlisteValues values, Visit visit) {
    for (size_t i = 0; i + 1 < values.size(); ++i) visit(values[i], values[i + 1]);
}

// Where the run of neighbours equal to values[first] ends: the index after
// its last value. Where the values ascend (as after the sort), that end is
// found by galloping and bisection instead of by reading each value, so
// that a list of few distinct values costs a few probes per run; the end is
// the same.
inline size_t EndOfEqualRun(UrlisteValues values, size_t first, bool ascending) {
    const size_t size = values.size();
    const double value = values[first];
    size_t end = first + 1;
    if (end == size || !(values[end] == value)) return end;
    if (!ascending) {
        while (end < size && values[end] == value) ++end;
        return end;
    }
    const auto same = [&](int64_t i) { return values[static_cast<size_t>(i)] == value; };
    return static_cast<size_t>(1 + LastOfRun(static_cast<int64_t>(end), static_cast<int64_t>(size),
                                             static_cast<int64_t>(end), same));
}

// Every run of neighbours that compare equal, in list order:
// visit(value, count) once per run, with its first value and its length.
template <typename Visit>
void ForEachRunOfEqualValues(UrlisteValues values, bool ascending, Visit visit) {
    for (size_t first = 0; first < values.size();) {
        const size_t end = EndOfEqualRun(values, first, ascending);
        visit(values[first], static_cast<int64_t>(end - first));
        first = end;
    }
}

// A run of equal values: its first value and its length.
struct EqualRun {
    double value;
    int64_t count;
};

// The runs as ForEachRunOfEqualValues visits them, for a list that holds at
// most `most` of them; none for a list of more, which is walked no further.
inline std::optional<std::vector<EqualRun>> EqualRuns(UrlisteValues values, bool ascending,
                                                      size_t most) {
    std::vector<EqualRun> runs;
    for (size_t first = 0; first < values.size();) {
        if (runs.size() == most) return std::nullopt;
        const size_t end = EndOfEqualRun(values, first, ascending);
        runs.push_back({values[first], static_cast<int64_t>(end - first)});
        first = end;
    }
    return runs;
}
