#pragma once

#include <cstddef>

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
