/*
 * Maps the pointer's pixel back to data and formats both coordinates as captions; the transform's
 * scales must be nonzero, as the inverse divides by them.
 */
#include "plot/zoom_readout.h"

#include "platform/number_text.h"

namespace {

constexpr int kReadoutPrecision = 4;

}  // namespace

ZoomReadout PointerReadout(const PlotTransform& t, int32_t height, Point pointer,
                           char decimalSeparator) {
    const DataPoint data = PixelToData(t, height, pointer);
    return {"X=" + FormatGeneral(data.x, kReadoutPrecision, decimalSeparator),
            "Y=" + FormatGeneral(data.y, kReadoutPrecision, decimalSeparator)};
}
