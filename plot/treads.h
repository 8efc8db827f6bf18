#pragma once

#include <cstdint>

#include "platform/running_sum.h"
#include "plot/plot_context.h"
#include "sim/urliste.h"

// The treads of a cumulative staircase, drawn without risers: tread i runs
// on the row of level i from the column of value i to that of value i + 1,
// for the values given, at least one. The pen first moves to value 0 on the
// row of level 0, and after each tread moves to its end on the row of the
// next level, as a curve drawn tread by tread leaves it; the errors are that
// curve's too, in its order.
//
// With many values the treads are short and share their rows, the levels
// climbing by 1/n: consecutive treads on one row join into one line from the
// first one's start to the last one's end. Where the values ascend, as they
// do after a run, the treads lie on one row in one direction, and that line
// covers the same pixels as they do. The levels are a running sum, so the
// rows where they change are found without stepping through every level, and
// the list is walked once to read the values that start and end a row's line.
// When the values are known to ascend, no value between a row's first and
// last is read, so the work grows with the rows, not with the values.
void DrawTreads(const PlotContext& c, UrlisteValues values, bool ascending, RunningSum& levels);
