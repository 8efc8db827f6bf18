#pragma once

#include "platform/canvas.h"
#include "plot/plot_transform.h"

// The armed zoom command: at most one at a time.
enum class ZoomAction { zaNone, zaIn, zaOut, zaBox };

// Zoom and pointer-readout state; all cleared at start.
struct ZoomState {
    ZoomAction action = ZoomAction::zaNone;
    bool boxDragging = false;  // a box drag is in progress
    bool plotShown = false;    // a plot has been completed; enables the readout
    DataPoint boxCorner;       // where the box drag began, in data coordinates
    Point lastPointer;         // where the previous rubber-band rectangle ended
};
