#include "plot/plot_transform.h"

#include "platform/checked_math.h"

int32_t DataToPixelX(const PlotTransform& t, Extended x) {
    return fp::Round(x * t.xscale + t.xoffset);
}

int32_t DataToPixelY(const PlotTransform& t, int32_t height, Extended y) {
    return fp::Round(static_cast<Extended>(height) - t.yoffset - y * t.yscale);
}

Point DataToPixel(const PlotTransform& t, int32_t height, DataPoint p) {
    return {DataToPixelX(t, p.x), DataToPixelY(t, height, p.y)};
}

DataPoint PixelToData(const PlotTransform& t, int32_t height, Point pixel) {
    const Extended x = fp::Div(static_cast<Extended>(pixel.x) - t.xoffset, t.xscale);
    const Extended y = fp::Div(static_cast<Extended>(height) - pixel.y - t.yoffset, t.yscale);
    return {fp::ToDouble(x), fp::ToDouble(y)};
}
