#pragma once

#include <cstdint>

#include "plot/axis_ticks.h"
#include "plot/plot_context.h"
#include "plot/plot_stage.h"
#include "plot/plot_transform.h"

struct PlotRange {
    double xmin = 0;
    double xmax = 0;
    double ymin = 0;
    double ymax = 0;
};

// Parses xmax, ymax, xmin and ymin, in this order.
PlotRange ParsePlotRange(const PlotFieldTexts& fields, char decimalSeparator);

// Margins, scales and offsets, each written into `t` as soon as it is known,
// so that a failure leaves the fields computed before it.
void ComputeTransform(int32_t width, int32_t height, const PlotRange& range, PlotTransform& t);

// The two axes at data zero, drawn with the current pen.
void DrawAxes(const PlotContext& c);

// The tick loops of the y and x axes: marks in the left and bottom margins
// with their labels, the values running from the range's minimum to its
// maximum by the tick step.
AxisTicks YTickLoop(const PlotContext& c, const PlotRange& range);
AxisTicks XTickLoop(const PlotContext& c, const PlotRange& range);

// Draws them.
void DrawYTicks(const PlotContext& c, const PlotRange& range);
void DrawXTicks(const PlotContext& c, const PlotRange& range);
