#include <gtest/gtest.h>

#include "platform/error.h"
#include "plot/plot_transform.h"
#include "tests/support/error_of.h"

namespace {

// The default 800 x 560 transform.
const PlotTransform kDefault{32, 28, 36.8, 504, 32, 28};

TEST(DataToPixel, MapsTheRangeCornersToTheFrame) {
    EXPECT_EQ(DataToPixel(kDefault, 560, {0, 0}), (Point{32, 532}));
    EXPECT_EQ(DataToPixel(kDefault, 560, {20, 1}), (Point{768, 28}));
    EXPECT_EQ(DataToPixel(kDefault, 560, {5, 0.5}), (Point{216, 280}));
}

// Round is taken once over the whole expression, halves to even, on the
// extended-precision value.
TEST(DataToPixel, RoundsTheWholeExtendedExpressionHalvesToEven) {
    const PlotTransform halves{0, 0, 1, 1, 0.5, 0};
    EXPECT_EQ(DataToPixelX(halves, 0), 0);
    EXPECT_EQ(DataToPixelX(halves, 1), 2);
    EXPECT_EQ(DataToPixelX(halves, 2), 2);
    EXPECT_EQ(DataToPixelX(halves, -1), 0);
    EXPECT_EQ(DataToPixelY(halves, 10, 0.5), 10);
    EXPECT_EQ(DataToPixelY(halves, 10, 1.5), 8);
    // 1.4 + 0.4 rounds to 2; rounding the product first would give 1.
    const PlotTransform tenths{0, 0, 1, 1, 0.4, 0};
    EXPECT_EQ(DataToPixelX(tenths, 1.4), 2);
    // 5 * 0.1 is 0.5000000000000000277 in extended precision and rounds up;
    // as a double product it would be exactly 0.5 and round to 0.
    const PlotTransform fine{0, 0, 0.1, 0.1, 0, 0};
    EXPECT_EQ(DataToPixelX(fine, 5), 1);
    EXPECT_EQ(DataToPixelY(fine, 0, -5), 1);
}

TEST(DataToPixel, PixelOutsideThe32BitRangeIsAnInvalidOperation) {
    const PlotTransform zoomed{32, 28, 1e12, 504, 32, 28};
    EXPECT_EQ(DataToPixelX(zoomed, 0.002), 2000000032);
    EXPECT_EQ(ErrorOf([&] { DataToPixelX(zoomed, 0.003); }), "Fehler bei Fließkommaoperation");
    EXPECT_THROW(DataToPixelY(zoomed, 560, -5e6), KubelnError);
}

TEST(PixelToData, InvertsWithoutRounding) {
    const DataPoint p = PixelToData(kDefault, 560, {216, 280});
    EXPECT_EQ(p.x, 5);
    EXPECT_EQ(p.y, 0.5);
    const DataPoint q = PixelToData(kDefault, 560, {33, 531});
    EXPECT_DOUBLE_EQ(q.x, 1 / 36.8);
    EXPECT_DOUBLE_EQ(q.y, 1.0 / 504);
}

}  // namespace
