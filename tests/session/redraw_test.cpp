// The page routine against the session alone: what a redraw shows, in which
// order, and where it stops on an error.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fake_view.h"
#include "platform/messages.h"

namespace {

using Calls = std::vector<std::string>;

const Calls kPanelsHidden = {"ShowGroup runPanel 0", "ShowGroup settingsPanel 0",
                             "ShowGroup meanSpreadPanel 0", "ShowGroup runTimeLabels 0"};

Calls Then(Calls first, const Calls& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

bool HasText(const RecordingCanvas& canvas, const std::string& label) {
    return std::any_of(canvas.calls.begin(), canvas.calls.end(), [&](const std::string& call) {
        return call.rfind("TextOut ", 0) == 0 && call.size() >= label.size() &&
               call.compare(call.size() - label.size(), label.size(), label) == 0;
    });
}

// Pages without a redraw: a change of the window's size changes nothing.
TEST(FormResize, DoesNothingWithoutAView) {
    SessionUnderTest t;
    const auto resizeCallsNothing = [&t](const char* page) {
        SCOPED_TRACE(page);
        t.view.TakeCalls();
        t.session.FormResize(t.view);
        EXPECT_TRUE(t.view.TakeCalls().empty());
    };
    resizeCallsNothing("start");
    t.session.SimulierenClick(t.view);
    resizeCallsNothing("Simulieren");
    t.session.Button1Click(t.view, {});
    resizeCallsNothing("empty");
    t.session.fensterClick(t.view);
    resizeCallsNothing("Einstellung");
    t.session.mittestreuClick(t.view);
    resizeCallsNothing("m und s");
    t.session.Statistik1Click(t.view);
    resizeCallsNothing("Statistik");
}

// The panels go first, then the page is set up, then the picture is made and
// drawn; only the completed plot shows "Zoom", "x" and "y".
TEST(FormResize, PlotPageInItsOrder) {
    SessionUnderTest t;
    t.Run();
    t.view.TakeCalls();
    t.session.SummenheufigkeitClick(t.view);
    EXPECT_EQ(t.view.TakeCalls(),
              Then(kPanelsHidden,
                   {"ShowGroup textPage 0", "ShowGroup plotSurface 1", "EnableOutputItems 1",
                    "NewPicture 800 552", "RepaintPlotNow", "ShowPlotMenuItems 1",
                    "ShowPlotDescription Summenhäufigkeit", "FocusGroup plotSurface"}));
    EXPECT_TRUE(t.State().zoom.plotShown);
    EXPECT_EQ(t.State().plotTransform.xmargin, 32);
    EXPECT_EQ(t.State().plotTransform.ymargin, 28);
    EXPECT_TRUE(HasText(t.view.picture, "Treppenk."));

    // A resize redraws at the new size with the settings as they stand now.
    t.view.outer = {900, 700};
    t.view.settings.ticks[IndexOf(SettingSwitch::sumPolygon)] = true;
    t.session.FormResize(t.view);
    EXPECT_EQ(t.State().plotTransform.xmargin, 36);
    EXPECT_TRUE(HasText(t.view.picture, "Summenp."));
    EXPECT_EQ(t.State().viewMode, ViewMode::vmCumulative);
}

// The histogram builds its classes before anything on screen changes; the
// view, the zoom reset and the file-name rule have taken effect by then.
TEST(FormResize, BadClassWidthStopsBeforeAnyCall) {
    SessionUnderTest t;
    t.Run();
    t.session.SummenheufigkeitClick(t.view);
    t.view.chosenFileName = "/tmp/plot.bmp";
    t.session.saveasClick(t.view);
    t.session.In1Click(t.view);
    t.session.fensterClick(t.view);
    t.view.settings.SetText(SettingField::classWidth, "breit");
    t.view.TakeCalls();
    EXPECT_EQ(ErrorOf([&] { t.session.HistogrammClick(t.view); }), msg::InvalidFloat("breit"));
    EXPECT_TRUE(t.view.TakeCalls().empty());
    EXPECT_EQ(t.State().viewMode, ViewMode::vmHistogram);
    EXPECT_EQ(t.State().zoom.action, ZoomAction::zaNone);
    EXPECT_TRUE(t.State().currentFileName.empty());
    EXPECT_TRUE(t.view.groupShown[static_cast<std::size_t>(ControlGroup::settingsPanel)]);
    // Every later redraw stops at the same point.
    EXPECT_EQ(ErrorOf([&] { t.session.FormResize(t.view); }), msg::InvalidFloat("breit"));
    EXPECT_TRUE(t.view.TakeCalls().empty());
}

// An error while drawing leaves the page set up and the picture made; the
// plot is not completed.
TEST(FormResize, ErrorWhileDrawingLeavesThePageUp) {
    SessionUnderTest t;
    t.Run();
    t.view.settings.SetText(SettingField::xmax, "x");
    t.view.TakeCalls();
    EXPECT_EQ(ErrorOf([&] { t.session.SummenheufigkeitClick(t.view); }), msg::InvalidFloat("x"));
    EXPECT_EQ(t.view.TakeCalls(),
              Then(kPanelsHidden,
                   {"ShowGroup textPage 0", "ShowGroup plotSurface 1", "EnableOutputItems 1",
                    "NewPicture 800 552", "ShowPlotDescription Summenhäufigkeit"}));
    EXPECT_FALSE(t.State().zoom.plotShown);
    EXPECT_FALSE(t.view.plotMenuItemsShown);
    EXPECT_TRUE(t.view.outputItemsEnabled);
}

// A window no higher than the cut of 48 rows leaves no picture to draw on:
// the redraw ends quietly, without completing the plot.
TEST(FormResize, WindowWithoutRowsDrawsNothing) {
    SessionUnderTest t;
    t.Run();
    t.view.outer = {400, 48};
    t.session.fehler1Click(t.view);
    const Calls& calls = t.view.calls;
    EXPECT_EQ(Calls(calls.end() - 3, calls.end()),
              (Calls{"NewPicture 400 0", "ShowPlotDescription F1=F2", "FocusGroup plotSurface"}));
    EXPECT_TRUE(t.view.picture.calls.empty());
    EXPECT_FALSE(t.State().zoom.plotShown);
    EXPECT_EQ(t.State().plotTransform.xmargin, 0);

    t.view.outer = {800, 600};
    t.session.FormResize(t.view);
    EXPECT_TRUE(t.State().zoom.plotShown);
}

// The text page takes the outer size and is filled anew at every redraw.
TEST(FormResize, TextPagesInTheirOrder) {
    SessionUnderTest t;
    t.Run();
    t.session.HistogrammClick(t.view);
    t.view.TakeCalls();
    t.session.verursacher1Click(t.view);
    const Calls author =
        Then(kPanelsHidden, {"EnableOutputItems 0", "ShowGroup plotSurface 0",
                             "ShowPlotMenuItems 0", "SetTextPageSize 800 600",
                             "ShowGroup textPage 1", "FillTextPage author", "FocusGroup textPage"});
    EXPECT_EQ(t.view.TakeCalls(), author);
    // A resize is no command: the focus stays where it is.
    t.session.FormResize(t.view);
    EXPECT_EQ(t.view.TakeCalls(), Calls(author.begin(), author.end() - 1));

    t.view.outer = {812, 500};
    t.session.Help1Click(t.view);
    const Calls calls = t.view.TakeCalls();
    EXPECT_EQ(calls[calls.size() - 4], "SetTextPageSize 812 500");
    EXPECT_EQ(calls[calls.size() - 2], "FillTextPage help");
    EXPECT_EQ(t.State().viewMode, ViewMode::vmHelp);
}

}  // namespace
