/*
 * Computes new axis ranges and tick steps for a zoom about a centre or to a dragged box, and hands
 * each value to the caller's writer as soon as it is formed. Nothing is stored here.
 */
#include "plot/zoom_ranges.h"

#include <cmath>

#include "platform/checked_math.h"
#include "platform/number_text.h"

namespace {

// Half the new width or height as a share of the old one.
constexpr Extended kInFactor = ext::Ratio(5, 100);
// Above one half, so the new range is wider than the old one.
constexpr Extended kOutFactor = ext::Ratio(11, 10);
// A tick step is this share of the new width or height.
constexpr Extended kTickShare = ext::Ratio(2, 10);

double Stored(Extended value) { return fp::ToDouble(value); }

}  // namespace

void CentreZoom(ZoomDirection direction, DataPoint centre, const RangeTexts& texts,
                char decimalSeparator, const RangeWriter& write) {
    const Extended x1 = StrToFloat(texts.xmin, decimalSeparator);
    const Extended x2 = StrToFloat(texts.xmax, decimalSeparator);
    const Extended y1 = StrToFloat(texts.ymin, decimalSeparator);
    const Extended y2 = StrToFloat(texts.ymax, decimalSeparator);
    const Extended f = direction == ZoomDirection::in ? kInFactor : kOutFactor;
    const Extended cx = centre.x;
    const Extended cy = centre.y;
    // Zooming in on 0 to 10 about 4 gives 4 - 10 * 0.05 = 3.5 and 4.5. An overflow in a later
    // value leaves the settings already written in place.
    write(RangeField::xmin, Stored(cx - (x2 - x1) * f));
    write(RangeField::xmax, Stored(cx + (x2 - x1) * f));
    write(RangeField::ymin, Stored(cy - (y2 - y1) * f));
    write(RangeField::ymax, Stored(cy + (y2 - y1) * f));
    // Twice f is the new width's share of the old; the absolute value keeps the step positive for
    // a reversed range. In the example it is 1 * 0.2 = 0.2.
    write(RangeField::xstep, Stored(ext::Abs((x1 - x2) * 2 * f) * kTickShare));
    write(RangeField::ystep, Stored(ext::Abs((y1 - y2) * 2 * f) * kTickShare));
}

void BoxZoom(DataPoint corner, DataPoint end, const RangeWriter& write) {
    if (corner.x >= end.x) {
        write(RangeField::xmin, end.x);
        write(RangeField::xmax, corner.x);
    } else {
        write(RangeField::xmin, corner.x);
        write(RangeField::xmax, end.x);
    }
    if (corner.y >= end.y) {
        write(RangeField::ymin, end.y);
        write(RangeField::ymax, corner.y);
    } else {
        write(RangeField::ymin, corner.y);
        write(RangeField::ymax, end.y);
    }
    // Negative when the box was dragged towards larger x, hence the absolute value below. A box
    // from 6 to 2 gives a step of 0.8.
    const Extended width = static_cast<Extended>(corner.x) - end.x;
    const Extended height = static_cast<Extended>(corner.y) - end.y;
    write(RangeField::xstep, Stored(ext::Abs(width) * kTickShare));
    write(RangeField::ystep, Stored(ext::Abs(height) * kTickShare));
}
