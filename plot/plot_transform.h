#pragma once

#include <cstdint>
#include <optional>

#include "platform/canvas.h"

#include "platform/extended.h"

// The mapping between data and picture pixels of the last redraw. All zero at
// program start; a redraw overwrites the fields as far as it gets.
struct PlotTransform {
    int32_t xmargin = 0;
    int32_t ymargin = 0;
    double xscale = 0;
    double yscale = 0;
    double xoffset = 0;
    double yoffset = 0;
};

struct DataPoint {
    double x = 0;
    double y = 0;
};

// X(x) = Round(x * xscale + xoffset), Y(y) = Round(height - yoffset - y * yscale);
// formed in extended precision with one Round over each whole expression,
// halves to even; a result outside the 32-bit range raises "Fehler bei
// Fließkommaoperation". The coordinate may be an extended intermediate (a
// class bound b - w, a density f / w) that was never held as a double.
int32_t DataToPixelX(const PlotTransform& t, Extended x);
int32_t DataToPixelY(const PlotTransform& t, int32_t height, Extended y);
Point DataToPixel(const PlotTransform& t, int32_t height, DataPoint p);
// The same, or none where the pixel lies outside the 32-bit range and the
// mapping would raise.
std::optional<int32_t> DataToPixelXIfInRange(const PlotTransform& t, Extended x);
std::optional<int32_t> DataToPixelYIfInRange(const PlotTransform& t, int32_t height, Extended y);

// The unrounded inverse, used by the pointer readout and the zoom.
DataPoint PixelToData(const PlotTransform& t, int32_t height, Point pixel);
