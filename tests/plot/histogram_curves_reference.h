#pragma once

// The bars and the frequency polygon as drawn class by class, every class
// with its frequency, an empty one's too, and the density point by point:
// DrawHistogramBars, DrawFrequencyPolygon and DrawTheoreticalDensity must
// leave the same pixels, the same pen and the same errors; this is what they
// are checked against.

#include <cstdint>
#include <vector>

#include "eval/chi5.h"
#include "platform/checked_math.h"
#include "plot/curve_styles.h"
#include "plot/plot_context.h"
#include "tests/eval/class_walk_reference.h"

inline void DrawHistogramBarsClassByClass(const PlotContext& c) {
    c.canvas.SetPenColor(curve_styles::kHistogramBars.color);
    if (const ClassFrequencies* classes = c.request.classes) {
        const double w = classes->classWidth;
        const std::vector<double> freq = AllFrequencies(*classes);
        if (!freq.empty()) {
            const int32_t zeroRow = c.ZeroRow();
            double bound = w;
            for (const double f : freq) {
                const int32_t left = c.X(static_cast<Extended>(bound) - w);
                const int32_t top = c.Y(fp::Div(f, w));
                const int32_t right = c.X(bound);
                c.canvas.Rectangle(left, top, right, zeroRow);
                bound = fp::ToDouble(static_cast<Extended>(bound) + w);
            }
        }
    }
    DrawCurveLabel(c, curve_styles::kHistogramBars);
}

inline void DrawFrequencyPolygonClassByClass(const PlotContext& c) {
    c.canvas.SetPenColor(curve_styles::kFrequencyPolygon.color);
    if (const ClassFrequencies* classes = c.request.classes) {
        const double w = classes->classWidth;
        const std::vector<double> freq = AllFrequencies(*classes);
        if (!freq.empty()) {
            c.MoveToData(0, fp::Div(freq[0], w));
            double bound = w;
            for (const double f : freq) {
                if (!(classes->roundedTop >= bound)) break;
                c.LineToData(bound - Extended{0.5} * w, fp::Div(f, w));
                bound = fp::ToDouble(static_cast<Extended>(bound) + w);
            }
        }
    }
    DrawCurveLabel(c, curve_styles::kFrequencyPolygon);
}

// Each point drawn as soon as its density is computed, then x moves on; a
// step of 0 (xmax 0) would sample x = 0 for ever and samples nothing.
inline void DrawTheoreticalDensityPointByPoint(const PlotContext& c) {
    c.canvas.SetPenColor(curve_styles::kTheoreticalDensity.color);
    c.MoveToData(0, 0);
    const double s = Chi5SamplingStep(c.xmax);
    if (s > 0) {
        for (double x = 0; x <= c.xmax; x = fp::ToDouble(static_cast<Extended>(x) + s)) {
            c.LineToData(x, fp::ToDouble(Chi5Density(x)));
        }
    }
    DrawCurveLabel(c, curve_styles::kTheoreticalDensity);
}
