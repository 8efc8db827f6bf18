#pragma once

#include <cstdint>

#include "platform/canvas.h"
#include "plot/plot_transform.h"

// Marks of the zoom, drawn on the surface over the plot picture (never on the
// picture itself). That surface keeps its drawing state between calls.

// "new center?" in red at 19 points on white, at (20 * xmargin, 18 * ymargin).
void DrawZoomPrompt(Canvas& surface, const PlotTransform& t);

// One step of the rubber band from the box corner to `pointer`: the new
// rectangle, then the previous one (ending at `lastPointer`) again in
// not-xor mode, which takes it off; `lastPointer` becomes `pointer`. The
// anchor is the corner mapped with the current transform.
//
// The new rectangle is drawn in whatever mode the surface is in, and the
// not-xor mode stays set afterwards: the very first rectangle on a fresh
// surface is drawn in copy mode, red around white, and stays until the
// surface is repainted; from then on every rectangle is drawn and taken off
// again in not-xor mode.
void DrawRubberBand(Canvas& surface, const PlotTransform& t, int32_t height, DataPoint corner,
                    Point pointer, Point& lastPointer);
