#include <gtest/gtest.h>

#include "plot/zoom_readout.h"

namespace {

// The default 800 x 560 transform.
const PlotTransform kDefault{32, 28, 36.8, 504, 32, 28};

TEST(PointerReadout, DataCoordinatesWithFourDigitsInTheUsersNotation) {
    const struct {
        Point pointer;
        char separator;
        const char* x;
        const char* y;
    } cases[] = {
        {{216, 280}, ',', "X=5", "Y=0,5"},
        {{216, 280}, '.', "X=5", "Y=0.5"},
        {{32, 532}, ',', "X=0", "Y=0"},
        {{768, 28}, ',', "X=20", "Y=1"},
        // Left of and below the picture, as during a drag outside it.
        {{-4, 600}, ',', "X=-0,9783", "Y=-0,1349"},
        {{33, 531}, ',', "X=0,02717", "Y=0,001984"},
    };
    for (const auto& c : cases) {
        const ZoomReadout readout = PointerReadout(kDefault, 560, c.pointer, c.separator);
        EXPECT_EQ(readout.x, c.x);
        EXPECT_EQ(readout.y, c.y);
    }
}

}  // namespace
