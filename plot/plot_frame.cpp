#include "plot/plot_frame.h"

#include <string>

#include "platform/checked_math.h"
#include "platform/number_text.h"

namespace {

constexpr int kTickLabelDigits = 4;

// Calls draw(v, d) for the ticks v = from, from + step, ... while v <= to,
// with d the distance from `from` summed separately. The step text is parsed
// anew for each of the two sums of every pass, so a step that does not parse
// fails right after the first tick. A step that does not make v grow (zero,
// negative, or too small to change v) would draw the same tick for ever: the
// loop then ends after the tick just drawn, so only the first tick shows.
template <typename Draw>
void ForEachTick(double from, double to, const std::string& stepText, char separator, Draw draw) {
    double v = from;
    double d = 0;
    for (int count = 0; v <= to && count < kMaxTicksPerAxis; ++count) {
        draw(v, d);
        const double next =
            fp::ToDouble(static_cast<long double>(v) + StrToFloat(stepText, separator));
        d = fp::ToDouble(static_cast<long double>(d) + StrToFloat(stepText, separator));
        if (!(next > v)) break;
        v = next;
    }
}

}  // namespace

PlotRange ParsePlotRange(const PlotFieldTexts& fields, char decimalSeparator) {
    PlotRange range;
    range.xmax = StrToFloat(fields.xmax, decimalSeparator);
    range.ymax = StrToFloat(fields.ymax, decimalSeparator);
    range.xmin = StrToFloat(fields.xmin, decimalSeparator);
    range.ymin = StrToFloat(fields.ymin, decimalSeparator);
    return range;
}

void ComputeTransform(int32_t width, int32_t height, const PlotRange& range, PlotTransform& t) {
    t.xmargin = fp::Round(width * 0.04L);
    t.ymargin = fp::Round(height * 0.05L);
    t.xscale = fp::ToDouble(fp::Div(static_cast<long double>(width) - 2 * t.xmargin,
                                    static_cast<long double>(range.xmax) - range.xmin));
    t.yscale = fp::ToDouble(fp::Div(static_cast<long double>(height) - 2 * t.ymargin,
                                    static_cast<long double>(range.ymax) - range.ymin));
    t.xoffset = fp::ToDouble(t.xmargin - static_cast<long double>(t.xscale) * range.xmin);
    t.yoffset = fp::ToDouble(t.ymargin - static_cast<long double>(t.yscale) * range.ymin);
}

void DrawAxes(const PlotContext& c) {
    const PlotTransform& t = c.transform;
    const int32_t width = c.request.width;
    const int32_t height = c.request.height;
    const int32_t zeroRow = c.ZeroRow();
    c.canvas.MoveTo(t.xmargin, zeroRow);
    c.canvas.LineTo(width - t.xmargin, zeroRow);
    const int32_t zeroColumn = fp::Round(t.xoffset);
    c.canvas.MoveTo(zeroColumn, t.ymargin);
    c.canvas.LineTo(zeroColumn, height - t.ymargin);
}

void DrawYTicks(const PlotContext& c, const PlotRange& range) {
    const PlotTransform& t = c.transform;
    const int32_t height = c.request.height;
    const char separator = c.request.decimalSeparator;
    ForEachTick(range.ymin, range.ymax, c.request.fields.ystep, separator, [&](double v, double d) {
        const std::string label = FormatGeneral(v, kTickLabelDigits, separator);
        const long double distance = static_cast<long double>(d) * t.yscale;
        const int32_t row = RowFromBottom(height, fp::Round(distance + t.ymargin));
        c.canvas.MoveTo(0, row);
        c.canvas.LineTo(t.xmargin, row);
        c.canvas.TextOut(3, RowFromBottom(height, fp::Round(distance + 1.3L * t.ymargin)), label);
    });
}

void DrawXTicks(const PlotContext& c, const PlotRange& range) {
    const PlotTransform& t = c.transform;
    const int32_t height = c.request.height;
    const char separator = c.request.decimalSeparator;
    ForEachTick(range.xmin, range.xmax, c.request.fields.xstep, separator, [&](double v, double d) {
        const std::string label = FormatGeneral(v, kTickLabelDigits, separator);
        const long double distance = static_cast<long double>(d) * t.xscale;
        const int32_t column = fp::Round(distance + t.xmargin);
        c.canvas.MoveTo(column, height);
        c.canvas.LineTo(column, height - t.ymargin);
        c.canvas.TextOut(fp::Round(distance + 2.0L * t.xmargin / 3),
                         RowFromBottom(height, fp::Round(0.85L * t.ymargin)), label);
    });
}
