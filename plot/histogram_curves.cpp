#include "plot/histogram_curves.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "eval/chi5.h"
#include "platform/checked_math.h"
#include "platform/index_runs.h"
#include "plot/curve_styles.h"

namespace {

// The classes that exist: K of them, or none for a missing record. K < 1
// (possible only with a class width that is not positive) gives none, so no
// stage reads a class that is not there.
int32_t ClassCount(const ClassFrequencies* classes) {
    if (classes == nullptr || classes->classCount < 1) return 0;
    return classes->classCount;
}

// The class bounds b_1 .. b_(K+1), as the counting formed them.
RunningSum BoundsOf(const ClassFrequencies& classes) {
    RunningSum bounds = ClassBounds(classes.classWidth);
    bounds.Require(int64_t{classes.classCount} + 1);
    return bounds;
}

// The classes before the first whose bar cannot be placed. Every bar's two
// columns are placed, an empty one's too; they move one way with the class,
// so the placeable bars lead.
int32_t PlaceableBars(const PlotContext& c, const RunningSum& bounds, int32_t count, double w) {
    const auto placeable = [&](int64_t j) {
        return c.XIfInRange(static_cast<Extended>(bounds.At(j)) - w) && c.XIfInRange(bounds.At(j));
    };
    if (!placeable(0)) return 0;
    return static_cast<int32_t>(LastOfRun(0, count, count - 1, placeable) + 1);
}

}  // namespace

// An empty class's bar has no height and covers no pixel: only the classes
// that hold values are drawn, however many classes a small width makes.
void DrawHistogramBars(const PlotContext& c) {
    c.canvas.SetPenColor(curve_styles::kHistogramBars.color);
    const ClassFrequencies* classes = c.request.classes;
    if (const int32_t count = ClassCount(classes); count > 0) {
        const double w = classes->classWidth;
        const int32_t zeroRow = c.ZeroRow();
        const RunningSum bounds = BoundsOf(*classes);
        const int32_t placeable = PlaceableBars(c, bounds, count, w);
        for (const CountedClass& counted : classes->counted) {
            if (counted.index >= placeable) break;
            const double bound = bounds.At(counted.index);
            const int32_t left = c.X(static_cast<Extended>(bound) - w);
            const int32_t top = c.Y(fp::Div(counted.freq, w));
            const int32_t right = c.X(bound);
            c.canvas.Rectangle(left, top, right, zeroRow);
        }
        if (placeable < count) {
            // The first bar that cannot be placed raises the pixel-range error.
            const double bound = bounds.At(placeable);
            c.X(static_cast<Extended>(bound) - w);
            c.Y(fp::Div(classes->Frequency(placeable), w));
            c.X(bound);
        }
    }
    DrawCurveLabel(c, curve_styles::kHistogramBars);
}

// The midpoints of empty classes lie on the row of y = 0, one after the
// other in one direction: a run of them, after its first, is one line.
void DrawFrequencyPolygon(const PlotContext& c) {
    c.canvas.SetPenColor(curve_styles::kFrequencyPolygon.color);
    const ClassFrequencies* classes = c.request.classes;
    if (const int32_t count = ClassCount(classes); count > 0) {
        const double w = classes->classWidth;
        c.MoveToData(0, fp::Div(classes->Frequency(0), w));
        const RunningSum bounds = BoundsOf(*classes);
        // The points run while the bound does not exceed the rounded top.
        const int64_t points =
            classes->roundedTop >= bounds.At(0)
                ? LastOfRun(0, count, count - 1,
                            [&](int64_t j) { return classes->roundedTop >= bounds.At(j); }) +
                      1
                : 0;
        const auto midpoint = [&](int64_t j) { return bounds.At(j) - Extended{0.5} * w; };
        auto next = classes->counted.begin();
        for (int64_t j = 0; j < points;) {
            if (next != classes->counted.end() && next->index == j) {
                c.LineToData(midpoint(j), fp::Div(next->freq, w));
                ++next;
                ++j;
                continue;
            }
            const int64_t emptyEnd =
                next != classes->counted.end() ? std::min<int64_t>(next->index, points) : points;
            c.LineToData(midpoint(j), 0);
            const int32_t row = c.Y(0);
            if (const std::optional<int32_t> lastColumn = c.XIfInRange(midpoint(emptyEnd - 1))) {
                if (emptyEnd - 1 > j) c.canvas.LineTo(*lastColumn, row);
            } else {
                // A midpoint of the run has no column: drawn one by one, the
                // points stop at the first such, with its error.
                for (int64_t k = j + 1; k < emptyEnd; ++k) c.canvas.LineTo(c.X(midpoint(k)), row);
            }
            j = emptyEnd;
        }
    }
    DrawCurveLabel(c, curve_styles::kFrequencyPolygon);
}

void DrawTheoreticalDensity(const PlotContext& c) {
    c.canvas.SetPenColor(curve_styles::kTheoreticalDensity.color);
    c.MoveToData(0, 0);
    // With xmax = 0 the step is 0 and x = 0 would be sampled for ever: there
    // are no points then, as for a negative xmax.
    c.theory.VisitDensitySamples(c.xmax, [&c](const Chi5Curves::DensitySample& sample) {
        c.LineToData(sample.x, sample.density);
    });
    DrawCurveLabel(c, curve_styles::kTheoreticalDensity);
}
