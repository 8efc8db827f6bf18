// The page commands against the session alone: which group, view and menu
// item sets each command leaves, from every page, and what the run button,
// "m und s", "Statistik", "Beenden" and the save commands do to the state.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_view.h"
#include "platform/messages.h"

namespace {

using Command = void (Session::*)(SessionView&);

struct Page {
    const char* name;
    Command command;
    std::optional<ControlGroup> group;  // the one visible group
    ViewMode mode;
    bool plot;  // output items enabled, plot menu items shown
};

const std::vector<Page>& Pages() {
    static const std::vector<Page> pages = {
        {"Simulieren", &Session::SimulierenClick, ControlGroup::runPanel, ViewMode::vmNone, false},
        {"Einstellung", &Session::fensterClick, ControlGroup::settingsPanel, ViewMode::vmNone,
         false},
        {"m und s", &Session::mittestreuClick, ControlGroup::meanSpreadPanel, ViewMode::vmNone,
         false},
        {"Statistik", &Session::Statistik1Click, ControlGroup::runTimeLabels, ViewMode::vmNone,
         false},
        {"Summenhäufigkeit", &Session::SummenheufigkeitClick, ControlGroup::plotSurface,
         ViewMode::vmCumulative, true},
        {"Histogramm", &Session::HistogrammClick, ControlGroup::plotSurface, ViewMode::vmHistogram,
         true},
        {"F1=F2", &Session::fehler1Click, ControlGroup::plotSurface, ViewMode::vmF1F2, true},
        {"Urheber", &Session::verursacher1Click, ControlGroup::textPage, ViewMode::vmAuthor, false},
        {"Help", &Session::Help1Click, ControlGroup::textPage, ViewMode::vmHelp, false},
    };
    return pages;
}

std::vector<bool> OnlyGroup(std::optional<ControlGroup> group) {
    std::vector<bool> visible(kControlGroupCount, false);
    if (group) visible[static_cast<std::size_t>(*group)] = true;
    return visible;
}

std::vector<bool> Groups(const std::array<bool, kControlGroupCount>& groups) {
    return std::vector<bool>(groups.begin(), groups.end());
}

// What the session's calls left on the window: the one group and the item
// sets.
void ExpectPage(const SessionUnderTest& t, std::optional<ControlGroup> group, bool plot) {
    EXPECT_EQ(Groups(t.view.groupShown), OnlyGroup(group));
    EXPECT_EQ(t.view.outputItemsEnabled, plot);
    EXPECT_EQ(t.view.plotMenuItemsShown, plot);
}

TEST(Session, StartsCleared) {
    SessionUnderTest t;
    const ProgramState& state = t.State();
    EXPECT_EQ(state.viewMode, ViewMode::vmNone);
    EXPECT_EQ(state.zoom.action, ZoomAction::zaNone);
    EXPECT_FALSE(state.zoom.boxDragging);
    EXPECT_FALSE(state.zoom.plotShown);
    EXPECT_TRUE(state.currentFileName.empty());
    EXPECT_TRUE(state.urliste.Empty());
    EXPECT_EQ(state.random.RandSeed, 0u);
}

// Every page command from every page: the page it leads to does not depend
// on where it was chosen, and exactly one group is visible.
TEST(PageCommands, EveryPageShowsItsOwnGroupOnly) {
    SessionUnderTest t;
    t.Run();
    for (const Page& from : Pages()) {
        for (const Page& to : Pages()) {
            SCOPED_TRACE(std::string(from.name) + " -> " + to.name);
            (t.session.*from.command)(t.view);
            (t.session.*to.command)(t.view);
            EXPECT_EQ(t.State().viewMode, to.mode);
            ExpectPage(t, to.group, to.plot);
            EXPECT_TRUE(t.view.evaluationItemsEnabled);
        }
    }
}

TEST(RunButton, EnablesTheEvaluationItemsAndLeavesTheEmptyPage) {
    SessionUnderTest t;
    t.session.SimulierenClick(t.view);
    ExpectPage(t, ControlGroup::runPanel, false);
    EXPECT_FALSE(t.view.evaluationItemsEnabled);
    t.view.TakeCalls();

    t.session.Button1Click(t.view, {});
    EXPECT_EQ(t.view.TakeCalls(),
              (std::vector<std::string>{"ShowGroup runPanel 0", "EnableEvaluationItems"}));
    ExpectPage(t, std::nullopt, false);
    EXPECT_EQ(t.State().viewMode, ViewMode::vmNone);
    EXPECT_EQ(t.State().urliste.Size(), 301);
    EXPECT_TRUE(t.view.evaluationItemsEnabled);

    // A second run from a plot page: the items stay enabled, the page is
    // empty again, no plot is drawn and the view stays as it was.
    t.session.SummenheufigkeitClick(t.view);
    t.view.settings.SetText(SettingField::experiments, "10");
    t.session.SimulierenClick(t.view);
    t.view.TakeCalls();
    t.session.Button1Click(t.view, {});
    EXPECT_EQ(t.view.TakeCalls(),
              (std::vector<std::string>{"ShowGroup runPanel 0", "EnableEvaluationItems"}));
    ExpectPage(t, std::nullopt, false);
    EXPECT_EQ(t.State().urliste.Size(), 11);
    EXPECT_TRUE(t.view.evaluationItemsEnabled);
}

struct FailedRun {
    const char* throws;
    const char* experiments;
    std::string message;
};

// A failed run leaves the run panel up for a correction and the items as
// they were; the old list is gone.
TEST(RunButton, FailedRunChangesNeitherPanelNorItems) {
    const FailedRun cases[] = {
        {"0", "300", msg::kInvalidOperation},
        {"abc", "300", msg::InvalidInteger("abc")},
        {"100", "3 ", msg::InvalidInteger("3 ")},
    };
    for (const bool runBefore : {false, true}) {
        for (const FailedRun& c : cases) {
            SCOPED_TRACE(std::string(c.throws) + " " + c.experiments);
            SessionUnderTest t;
            if (runBefore) t.Run();
            t.view.settings.SetText(SettingField::throws, c.throws);
            t.view.settings.SetText(SettingField::experiments, c.experiments);
            t.session.SimulierenClick(t.view);
            t.view.TakeCalls();
            EXPECT_EQ(ErrorOf([&] { t.session.Button1Click(t.view, {}); }), c.message);
            EXPECT_TRUE(t.view.TakeCalls().empty());
            ExpectPage(t, ControlGroup::runPanel, false);
            EXPECT_EQ(t.view.evaluationItemsEnabled, runBefore);
            EXPECT_TRUE(t.State().urliste.Empty());
        }
    }
}

TEST(RunButton, CancelledRunKeepsThePanel) {
    SessionUnderTest t;
    t.Run();
    // Enough throws for the run to ask its progress hook.
    t.view.settings.SetText(SettingField::throws, "1000");
    t.session.SimulierenClick(t.view);
    t.view.TakeCalls();
    t.session.Button1Click(t.view, [](int64_t, int64_t) { return false; });
    EXPECT_TRUE(t.view.TakeCalls().empty());
    ExpectPage(t, ControlGroup::runPanel, false);
    EXPECT_TRUE(t.State().urliste.Empty());
}

// Choosing the active plot view again keeps the file name; a different view,
// or the same one after another page command, clears it. A redraw keeps it.
TEST(SaveCommands, PlotCommandsClearTheFileNameOnlyOnAChangeOfView) {
    SessionUnderTest t;
    t.Run();
    const std::string name = "/tmp/plot.bmp";
    t.view.chosenFileName = name;
    const auto nameSaved = [&t] { t.session.saveasClick(t.view); };

    t.session.HistogrammClick(t.view);
    nameSaved();
    t.session.HistogrammClick(t.view);
    EXPECT_EQ(t.State().currentFileName, name);
    t.session.FormResize(t.view);
    EXPECT_EQ(t.State().currentFileName, name);

    for (const Command other : {&Session::SummenheufigkeitClick, &Session::fehler1Click}) {
        nameSaved();
        (t.session.*other)(t.view);
        EXPECT_TRUE(t.State().currentFileName.empty());
    }
    nameSaved();
    t.session.fensterClick(t.view);
    EXPECT_EQ(t.State().currentFileName, name);
    t.session.fehler1Click(t.view);
    EXPECT_TRUE(t.State().currentFileName.empty());
}

TEST(SaveCommands, SpeichernAsksOnlyWithoutAName) {
    SessionUnderTest t;
    t.Run();
    t.session.SummenheufigkeitClick(t.view);
    t.view.TakeCalls();

    // Cancelled: nothing is written and there is still no name.
    t.session.speicher1Click(t.view);
    EXPECT_EQ(t.view.TakeCalls(), std::vector<std::string>{"AskFileName"});
    EXPECT_TRUE(t.State().currentFileName.empty());

    t.view.chosenFileName = "/tmp/a.bmp";
    t.session.speicher1Click(t.view);
    EXPECT_EQ(t.view.TakeCalls(),
              (std::vector<std::string>{"AskFileName", "WritePicture /tmp/a.bmp"}));
    t.view.chosenFileName.reset();
    t.session.speicher1Click(t.view);
    EXPECT_EQ(t.view.TakeCalls(), std::vector<std::string>{"WritePicture /tmp/a.bmp"});

    // "Speichern unter" always asks; cancelling keeps the name.
    t.session.saveasClick(t.view);
    EXPECT_EQ(t.view.TakeCalls(), std::vector<std::string>{"AskFileName"});
    EXPECT_EQ(t.State().currentFileName, "/tmp/a.bmp");
    EXPECT_EQ(t.State().viewMode, ViewMode::vmCumulative);
}

TEST(MeanAndSpread, ShowsTheFourValuesInTheirOrder) {
    SessionUnderTest t;
    t.Run();
    t.view.TakeCalls();
    t.session.mittestreuClick(t.view);
    const std::vector<std::string> calls = t.view.TakeCalls();
    ASSERT_GE(calls.size(), 5u);
    EXPECT_EQ(calls.back(), "FocusGroup meanSpreadPanel");
    const std::vector<std::string> shown(calls.end() - 5, calls.end() - 1);
    const auto field = [](const std::string& call) { return call.substr(0, 15); };
    EXPECT_EQ(field(shown[0]), "ShowMeanValue 0");  // listMean
    EXPECT_EQ(field(shown[1]), "ShowMeanValue 1");  // listSpread
    EXPECT_EQ(field(shown[2]), "ShowMeanValue 2");  // classMean
    EXPECT_EQ(field(shown[3]), "ShowMeanValue 3");  // classSpread
    ExpectPage(t, ControlGroup::meanSpreadPanel, false);
}

// N = 1 gives T = 5 in every experiment; n = 1 makes two of them, so the mean
// is 10 / 1 and the spread divides 50 by zero.
TEST(MeanAndSpread, WithOneExperimentStopsAfterTheMean) {
    SessionUnderTest t;
    t.view.settings.SetText(SettingField::throws, "1");
    t.view.settings.SetText(SettingField::experiments, "1");
    t.Run();
    EXPECT_EQ(ErrorOf([&] { t.session.mittestreuClick(t.view); }), msg::kDivisionByZero);
    ExpectPage(t, ControlGroup::meanSpreadPanel, false);
    EXPECT_EQ(t.view.meanTexts, (std::array<std::string, 4>{"10", "0", "0", "0"}));
}

// A bad class width stops the command before it touches the view mode, the
// zoom or the window.
TEST(MeanAndSpread, WithABadClassWidthChangesNothing) {
    SessionUnderTest t;
    t.Run();
    t.session.HistogrammClick(t.view);
    t.session.In1Click(t.view);
    t.view.settings.SetText(SettingField::classWidth, "x");
    t.view.TakeCalls();
    EXPECT_EQ(ErrorOf([&] { t.session.mittestreuClick(t.view); }), msg::InvalidFloat("x"));
    EXPECT_TRUE(t.view.TakeCalls().empty());
    EXPECT_EQ(t.State().viewMode, ViewMode::vmHistogram);
    EXPECT_EQ(t.State().zoom.action, ZoomAction::zaIn);
    ExpectPage(t, ControlGroup::plotSurface, true);
}

TEST(MeanAndSpread, AfterAFailedRunReadsNoOldList) {
    SessionUnderTest t;
    t.Run();
    t.view.settings.SetText(SettingField::throws, "0");
    EXPECT_EQ(ErrorOf([&] { t.Run(); }), msg::kInvalidOperation);
    t.session.mittestreuClick(t.view);
    EXPECT_EQ(t.view.meanTexts, (std::array<std::string, 4>{"0", "0", "0", "0"}));
}

TEST(Statistik, ShowsTheRunTimesAfterTheSwitch) {
    SessionUnderTest t;
    t.clock.times = {1000, 1000, 1016};
    t.Run();
    t.view.TakeCalls();
    t.session.Statistik1Click(t.view);
    const std::vector<std::string> calls = t.view.TakeCalls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2],
              "ShowRunTimes Würfelzeit< 1ms | Sortierzeit= 16ms | Simulationszeit= 16ms");
    EXPECT_EQ(calls.back(), "FocusGroup runTimeLabels");
    ExpectPage(t, ControlGroup::runTimeLabels, false);
}

TEST(Beenden, LeavesThePlotViewDiscardsTheListAndCloses) {
    SessionUnderTest t;
    t.Run();
    t.session.fehler1Click(t.view);
    t.view.TakeCalls();
    t.session.beenden1Click(t.view);
    EXPECT_EQ(t.view.TakeCalls(), std::vector<std::string>{"Close"});
    EXPECT_EQ(t.State().viewMode, ViewMode::vmNone);
    EXPECT_TRUE(t.State().urliste.Empty());
}

TEST(Beenden, KeepsATextView) {
    SessionUnderTest t;
    t.session.Help1Click(t.view);
    t.session.beenden1Click(t.view);
    EXPECT_EQ(t.State().viewMode, ViewMode::vmHelp);
}

}  // namespace
