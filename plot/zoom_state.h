#pragma once

// The armed zoom command: at most one at a time.
enum class ZoomAction { zaNone, zaIn, zaOut, zaBox };

// Zoom and pointer-readout state of the window; all cleared at start.
struct ZoomState {
    ZoomAction action = ZoomAction::zaNone;
    bool boxDragging = false;  // a box drag is in progress
    bool plotShown = false;    // a plot has been completed; enables the readout
};
