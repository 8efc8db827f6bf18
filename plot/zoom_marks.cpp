/*
 * Draws the zoom's prompt and rubber band; the band relies on the surface keeping its pen mode and
 * the caller keeping the last pointer between calls.
 */
#include "plot/zoom_marks.h"

namespace {

constexpr int kPromptFontSize = 19;

}  // namespace

void DrawZoomPrompt(Canvas& surface, const PlotTransform& t) {
    surface.SetBrushColor(colors::kWhite);
    surface.SetFontSize(kPromptFontSize);
    surface.SetFontColor(colors::kRed);
    surface.TextOut(20 * t.xmargin, 18 * t.ymargin, "new center?");
}

void DrawRubberBand(Canvas& surface, const PlotTransform& t, int32_t height, DataPoint corner,
                    Point pointer, Point& lastPointer) {
    surface.SetBrushColor(colors::kWhite);
    surface.SetPenColor(colors::kRed);
    // The old rectangle is taken off only if this anchor matches the previous call's, so transform
    // and height must not change during a drag.
    const Point anchor = DataToPixel(t, height, corner);
    surface.Rectangle(anchor.x, anchor.y, pointer.x, pointer.y);
    surface.SetPenMode(PenMode::pmNotXor);
    surface.Rectangle(anchor.x, anchor.y, lastPointer.x, lastPointer.y);
    lastPointer = pointer;
}
