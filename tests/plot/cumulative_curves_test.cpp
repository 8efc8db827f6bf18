/*
 * Checks the curves of the cumulative and the F1=F2 view by the canvas calls they make. A test
 * builds a request, draws it on a canvas that records each call as text, and cuts out the part
 * that belongs to the curve. On the default frame a value v falls on column 32 + 36.8 * v and a
 * level on row 532 - 504 * level, both rounded, which gives the numbers in the expected calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/error.h"
#include "plot/plot_stage.h"
#include "plot_test_support.h"
#include "tests/support/error_of.h"
#include "tests/support/value_list.h"

namespace {

using Calls = std::vector<std::string>;

// One curve of the view on the default 800 x 560 frame.
PlotRequest OnlyCurve(PlotView view, bool CurveSwitches::*curve, UrlisteValues list) {
    PlotRequest request = FrameOnlyRequest();
    request.view = view;
    // A null pointer leaves the switches as they are; the F1=F2 staircase is drawn without one.
    if (curve != nullptr) request.switches.*curve = true;
    request.urliste = list;
    return request;
}

// The calls after the one that equals `marker`.
Calls After(const Calls& calls, const std::string& marker) {
    auto it = std::find(calls.begin(), calls.end(), marker);
    // A missing marker gives an empty list, so the comparison that follows fails instead of
    // looking at calls from another part of the drawing.
    return it == calls.end() ? Calls{} : Calls(it + 1, calls.end());
}

// Values 0.05, 0.10, ... 15.05: the 301 values of a run with 300 in Edit3.
std::vector<double> ThreeHundredAndOneValues() {
    std::vector<double> values;
    for (int k = 1; k <= 301; ++k) values.push_back(0.05 * k);
    return values;
}

TEST(StepCurve, DrawsTreadsWithoutRisersAndItsLabel) {
    ValueList list({1, 2, 4});
    PlotRequest request = OnlyCurve(PlotView::cumulative, &CurveSwitches::stepCurve, list.Values());
    request.fields.experiments = "2";
    // With n = 2 the levels are 0.5, 1 and 1.5, on rows 280, 28 and -224. Each value ends a tread
    // and moves the pen to the next level without drawing, so the last level gets a move but no
    // tread. Rows above the picture are passed on unclipped.
    const Calls expected = {"PenColor 0 0 255",  "MoveTo 69 280",         "LineTo 106 280",
                            "MoveTo 106 28",     "LineTo 179 28",         "MoveTo 179 -224",
                            "FontColor 0 0 255", "TextOut 32 0 Treppenk."};
    EXPECT_EQ(CurveCalls(Record(request)), expected);
}

// With N = 100 every T is a multiple of 0.06 up to rounding noise: equal values
// give zero-length treads while the level still rises at every node, and the
// sum polygon gets one point per run of equal values, none for the largest.
TEST(CumulativeCurves, TiesGiveZeroLengthTreadsAndOnePolygonPointPerValue) {
    ValueList list({0.06, 0.06, 0.12, 0.12 + 1e-15, 0.12, 0.3});
    PlotRequest request = OnlyCurve(PlotView::cumulative, &CurveSwitches::stepCurve, list.Values());
    request.fields.experiments = "5";
    const Calls steps = CurveCalls(Record(request));
    // Both values of 0.06 fall on column 34, so the first tread has no length, yet the level rises
    // from 0.2 (row 431) to 0.4 (row 330).
    const Calls expectedStart = {"PenColor 0 0 255", "MoveTo 34 431", "LineTo 34 431",
                                 "MoveTo 34 330", "LineTo 36 330"};
    EXPECT_EQ(Calls(steps.begin(), steps.begin() + 5), expectedStart);
    // Six values give five treads, as the first value only places the pen.
    EXPECT_EQ(Starting(steps, "LineTo").size(), 5u);

    request.switches.stepCurve = false;
    request.switches.sumPolygon = true;
    // A point is set only where the next value differs by more than the tie threshold, at the
    // level reached by then: 0.06 at 2/5 on row 330, 0.12 at 5/5 on row 28. The noise of 1e-15
    // does not split the run, and 0.3 has no successor and gets no point.
    const Calls expectedPolygon = {"PenColor 0 128 0",      "PenStyle psDot", "MoveTo 32 532",
                                   "LineTo 34 330",         "LineTo 36 28",   "FontColor 0 128 0",
                                   "TextOut 288 0 Summenp."};
    EXPECT_EQ(CurveCalls(Record(request)), expectedPolygon);
}

// The levels use the n in Edit3 now, not the n of the run: a run of 300
// experiments drawn with 150 has its last step-curve tread at level 2.
TEST(CumulativeCurves, LevelsFollowTheCurrentExperimentsText) {
    ValueList list(ThreeHundredAndOneValues());
    struct Case {
        const char* experiments;
        std::string lastTread, lastStaircaseTread;
    };
    // The last tread lies 300 steps up: 300/300 = 1 is row 28, 300/150 = 2 is row -476. The
    // staircase goes down from 1 by the same amount, to 0 (row 532) or -1 (row 1036).
    for (const Case& c : {Case{"300", "LineTo 586 28", "LineTo 586 532"},
                          Case{"150", "LineTo 586 -476", "LineTo 586 1036"}}) {
        PlotRequest request =
            OnlyCurve(PlotView::cumulative, &CurveSwitches::stepCurve, list.Values());
        request.fields.experiments = c.experiments;
        const Calls treads = Starting(Record(request), "LineTo");
        // 300 of these lines are treads between the 301 values; the other 34 come from outside the
        // curve, because the whole drawing is counted here.
        EXPECT_EQ(treads.size(), 2u + 11 + 21 + 300);
        EXPECT_EQ(treads.back(), c.lastTread);

        request.view = PlotView::f1f2;
        // The theoretical distribution is drawn before the staircase and has lines of its own, so
        // counting starts after its label.
        const Calls staircase =
            Starting(After(Record(request), "TextOut 128 0 theor. Vert."), "LineTo");
        // One tread more than the step curve, since the staircase also draws from 0 to the first
        // value.
        EXPECT_EQ(staircase.size(), 301u);
        EXPECT_EQ(staircase.front(), "LineTo 34 28");
        EXPECT_EQ(staircase.back(), c.lastStaircaseTread);
    }
}

TEST(CumulativeCurves, OneNodeListDrawsOnlyTheF1F2TreadFromZero) {
    ValueList list({7.5});
    const Calls step = CurveCalls(
        Record(OnlyCurve(PlotView::cumulative, &CurveSwitches::stepCurve, list.Values())));
    // A single value has no second one to draw a tread to, and no successor for the polygon. The
    // pen still moves to the first level, on row 530.
    EXPECT_EQ(step, (Calls{"PenColor 0 0 255", "MoveTo 308 530", "FontColor 0 0 255",
                           "TextOut 32 0 Treppenk."}));
    const Calls polygon = CurveCalls(
        Record(OnlyCurve(PlotView::cumulative, &CurveSwitches::sumPolygon, list.Values())));
    EXPECT_EQ(polygon, (Calls{"PenColor 0 128 0", "PenStyle psDot", "MoveTo 32 532",
                              "FontColor 0 128 0", "TextOut 288 0 Summenp."}));
    const Calls staircase = After(Record(OnlyCurve(PlotView::f1f2, nullptr, list.Values())),
                                  "TextOut 128 0 theor. Vert.");
    // The staircase starts at 0 on level 1, so even one value gets a tread, followed by the step
    // down from row 28 to row 30.
    EXPECT_EQ(staircase, (Calls{"MoveTo 32 28", "PenColor 0 0 255", "LineTo 308 28",
                                "MoveTo 308 30", "FontColor 0 0 255", "TextOut 32 0 1-Summenh."}));
}

// After a failed run the list is empty: the curves that need nodes draw only
// their labels, and the staircase does not even read the experiments field.
TEST(CumulativeCurves, EmptyListDrawsOnlyLabels) {
    for (PlotView view : {PlotView::cumulative, PlotView::f1f2}) {
        PlotRequest request = DefaultRequest(view);
        request.switches.sumPolygon = true;
        // The bad text must cause no error in the F1=F2 view. The cumulative view gets a valid
        // number instead.
        request.fields.experiments = view == PlotView::f1f2 ? "kaputt" : "300";
        Calls curves = CurveCalls(Record(request));
        const Calls theory = Starting(curves, "LineTo");
        // These lines all belong to the theoretical distribution, which needs no list.
        EXPECT_EQ(theory.size(), 100u);
        EXPECT_EQ(Starting(curves, "TextOut").size(), view == PlotView::f1f2 ? 2u : 3u);
    }
}

TEST(CumulativeCurves, BadExperimentsTextStopsTheCurveWhereItIsRead) {
    ValueList list({1, 2, 4});
    struct Case {
        PlotView view;
        bool CurveSwitches::*curve;
        const char* experiments;
        std::string message, lastCall;
    };
    // The last call shows where the field is read: after the pen colour in the step curve, after
    // the move to the origin in the sum polygon, and after the first tread in the staircase.
    const Case cases[] = {
        {PlotView::cumulative, &CurveSwitches::stepCurve, "abc",
         "'abc' ist kein gültiger Integerwert", "PenColor 0 0 255"},
        {PlotView::cumulative, &CurveSwitches::stepCurve, "0", "Fließkommadivision durch Null",
         "PenColor 0 0 255"},
        {PlotView::cumulative, &CurveSwitches::sumPolygon, "0", "Fließkommadivision durch Null",
         "MoveTo 32 532"},
        {PlotView::f1f2, nullptr, "abc", "'abc' ist kein gültiger Integerwert", "LineTo 69 28"},
    };
    for (const Case& c : cases) {
        PlotRequest request = OnlyCurve(c.view, c.curve, list.Values());
        request.fields.experiments = c.experiments;
        // The canvas lives outside the lambda, so the calls made before the error can still be
        // read after it.
        RecordingCanvas canvas;
        PlotTransform t;
        EXPECT_EQ(ErrorOf([&] { DrawPlot(canvas, request, t, [] {}); }), c.message)
            << c.experiments;
        EXPECT_EQ(canvas.calls.back(), c.lastCall);
    }
}

TEST(TheoreticalDistribution, HundredPointsFromTheOriginForXmaxTwenty) {
    const Calls curve =
        CurveCalls(Record(OnlyCurve(PlotView::cumulative, &CurveSwitches::theoDistribution, {})));
    // Colour and move to the origin, 100 points, then font colour and label.
    ASSERT_EQ(curve.size(), 2u + 100 + 2);
    EXPECT_EQ(curve[0], "PenColor 128 0 128");
    EXPECT_EQ(curve[1], "MoveTo 32 532");
    // At xmax the summed integral is so close to 1 that it rounds to the row of level 1; half a
    // row is about 0.001.
    EXPECT_EQ(curve[101], "LineTo 768 28");
    EXPECT_EQ(curve[102], "FontColor 128 0 128");
    EXPECT_EQ(curve[103], "TextOut 128 0 theor. Vert.");
}

// Both theoretical curves sample from 0 to xmax: with xmax 0 (a step of 0)
// or below they have no point, only the move to the origin and the label.
TEST(TheoreticalCurves, XmaxZeroOrBelowDrawsOnlyTheLabel) {
    struct Case {
        const char *xmin, *xmax;
        std::string origin;
    };
    // The origin stays at data value 0: with -10 to 0 that is the right edge, column 768, and with
    // 0 to -5 the left edge, column 32.
    for (const Case& c : {Case{"-10", "0", "MoveTo 768 532"}, Case{"0", "-5", "MoveTo 32 532"}}) {
        PlotRequest distribution =
            OnlyCurve(PlotView::cumulative, &CurveSwitches::theoDistribution, {});
        distribution.fields.xmin = c.xmin;
        distribution.fields.xmax = c.xmax;
        EXPECT_EQ(CurveCalls(Record(distribution)),
                  (Calls{"PenColor 128 0 128", c.origin, "FontColor 128 0 128",
                         "TextOut 128 0 theor. Vert."}));
        // The copy keeps the range fields, so the density is checked with the same xmin and xmax.
        PlotRequest density = distribution;
        density.view = PlotView::histogram;
        density.switches = {false, false, false, false, true, false};
        EXPECT_EQ(CurveCalls(Record(density)),
                  (Calls{"PenColor 128 0 128", c.origin, "FontColor 128 0 128",
                         "TextOut 128 0 theor. Dichte"}));
    }
}

TEST(CumulativeCurves, XminFiveStartsTheOriginCurvesLeftOfTheFrame) {
    ValueList list({6, 7, 8});
    PlotRequest request = DefaultRequest(PlotView::cumulative);
    request.switches = {false, true, true, false, false, false};
    request.urliste = list.Values();
    request.fields.xmin = "5";
    request.fields.xmax = "15";
    const Calls origins = Starting(CurveCalls(Record(request)), "MoveTo");
    // With 5 to 15 a unit is 73.6 columns wide, so 0 lies at 32 - 5 * 73.6 = -336. Sum polygon and
    // theoretical distribution each start there; the origin is not moved to the edge of the frame.
    EXPECT_EQ(origins, (Calls{"MoveTo -336 532", "MoveTo -336 532"}));
}

TEST(CumulativeCurves, FarOffDataRaiseThePixelRangeError) {
    ValueList list({5, 6});
    PlotRequest request = OnlyCurve(PlotView::cumulative, &CurveSwitches::stepCurve, list.Values());
    // The value 5 would fall some 3.7 * 10^15 columns to the right, far beyond a 32-bit
    // coordinate, so the conversion to a pixel raises the error.
    request.fields.xmax = "1E-12";
    EXPECT_EQ(ErrorOf([&] { Record(request); }), "Fehler bei Fließkommaoperation");
}

}  // namespace
