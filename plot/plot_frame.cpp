/*
 * Turns the four range texts into numbers, derives from them the mapping between data and pixels,
 * and draws the frame: both axes and the ticks with their labels. ComputeTransform must run before
 * any of the drawing, since the axes read its offsets and the tick loops its margins and scales.
 * The tick loops draw nothing themselves; they return a set of callbacks that DrawTicks then runs
 * for either axis.
 */
#include "plot/plot_frame.h"

#include <optional>
#include <string>

#include "platform/checked_math.h"
#include "platform/number_text.h"
#include "plot/axis_ticks.h"
#include "plot/plot_observer.h"

// The order decides which error surfaces: with both xmax and ymin unparsable, the one raised is
// for xmax.
PlotRange ParsePlotRange(const PlotFieldTexts& fields, char decimalSeparator) {
    PlotRange range;
    range.xmax = StrToFloat(fields.xmax, decimalSeparator);
    range.ymax = StrToFloat(fields.ymax, decimalSeparator);
    range.xmin = StrToFloat(fields.xmin, decimalSeparator);
    range.ymin = StrToFloat(fields.ymin, decimalSeparator);
    return range;
}

// Example for x: width 500 gives xmargin 20; a range from -2 to 8 gives xscale 460 / 10 = 46 and
// xoffset 20 + 92 = 112. Data -2 then maps to column 20 and 8 to column 480, one margin from each
// edge.
void ComputeTransform(int32_t width, int32_t height, const PlotRange& range, PlotTransform& t) {
    t.xmargin = fp::Round(width * ext::Ratio(4, 100));
    t.ymargin = fp::Round(height * ext::Ratio(5, 100));
    t.xscale = fp::ToDouble(fp::Div(static_cast<Extended>(width) - 2 * t.xmargin,
                                    static_cast<Extended>(range.xmax) - range.xmin));
    t.yscale = fp::ToDouble(fp::Div(static_cast<Extended>(height) - 2 * t.ymargin,
                                    static_cast<Extended>(range.ymax) - range.ymin));
    // Uses the scale as stored, already rounded to double, because the mapping multiplies by that
    // same value; xmin therefore lands on the margin.
    t.xoffset = fp::ToDouble(t.xmargin - static_cast<Extended>(t.xscale) * range.xmin);
    t.yoffset = fp::ToDouble(t.ymargin - static_cast<Extended>(t.yscale) * range.ymin);
}

void DrawAxes(const PlotContext& c) {
    const PlotTransform& t = c.transform;
    const int32_t width = c.request.width;
    const int32_t height = c.request.height;
    const int32_t zeroRow = c.ZeroRow();
    c.canvas.MoveTo(t.xmargin, zeroRow);
    c.canvas.LineTo(width - t.xmargin, zeroRow);
    // Nothing clips this to the range: with width 500 and x from 2 to 12, xoffset is 20 - 92 =
    // -72, left of the picture.
    const int32_t zeroColumn = fp::Round(t.xoffset);
    c.canvas.MoveTo(zeroColumn, t.ymargin);
    c.canvas.LineTo(zeroColumn, height - t.ymargin);
}

// y ticks: a mark across the left margin at the tick's row, its label 3
// pixels from the left edge, its top 0.3 margins above the mark.
AxisTicks YTickLoop(const PlotContext& c, const PlotRange& range) {
    const PlotTransform& t = c.transform;
    const int32_t height = c.request.height;
    // The callbacks copy the transform and height but refer to the canvas, which must outlive the
    // returned object.
    return {
        .from = range.ymin,
        .to = range.ymax,
        .stepText = c.request.fields.ystep,
        .decimalSeparator = c.request.decimalSeparator,
        .place = [t, height](double d) -> std::optional<TickPlace> {
            // Adding the margin rather than yoffset puts d = 0 on the row of ymin, so d counts
            // from the minimum and is not a data value.
            const Extended distance = static_cast<Extended>(d) * t.yscale;
            // Rounds the offset before subtracting it, unlike Y: at height 101, offset 10.5 gives
            // row 91, where rounding 90.5 gives 90.
            const auto row = [height](Extended offset) -> std::optional<int32_t> {
                const std::optional<int32_t> rounded = fp::RoundIfInRange(offset);
                if (!rounded) return std::nullopt;
                return RowFromBottomIfInRange(height, *rounded);
            };
            const std::optional<int32_t> mark = row(distance + t.ymargin);
            const std::optional<int32_t> label = row(distance + ext::Ratio(13, 10) * t.ymargin);
            if (!mark || !label) return std::nullopt;
            return TickPlace{*mark, *label};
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
    const int32_t labelRow = RowFromBottom(height, fp::Round(ext::Ratio(85, 100) * t.ymargin));
    return {
        .from = range.xmin,
        .to = range.xmax,
        .stepText = c.request.fields.xstep,
        .decimalSeparator = c.request.decimalSeparator,
        .place = [t](double d) -> std::optional<TickPlace> {
            const Extended distance = static_cast<Extended>(d) * t.xscale;
            const std::optional<int32_t> mark = fp::RoundIfInRange(distance + t.xmargin);
            // Extended{2} keeps the division fractional: margin 19 and distance 46 give 58.67, so
            // column 59, against 65 for the mark.
            const std::optional<int32_t> label =
                fp::RoundIfInRange(distance + Extended{2} * t.xmargin / 3);
            if (!mark || !label) return std::nullopt;
            return TickPlace{*mark, *label};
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
    AxisTicks axis = XTickLoop(c, range);
    if (PlotObserver* observer = c.request.observer) {
        axis.ticksDrawn = [observer](int64_t count, const std::function<double(int64_t)>& valueOf) {
            observer->XTicksDrawn(count, valueOf);
        };
    }
    DrawTicks(c.canvas, axis);
}
