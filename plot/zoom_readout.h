#pragma once

#include <cstdint>
#include <string>

#include "platform/canvas.h"
#include "plot/plot_transform.h"

// The captions of the menu items "x" and "y" for a pointer position.
struct ZoomReadout {
    std::string x;  // "X=" and the data x, 4 significant digits
    std::string y;  // "Y=" and the data y
};

// The pointer position is taken as a picture pixel and mapped back to data
// with the transform of the last redraw.
ZoomReadout PointerReadout(const PlotTransform& t, int32_t height, Point pointer,
                           char decimalSeparator);
