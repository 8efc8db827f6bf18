#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/error.h"
#include "platform/number_text.h"
#include "plot/zoom_ranges.h"
#include "tests/support/error_of.h"

namespace {

// The settings a zoom writes, in order, as the window shows them.
struct Writes {
    std::vector<std::pair<RangeField, std::string>> list;
    RangeWriter Writer() {
        return [this](RangeField field, double value) {
            list.emplace_back(field, FormatGeneral(value, 15, ','));
        };
    }
};

using Expected = std::vector<std::pair<RangeField, std::string>>;

Expected InOrder(const std::vector<std::string>& texts) {
    const RangeField order[] = {RangeField::xmin, RangeField::xmax,  RangeField::ymin,
                                RangeField::ymax, RangeField::xstep, RangeField::ystep};
    Expected expected;
    for (size_t i = 0; i < texts.size(); ++i) expected.emplace_back(order[i], texts[i]);
    return expected;
}

const RangeTexts kDefaults{"0", "20", "0", "1"};
// The click at (400, 280) on the default 800 x 560 plot.
const DataPoint kCentre{10, 0.5};

TEST(CentreZoom, InAndOutAboutTheClickedPoint) {
    Writes in;
    CentreZoom(ZoomDirection::in, kCentre, kDefaults, ',', in.Writer());
    EXPECT_EQ(in.list, InOrder({"9", "11", "0,45", "0,55", "0,4", "0,02"}));

    Writes out;
    CentreZoom(ZoomDirection::out, kCentre, kDefaults, ',', out.Writer());
    EXPECT_EQ(out.list, InOrder({"-12", "32", "-0,6", "1,6", "8,8", "0,44"}));
}

// A reversed range keeps its direction; the tick steps stay positive.
TEST(CentreZoom, ReversedRangeStaysReversedWithPositiveSteps) {
    Writes in;
    CentreZoom(ZoomDirection::in, {0, 0}, {"10", "0", "2", "-2"}, ',', in.Writer());
    EXPECT_EQ(in.list, InOrder({"0,5", "-0,5", "0,2", "-0,2", "0,2", "0,08"}));
}

// The width is formed in extended precision: 2E308 does not fit a double,
// but a tenth of it does.
TEST(CentreZoom, WidthBeyondTheDoubleRangeIsFormedInExtendedPrecision) {
    Writes in;
    CentreZoom(ZoomDirection::in, {0, 0}, {"-1E308", "1E308", "0", "1"}, ',', in.Writer());
    EXPECT_EQ(in.list, InOrder({"-1E307", "1E307", "-0,05", "0,05", "4E306", "0,02"}));

    // Out makes it 2.2 times as wide: that is too large to store.
    Writes out;
    EXPECT_EQ(ErrorOf([&] {
                  CentreZoom(ZoomDirection::out, {0, 0}, {"-1E308", "1E308", "0", "1"}, ',',
                             out.Writer());
              }),
              "Überlauf bei Fließkommaoperation");
    EXPECT_TRUE(out.list.empty());
}

// All four ranges are parsed before anything is written, xmin, xmax, ymin,
// ymax in this order: the first bad text is the one reported.
TEST(CentreZoom, UnparsableRangeWritesNothing) {
    const struct {
        RangeTexts texts;
        std::string message;
    } cases[] = {
        {{"a", "20", "0", "b"}, "'a' ist kein gültiger Fließkommawert"},
        {{"0", "", "0", "1"}, "'' ist kein gültiger Fließkommawert"},
        {{"0", "20", "0.5", "b"}, "'0.5' ist kein gültiger Fließkommawert"},
        {{"0", "20", "0", "1x"}, "'1x' ist kein gültiger Fließkommawert"},
    };
    for (const auto& c : cases) {
        Writes writes;
        EXPECT_EQ(
            ErrorOf([&] { CentreZoom(ZoomDirection::in, kCentre, c.texts, ',', writes.Writer()); }),
            c.message);
        EXPECT_TRUE(writes.list.empty()) << c.message;
    }
}

// Press at (400, 280), release at (216, 532), and the same box dragged the
// other three ways: the smaller coordinate is always the minimum.
TEST(BoxZoom, SmallerCornerIsTheMinimumWhateverTheDragDirection) {
    const Expected expected = InOrder({"5", "10", "0", "0,5", "1", "0,1"});
    const std::pair<DataPoint, DataPoint> drags[] = {
        {{10, 0.5}, {5, 0}}, {{5, 0}, {10, 0.5}}, {{5, 0.5}, {10, 0}}, {{10, 0}, {5, 0.5}}};
    for (const auto& [corner, end] : drags) {
        Writes writes;
        BoxZoom(corner, end, writes.Writer());
        EXPECT_EQ(writes.list, expected) << corner.x << " " << corner.y;
    }
}

// A click without dragging: equal ranges and zero steps, which the redraw
// then rejects.
TEST(BoxZoom, ClickWithoutDragGivesAnEmptyRange) {
    Writes writes;
    BoxZoom({2.5, 0.25}, {2.5, 0.25}, writes.Writer());
    EXPECT_EQ(writes.list, InOrder({"2,5", "2,5", "0,25", "0,25", "0", "0"}));
}

}  // namespace
