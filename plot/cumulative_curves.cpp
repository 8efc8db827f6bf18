#include "plot/cumulative_curves.h"

#include <algorithm>
#include <cmath>

#include "eval/chi5.h"
#include "platform/checked_math.h"
#include "platform/number_text.h"
#include "platform/running_sum.h"
#include "plot/curve_styles.h"
#include "plot/treads.h"
#include "sim/urliste_walks.h"

namespace {

// Neighbouring values closer than this share one point of the sum polygon.
constexpr Extended kTieThreshold = ext::Ratio(1, 1000);

// 1/n from the current text of the experiments field. It is read once per
// curve rather than once per value: the text cannot change during a redraw,
// so the levels are the same, and a list of a million values is not parsed a
// million times.
Extended StepHeight(const PlotContext& c) {
    return fp::Div(1, StrToInt(c.request.fields.experiments));
}

// The sum polygon of ascending values. Values within the tie threshold of
// the first of a stretch are also within it of each other, so none of them
// but the stretch's last, which may be far from its successor, gets a
// point: the walk bisects to the end of each stretch instead of reading
// every value. The levels are formed as far as the value-by-value walk
// forms them, so an overflow raises there as well, after the same points.
void DrawAscendingSumPolygon(const PlotContext& c, UrlisteValues values, RunningSum& levels) {
    const auto withSuccessor = static_cast<int64_t>(values.size()) - 1;
    const auto within = [&](int64_t from) {
        const Extended start = values[static_cast<size_t>(from)];
        return
            [start](double value) { return static_cast<Extended>(value) - start <= kTieThreshold; };
    };
    for (int64_t k = 0; k < withSuccessor;) {
        // The last value of the stretch from k that lies within the
        // threshold of value k: a gallop from k, then a bisection, so that
        // a short stretch costs a few probes.
        const auto tie = within(k);
        int64_t in = k;
        int64_t out = k + 1;
        for (int64_t stride = 1; out <= withSuccessor && tie(values[static_cast<size_t>(out)]);
             stride *= 2) {
            in = out;
            out = std::min(k + 2 * stride, withSuccessor + 1);
        }
        const auto end = std::partition_point(values.begin() + in + 1, values.begin() + out, tie);
        const int64_t last = (end - values.begin()) - 1;
        if (last > k) {
            // No point at k .. last - 1: each lies within the threshold of
            // its successor.
            k = last;
            continue;
        }
        levels.Require(k + 1);
        c.LineToData(values[static_cast<size_t>(k)], levels.At(k));
        ++k;
    }
    levels.Require(withSuccessor);
}

}  // namespace

// The levels climb by 1/n from 1/n.
void DrawStepCurve(const PlotContext& c) {
    c.canvas.SetPenColor(curve_styles::kStepCurve.color);
    const Extended step = StepHeight(c);
    if (!c.request.urliste.empty()) {
        RunningSum levels(fp::ToDouble(step), step);
        DrawTreads(c, c.request.urliste, c.request.urlisteAscending, levels);
    }
    DrawCurveLabel(c, curve_styles::kStepCurve);
}

void DrawTheoreticalDistribution(const PlotContext& c) {
    c.canvas.SetPenColor(curve_styles::kTheoreticalDistribution.color);
    c.MoveToData(0, 0);
    c.theory.VisitDistributionPoints(
        c.xmax, [&c](const DistributionPoint& point) { c.LineToData(point.F, point.A); });
    DrawCurveLabel(c, curve_styles::kTheoreticalDistribution);
}

// A value with a successor gets a point unless the successor is within the
// tie threshold; the level climbs by 1/n at every such value all the same.
// Most values of a long run get no point, so the levels are a
// running sum, formed only where a point needs one.
void DrawSumPolygon(const PlotContext& c) {
    c.canvas.SetPenColor(curve_styles::kSumPolygon.color);
    c.canvas.SetPenStyle(PenStyle::psDot);
    c.MoveToData(0, 0);
    const Extended step = StepHeight(c);
    RunningSum levels(fp::ToDouble(step), step);
    const UrlisteValues values = c.request.urliste;
    if (c.request.urlisteAscending && !values.empty()) {
        DrawAscendingSumPolygon(c, values, levels);
    } else {
        int64_t k = 0;
        ForEachValueWithSuccessor(values, [&](double value, double successor) {
            // The level of value k is formed after value k - 1, and may overflow there.
            levels.Require(k + 1);
            const Extended gap = static_cast<Extended>(value) - successor;
            if (ext::Abs(gap) > kTieThreshold) c.LineToData(value, levels.At(k));
            ++k;
        });
    }
    DrawCurveLabel(c, curve_styles::kSumPolygon);
}

// One minus the cumulative frequency: a tread at level 1 from 0 to the first
// value, then the levels fall by 1/n.
void DrawOneMinusStaircase(const PlotContext& c) {
    const double top = 1;
    const int32_t row = c.Y(top);
    c.canvas.MoveTo(c.X(0), row);
    c.canvas.SetPenColor(curve_styles::kOneMinusStaircase.color);
    if (!c.request.urliste.empty()) {
        c.canvas.LineTo(c.X(c.request.urliste.front()), row);
        // The experiments field is first needed for the step down after the
        // first tread, so a bad text fails only after that tread is drawn.
        const Extended step = StepHeight(c);
        RunningSum levels(fp::ToDouble(top - step), -step);
        DrawTreads(c, c.request.urliste, c.request.urlisteAscending, levels);
    }
    DrawCurveLabel(c, curve_styles::kOneMinusStaircase);
}
