#include "plot/cumulative_curves.h"

#include <cmath>

#include "eval/chi5.h"
#include "platform/checked_math.h"
#include "platform/number_text.h"
#include "platform/running_sum.h"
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

}  // namespace

// The levels climb by 1/n from 1/n.
void DrawStepCurve(const PlotContext& c) {
    c.canvas.SetPenColor(colors::kBlue);
    const Extended step = StepHeight(c);
    if (!c.request.urliste.empty()) {
        RunningSum levels(fp::ToDouble(step), step);
        DrawTreads(c, c.request.urliste, levels);
    }
    c.canvas.SetFontColor(colors::kBlue);
    c.canvas.TextOut(c.transform.xmargin, 0, "Treppenk.");
}

void DrawTheoreticalDistribution(const PlotContext& c) {
    c.canvas.SetPenColor(colors::kPurple);
    c.MoveToData(0, 0);
    c.theory.VisitDistributionPoints(
        c.xmax, [&c](const DistributionPoint& point) { c.LineToData(point.F, point.A); });
    c.canvas.SetFontColor(colors::kPurple);
    c.canvas.TextOut(4 * c.transform.xmargin, 0, "theor. Vert.");
}

// A value with a successor gets a point unless the successor is within the
// tie threshold; the level climbs by 1/n at every such value all the same.
// Most values of a long run get no point, so the levels are a
// running sum, formed only where a point needs one.
void DrawSumPolygon(const PlotContext& c) {
    c.canvas.SetPenColor(colors::kGreen);
    c.canvas.SetPenStyle(PenStyle::psDot);
    c.MoveToData(0, 0);
    const Extended step = StepHeight(c);
    RunningSum levels(fp::ToDouble(step), step);
    int64_t k = 0;
    ForEachValueWithSuccessor(c.request.urliste, [&](double value, double successor) {
        // The level of value k is formed after value k - 1, and may overflow there.
        levels.Require(k + 1);
        const Extended gap = static_cast<Extended>(value) - successor;
        if (ext::Abs(gap) > kTieThreshold) c.LineToData(value, levels.At(k));
        ++k;
    });
    c.canvas.SetFontColor(colors::kGreen);
    c.canvas.TextOut(9 * c.transform.xmargin, 0, "Summenp.");
}

// One minus the cumulative frequency: a tread at level 1 from 0 to the first
// value, then the levels fall by 1/n.
void DrawOneMinusStaircase(const PlotContext& c) {
    const double top = 1;
    const int32_t row = c.Y(top);
    c.canvas.MoveTo(c.X(0), row);
    c.canvas.SetPenColor(colors::kBlue);
    if (!c.request.urliste.empty()) {
        c.canvas.LineTo(c.X(c.request.urliste.front()), row);
        // The experiments field is first needed for the step down after the
        // first tread, so a bad text fails only after that tread is drawn.
        const Extended step = StepHeight(c);
        RunningSum levels(fp::ToDouble(top - step), -step);
        DrawTreads(c, c.request.urliste, levels);
    }
    c.canvas.SetFontColor(colors::kBlue);
    c.canvas.TextOut(c.transform.xmargin, 0, "1-Summenh.");
}
