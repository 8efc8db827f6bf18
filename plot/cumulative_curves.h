#pragma once

#include "plot/plot_context.h"

// The curves of the cumulative view and of the F1=F2 view. Each sets its own
// pen and font colour, leaves them so for the stages after it, and draws its
// label at the top edge even when the list gives it no point; the colours
// and labels are those of plot/curve_styles.h.

// "Treppenk.": the treads of the empirical cumulative frequency, in blue.
void DrawStepCurve(const PlotContext& c);
// "theor. Vert.": the chi-square distribution function from the origin, in purple.
void DrawTheoreticalDistribution(const PlotContext& c);
// "Summenp.": the dotted green sum polygon from the origin.
void DrawSumPolygon(const PlotContext& c);
// "1-Summenh.": the blue staircase of one minus the cumulative frequency.
void DrawOneMinusStaircase(const PlotContext& c);
