#pragma once

#include <functional>
#include <string>

#include "plot/plot_transform.h"

// The zoom keeps no range of its own: it rewrites the range and tick-step
// settings, which the next redraw reads.
enum class RangeField { xmin, xmax, ymin, ymax, xstep, ystep };

// "In" makes the range smaller about the centre, "Out" larger.
enum class ZoomDirection { in, out };

// Receives each new setting in the order the zoom writes them.
using RangeWriter = std::function<void(RangeField field, double value)>;

// The texts of the range settings as they stand before a centre zoom.
struct RangeTexts {
    std::string xmin, xmax, ymin, ymax;
};

// "In" or "Out" about `centre`: parses xmin, xmax, ymin and
// ymax first, so an unparsable text raises before any setting is written;
// then writes xmin, xmax, ymin, ymax, xstep and ystep. "In" makes the range
// one tenth as wide and high around the centre, "Out" 2.2 times; each tick
// step becomes one fifth of the new width or height. Formed in extended
// precision; a result too large for a double raises the overflow error.
void CentreZoom(ZoomDirection direction, DataPoint centre, const RangeTexts& texts,
                char decimalSeparator, const RangeWriter& write);

// The box from `corner` to `end`, whichever way it was dragged: the smaller
// coordinate becomes the minimum. Writes xmin, xmax, ymin, ymax, xstep and
// ystep; a tick step is one fifth of the box's width or height.
void BoxZoom(DataPoint corner, DataPoint end, const RangeWriter& write);
