// The zoom commands and the mouse against the session alone, on the default
// plot of 800 x 560 pixels: xscale 36.8, xoffset 32, yscale 504, yoffset 28,
// so that the pointer at (400, 280) is the data point (10, 0.5).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_view.h"
#include "platform/messages.h"

namespace {

using Calls = std::vector<std::string>;
using Command = void (Session::*)(SessionView&);

const Point kCentre{400, 280};

struct ZoomSession : SessionUnderTest {
    explicit ZoomSession(char decimalSeparator = ',') : SessionUnderTest(decimalSeparator) {
        view.outer = {800, 608};
        Run();
        session.SummenheufigkeitClick(view);
        view.TakeCalls();
    }

    // The settings calls, in order.
    Calls SettingsWritten() {
        Calls written;
        for (const std::string& call : view.TakeCalls()) {
            if (call.rfind("SetText ", 0) == 0) written.push_back(call.substr(8));
        }
        return written;
    }
};

TEST(ZoomCommands, InAndOutPromptAndArm) {
    for (const auto& [command, action] : {std::pair{&Session::In1Click, ZoomAction::zaIn},
                                          std::pair{&Session::Out1Click, ZoomAction::zaOut}}) {
        ZoomSession t;
        (t.session.*command)(t.view);
        EXPECT_EQ(t.view.TakeCalls(), (Calls{"DrawMarks", "FocusGroup plotSurface"}));
        EXPECT_EQ(t.view.marks.calls.back(), "TextOut 640 504 new center?");
        EXPECT_EQ(t.State().zoom.action, action);
    }
    ZoomSession t;
    t.session.BOX1Click(t.view);
    EXPECT_EQ(t.view.TakeCalls(), Calls{"FocusGroup plotSurface"});
    EXPECT_EQ(t.State().zoom.action, ZoomAction::zaBox);
}

TEST(ZoomCommands, ClickZoomsAboutTheCentreAndRedraws) {
    const std::pair<Command, Calls> cases[] = {
        {&Session::In1Click,
         {"Edit1 9", "Edit4 11", "Edit6 0,45", "Edit7 0,55", "Edit5 0,4", "Edit12 0,02"}},
        {&Session::Out1Click,
         {"Edit1 -12", "Edit4 32", "Edit6 -0,6", "Edit7 1,6", "Edit5 8,8", "Edit12 0,44"}},
    };
    for (const auto& [command, written] : cases) {
        ZoomSession t;
        (t.session.*command)(t.view);
        t.view.TakeCalls();
        t.session.PaintBox1MouseDown(t.view, kCentre);
        t.session.PaintBox1MouseUp(t.view, kCentre);
        EXPECT_EQ(t.view.calls.back(), "ShowPlotDescription Summenhäufigkeit");  // redrawn
        EXPECT_EQ(t.SettingsWritten(), written);
        EXPECT_EQ(t.State().zoom.action, ZoomAction::zaNone);
        // The next click is an ordinary click again.
        t.session.PaintBox1MouseUp(t.view, kCentre);
        EXPECT_TRUE(t.view.TakeCalls().empty());
    }
}

// The centre zoom reads the four ranges before it writes any of them: a bad
// one stops it with the zoom still armed and nothing redrawn.
TEST(ZoomCommands, UnparsableRangeKeepsTheZoomArmed) {
    ZoomSession t;
    t.session.In1Click(t.view);
    t.view.settings.SetText(SettingField::ymax, "eins");
    t.view.TakeCalls();
    EXPECT_EQ(ErrorOf([&] { t.session.PaintBox1MouseUp(t.view, kCentre); }),
              msg::InvalidFloat("eins"));
    EXPECT_TRUE(t.view.TakeCalls().empty());
    EXPECT_EQ(t.State().zoom.action, ZoomAction::zaIn);
}

TEST(ZoomCommands, BoxFromPressToRelease) {
    ZoomSession t;
    t.session.PaintBox1MouseDown(t.view, kCentre);  // not armed: nothing
    EXPECT_FALSE(t.State().zoom.boxDragging);
    t.session.BOX1Click(t.view);
    t.session.PaintBox1MouseDown(t.view, kCentre);
    EXPECT_TRUE(t.State().zoom.boxDragging);
    t.view.TakeCalls();
    EXPECT_EQ(t.State().zoom.boxCorner.x, 10);
    EXPECT_EQ(t.State().zoom.boxCorner.y, 0.5);

    t.session.PaintBox1MouseMove(t.view, {216, 532});
    EXPECT_EQ(t.view.TakeCalls(), (Calls{"ShowReadout X=5 Y=0", "DrawMarks"}));
    EXPECT_EQ(t.State().zoom.lastPointer, (Point{216, 532}));
    t.session.PaintBox1MouseUp(t.view, {216, 532});
    EXPECT_EQ(t.SettingsWritten(),
              (Calls{"Edit1 5", "Edit4 10", "Edit6 0", "Edit7 0,5", "Edit5 1", "Edit12 0,1"}));
    EXPECT_EQ(t.State().zoom.action, ZoomAction::zaNone);
    EXPECT_FALSE(t.State().zoom.boxDragging);
    EXPECT_EQ(t.State().plotTransform.xscale, 147.2);
}

// "Default" puts back the start texts in the user's notation and redraws; an
// armed zoom stays armed.
TEST(ZoomCommands, DefaultWritesTheStartTextsAndKeepsTheZoom) {
    for (const char separator : {',', '.'}) {
        ZoomSession t(separator);
        t.session.In1Click(t.view);
        t.session.PaintBox1MouseUp(t.view, kCentre);
        t.session.Out1Click(t.view);
        t.view.TakeCalls();
        t.session.Default1Click(t.view);
        const std::string tenth = separator == ',' ? "0,1" : "0.1";
        EXPECT_EQ(t.SettingsWritten(), (Calls{"Edit1 0", "Edit4 20", "Edit6 0", "Edit7 1",
                                              "Edit5 1", "Edit12 " + tenth}));
        EXPECT_EQ(t.State().zoom.action, ZoomAction::zaOut);
        EXPECT_EQ(t.State().plotTransform.xscale, 36.8);
    }
}

// The readout works from the first completed plot on.
TEST(ZoomCommands, ReadoutOnlyAfterACompletedPlot) {
    SessionUnderTest t;
    t.session.PaintBox1MouseMove(t.view, kCentre);
    EXPECT_TRUE(t.view.TakeCalls().empty());
    ZoomSession plotted;
    plotted.session.fensterClick(plotted.view);
    plotted.view.TakeCalls();
    plotted.session.PaintBox1MouseMove(plotted.view, {32, 532});
    EXPECT_EQ(plotted.view.TakeCalls(), Calls{"ShowReadout X=0 Y=0"});
}

// The plot views and "m und s" drop an armed zoom; every other page command
// keeps it.
TEST(ZoomCommands, ViewCommandsDropTheArmedZoom) {
    const std::pair<Command, bool> commands[] = {
        {&Session::SummenheufigkeitClick, true}, {&Session::HistogrammClick, true},
        {&Session::fehler1Click, true},          {&Session::mittestreuClick, true},
        {&Session::fensterClick, false},         {&Session::SimulierenClick, false},
        {&Session::Statistik1Click, false},      {&Session::verursacher1Click, false},
        {&Session::Help1Click, false},
    };
    for (const auto& [command, dropped] : commands) {
        ZoomSession t;
        for (const Command arm : {&Session::In1Click, &Session::Out1Click, &Session::BOX1Click}) {
            (t.session.*arm)(t.view);
            const ZoomAction armed = t.State().zoom.action;
            (t.session.*command)(t.view);
            EXPECT_EQ(t.State().zoom.action, dropped ? ZoomAction::zaNone : armed);
            t.session.SummenheufigkeitClick(t.view);
        }
    }
}

}  // namespace
