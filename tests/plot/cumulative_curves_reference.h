#pragma once

// The curves of the cumulative and the F1=F2 view as drawn value by value, one
// level added after the other, and the distribution function point by point:
// DrawStepCurve, DrawSumPolygon, DrawOneMinusStaircase and
// DrawTheoreticalDistribution must leave the same pixels, the same pen and
// the same errors; this is what they are checked against.

#include <cmath>
#include <cstdint>

#include "eval/chi5.h"
#include "platform/checked_math.h"
#include "platform/number_text.h"
#include "plot/curve_styles.h"
#include "plot/plot_context.h"
#include "sim/urliste_walks.h"

namespace one_by_one {

inline constexpr Extended kTieThreshold = ext::Ratio(1, 1000);

inline Extended StepHeight(const PlotContext& c) {
    return fp::Div(1, StrToInt(c.request.fields.experiments));
}

// The columns of the list's values. T takes few distinct values, so a long
// list holds long runs of equal ones: each run is rounded once.
class ValueColumns {
  public:
    explicit ValueColumns(const PlotContext& c) : c_(c) {}

    int32_t operator()(double value) {
        if (!known_ || value != value_) {
            column_ = c_.X(value);
            value_ = value;
            known_ = true;
        }
        return column_;
    }

  private:
    const PlotContext& c_;
    bool known_ = false;
    double value_ = 0;
    int32_t column_ = 0;
};

}  // namespace one_by_one

inline void DrawStepCurveOneByOne(const PlotContext& c) {
    c.canvas.SetPenColor(curve_styles::kStepCurve.color);
    const Extended step = one_by_one::StepHeight(c);
    double level = fp::ToDouble(step);
    const UrlisteValues values = c.request.urliste;
    if (!values.empty()) {
        one_by_one::ValueColumns columnOf(c);
        int32_t row = c.Y(level);
        c.canvas.MoveTo(columnOf(values[0]), row);
        for (size_t k = 1; k < values.size(); ++k) {
            const int32_t column = columnOf(values[k]);
            c.canvas.LineTo(column, row);
            level = fp::ToDouble(level + step);
            row = c.Y(level);
            c.canvas.MoveTo(column, row);
        }
    }
    DrawCurveLabel(c, curve_styles::kStepCurve);
}

inline void DrawSumPolygonOneByOne(const PlotContext& c) {
    c.canvas.SetPenColor(curve_styles::kSumPolygon.color);
    c.canvas.SetPenStyle(PenStyle::psDot);
    c.MoveToData(0, 0);
    const Extended step = one_by_one::StepHeight(c);
    double level = fp::ToDouble(step);
    ForEachValueWithSuccessor(c.request.urliste, [&](double value, double successor) {
        const Extended gap = static_cast<Extended>(value) - successor;
        if (ext::Abs(gap) > one_by_one::kTieThreshold) c.LineToData(value, level);
        level = fp::ToDouble(level + step);
    });
    DrawCurveLabel(c, curve_styles::kSumPolygon);
}

inline void DrawOneMinusStaircaseOneByOne(const PlotContext& c) {
    double level = 1;
    int32_t row = c.Y(level);
    c.canvas.MoveTo(c.X(0), row);
    c.canvas.SetPenColor(curve_styles::kOneMinusStaircase.color);
    const UrlisteValues values = c.request.urliste;
    if (!values.empty()) {
        one_by_one::ValueColumns columnOf(c);
        int32_t column = columnOf(values[0]);
        c.canvas.LineTo(column, row);
        // The experiments field is first needed for the step down after the
        // first tread, so a bad text fails only after that tread is drawn.
        const Extended step = one_by_one::StepHeight(c);
        for (size_t k = 0;;) {
            level = fp::ToDouble(level - step);
            row = c.Y(level);
            c.canvas.MoveTo(column, row);
            if (++k == values.size()) break;
            column = columnOf(values[k]);
            c.canvas.LineTo(column, row);
        }
    }
    DrawCurveLabel(c, curve_styles::kOneMinusStaircase);
}

// Each point drawn as soon as its integral is added up, then F moves on; a
// step of 0 (xmax 0) samples nothing.
inline void DrawTheoreticalDistributionPointByPoint(const PlotContext& c) {
    c.canvas.SetPenColor(curve_styles::kTheoreticalDistribution.color);
    c.MoveToData(0, 0);
    const double s = Chi5SamplingStep(c.xmax);
    if (s > 0) {
        double A = 0;
        for (double F = s; F <= c.xmax; F = fp::ToDouble(static_cast<Extended>(F) + s)) {
            const double lower = fp::ToDouble(static_cast<Extended>(F) - s);
            A = fp::ToDouble(static_cast<Extended>(Chi5Integral(lower, F)) + A);
            c.LineToData(F, A);
        }
    }
    DrawCurveLabel(c, curve_styles::kTheoreticalDistribution);
}
