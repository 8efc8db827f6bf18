#include "plot/plot_stage.h"

#include "plot/cumulative_curves.h"
#include "plot/histogram_curves.h"
#include "plot/plot_context.h"
#include "plot/plot_frame.h"

namespace {

constexpr int kPlotFontSize = 3;

// The curve stages in their fixed order, each under its view and check box;
// the F1=F2 view draws its two curves whatever the boxes say.
void DrawCurves(const PlotContext& c) {
    const PlotView view = c.request.view;
    const CurveSwitches& on = c.request.switches;
    const bool cumulative = view == PlotView::cumulative;
    const bool histogram = view == PlotView::histogram;
    const bool f1f2 = view == PlotView::f1f2;
    if (on.stepCurve && cumulative) DrawStepCurve(c);
    if ((on.theoDistribution && cumulative) || f1f2) DrawTheoreticalDistribution(c);
    if (on.sumPolygon && cumulative) DrawSumPolygon(c);
    if (on.histogram && histogram) DrawHistogramBars(c);
    if (on.freqPolygon && histogram) DrawFrequencyPolygon(c);
    if (on.density && histogram) DrawTheoreticalDensity(c);
    if (f1f2) DrawOneMinusStaircase(c);
}

}  // namespace

void DrawPlot(Canvas& canvas, const PlotRequest& request, PlotTransform& transform,
              const std::function<void()>& repaintNow) {
    // A window too small to leave a picture (outer height 48 or less) has
    // nothing to draw on: no field is read and the last transform stays.
    if (request.width < 1 || request.height < 1) return;

    const PlotRange range = ParsePlotRange(request.fields, request.decimalSeparator);
    ComputeTransform(request.width, request.height, range, transform);
    if (repaintNow) repaintNow();

    Chi5Curves sampledNow;
    const PlotContext context{canvas, request, transform, range.xmax,
                              request.theory != nullptr ? *request.theory : sampledNow};
    canvas.SetPenStyle(PenStyle::psSolid);
    canvas.SetPenColor(colors::kBlack);
    canvas.SetBrushColor(colors::kWhite);
    DrawAxes(context);
    canvas.SetFontSize(kPlotFontSize);
    canvas.SetFontColor(request.labelColor);
    DrawYTicks(context, range);
    DrawXTicks(context, range);
    canvas.SetFontSize(kPlotFontSize);
    DrawCurves(context);
}
