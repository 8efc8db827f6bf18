/*
 * Renders plots into memory without a window: one path passes the whole request to DrawPlot, the
 * other prepares range, transform and context itself so that a single stage can run alone.
 */
#include "tests/support/plot_picture.h"

#include "eval/chi5_curves.h"
#include "platform/raster_canvas.h"
#include "plot/plot_transform.h"
#include "tests/support/error_of.h"

RasterPicture WhitePicture(int width, int height) { return RasterPicture(width, height); }

RasterPicture DrawPlotPicture(const PlotRequest& request) {
    RasterPicture picture = WhitePicture(request.width, request.height);
    RasterCanvas canvas(picture);
    PlotTransform transform;
    DrawPlot(canvas, request, transform, {});
    return picture;
}

StageDrawn DrawStage(RasterPicture& picture, const PlotRequest& request, const PlotStage& stage,
                     Chi5Curves* theory) {
    picture.Fill(colors::kWhite);
    RasterCanvas canvas(picture);
    canvas.SetFontSize(3);
    const PlotRange range = ParsePlotRange(request.fields, request.decimalSeparator);
    PlotTransform transform;
    ComputeTransform(request.width, request.height, range, transform);
    // A named local, so it lasts until the stage has returned.
    Chi5Curves fresh;
    const PlotContext context{canvas, request, transform, range.xmax,
                              theory != nullptr ? *theory : fresh};
    StageDrawn drawn;
    // ErrorOf catches only KubelnError; other exceptions leave DrawStage. After a caught one the
    // pen is still read, showing where the stage stopped.
    drawn.error = ErrorOf([&] { stage(context, range); });
    drawn.pen = canvas.PenPos();
    return drawn;
}
