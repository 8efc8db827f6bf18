/*
 * Checks which curves each plot view draws for a given set of switches. A request goes through
 * Record, ColouredLabels reduces the recorded calls to label position, text and font colour, and
 * the result must equal a fixed list, so presence, order and colour are compared at once. Lines
 * and bars are not compared that way; the second test compares two complete recordings instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "eval/class_frequencies.h"
#include "plot/plot_stage.h"
#include "plot_test_support.h"
#include "tests/support/value_list.h"

namespace {

// Each curve label with the font colour it is drawn in, in drawing order.
std::vector<std::string> ColouredLabels(const std::vector<std::string>& calls) {
    std::vector<std::string> labels;
    std::string colour;
    for (const std::string& call : CurveCalls(calls)) {
        // The colour carries over until the next FontColor, so a label is paired with the colour
        // set before it. With the prefixes of 10 and 8 characters cut off, "FontColor 0 0 255" and
        // then "TextOut 32 0 Treppenk." give "32 0 Treppenk. / 0 0 255".
        if (call.rfind("FontColor ", 0) == 0) colour = call.substr(10);
        if (call.rfind("TextOut ", 0) == 0) labels.push_back(call.substr(8) + " / " + colour);
    }
    return labels;
}

const std::string kSteps = "32 0 Treppenk. / 0 0 255";
const std::string kDistribution = "128 0 theor. Vert. / 128 0 128";
const std::string kSumPolygon = "288 0 Summenp. / 0 128 0";
const std::string kBars = "32 0 Histogramm / 0 0 255";
const std::string kPolygon = "288 0 Dichtepolygon / 0 128 0";
const std::string kDensity = "128 0 theor. Dichte / 128 0 128";
const std::string kStaircase = "32 0 1-Summenh. / 0 0 255";

TEST(CurveSwitches, EachBoxSwitchesItsCurveInItsViewInTheFixedOrder) {
    ValueList list({0.5, 1.5, 2.5, 3.5});
    const ClassFrequencies classes = BuildClassFrequencies(list.Values(), 1, 3);
    struct Case {
        PlotView view;
        CurveSwitches on;
        std::vector<std::string> labels;
    };
    const CurveSwitches all{true, true, true, true, true, true};
    const CurveSwitches none{false, false, false, false, false, false};
    // The brace lists follow the member order of CurveSwitches, where density comes before the
    // polygon although the view draws the polygon first. Some rows also set boxes of the other
    // view, which must add no label: the row expecting only kBars has all three cumulative boxes
    // on.
    const Case cases[] = {
        {PlotView::cumulative, all, {kSteps, kDistribution, kSumPolygon}},
        {PlotView::cumulative, none, {}},
        {PlotView::cumulative, {true, false, false, true, true, true}, {kSteps}},
        {PlotView::cumulative, {false, true, false, false, false, false}, {kDistribution}},
        {PlotView::cumulative, {false, false, true, false, false, false}, {kSumPolygon}},
        {PlotView::histogram, all, {kBars, kPolygon, kDensity}},
        {PlotView::histogram, none, {}},
        {PlotView::histogram, {true, true, true, true, false, false}, {kBars}},
        {PlotView::histogram, {false, false, false, false, true, false}, {kDensity}},
        {PlotView::histogram, {false, false, false, false, false, true}, {kPolygon}},
        {PlotView::f1f2, all, {kDistribution, kStaircase}},
        {PlotView::f1f2, none, {kDistribution, kStaircase}},
    };
    for (const Case& c : cases) {
        PlotRequest request = DefaultRequest(c.view);
        request.switches = c.on;
        request.urliste = list.Values();
        // Held by pointer, so classes must outlive the Record call.
        request.classes = &classes;
        request.fields.experiments = "3";
        EXPECT_EQ(ColouredLabels(Record(request)), c.labels) << static_cast<int>(c.view);
    }
}

// The F1=F2 view draws the same distribution curve and staircase whatever
// the boxes of the cumulative view say.
TEST(CurveSwitches, F1F2IgnoresTheBoxes) {
    ValueList list({0.5, 1.5, 2.5, 3.5});
    PlotRequest request = DefaultRequest(PlotView::f1f2);
    request.urliste = list.Values();
    request.switches = {true, true, true, true, true, true};
    const std::vector<std::string> allOn = Record(request);
    request.switches = {false, false, false, false, false, false};
    EXPECT_EQ(Record(request), allOn);
}

}  // namespace
