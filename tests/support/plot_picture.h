#pragma once

// Plot pictures for the pixel tests: the whole plot of a request, or one
// stage of it, drawn on a white raster picture as a redraw draws it.

#include <functional>
#include <string>

#include "platform/canvas.h"
#include "platform/raster_picture.h"
#include "plot/plot_context.h"
#include "plot/plot_frame.h"
#include "plot/plot_stage.h"

// A white picture of the size, as every redraw starts from.
RasterPicture WhitePicture(int width, int height);

// The whole plot of the request on a white picture of its size.
RasterPicture DrawPlotPicture(const PlotRequest& request);

// What a stage left behind: the message of the error it raised (empty for
// none) and where the pen ended.
struct StageDrawn {
    std::string error;
    Point pen;
};

using PlotStage = std::function<void(const PlotContext&, const PlotRange&)>;

// Draws one stage of a redraw on `picture`, which has the request's size and
// is made white first: the ranges are parsed and the transform computed as
// the frame does (their errors are raised to the caller), the canvas is in
// the state the frame leaves (font size 3), the law's curves are sampled
// afresh unless `theory` keeps them. The stage's own error ends the stage and
// is returned.
StageDrawn DrawStage(RasterPicture& picture, const PlotRequest& request, const PlotStage& stage,
                     Chi5Curves* theory = nullptr);
