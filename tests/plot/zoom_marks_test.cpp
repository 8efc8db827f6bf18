#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/error.h"
#include "plot/zoom_marks.h"
#include "recording_canvas.h"

namespace {

using Calls = std::vector<std::string>;

const PlotTransform kDefault{32, 28, 36.8, 504, 32, 28};

TEST(ZoomPrompt, RedOnWhiteAt19PointsNearTheBottomRight) {
    RecordingCanvas surface;
    DrawZoomPrompt(surface, kDefault);
    EXPECT_EQ(surface.calls, (Calls{"BrushColor 255 255 255", "FontSize 19", "FontColor 255 0 0",
                                    "TextOut 640 504 new center?"}));
}

// The new rectangle comes before the switch to not-xor: on a surface still in
// copy mode it is painted over the plot, and only the old one is taken off.
TEST(RubberBand, NewRectangleThenNotXorThenThePreviousOneAgain) {
    RecordingCanvas surface;
    Point last{400, 280};
    DrawRubberBand(surface, kDefault, 560, {10, 0.5}, {300, 350}, last);
    DrawRubberBand(surface, kDefault, 560, {10, 0.5}, {-20, 600}, last);
    EXPECT_EQ(surface.calls,
              (Calls{"BrushColor 255 255 255", "PenColor 255 0 0", "Rectangle 400 280 300 350",
                     "PenMode pmNotXor", "Rectangle 400 280 400 280", "BrushColor 255 255 255",
                     "PenColor 255 0 0", "Rectangle 400 280 -20 600", "PenMode pmNotXor",
                     "Rectangle 400 280 300 350"}));
    EXPECT_EQ(last, (Point{-20, 600}));
}

// The anchor follows the transform of the last redraw, not the pixel where
// the drag began.
TEST(RubberBand, AnchorIsTheCornerMappedWithTheCurrentTransform) {
    const PlotTransform wider{36, 33, 41.4, 594, 36, 33};  // 900 x 660
    RecordingCanvas surface;
    Point last{100, 100};
    DrawRubberBand(surface, wider, 660, {10, 0.5}, {120, 110}, last);
    EXPECT_EQ(surface.calls[2], "Rectangle 450 330 120 110");
    EXPECT_EQ(surface.calls[4], "Rectangle 450 330 100 100");
}

TEST(RubberBand, CornerBeyondThePixelRangeDrawsNoRectangle) {
    RecordingCanvas surface;
    Point last{1, 2};
    EXPECT_THROW(DrawRubberBand(surface, kDefault, 560, {1e9, 0}, {5, 5}, last), KubelnError);
    EXPECT_EQ(last, (Point{1, 2}));
    for (const std::string& call : surface.calls)
        EXPECT_EQ(call.rfind("Rectangle", 0), std::string::npos);
}

}  // namespace
