/*
 * Maps data to pixels and back with one linear formula per axis. The raising and the optional
 * variants round the same unrounded expression, so they cannot disagree about a pixel.
 */
#include "plot/plot_transform.h"

#include "platform/checked_math.h"

namespace {

Extended UnroundedX(const PlotTransform& t, Extended x) { return x * t.xscale + t.xoffset; }

// Rows grow downwards, hence the subtraction: with height 400, yoffset 20 and yscale 360, y = 0
// gives row 380 and y = 1 row 20.
Extended UnroundedY(const PlotTransform& t, int32_t height, Extended y) {
    return static_cast<Extended>(height) - t.yoffset - y * t.yscale;
}

}  // namespace

int32_t DataToPixelX(const PlotTransform& t, Extended x) { return fp::Round(UnroundedX(t, x)); }

int32_t DataToPixelY(const PlotTransform& t, int32_t height, Extended y) {
    return fp::Round(UnroundedY(t, height, y));
}

std::optional<int32_t> DataToPixelXIfInRange(const PlotTransform& t, Extended x) {
    return fp::RoundIfInRange(UnroundedX(t, x));
}

std::optional<int32_t> DataToPixelYIfInRange(const PlotTransform& t, int32_t height, Extended y) {
    return fp::RoundIfInRange(UnroundedY(t, height, y));
}

Point DataToPixel(const PlotTransform& t, int32_t height, DataPoint p) {
    return {DataToPixelX(t, p.x), DataToPixelY(t, height, p.y)};
}

// Divides by both scales, which are zero until a redraw has computed them.
DataPoint PixelToData(const PlotTransform& t, int32_t height, Point pixel) {
    const Extended x = fp::Div(static_cast<Extended>(pixel.x) - t.xoffset, t.xscale);
    const Extended y = fp::Div(static_cast<Extended>(height) - pixel.y - t.yoffset, t.yscale);
    return {fp::ToDouble(x), fp::ToDouble(y)};
}
