// The curves drawn from many values or many classes, checked pixel for pixel,
// pen and errors included, against the same curves drawn node by node and
// class by class: the cumulative and the F1=F2 view's curves, the histogram's
// bars and its frequency polygon.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "eval/class_frequencies.h"
#include "platform/error.h"
#include "platform/raster_canvas.h"
#include "plot/cumulative_curves.h"
#include "plot/histogram_curves.h"
#include "plot/plot_frame.h"
#include "sim/run.h"
#include "tests/plot/cumulative_curves_reference.h"
#include "tests/plot/histogram_curves_reference.h"
#include "tests/support/fake_clock.h"
#include "tests/support/error_of.h"
#include "tests/support/value_list.h"
#include "tests/support/plot_picture.h"

namespace {

using Curve = std::function<void(const PlotContext&)>;

using Drawn = StageDrawn;

struct Range {
    const char *xmin, *xmax, *ymin, *ymax;
};

// Draws on the given picture, white again first.
// The law's curves are kept in `kept` where one is given.
Drawn DrawCurve(const Curve& curve, UrlisteValues list, const std::string& experiments,
                const Range& range, RasterPicture& picture, const ClassFrequencies* classes,
                Chi5Curves* kept = nullptr) {
    PlotRequest request;
    request.width = picture.Width();
    request.height = picture.Height();
    request.urliste = list;
    // Lists that ascend are drawn by bisection, the others value by value.
    request.urlisteAscending = std::is_sorted(list.begin(), list.end());
    request.classes = classes;
    request.fields = {range.xmin, range.xmax, range.ymin, range.ymax, "1", "0,1", experiments};
    return DrawStage(
        picture, request, [&](const PlotContext& context, const PlotRange&) { curve(context); },
        kept);
}

// The values of a fresh program's first run, sorted, with their many ties.
std::vector<double> RunValues(const char* throws, int32_t experiments) {
    Urliste list;
    RandomSource random;
    RunTimes times;
    FakeClock clock;
    RunExperiments({throws, std::to_string(experiments), true}, random, list, times, clock);
    return {list.Values().begin(), list.Values().end()};
}

// Ascending values `gap` apart, in stretches of 500 with a jump of 0.06
// between them: the sum polygon's ties within 0.001 chain from value to
// value.
std::vector<double> ChainedValues(double gap) {
    std::vector<double> values;
    double value = 0.5;
    for (int i = 0; i < 5000; ++i) {
        values.push_back(value);
        value += i % 500 == 499 ? 0.06 : gap;
    }
    return values;
}

std::vector<double> RandomValues(size_t count, bool sorted) {
    std::mt19937_64 random(count);
    std::uniform_real_distribution<double> spread(0, 20);
    std::vector<double> values(count);
    for (double& v : values) v = spread(random);
    if (sorted) std::sort(values.begin(), values.end());
    return values;
}

struct ListCase {
    const char* name;
    std::vector<double> values;
};

const std::vector<ListCase>& Lists() {
    static const std::vector<ListCase> lists = {
        {"run of 2 x 10^4", RunValues("100", 19'999)},
        {"run of 301", RunValues("100", 300)},
        {"negative T", RunValues("-1", 40)},
        {"spread sorted", RandomValues(10'000, true)},
        {"unsorted", RandomValues(3'000, false)},
        {"one node", {4.5}},
        {"two equal", {3.0, 3.0}},
        {"ties chained closer than 0.001", ChainedValues(0.0004)},
        {"values 0.001 apart", ChainedValues(0.001)},
    };
    return lists;
}

struct PicturePair {
    PicturePair(int width, int height)
        : fast(width, height), plain(width, height) {}
    RasterPicture fast;
    RasterPicture plain;
};

struct CurveCase {
    const char* name;
    Curve fast;
    Curve oneByOne;
};

// Both ways of drawing the curve leave the same error, pen and pixels.
testing::AssertionResult DrawnAlike(const CurveCase& curve, UrlisteValues list,
                                    const std::string& experiments, const Range& range,
                                    PicturePair& pair, const ClassFrequencies* classes,
                                    Chi5Curves* kept = nullptr) {
    const Drawn fast = DrawCurve(curve.fast, list, experiments, range, pair.fast, classes, kept);
    const Drawn plain = DrawCurve(curve.oneByOne, list, experiments, range, pair.plain, classes);
    if (fast.error != plain.error) {
        return testing::AssertionFailure()
               << "error \"" << fast.error << "\", drawn in turn \"" << plain.error << "\"";
    }
    if (!(fast.pen == plain.pen)) {
        return testing::AssertionFailure()
               << "pen at (" << fast.pen.x << ", " << fast.pen.y << "), drawn in turn at ("
               << plain.pen.x << ", " << plain.pen.y << ")";
    }
    if (pair.fast != pair.plain) return testing::AssertionFailure() << "pixels differ";
    return testing::AssertionSuccess();
}

TEST(CumulativeCurvesPixels, EachCurveLeavesThePixelsOfTheCurveDrawnNodeByNode) {
    const CurveCase curves[] = {
        {"step curve", DrawStepCurve, DrawStepCurveOneByOne},
        {"sum polygon", DrawSumPolygon, DrawSumPolygonOneByOne},
        {"F1=F2 staircase", DrawOneMinusStaircase, DrawOneMinusStaircaseOneByOne},
    };
    const Range ranges[] = {
        {"0", "20", "0", "1"},          // the defaults
        {"4", "6", "0,4", "0,6"},       // zoomed in: treads leave the frame
        {"20", "0", "1", "0"},          // both axes mirrored
        {"0", "1E-7", "0", "1"},        // far-off values leave the pixel range
        {"0", "20", "0", "1E-300"},     // so do far-off levels
        {"0", "20", "0", "0,000001"},   // ... from the fifth level on with n = 1
        {"4,6", "4,7", "0,5", "0,52"},  // zoomed far in around one value
    };
    const char* experiments[] = {"", "150", "1", "-300", "0", "abc", "2147483647"};
    // Each size twice: the fast drawing's picture and the plain one's.
    PicturePair pictures[] = {PicturePair(800, 560), PicturePair(1920, 1080)};
    for (const ListCase& list : Lists()) {
        const ValueList nodes(list.values);
        const std::string ownN = std::to_string(static_cast<int64_t>(list.values.size()) - 1);
        for (const char* n : experiments) {
            const std::string text = *n == '\0' ? ownN : n;
            for (const Range& range : ranges) {
                for (PicturePair& pair : pictures) {
                    // The large picture with the whole list at the defaults only.
                    if (pair.fast.Width() > 800 && (range.xmin[0] != '0' || *n != '\0')) continue;
                    for (const CurveCase& curve : curves) {
                        SCOPED_TRACE(testing::Message()
                                     << curve.name << ", " << list.name << ", n " << text << ", x "
                                     << range.xmin << ".." << range.xmax << ", y " << range.ymin
                                     << ".." << range.ymax << ", " << pair.fast.Width() << " x "
                                     << pair.fast.Height());
                        ASSERT_TRUE(DrawnAlike(curve, nodes.Values(), text, range, pair, nullptr));
                    }
                }
            }
        }
    }
}

struct WidthCase {
    double w;
    int32_t n;
};

TEST(HistogramCurvesPixels, BarsAndPolygonLeaveThePixelsOfEveryClassDrawnInTurn) {
    const CurveCase curves[] = {
        {"bars", DrawHistogramBars, DrawHistogramBarsClassByClass},
        {"polygon", DrawFrequencyPolygon, DrawFrequencyPolygonClassByClass},
    };
    // Widths from a few classes to most of a million, nearly all of them
    // empty, and a width that does not divide the values' grid; n of the
    // list, 1, and negative.
    const WidthCase widths[] = {{1, 0},    {0.5, 0},  {0.3, 0}, {7, 0}, {25, 0},
                                {1e-3, 0}, {3e-5, 0}, {1, 1},   {1, -7}};
    const Range ranges[] = {
        {"0", "20", "0", "0,3"},          // the defaults
        {"4", "6", "0", "0,1"},           // zoomed in: bars leave the frame
        {"20", "0", "0,3", "0"},          // both axes mirrored
        {"0", "1E-7", "0", "0,3"},        // far-off bounds leave the pixel range
        {"0", "20", "1E-300", "2E-300"},  // so do the heights, and the zero row
        {"0", "20", "0", "1E-300"},       // ... all but the empty classes'
    };
    // Each size twice: the fast drawing's picture and the plain one's.
    PicturePair pictures[] = {PicturePair(800, 560), PicturePair(1920, 1080)};
    for (const ListCase& list : Lists()) {
        const ValueList nodes(list.values);
        const int32_t ownN = static_cast<int32_t>(list.values.size()) - 1;
        for (const WidthCase& width : widths) {
            const int32_t n = width.n != 0 ? width.n : ownN;
            if (n == 0) continue;
            const ClassFrequencies classes = BuildClassFrequencies(
                nodes.Values(), width.w, n, std::is_sorted(list.values.begin(), list.values.end()));
            for (const Range& range : ranges) {
                for (PicturePair& pair : pictures) {
                    if (pair.fast.Width() > 800 && range.xmin[0] != '0') continue;
                    for (const CurveCase& curve : curves) {
                        SCOPED_TRACE(testing::Message()
                                     << curve.name << ", " << list.name << ", w " << width.w
                                     << ", n " << n << ", x " << range.xmin << ".." << range.xmax
                                     << ", y " << range.ymin << ".." << range.ymax << ", "
                                     << pair.fast.Width() << " x " << pair.fast.Height());
                        const std::string text = std::to_string(n);
                        ASSERT_TRUE(DrawnAlike(curve, nodes.Values(), text, range, pair, &classes));
                    }
                }
            }
        }
    }
}

// xmax 1,78E308: the step after the last point overflows. The points before
// it are drawn, then the error is raised, as drawing point by point leaves
// the curve; drawn twice with the curves kept in between, the second drawing
// is no different, since an incomplete curve is not kept.
TEST(TheoreticalCurvesPixels, EachLeavesThePixelsOfTheCurveDrawnPointByPoint) {
    const CurveCase curves[] = {
        {"distribution", DrawTheoreticalDistribution, DrawTheoreticalDistributionPointByPoint},
        {"density", DrawTheoreticalDensity, DrawTheoreticalDensityPointByPoint},
    };
    const Range ranges[] = {
        {"0", "20", "0", "1"},            // the defaults
        {"0", "1,78E308", "0", "1"},      // overflow after the last point
        {"0", "15", "0", "0,2"},          // 99 and 100 points
        {"20", "0", "1", "0"},            // mirrored
        {"0", "1E-7", "0", "1"},          // the points leave the pixel range part-way
        {"0", "20", "0", "1E-300"},       // so do their heights
        {"-10", "0", "0", "1"},           // xmax 0: no points
        {"0", "-5", "0", "1"},            // xmax below 0: none either
        {"1E308", "1,78E308", "0", "1"},  // overflow, the origin far off the frame
    };
    PicturePair pair(800, 560);
    for (const Range& range : ranges) {
        for (const CurveCase& curve : curves) {
            SCOPED_TRACE(testing::Message()
                         << curve.name << ", x " << range.xmin << ".." << range.xmax << ", y "
                         << range.ymin << ".." << range.ymax);
            Chi5Curves kept;
            ASSERT_TRUE(DrawnAlike(curve, {}, "300", range, pair, nullptr, &kept));
            ASSERT_TRUE(DrawnAlike(curve, {}, "300", range, pair, nullptr, &kept));
        }
    }
}

// The three views after a default run, at xmax 1,78E308 and an x tick step of
// 1,79E308: the redraw raises the overflow of the curve's sampling after the
// curve is drawn along the row of y = 0 from column 32 to 767, over the axis;
// the curves after it in the view are not drawn. The picture is that of the
// frame with the curve drawn point by point on it.
TEST(TheoreticalCurvesPixels, AnOverflowLeavesTheCurveUpToTheFailingPointInEachView) {
    struct ViewCase {
        const char* name;
        PlotView view;
        CurveSwitches switches;
        Curve oneByOne;
    };
    CurveSwitches distribution;
    distribution.stepCurve = true;
    distribution.theoDistribution = true;
    distribution.sumPolygon = true;
    CurveSwitches density;
    density.histogram = true;
    density.density = true;
    density.freqPolygon = true;
    const ViewCase views[] = {
        {"cumulative", PlotView::cumulative, distribution, DrawTheoreticalDistributionPointByPoint},
        {"F1=F2", PlotView::f1f2, {}, DrawTheoreticalDistributionPointByPoint},
        {"histogram", PlotView::histogram, density, DrawTheoreticalDensityPointByPoint},
    };
    const std::vector<double> values = RunValues("100", 300);
    const ValueList nodes(values);
    const ClassFrequencies classes = BuildClassFrequencies(nodes.Values(), 1, 300);
    PlotRequest request;
    request.width = 800;
    request.height = 560;
    request.urliste = nodes.Values();
    request.fields = {"0", "1,78E308", "0", "1", "1,79E308", "0,1", "300"};
    for (const ViewCase& view : views) {
        SCOPED_TRACE(view.name);
        request.view = view.view;
        request.switches = view.switches;
        request.classes = view.view == PlotView::histogram ? &classes : nullptr;
        RasterPicture fast = WhitePicture(800, 560);
        RasterCanvas fastCanvas(fast);
        PlotTransform transform;
        const std::string error = ErrorOf([&] { DrawPlot(fastCanvas, request, transform, {}); });
        EXPECT_EQ(error, "Überlauf bei Fließkommaoperation");
        // The step curve and the bars come before the law's curve: the frame
        // and them, without the law's curve, then that drawn point by point.
        PlotRequest before = request;
        before.switches.theoDistribution = false;
        before.switches.sumPolygon = false;
        before.switches.density = false;
        before.view = view.view == PlotView::f1f2 ? PlotView::cumulative : view.view;
        RasterPicture plain = WhitePicture(800, 560);
        RasterCanvas plainCanvas(plain);
        DrawPlot(plainCanvas, before, transform, {});
        Chi5Curves theory;
        const PlotContext context{plainCanvas, before, transform, 1.78e308, theory};
        EXPECT_EQ(ErrorOf([&] { view.oneByOne(context); }), error)
            << "drawn point by point, the same overflow";
        EXPECT_TRUE(fast == plain);
        int purple = 0;
        for (int column = 0; column < 800; ++column) {
            purple += fast.ColorAt(column, 532) == colors::kPurple;
        }
        EXPECT_EQ(purple, 736);
        EXPECT_EQ(fast.ColorAt(32, 532), colors::kPurple);
        EXPECT_EQ(fast.ColorAt(767, 532), colors::kPurple);
    }
}

}  // namespace
