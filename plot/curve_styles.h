#pragma once

#include <cstdint>

#include "platform/canvas.h"
#include "plot/plot_context.h"

// Each curve's colour and label: the curve is drawn with a pen of its
// colour, and its label in a font of that colour on the picture's top edge,
// `labelMargins` left margins from its left edge, so that the labels of one
// view stand side by side. The drawing and the plain drawings the tests
// hold it to take them from here.
struct CurveStyle {
    Color color;
    const char* label;
    int32_t labelMargins;
};

namespace curve_styles {

// The cumulative view; the F1=F2 view shows the theoretical distribution
// beside the staircase.
inline constexpr CurveStyle kStepCurve{colors::kBlue, "Treppenk.", 1};
inline constexpr CurveStyle kTheoreticalDistribution{colors::kPurple, "theor. Vert.", 4};
inline constexpr CurveStyle kSumPolygon{colors::kGreen, "Summenp.", 9};
inline constexpr CurveStyle kOneMinusStaircase{colors::kBlue, "1-Summenh.", 1};

// The histogram view.
inline constexpr CurveStyle kHistogramBars{colors::kBlue, "Histogramm", 1};
inline constexpr CurveStyle kFrequencyPolygon{colors::kGreen, "Dichtepolygon", 9};
inline constexpr CurveStyle kTheoreticalDensity{colors::kPurple, "theor. Dichte", 4};

}  // namespace curve_styles

// The curve's label in its colour; the font colour stays so.
inline void DrawCurveLabel(const PlotContext& c, const CurveStyle& style) {
    c.canvas.SetFontColor(style.color);
    c.canvas.TextOut(style.labelMargins * c.transform.xmargin, 0, style.label);
}
