#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eval/class_frequencies.h"
#include "plot/plot_stage.h"
#include "plot_test_support.h"
#include "tests/support/value_list.h"

namespace {

using Calls = std::vector<std::string>;

// The largest counted value is 17.3; the last node (25) is never counted.
const std::vector<double> kValues = {0.5, 0.7, 1.5, 17.3, 25};

PlotRequest HistogramRequest(const ClassFrequencies* classes, bool CurveSwitches::*curve) {
    PlotRequest request = FrameOnlyRequest();
    request.view = PlotView::histogram;
    request.switches.*curve = true;
    request.classes = classes;
    return request;
}

// Only the classes that hold values get a bar: an empty one would have no
// height and cover no pixel (the pixel tests compare with every class drawn).
TEST(HistogramBars, OneBarPerCountedClassStandingOnTheZeroRow) {
    ValueList list(kValues);
    const ClassFrequencies classes = BuildClassFrequencies(list.Values(), 1, 4);
    ASSERT_EQ(classes.roundedTop, 18);
    ASSERT_EQ(classes.classCount, 19);
    const Calls curve = CurveCalls(Record(HistogramRequest(&classes, &CurveSwitches::histogram)));
    EXPECT_EQ(Starting(curve, "Rectangle"),
              (Calls{"Rectangle 32 280 69 532", "Rectangle 69 406 106 532",
                     "Rectangle 658 406 694 532"}));
    EXPECT_EQ(curve.front(), "PenColor 0 0 255");
    EXPECT_EQ(Calls(curve.end() - 2, curve.end()),
              (Calls{"FontColor 0 0 255", "TextOut 32 0 Histogramm"}));
}

// The midpoints of the empty classes 3 to 17 lie on the zero row: after the
// first of them, the polygon goes on to the last in one line.
TEST(FrequencyPolygon, StartsAtTheFirstDensityAndEndsAtTheRoundedTop) {
    ValueList list(kValues);
    const ClassFrequencies classes = BuildClassFrequencies(list.Values(), 1, 4);
    const Calls curve = CurveCalls(Record(HistogramRequest(&classes, &CurveSwitches::freqPolygon)));
    EXPECT_EQ(curve[0], "PenColor 0 128 0");
    EXPECT_EQ(curve[1], "MoveTo 32 280");
    EXPECT_EQ(Starting(curve, "LineTo"), (Calls{"LineTo 50 280", "LineTo 87 406", "LineTo 124 532",
                                                "LineTo 639 532", "LineTo 676 406"}));
    EXPECT_EQ(Calls(curve.end() - 2, curve.end()),
              (Calls{"FontColor 0 128 0", "TextOut 288 0 Dichtepolygon"}));
}

TEST(HistogramCurves, HalfClassWidthCountsInThirtySevenClassesAndEndsAtTheRoundedTop) {
    ValueList list(kValues);
    const ClassFrequencies classes = BuildClassFrequencies(list.Values(), 0.5, 4);
    ASSERT_EQ(classes.classCount, 37);
    PlotRequest request = HistogramRequest(&classes, &CurveSwitches::histogram);
    request.switches.freqPolygon = true;
    const Calls curves = CurveCalls(Record(request));
    // 0.5 is the upper bound of [0, 0.5), so that class is empty and [0.5, 1)
    // has density (2/4) / 0.5 = 1.
    EXPECT_EQ(
        Starting(curves, "Rectangle"),
        (Calls{"Rectangle 50 28 69 532", "Rectangle 87 280 106 532", "Rectangle 658 280 676 532"}));
    // The points of classes 1 to 36, whose bounds do not exceed M = 18.
    EXPECT_EQ(Starting(curves, "LineTo"),
              (Calls{"LineTo 41 532", "LineTo 60 28", "LineTo 78 532", "LineTo 96 280",
                     "LineTo 115 532", "LineTo 648 532", "LineTo 667 280", "LineTo 685 532"}));
}

// A class record with no class (K < 1, which only a class width that is not
// positive could give) or none at all: the curves draw only their labels and
// read no class.
TEST(HistogramCurves, NoClassesDrawOnlyLabels) {
    ClassFrequencies none;
    none.classWidth = -1;
    none.roundedTop = 16;
    const ClassFrequencies* records[] = {&none, nullptr};
    for (const ClassFrequencies* classes : records) {
        PlotRequest request = DefaultRequest(PlotView::histogram);
        request.switches.density = false;
        request.classes = classes;
        EXPECT_EQ(CurveCalls(Record(request)),
                  (Calls{"PenColor 0 0 255", "FontColor 0 0 255", "TextOut 32 0 Histogramm",
                         "PenColor 0 128 0", "FontColor 0 128 0", "TextOut 288 0 Dichtepolygon"}));
    }
}

TEST(TheoreticalDensity, SamplesAHundredthOfXmaxFromZero) {
    struct Case {
        const char* xmax;
        size_t points;
        std::string last;
    };
    for (const Case& c : {Case{"20", 101, "LineTo 768 532"}, Case{"15", 100, "LineTo 761 530"}}) {
        PlotRequest request = HistogramRequest(nullptr, &CurveSwitches::density);
        request.fields.xmax = c.xmax;
        const Calls curve = CurveCalls(Record(request));
        const Calls points = Starting(curve, "LineTo");
        ASSERT_EQ(points.size(), c.points) << c.xmax;
        EXPECT_EQ(curve[1], "MoveTo 32 532");
        EXPECT_EQ(points.front(), "LineTo 32 532");
        EXPECT_EQ(points.back(), c.last);
        EXPECT_EQ(curve.back(), "TextOut 128 0 theor. Dichte");
    }
}

}  // namespace
