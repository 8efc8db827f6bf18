// The ticks of both axes drawn at once, checked pixel for pixel against the
// tick loop drawn one tick after the other.

#include <gtest/gtest.h>

#include <string>

#include "platform/error.h"
#include "platform/number_text.h"
#include "platform/running_sum.h"
#include "plot/plot_frame.h"
#include "tests/plot/png_file.h"
#include "tests/plot/tick_loop_reference.h"
#include "tests/support/plot_picture.h"

namespace {

struct TickCase {
    const char* name;
    int width, height;
    const char *xmin, *xmax, *xstep;
    const char *ymin, *ymax, *ystep;
    // An axis stalls only after some 10^12 values: the plain loop stops at
    // the bound without adding them all up.
    bool stallsFarOut = false;
};

struct Drawn {
    RasterPicture picture;
    std::string error;
};

// The running sum, proven against the additions one by one, stands in for
// them where they are too many.
void ExpectStallsPastTheBoundIfLonger(const AxisTicks& loop, const PlotRequest& request) {
    RunningSum v(loop.from, StrToFloat(loop.stepText, request.decimalSeparator));
    v.ExtendPast(loop.to);
    if (v.Known() > kMaxTicksPerAxis) {
        EXPECT_EQ(v.After(), RunningSum::Next::stalled);
    }
}

// The ticks of the case's settings on a white picture, in the frame's order
// (y axis, then x axis) and in its drawing state.
Drawn DrawTicksOf(const TickCase& c, bool oneByOne) {
    PlotRequest request;
    request.view = PlotView::cumulative;
    request.width = c.width;
    request.height = c.height;
    request.fields.xmin = c.xmin;
    request.fields.xmax = c.xmax;
    request.fields.xstep = c.xstep;
    request.fields.ymin = c.ymin;
    request.fields.ymax = c.ymax;
    request.fields.ystep = c.ystep;
    Drawn drawn{WhitePicture(c.width, c.height), ""};
    const auto ticks = [&](const PlotContext& context, const PlotRange& range) {
        for (const AxisTicks& loop : {YTickLoop(context, range), XTickLoop(context, range)}) {
            if (oneByOne) {
                if (c.stallsFarOut) ExpectStallsPastTheBoundIfLonger(loop, request);
                DrawTicksOneByOne(loop, c.stallsFarOut);
            } else {
                DrawTicks(context.canvas, loop);
            }
        }
    };
    drawn.error = DrawStage(drawn.picture, request, ticks).error;
    return drawn;
}

class AxisTicksTest : public testing::TestWithParam<TickCase> {};

TEST_P(AxisTicksTest, LeaveThePixelsOfTheLoopDrawnTickByTick) {
    const TickCase& c = GetParam();
    const Drawn fast = DrawTicksOf(c, false);
    const Drawn plain = DrawTicksOf(c, true);
    EXPECT_EQ(fast.error, plain.error);
    EXPECT_TRUE(fast.picture == plain.picture);
    if (fast.picture != plain.picture) {
        SavePng(fast.picture, std::string(c.name) + ".fast.png");
        SavePng(plain.picture, std::string(c.name) + ".plain.png");
    }
}

const TickCase kCases[] = {
    // 10^5 ticks on each axis, dozens to a column or row.
    {"x100000", 800, 560, "0", "100000", "1", "0", "1", "0,1"},
    {"y100000", 800, 560, "0", "20", "1", "0", "1", "0,00001"},
    {"wide100000", 1920, 1080, "0", "100000", "1", "0", "1", "0,00001"},
    // Negative ranges, through zero and below it.
    {"negative", 800, 560, "-50000", "50000", "1", "-1", "1", "0,0001"},
    {"belowZero", 800, 560, "-3000", "-1000", "0,1", "-1E-3", "-1E-9", "1E-8"},
    // A few ticks to a column, each with a label of its own.
    {"fewPerColumn", 800, 560, "0", "20", "0,001", "0", "1", "0,0003"},
    {"stepSeven", 1920, 1080, "0", "100000", "7", "0", "1", "0,001"},
    // Labels that all read alike.
    {"oneLabel", 800, 560, "1000000", "1000001", "0,00001", "5", "5,001", "1E-8"},
    // A step that stops moving v before the end: cut after 20000 ticks.
    {"stalls", 800, 560, "9007199254710992", "18014398509481984", "1", "0", "1", "0,1"},
    // Steps below the smallest normal double: the values climb through the
    // subnormals and stall some binades above them, after 10^12 values and
    // more; cut after 20000 ticks.
    {"subnormalStep", 800, 560, "0", "20", "1E-320", "0", "1", "0,1", true},
    {"smallestStep", 800, 560, "0", "20", "4,9E-324", "0", "1", "0,1", true},
    {"subnormalYStep", 800, 560, "0", "20", "1", "0", "1", "1E-320", true},
    {"smallestYStep", 800, 560, "0", "20", "1", "0", "1", "4,9E-324", true},
    {"subnormalAcrossZero", 800, 560, "-1E-318", "20", "1E-320", "-1E-318", "1", "1E-315", true},
    // A step that overflows the distance after some ticks.
    {"overflow", 800, 560, "0", "20", "1", "-1,7E308", "1,7E308", "1E307"},
    // Step text that is no number: the first tick, then the error.
    {"badStep", 800, 560, "0", "20", "abc", "0", "1", "0,1"},
    {"badYStep", 800, 560, "0", "20", "1", "0", "1", "0.1"},
};

INSTANTIATE_TEST_SUITE_P(Ranges, AxisTicksTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<TickCase>& info) {
                             return std::string(info.param.name);
                         });

// The axis of 0 to 100000 in steps of 1 ends where the frame ends: its last
// mark stands at column 768 of an 800 pixels wide picture.
TEST(AxisTicks, LastMarkOfALongAxisAtTheFrameEnd) {
    const Drawn drawn = DrawTicksOf(kCases[0], false);
    const uint32_t black = PixelOf(colors::kBlack);
    EXPECT_EQ(drawn.picture.Pixel(768, 559), black);
    EXPECT_EQ(drawn.picture.Pixel(768, 560 - 28 + 1), black);
    for (int column = 769; column < 800; ++column) {
        EXPECT_NE(drawn.picture.Pixel(column, 559), black) << column;
    }
}

}  // namespace
