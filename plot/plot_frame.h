#pragma once

#include <cstdint>

#include "plot/plot_context.h"
#include "plot/plot_stage.h"
#include "plot/plot_transform.h"

struct PlotRange {
    double xmin = 0;
    double xmax = 0;
    double ymin = 0;
    double ymax = 0;
};

// A tick loop draws at most this many ticks. Far more than a picture has
// pixels along an axis, the bound only stops a step so small that the ticks
// would pile up dozens to a pixel, and keeps such a redraw to a second or so.
inline constexpr int kMaxTicksPerAxis = 20'000;

// Parses xmax, ymax, xmin and ymin, in this order.
PlotRange ParsePlotRange(const PlotFieldTexts& fields, char decimalSeparator);

// Margins, scales and offsets, each written into `t` as soon as it is known,
// so that a failure leaves the fields computed before it.
void ComputeTransform(int32_t width, int32_t height, const PlotRange& range, PlotTransform& t);

// The two axes at data zero, drawn with the current pen.
void DrawAxes(const PlotContext& c);

// Tick marks in the left and bottom margins with their labels.
void DrawYTicks(const PlotContext& c, const PlotRange& range);
void DrawXTicks(const PlotContext& c, const PlotRange& range);
