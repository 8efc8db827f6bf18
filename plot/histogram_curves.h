#pragma once

#include "plot/plot_context.h"

// The curves of the histogram view, drawn from the request's class
// frequencies (none when it has no classes: then only the labels show).
// Each sets its own pen and font colour and draws its label at the top edge,
// as plot/curve_styles.h gives them.

// "Histogramm": one blue-outlined, white-filled bar per class, of height
// frequency / class width, standing on the row of y = 0.
void DrawHistogramBars(const PlotContext& c);
// "Dichtepolygon": the green polygon from (0, first density) through the
// class midpoints whose upper bound does not exceed the rounded top.
void DrawFrequencyPolygon(const PlotContext& c);
// "theor. Dichte": the purple chi-square density sampled at x = 0, s, 2s, ...
// up to xmax, s = xmax / 100.
void DrawTheoreticalDensity(const PlotContext& c);
