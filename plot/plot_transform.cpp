#include "plot/plot_transform.h"

#include "platform/checked_math.h"

int32_t DataToPixelX(const PlotTransform& t, long double x) {
    return fp::Round(x * t.xscale + t.xoffset);
}

int32_t DataToPixelY(const PlotTransform& t, int32_t height, long double y) {
    return fp::Round(static_cast<long double>(height) - t.yoffset - y * t.yscale);
}

Point DataToPixel(const PlotTransform& t, int32_t height, DataPoint p) {
    return {DataToPixelX(t, p.x), DataToPixelY(t, height, p.y)};
}

DataPoint PixelToData(const PlotTransform& t, int32_t height, Point pixel) {
    const long double x = fp::Div(static_cast<long double>(pixel.x) - t.xoffset, t.xscale);
    const long double y = fp::Div(static_cast<long double>(height) - pixel.y - t.yoffset, t.yscale);
    return {fp::ToDouble(x), fp::ToDouble(y)};
}
