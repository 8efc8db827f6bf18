#include "plot/histogram_curves.h"

#include <algorithm>
#include <cstddef>

#include "eval/chi5.h"
#include "platform/checked_math.h"

namespace {

// The classes that exist: K of them, or none for a missing record. K < 1
// (possible only with a class width that is not positive) gives none, so no
// stage reads a class that is not there.
std::size_t ClassCount(const ClassFrequencies* classes) {
    if (classes == nullptr || classes->classCount < 1) return 0;
    return std::min(static_cast<std::size_t>(classes->classCount), classes->freq.size());
}

}  // namespace

void DrawHistogramBars(const PlotContext& c) {
    c.canvas.SetPenColor(colors::kBlue);
    const ClassFrequencies* classes = c.request.classes;
    const std::size_t count = ClassCount(classes);
    if (count > 0) {
        const double w = classes->classWidth;
        const int32_t zeroRow = c.ZeroRow();
        const auto first = classes->freq.begin();
        ForEachClassBound(w, first, first + static_cast<std::ptrdiff_t>(count),
                          [&](double f, double bound) {
                              const int32_t left = c.X(static_cast<long double>(bound) - w);
                              const int32_t top = c.Y(fp::Div(f, w));
                              const int32_t right = c.X(bound);
                              c.canvas.Rectangle(left, top, right, zeroRow);
                          });
    }
    c.canvas.SetFontColor(colors::kBlue);
    c.canvas.TextOut(c.transform.xmargin, 0, "Histogramm");
}

void DrawFrequencyPolygon(const PlotContext& c) {
    c.canvas.SetPenColor(colors::kGreen);
    const ClassFrequencies* classes = c.request.classes;
    const std::size_t count = ClassCount(classes);
    if (count > 0) {
        const double w = classes->classWidth;
        c.MoveToData(0, fp::Div(classes->freq[0], w));
        // The bounds grow, so the first one above the rounded top ends the walk.
        const auto first = classes->freq.begin();
        ForEachClassBound(w, first, first + static_cast<std::ptrdiff_t>(count),
                          [&](double f, double bound) {
                              if (!(classes->roundedTop >= bound)) return false;
                              c.LineToData(bound - 0.5L * w, fp::Div(f, w));
                              return true;
                          });
    }
    c.canvas.SetFontColor(colors::kGreen);
    c.canvas.TextOut(9 * c.transform.xmargin, 0, "Dichtepolygon");
}

void DrawTheoreticalDensity(const PlotContext& c) {
    c.canvas.SetPenColor(colors::kPurple);
    c.MoveToData(0, 0);
    // With xmax = 0 the step is 0 and x = 0 would be sampled for ever: there
    // are no points then, as for a negative xmax.
    for (const Chi5Curves::DensitySample& sample : c.theory.DensitySamples(c.xmax)) {
        c.LineToData(sample.x, sample.density);
    }
    c.canvas.SetFontColor(colors::kPurple);
    c.canvas.TextOut(4 * c.transform.xmargin, 0, "theor. Dichte");
}
