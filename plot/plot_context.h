#pragma once

#include <cstdint>
#include <optional>

#include "eval/chi5_curves.h"
#include "platform/canvas.h"
#include "platform/checked_math.h"
#include "plot/plot_stage.h"
#include "plot/plot_transform.h"

// What the stages of one redraw share: the drawing surface, the request, the
// transform computed by the frame and the xmax it parsed, and the law's
// sampled curves.
struct PlotContext {
    Canvas& canvas;
    const PlotRequest& request;
    const PlotTransform& transform;
    double xmax;
    Chi5Curves& theory;

    int32_t X(Extended x) const { return DataToPixelX(transform, x); }
    int32_t Y(Extended y) const { return DataToPixelY(transform, request.height, y); }
    // X and Y asked without raising: none where they would raise.
    std::optional<int32_t> XIfInRange(Extended x) const {
        return DataToPixelXIfInRange(transform, x);
    }
    std::optional<int32_t> YIfInRange(Extended y) const {
        return DataToPixelYIfInRange(transform, request.height, y);
    }
    // The row of data y = 0: the horizontal axis and the foot of the bars.
    int32_t ZeroRow() const {
        return fp::Round(static_cast<Extended>(request.height) - transform.yoffset);
    }
    void MoveToData(Extended x, Extended y) const { canvas.MoveTo(X(x), Y(y)); }
    void LineToData(Extended x, Extended y) const { canvas.LineTo(X(x), Y(y)); }
};

// height - offset as a pixel row; a row outside the 32-bit range raises
// "Fehler bei Fließkommaoperation" like any other unplaceable pixel.
int32_t RowFromBottom(int32_t height, int32_t offset);
std::optional<int32_t> RowFromBottomIfInRange(int32_t height, int32_t offset);
