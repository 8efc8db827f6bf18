/*
 * Checks the axes, ticks and labels of the plot by drawing requests without curves and comparing
 * the recorded canvas calls as text. The range fields become margins, scales and offsets, then the
 * repaint callback runs, then the axes are drawn, then the y ticks and last the x ticks; fixed
 * indices and last-call checks below rely on that order. Record serves where a complete drawing is
 * examined. Tests that look at what an error leaves behind, or at the callback, call DrawPlot with
 * a canvas of their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/messages.h"
#include "plot/axis_ticks.h"
#include "plot/plot_frame.h"
#include "plot/plot_stage.h"
#include "plot_test_support.h"
#include "tests/support/error_of.h"

namespace {

using Calls = std::vector<std::string>;

// Spells a pen call as the recording canvas does, such as "MoveTo 0 532"; a change to that format
// must be made here and in the literal strings too.
std::string Line(const std::string& op, int x, int y) {
    return op + " " + std::to_string(x) + " " + std::to_string(y);
}

std::string Text(int x, int y, const std::string& text) {
    return "TextOut " + std::to_string(x) + " " + std::to_string(y) + " " + text;
}

TEST(PlotFrame, DefaultsOn800x560GiveTheTransformAxesTicksAndLabels) {
    PlotRequest request = FrameOnlyRequest();
    // Differs from the black pen, so the expected FontColor can only match if the label colour is
    // taken from the request.
    request.labelColor = {10, 20, 30};
    PlotTransform t;
    const Calls calls = Record(request, &t);

    EXPECT_EQ(t.xmargin, 32);
    EXPECT_EQ(t.ymargin, 28);
    // The margins come off both sides before scaling: (800 - 2 * 32) / 20 = 36.8 and (560 - 2 *
    // 28) / 1 = 504.
    EXPECT_EQ(t.xscale, 36.8);
    EXPECT_EQ(t.yscale, 504);
    EXPECT_EQ(t.xoffset, 32);
    EXPECT_EQ(t.yoffset, 28);

    Calls expected = {"PenStyle psSolid", "PenColor 0 0 0", "BrushColor 255 255 255",
                      "MoveTo 32 532",    "LineTo 768 532", "MoveTo 32 28",
                      "LineTo 32 532",    "FontSize 3",     "FontColor 10 20 30"};
    // Rows count downwards from the top: y = 0,1 lies 50.4 above row 532, at 481.6, which rounds
    // to 482. The labels need their own table because their distance from the tick varies with
    // rounding: 532 to 524 is 8, 482 to 473 is 9.
    const int tickRows[] = {532, 482, 431, 381, 330, 280, 230, 179, 129, 78, 28};
    const int labelRows[] = {524, 473, 423, 372, 322, 272, 221, 171, 120, 70, 20};
    const char* yLabels[] = {"0",   "0,1", "0,2", "0,3", "0,4", "0,5",
                             "0,6", "0,7", "0,8", "0,9", "1"};
    for (int i = 0; i < 11; ++i) {
        expected.push_back(Line("MoveTo", 0, tickRows[i]));
        expected.push_back(Line("LineTo", 32, tickRows[i]));
        expected.push_back(Text(3, labelRows[i], yLabels[i]));
    }
    const int columns[] = {32,  69,  106, 142, 179, 216, 253, 290, 326, 363, 400,
                           437, 474, 510, 547, 584, 621, 658, 694, 731, 768};
    const int labelColumns[] = {21,  58,  95,  132, 169, 205, 242, 279, 316, 353, 389,
                                426, 463, 500, 537, 573, 610, 647, 684, 721, 757};
    for (int i = 0; i < 21; ++i) {
        expected.push_back(Line("MoveTo", columns[i], 560));
        expected.push_back(Line("LineTo", columns[i], 532));
        expected.push_back(Text(labelColumns[i], 536, std::to_string(i)));
    }
    expected.push_back("FontSize 3");
    EXPECT_EQ(calls, expected);
}

TEST(PlotFrame, TheEleventhYTickSumsToJustBelowOneAndIsLabelledOne) {
    double v = 0;
    for (int i = 0; i < 10; ++i) v = static_cast<double>(static_cast<Extended>(v) + 0.1);
    // Pins the premise: ten additions end just under 1, so the running value still passes the
    // upper limit of 1 and an eleventh tick is drawn. Its label must nevertheless read 1.
    ASSERT_EQ(v, 0.9999999999999999);
    // The space after 3 keeps out x labels at columns such as 316 and 353.
    const Calls texts = Starting(Record(FrameOnlyRequest()), "TextOut 3 ");
    ASSERT_EQ(texts.size(), 11u);
    EXPECT_EQ(texts.back(), "TextOut 3 20 1");
}

TEST(PlotFrame, MarginsRoundHalvesToEven) {
    struct Case {
        int width, height, xmargin, ymargin;
    };
    // The margins are a 25th of the width and a 20th of the height. The halves are 570 / 20 =
    // 28.5, which gives 28, 550 / 20 = 27.5, also 28, and 590 / 20 = 29.5, which gives 30.
    for (const Case& c : {Case{800, 570, 32, 28}, Case{800, 550, 32, 28}, Case{800, 590, 32, 30},
                          Case{809, 560, 32, 28}, Case{1920, 1080, 77, 54}}) {
        PlotRequest request = FrameOnlyRequest();
        request.width = c.width;
        request.height = c.height;
        PlotTransform t;
        Record(request, &t);
        EXPECT_EQ(t.xmargin, c.xmargin) << c.width;
        EXPECT_EQ(t.ymargin, c.ymargin) << c.height;
    }
}

TEST(PlotFrame, XmaxBelowXminMirrorsTheAxisAndDrawsNoXTick) {
    PlotRequest request = FrameOnlyRequest();
    request.fields.xmin = "20";
    request.fields.xmax = "0";
    PlotTransform t;
    const Calls calls = Record(request, &t);
    EXPECT_EQ(t.xscale, -36.8);
    // The scale is 736 / -20 = -36.8, and data 0 lands at 32 + 20 * 36.8 = 768, the right end of
    // the frame.
    EXPECT_EQ(t.xoffset, 768);
    EXPECT_EQ(Starting(calls, "MoveTo 0 ").size(), 11u);
    // An x tick starts on the bottom row 560, so no call may mention that row. The loop would
    // start at 20, already beyond xmax 0.
    for (const std::string& call : calls) EXPECT_EQ(call.find(" 560"), std::string::npos) << call;
    EXPECT_EQ(calls[5], "MoveTo 768 28");
}

TEST(PlotFrame, XminFiveMovesTheVerticalAxisLeftOfTheFrame) {
    PlotRequest request = FrameOnlyRequest();
    request.fields.xmin = "5";
    request.fields.xmax = "15";
    const Calls calls = Record(request);
    // Call 5 starts the vertical axis, after three pen and brush settings and the two calls of the
    // horizontal axis. The scale is 736 / 10 = 73.6, so data 0 lies at 32 - 5 * 73.6 = -336.
    EXPECT_EQ(calls[5], "MoveTo -336 28");
    const Calls xLabels = Starting(calls, "TextOut ");
    // Entries 0 to 10 are the y labels, so entry 11 is the first x label.
    EXPECT_EQ(xLabels[11], "TextOut 21 536 5");
    EXPECT_EQ(xLabels.back(), "TextOut 757 536 15");
}

// An equal range fails when its scale is formed: the margins (and the scale
// before it) are already stored, nothing is drawn and the blank picture is
// not repainted.
TEST(PlotFrame, EqualRangeEndsReportDivisionByZeroWithMarginsUpdated) {
    struct Case {
        const char *xmax, *ymax;
        bool xscaleStored;
    };
    for (const Case& c : {Case{"0", "1", false}, Case{"20", "0", true}}) {
        PlotRequest request = FrameOnlyRequest();
        request.fields.xmax = c.xmax;
        request.fields.ymax = c.ymax;
        RecordingCanvas canvas;
        // The sevens mark members that were never written, since no value computed here is 7. With
        // ymax 0 the x scale is stored before the y scale fails; with xmax 0 neither is.
        PlotTransform t{7, 7, 7, 7, 7, 7};
        bool repainted = false;
        EXPECT_EQ(ErrorOf([&] { DrawPlot(canvas, request, t, [&] { repainted = true; }); }),
                  "Fließkommadivision durch Null");
        EXPECT_EQ(t.xmargin, 32);
        EXPECT_EQ(t.ymargin, 28);
        EXPECT_EQ(t.xscale, c.xscaleStored ? 36.8 : 7);
        EXPECT_EQ(t.yscale, 7);
        EXPECT_EQ(t.xoffset, 7);
        EXPECT_TRUE(canvas.calls.empty());
        EXPECT_FALSE(repainted);
    }
}

TEST(PlotFrame, RepaintComesAfterTheTransformAndBeforeAnyDrawing) {
    RecordingCanvas canvas;
    PlotTransform t;
    // Counted outside the callback, as the checks inside it would pass unnoticed if it never ran.
    int repaints = 0;
    DrawPlot(canvas, FrameOnlyRequest(), t, [&] {
        ++repaints;
        EXPECT_TRUE(canvas.calls.empty());
        EXPECT_EQ(t.yoffset, 28);
    });
    EXPECT_EQ(repaints, 1);
}

TEST(PlotFrame, RangeFieldsAreParsedXmaxYmaxXminYmin) {
    const char* names[] = {"xmax", "ymax", "xmin", "ymin"};
    for (int bad = 0; bad < 4; ++bad) {
        PlotRequest request = FrameOnlyRequest();
        // Must stay in the order of names, since both are indexed together. Spoiling the later
        // fields too is what reveals the parsing order: with bad = 2, xmin and ymin are both
        // unreadable and the message must name "xxmin".
        std::string* fields[] = {&request.fields.xmax, &request.fields.ymax, &request.fields.xmin,
                                 &request.fields.ymin};
        // Every field from `bad` on is unparsable; the first of them is named.
        for (int i = bad; i < 4; ++i) *fields[i] = std::string("x") + names[i];
        EXPECT_EQ(ErrorOf([&] { Record(request); }),
                  msg::InvalidFloat(std::string("x") + names[bad]));
    }
}

TEST(PlotFrame, DecimalSeparatorOfTheLocaleReadsAndWritesNumbers) {
    PlotRequest request = FrameOnlyRequest();
    request.decimalSeparator = '.';
    // Replaces the default comma text, which cannot be read with a point as separator.
    request.fields.ystep = "0.25";
    request.fields.xmax = "2.5";
    request.fields.xstep = "0.5";
    const Calls texts = Starting(Record(request), "TextOut ");
    const Calls expected = {"TextOut 3 524 0",     "TextOut 3 398 0.25", "TextOut 3 272 0.5",
                            "TextOut 3 146 0.75",  "TextOut 3 20 1",     "TextOut 21 536 0",
                            "TextOut 169 536 0.5", "TextOut 316 536 1",  "TextOut 463 536 1.5",
                            "TextOut 610 536 2",   "TextOut 757 536 2.5"};
    EXPECT_EQ(texts, expected);
}

// Under a point locale the comma text of the default y step fails at the first
// y tick, after that tick is drawn; likewise a point under a comma locale.
TEST(PlotFrame, StepTextOfTheOtherSeparatorFailsAfterTheFirstYTick) {
    struct Case {
        char separator;
        const char* ystep;
    };
    for (const Case& c : {Case{'.', "0,1"}, Case{',', "0.1"}}) {
        PlotRequest request = FrameOnlyRequest();
        request.decimalSeparator = c.separator;
        request.fields.ystep = c.ystep;
        // The canvas lives outside the failing call, so the calls made before the error can still
        // be read; Record would return nothing.
        RecordingCanvas canvas;
        PlotTransform t;
        EXPECT_EQ(ErrorOf([&] { DrawPlot(canvas, request, t, [] {}); }),
                  std::string("'") + c.ystep + "' ist kein gültiger Fließkommawert")
            << c.ystep;
        ASSERT_FALSE(canvas.calls.empty());
        EXPECT_EQ(canvas.calls.back(), "TextOut 3 524 0");
    }
}

// A step that does not make the running value grow would repeat the first
// tick for ever: the loop draws that tick once and stops.
TEST(PlotFrame, StepThatDoesNotAdvanceDrawsOnlyTheFirstTick) {
    struct Case {
        const char *ymin, *ymax, *ystep;
    };
    // A step of 0 leaves the value alone and -0,1 lowers it. At 1E20 neighbouring doubles are
    // 16384 apart, so adding 0,1 rounds back to the same value.
    for (const Case& c :
         {Case{"0", "1", "0"}, Case{"0", "1", "-0,1"}, Case{"1E20", "2E20", "0,1"}}) {
        PlotRequest request = FrameOnlyRequest();
        request.fields.ymin = c.ymin;
        request.fields.ymax = c.ymax;
        request.fields.ystep = c.ystep;
        const Calls ticks = Starting(Record(request), "MoveTo 0 ");
        EXPECT_EQ(ticks, Calls{"MoveTo 0 532"}) << c.ystep;
    }
    PlotRequest request = FrameOnlyRequest();
    request.fields.xstep = "0";
    // A repeated tick would fall on the same column, so counting the calls there shows any
    // repetition.
    EXPECT_EQ(Starting(Record(request), "MoveTo 32 560").size(), 1u);
    EXPECT_EQ(Starting(Record(request), "TextOut 21 536").size(), 1u);
}

// 10^5 ticks on each axis: the loops run to the ends of the axes, their
// last marks on the frame's ends, labelled 1E5 and 1.
TEST(PlotFrame, TickLoopsOfLongAxesReachTheirEnds) {
    PlotRequest request = FrameOnlyRequest();
    request.fields.xmax = "100000";
    request.fields.ystep = "0,00001";
    const Calls calls = Record(request);
    // The running sum collects rounding errors over 10^5 additions of 0,00001 and must still not
    // pass 1 before the last tick, or the mark on row 28 would be missing.
    EXPECT_EQ(Starting(calls, "MoveTo 0 ").back(), "MoveTo 0 28");
    EXPECT_EQ(Starting(calls, "TextOut 3 ").back(), "TextOut 3 20 1");
    EXPECT_EQ(Starting(calls, "MoveTo ").back(), "MoveTo 768 560");
    EXPECT_EQ(Starting(calls, "TextOut ").back(), "TextOut 757 536 1E5");
}

TEST(PlotFrame, PictureWithoutRowsOrColumnsIsLeftAlone) {
    for (auto [width, height] : {std::pair{800, 0}, std::pair{800, -30}, std::pair{0, 560}}) {
        PlotRequest request = FrameOnlyRequest();
        request.width = width;
        request.height = height;
        // Unreadable on purpose: parsing it would raise an error, so the test also shows that the
        // size is checked before the fields are read.
        request.fields.xmax = "kaputt";
        RecordingCanvas canvas;
        PlotTransform t{1, 2, 3, 4, 5, 6};
        bool repainted = false;
        DrawPlot(canvas, request, t, [&] { repainted = true; });
        EXPECT_TRUE(canvas.calls.empty());
        EXPECT_FALSE(repainted);
        // The first and last members stand for the whole transform, which must keep its previous
        // values.
        EXPECT_EQ(t.xmargin, 1);
        EXPECT_EQ(t.yoffset, 6);
    }
}

}  // namespace
