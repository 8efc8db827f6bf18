#include "plot/plot_stage.h"

#include "plot/cumulative_curves.h"
#include "plot/histogram_curves.h"
#include "plot/plot_context.h"
#include "plot/plot_frame.h"
#include "plot/plot_observer.h"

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

// The surface as the curve stages draw on it, telling the observer of every
// text drawn, which is a curve's label.
class LabelObservingCanvas final : public Canvas {
  public:
    LabelObservingCanvas(Canvas& canvas, PlotObserver& observer)
        : canvas_(canvas), observer_(observer) {}

    void MoveTo(int32_t x, int32_t y) override { canvas_.MoveTo(x, y); }
    void LineTo(int32_t x, int32_t y) override { canvas_.LineTo(x, y); }
    void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override {
        canvas_.Rectangle(x1, y1, x2, y2);
    }
    void TextOut(int32_t x, int32_t y, const std::string& text) override {
        canvas_.TextOut(x, y, text);
        observer_.CurveLabelDrawn(text);
    }
    int32_t TextWidth(const std::string& text) override { return canvas_.TextWidth(text); }
    bool NumberWidthsAddUp() override { return canvas_.NumberWidthsAddUp(); }
    void SetPenStyle(PenStyle style) override { canvas_.SetPenStyle(style); }
    void SetPenColor(Color color) override { canvas_.SetPenColor(color); }
    void SetPenMode(PenMode mode) override { canvas_.SetPenMode(mode); }
    void SetBrushColor(Color color) override { canvas_.SetBrushColor(color); }
    void SetFontSize(int points) override { canvas_.SetFontSize(points); }
    void SetFontColor(Color color) override { canvas_.SetFontColor(color); }
    Point PenPos() const override { return canvas_.PenPos(); }

  private:
    Canvas& canvas_;
    PlotObserver& observer_;
};

}  // namespace

void DrawPlot(Canvas& canvas, const PlotRequest& request, PlotTransform& transform,
              const std::function<void()>& repaintNow) {
    // A window too small to leave a picture (outer height 48 or less) has
    // nothing to draw on: no field is read and the last transform stays.
    if (request.width < 1 || request.height < 1) return;

    const PlotRange range = ParsePlotRange(request.fields, request.decimalSeparator);
    if (request.observer) request.observer->RangeParsed(range);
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
    if (request.observer == nullptr) {
        DrawCurves(context);
        return;
    }
    LabelObservingCanvas observed(canvas, *request.observer);
    DrawCurves({observed, request, transform, range.xmax, context.theory});
}
