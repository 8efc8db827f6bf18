// The curves of the cumulative and the F1=F2 view, checked pixel for pixel,
// pen and errors included, against the same curves drawn node by node.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/raster_canvas.h"
#include "plot/cumulative_curves.h"
#include "plot/plot_frame.h"
#include "sim/run.h"
#include "tests/plot/cumulative_curves_reference.h"
#include "tests/support/fake_clock.h"
#include "tests/support/node_list.h"

namespace {

using Curve = std::function<void(const PlotContext&)>;

// What one drawing leaves behind. After an error the pen shows how far the curve had got, so two
// versions that fail at different nodes differ even if their pixels agree.
struct Drawn {
    QImage picture;
    std::string error;
    Point pen;
};

struct Range {
    // Texts as typed into the fields, with a decimal comma; they are parsed again for each
    // drawing.
    const char *xmin, *xmax, *ymin, *ymax;
};

// The picture is drawn on a canvas of the given size, each time white again.
Drawn DrawCurve(const Curve& curve, const UrlisteNode* list, const std::string& experiments,
                const Range& range, QImage& picture) {
    const int width = picture.width();
    const int height = picture.height();
    PlotRequest request;
    request.width = width;
    request.height = height;
    request.urliste = list;
    request.fields = {range.xmin, range.xmax, range.ymin, range.ymax, "1", "0,1", experiments};
    // The same image serves many drawings, so what the previous one left must go first.
    picture.fill(Qt::white);
    Drawn drawn;
    RasterCanvas canvas(picture);
    canvas.SetFontSize(3);
    // Range and transform are computed outside the try block: only an error of the curve itself is
    // recorded, one in the range would leave this function.
    const PlotRange parsed = ParsePlotRange(request.fields, request.decimalSeparator);
    PlotTransform transform;
    ComputeTransform(width, height, parsed, transform);
    Chi5Curves theory;
    const PlotContext context{canvas, request, transform, parsed.xmax, theory};
    try {
        curve(context);
    } catch (const KubelnError& error) {
        drawn.error = error.Message();
    }
    drawn.pen = canvas.PenPos();
    // The pixels are copied out because the caller has the next curve drawn on the same image
    // before it compares the two results.
    drawn.picture = picture.copy();
    return drawn;
}

// The values of a fresh program's first run, sorted, with their many ties.
std::vector<double> RunValues(const char* throws, int32_t experiments) {
    // List and random source are new in each call, so the values do not depend on the calls made
    // before.
    Urliste list;
    RandomSource random;
    RunTimes times;
    FakeClock clock;
    RunExperiments({throws, std::to_string(experiments), true}, random, list, times, clock);
    std::vector<double> values;
    for (const UrlisteNode* node = list.Head(); node != nullptr; node = node->next) {
        values.push_back(node->value);
    }
    return values;
}

std::vector<double> RandomValues(size_t count, bool sorted) {
    // The count is the seed, so a list of a given length is the same each time it is built.
    std::mt19937_64 random(count);
    std::uniform_real_distribution<double> spread(0, 20);
    std::vector<double> values(count);
    for (double& v : values) v = spread(random);
    // Unsorted values make the curves run back and forth across the columns, so code that relies
    // on rising values shows up.
    if (sorted) std::sort(values.begin(), values.end());
    return values;
}

struct ListCase {
    const char* name;
    std::vector<double> values;
};

const std::vector<ListCase>& Lists() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<ListCase> lists = {
        {"run of 2 x 10^4", RunValues("100", 19'999)},
        {"run of 301", RunValues("100", 300)},
        {"negative T", RunValues("-1", 40)},
        {"spread sorted", RandomValues(10'000, true)},
        {"unsorted", RandomValues(3'000, false)},
        {"one node", {4.5}},
        {"two equal", {3.0, 3.0}},
    };
    return lists;
}

struct CurveCase {
    const char* name;
    Curve fast;
    Curve oneByOne;
};

TEST(CumulativeCurvesPixels, EachCurveLeavesThePixelsOfTheCurveDrawnNodeByNode) {
    const CurveCase curves[] = {
        {"step curve", DrawStepCurve, DrawStepCurveOneByOne},
        {"sum polygon", DrawSumPolygon, DrawSumPolygonOneByOne},
        {"F1=F2 staircase", DrawOneMinusStaircase, DrawOneMinusStaircaseOneByOne},
    };
    // In the last range one level is 504 / 0,000001 = 5.04 * 10^8 rows on the 560 pixels high
    // picture. Four levels still fit a 32-bit coordinate, five make 2.52 * 10^9 and do not, so a
    // rising curve fails in the middle of the list.
    const Range ranges[] = {
        {"0", "20", "0", "1"},         // the defaults
        {"4", "6", "0,4", "0,6"},      // zoomed in: treads leave the frame
        {"20", "0", "1", "0"},         // both axes mirrored
        {"0", "1E-7", "0", "1"},       // far-off values leave the pixel range
        {"0", "20", "0", "1E-300"},    // so do far-off levels
        {"0", "20", "0", "0,000001"},  // ... from the fifth level on with n = 1
    };
    // The empty text stands for the list's own n and is replaced below. 150 and 1 change the
    // height of the levels, -300 turns their direction, 0 fails in the division and abc in the
    // conversion.
    const char* experiments[] = {"", "150", "1", "-300", "0", "abc"};
    QImage pictures[] = {QImage(800, 560, QImage::Format_RGB32),
                         QImage(1920, 1080, QImage::Format_RGB32)};
    for (const ListCase& list : Lists()) {
        const NodeList nodes(list.values);
        // A run of n experiments gives n + 1 values, hence size - 1. For the list with one node
        // this is 0, so its own n already leads to the division error.
        const std::string ownN = std::to_string(static_cast<int64_t>(list.values.size()) - 1);
        for (const char* n : experiments) {
            const std::string text = *n == '\0' ? ownN : n;
            for (const Range& range : ranges) {
                for (QImage& picture : pictures) {
                    // The large picture with the whole list at the defaults only.
                    if (picture.width() > 800 && (range.xmin[0] != '0' || *n != '\0')) continue;
                    for (const CurveCase& curve : curves) {
                        SCOPED_TRACE(testing::Message()
                                     << curve.name << ", " << list.name << ", n " << text << ", x "
                                     << range.xmin << ".." << range.xmax << ", y " << range.ymin
                                     << ".." << range.ymax << ", " << picture.width() << " x "
                                     << picture.height());
                        const Drawn fast =
                            DrawCurve(curve.fast, nodes.Head(), text, range, picture);
                        const Drawn plain =
                            DrawCurve(curve.oneByOne, nodes.Head(), text, range, picture);
                        // The first difference ends the test, with the trace naming the curve,
                        // list, n, range and size. Errors are compared before pen and pixels,
                        // since a different error explains the other two.
                        ASSERT_EQ(fast.error, plain.error);
                        ASSERT_EQ(fast.pen, plain.pen);
                        ASSERT_TRUE(fast.picture == plain.picture);
                    }
                }
            }
        }
    }
}

}  // namespace
