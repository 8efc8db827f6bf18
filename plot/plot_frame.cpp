/*
 * Parses the plotted range, derives from it the data-to-pixel transform, and draws the axes and
 * ticks with that transform. The order matters: the transform needs the parsed range, and the axes
 * and ticks read the margins, scales and offsets it holds. The tick functions draw nothing
 * themselves; they bundle the range, the step text and callbacks for placing and drawing, which
 * DrawTicks then runs.
 */
#include "plot/plot_frame.h"

#include <string>

#include "platform/checked_math.h"
#include "platform/number_text.h"
#include "plot/axis_ticks.h"

PlotRange ParsePlotRange(const PlotFieldTexts& fields, char decimalSeparator) {
    PlotRange range;
    // With several unparsable texts, this order decides which one raises.
    range.xmax = StrToFloat(fields.xmax, decimalSeparator);
    range.ymax = StrToFloat(fields.ymax, decimalSeparator);
    range.xmin = StrToFloat(fields.xmin, decimalSeparator);
    range.ymin = StrToFloat(fields.ymin, decimalSeparator);
    return range;
}

void ComputeTransform(int32_t width, int32_t height, const PlotRange& range, PlotTransform& t) {
    // The margins come first because the scales and offsets are built on them. Width 1000 with x
    // from -1 to 9 gives xmargin 40, xscale (1000 - 80) / 10 = 92 and xoffset 40 + 92 = 132, so -1
    // lands on column 40 and 9 on column 960.
    t.xmargin = fp::Round(width * 0.04L);
    t.ymargin = fp::Round(height * 0.05L);
    // The divisor is the extent of the range, so the two bounds must differ; a reversed range
    // gives a scale of opposite sign and mirrors the axis.
    t.xscale = fp::ToDouble(fp::Div(static_cast<Extended>(width) - 2 * t.xmargin,
                                    static_cast<Extended>(range.xmax) - range.xmin));
    t.yscale = fp::ToDouble(fp::Div(static_cast<Extended>(height) - 2 * t.ymargin,
                                    static_cast<Extended>(range.ymax) - range.ymin));
    // Uses the scale as stored in double, the same value the mapping later multiplies by, so that
    // the minimum falls on the margin.
    t.xoffset = fp::ToDouble(t.xmargin - static_cast<Extended>(t.xscale) * range.xmin);
    t.yoffset = fp::ToDouble(t.ymargin - static_cast<Extended>(t.yscale) * range.ymin);
}

void DrawAxes(const PlotContext& c) {
    const PlotTransform& t = c.transform;
    const int32_t width = c.request.width;
    const int32_t height = c.request.height;
    // The axes are not clamped to the range: where zero lies outside it, the line falls outside
    // the plot area.
    const int32_t zeroRow = c.ZeroRow();
    c.canvas.MoveTo(t.xmargin, zeroRow);
    c.canvas.LineTo(width - t.xmargin, zeroRow);
    const int32_t zeroColumn = fp::Round(t.xoffset);
    c.canvas.MoveTo(zeroColumn, t.ymargin);
    c.canvas.LineTo(zeroColumn, height - t.ymargin);
}

// y ticks: a mark across the left margin at the tick's row, its label 3
// pixels from the left edge, its top 0.3 margins above the mark.
AxisTicks YTickLoop(const PlotContext& c, const PlotRange& range) {
    // The callbacks copy the transform and the height but refer to the canvas, which must
    // therefore outlive the returned loop.
    const PlotTransform& t = c.transform;
    const int32_t height = c.request.height;
    return {
        .from = range.ymin,
        .to = range.ymax,
        .stepText = c.request.fields.ystep,
        .decimalSeparator = c.request.decimalSeparator,
        .place =
            [t, height](double d) {
                // Here d counts from the range's minimum, not from data zero: d = 0 lands on the
                // margin line, where the minimum lies. With height 400 and ymargin 20 its mark is
                // on row 380 and its label's top on row 374.
                const Extended distance = static_cast<Extended>(d) * t.yscale;
                return TickPlace{RowFromBottom(height, fp::Round(distance + t.ymargin)),
                                 RowFromBottom(height, fp::Round(distance + 1.3L * t.ymargin))};
            },
        .drawMark =
            [&canvas = c.canvas, t](int32_t row) {
                canvas.MoveTo(0, row);
                canvas.LineTo(t.xmargin, row);
            },
        .drawLabel = [&canvas = c.canvas](
                         int32_t row, const std::string& text) { canvas.TextOut(3, row, text); },
    };
}

// x ticks: a mark up from the bottom edge at the tick's column, its label a
// third of the margin left of it, its top 0.85 margins above the bottom.
AxisTicks XTickLoop(const PlotContext& c, const PlotRange& range) {
    const PlotTransform& t = c.transform;
    const int32_t height = c.request.height;
    // One row serves every label, so it is worked out once, before any tick is placed.
    const int32_t labelRow = RowFromBottom(height, fp::Round(0.85L * t.ymargin));
    return {
        .from = range.xmin,
        .to = range.xmax,
        .stepText = c.request.fields.xstep,
        .decimalSeparator = c.request.decimalSeparator,
        .place =
            [t](double d) {
                // As for y, d counts from the minimum. With xmargin 40, d = 0 puts the mark on
                // column 40 and the label on column 27.
                const Extended distance = static_cast<Extended>(d) * t.xscale;
                return TickPlace{fp::Round(distance + t.xmargin),
                                 fp::Round(distance + 2.0L * t.xmargin / 3)};
            },
        .drawMark =
            [&canvas = c.canvas, t, height](int32_t column) {
                canvas.MoveTo(column, height);
                canvas.LineTo(column, height - t.ymargin);
            },
        .drawLabel = [&canvas = c.canvas, labelRow](
                         int32_t column,
                         const std::string& text) { canvas.TextOut(column, labelRow, text); },
    };
}

void DrawYTicks(const PlotContext& c, const PlotRange& range) {
    DrawTicks(c.canvas, YTickLoop(c, range));
}

void DrawXTicks(const PlotContext& c, const PlotRange& range) {
    DrawTicks(c.canvas, XTickLoop(c, range));
}
