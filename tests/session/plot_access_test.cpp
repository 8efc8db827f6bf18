// The plot for those who cannot see it or use a mouse, against the session
// alone: the name, description and table each redraw gives, the keyboard's
// pointer and its keys, and where each command leaves the focus.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "eval/chi5.h"
#include "fake_view.h"
#include "platform/checked_math.h"
#include "platform/messages.h"
#include "platform/number_text.h"

namespace {

using Calls = std::vector<std::string>;
using Command = void (Session::*)(SessionView&);

std::string Num(double value) { return FormatGeneral(value, 4, ','); }

// The texts of the x tick labels on the recorded picture, which are drawn
// on one row.
std::vector<std::string> XTickLabels(const RecordingCanvas& picture, int32_t row) {
    std::vector<std::string> labels;
    const std::string prefix = "TextOut ";
    for (const std::string& call : picture.calls) {
        if (call.rfind(prefix, 0) != 0) continue;
        const size_t x = call.find(' ', prefix.size());
        const size_t y = call.find(' ', x + 1);
        if (std::stoi(call.substr(x + 1, y - x - 1)) == row) labels.push_back(call.substr(y + 1));
    }
    return labels;
}

std::vector<std::string> Column(const PlotTable& table, size_t column) {
    std::vector<std::string> cells;
    for (const auto& row : table.rows) cells.push_back(row[column]);
    return cells;
}

int64_t Count(const std::vector<std::string>& calls, const std::string& start) {
    return std::count_if(calls.begin(), calls.end(),
                         [&](const std::string& call) { return call.rfind(start, 0) == 0; });
}

// A run of the default settings and a plot of 800 x 552 pixels.
struct PlotSession : SessionUnderTest {
    explicit PlotSession(const char* throws = "100") {
        view.settings.SetText(SettingField::throws, throws);
        Run();
        view.TakeCalls();
    }
    const PlotDescription& Shown() const { return view.description; }
};

// The table's rows are the ticks the picture labels, each with the step
// curve's level there (the values up to x, over n = 300, the last tread's
// level past the last value) and the law's distribution function as drawn.
TEST(PlotDescription, CumulativeTellsTheRangesCurvesAndValuesAtTheTicks) {
    PlotSession t;
    t.session.SummenheufigkeitClick(t.view);
    const PlotDescription& d = t.Shown();
    EXPECT_EQ(d.name, "Summenhäufigkeit");
    EXPECT_EQ(d.description,
              "x-Achse von 0 bis 20, y-Achse von 0 bis 1. Kurven: Treppenk., theor. Vert. "
              "Die Tabelle nennt die Werte an 21 Teilstrichen der x-Achse. "
              "Pfeiltasten bewegen den Zeiger um einen Bildpunkt, mit Umschalttaste um zehn; "
              "Eingabe- oder Leertaste klickt an seiner Stelle; Escape blendet ihn aus.");
    EXPECT_EQ(d.table.caption, "Werte an den Teilstrichen der x-Achse");
    EXPECT_EQ(d.table.columns,
              (std::vector<std::string>{"x", "empir. Summenhäufigkeit", "theor. Verteilung"}));
    ASSERT_EQ(d.table.rows.size(), 21u);
    EXPECT_EQ(Column(d.table, 0), XTickLabels(t.view.picture, 552 - 24));

    // The law's points lie at F = 0.2, 0.4, ...: every fifth on a tick.
    const std::vector<DistributionPoint> law = Chi5DistributionPoints(20);
    const UrlisteValues values = t.State().urliste.Values();
    for (int x = 0; x <= 20; ++x) {
        SCOPED_TRACE(x);
        const auto upTo =
            std::upper_bound(values.begin(), values.end(), double(x)) - values.begin();
        const auto treads = std::min<int64_t>(upTo, int64_t(values.size()) - 1);
        EXPECT_EQ(d.table.rows[size_t(x)][1], Num(double(treads) / 300));
        EXPECT_EQ(d.table.rows[size_t(x)][2], Num(x == 0 ? 0 : law[size_t(5 * x - 1)].A));
    }
    EXPECT_EQ(d.table.rows.back()[1], "1");
}

// F1=F2 falls from 1; x below the origin has no law's value, and the table
// names the ticks of a zoomed axis.
TEST(PlotDescription, F1F2FallsFromOneAndHasNoLawBelowTheOrigin) {
    PlotSession t;
    t.view.settings.SetText(SettingField::xmin, "-2");
    t.view.settings.SetText(SettingField::xmax, "2");
    t.session.fehler1Click(t.view);
    const PlotDescription& d = t.Shown();
    EXPECT_EQ(d.name, "F1=F2");
    EXPECT_EQ(d.table.columns[1], "1-Summenhäufigkeit");
    EXPECT_EQ(Column(d.table, 0), (std::vector<std::string>{"-2", "-1", "0", "1", "2"}));
    EXPECT_EQ(d.table.rows[0], (std::vector<std::string>{"-2", "1", "kein Wert"}));
    EXPECT_EQ(d.table.rows[2], (std::vector<std::string>{"0", "1", "0"}));
    EXPECT_NE(d.description.find("Kurven: theor. Vert., 1-Summenh. "), std::string::npos);
}

// Every class that holds values, where the bars stand: its bounds, its
// midpoint, its frequency, the bar's height and the law's density there.
TEST(PlotDescription, HistogramTellsItsClassesRowByRow) {
    PlotSession t;
    t.view.settings.SetText(SettingField::classWidth, "0,5");
    t.session.HistogrammClick(t.view);
    const PlotDescription& d = t.Shown();
    EXPECT_EQ(d.name, "Histogramm");
    EXPECT_EQ(d.table.caption, "Klassen mit Werten");
    EXPECT_EQ(d.table.columns,
              (std::vector<std::string>{"Klasse", "Klassenmitte", "rel. Häufigkeit",
                                        "empir. Dichte", "theor. Dichte"}));
    const ClassFrequencies classes =
        BuildClassFrequencies(t.State().urliste.Values(), 0.5, 300, true);
    ASSERT_EQ(d.table.rows.size(), classes.counted.size());
    EXPECT_EQ(Count(t.view.picture.calls, "Rectangle "), int64_t(classes.counted.size()));
    const std::string counts = "Klassenbreite 0,5, " + std::to_string(classes.classCount) +
                               " Klassen, davon " + std::to_string(classes.counted.size()) +
                               " mit Werten. Kurven: Histogramm, Dichtepolygon, theor. Dichte. " +
                               "Die Tabelle nennt " + std::to_string(classes.counted.size()) +
                               " Klassen. ";
    EXPECT_EQ(d.description.rfind("x-Achse von 0 bis 20, y-Achse von 0 bis 1. " + counts, 0), 0u);
    for (size_t i = 0; i < classes.counted.size(); ++i) {
        SCOPED_TRACE(i);
        const double top = 0.5 * (classes.counted[i].index + 1);
        const double mid = top - 0.25;
        const double freq = classes.counted[i].freq;
        EXPECT_EQ(d.table.rows[i],
                  (std::vector<std::string>{Num(top - 0.5) + " bis unter " + Num(top), Num(mid),
                                            Num(freq), Num(freq / 0.5),
                                            Num(fp::ToDouble(Chi5Density(mid)))}));
    }
}

// Beyond a hundred rows the table takes every k-th tick or class, the
// first included, and says so.
TEST(PlotDescription, LongTablesTakeEveryKthRowAndSaySo) {
    PlotSession t;
    t.view.settings.SetText(SettingField::xmax, "249");
    t.session.SummenheufigkeitClick(t.view);
    const PlotTable& ticks = t.Shown().table;
    ASSERT_EQ(ticks.rows.size(), 84u);
    for (size_t i = 0; i < ticks.rows.size(); ++i) EXPECT_EQ(ticks.rows[i][0], Num(3.0 * i));
    EXPECT_NE(t.Shown().description.find(
                  "Die Tabelle nennt die Werte an jedem 3. der 250 Teilstriche der x-Achse."),
              std::string::npos);

    // With 1000 throws the values lie 0.006 apart, and most classes of a
    // hundredth hold one of them.
    PlotSession many("1000");
    many.view.settings.SetText(SettingField::classWidth, "0,01");
    many.session.HistogrammClick(many.view);
    const ClassFrequencies classes =
        BuildClassFrequencies(many.State().urliste.Values(), 0.01, 300, true);
    const size_t counted = classes.counted.size();
    ASSERT_GT(counted, 100u);
    const size_t step = (counted + 99) / 100;
    const PlotDescription& d = many.Shown();
    EXPECT_EQ(d.table.rows.size(), (counted + step - 1) / step);
    EXPECT_EQ(d.table.rows[1][2], Num(classes.counted[step].freq));
    EXPECT_NE(d.description.find("Die Tabelle nennt jede " + std::to_string(step) + ". der " +
                                 std::to_string(counted) + " Klassen."),
              std::string::npos);
}

// A table for every complete picture, also one without ticks or curves; a
// view that reads no experiment count has no levels to give.
TEST(PlotDescription, CompletePicturesWithoutTicksCurvesOrLevels) {
    PlotSession t;
    t.view.settings.SetText(SettingField::xmin, "30");
    t.session.SummenheufigkeitClick(t.view);
    EXPECT_NE(t.Shown().description.find("Die x-Achse hat keine Teilstriche."), std::string::npos);
    EXPECT_TRUE(t.Shown().table.rows.empty());

    t.view.settings.SetText(SettingField::xmin, "0");
    t.view.settings.SetText(SettingField::experiments, "viele");
    for (SettingSwitch box :
         {SettingSwitch::stepCurve, SettingSwitch::sumPolygon, SettingSwitch::theoDistribution}) {
        t.view.settings.ticks[IndexOf(box)] = false;
    }
    t.session.SummenheufigkeitClick(t.view);
    EXPECT_TRUE(t.State().zoom.plotShown);
    EXPECT_NE(t.Shown().description.find("Keine Kurve."), std::string::npos);
    EXPECT_EQ(t.Shown().table.rows[5][1], "kein Wert");
    EXPECT_EQ(t.Shown().table.rows[5][2], Num(Chi5DistributionPoints(20)[24].A));
}

// A drawing that stops says so, with the error, and gives no table; a
// window without rows has no picture to describe.
TEST(PlotDescription, IncompleteOrMissingPicturesSayWhatThereIs) {
    PlotSession t;
    t.session.SummenheufigkeitClick(t.view);
    ASSERT_FALSE(t.Shown().table.rows.empty());
    t.view.settings.SetText(SettingField::xstep, "abc");
    EXPECT_EQ(ErrorOf([&] { t.session.HistogrammClick(t.view); }), msg::InvalidFloat("abc"));
    EXPECT_EQ(t.Shown().name, "Histogramm");
    EXPECT_EQ(t.Shown().description,
              "Das Bild ist unvollständig, das Zeichnen brach ab: 'abc' ist kein gültiger "
              "Fließkommawert. Pfeiltasten bewegen den Zeiger um einen Bildpunkt, mit "
              "Umschalttaste um zehn; Eingabe- oder Leertaste klickt an seiner Stelle; Escape "
              "blendet ihn aus.");
    EXPECT_TRUE(t.Shown().table.rows.empty());

    t.view.outer = {400, 48};
    t.session.FormResize(t.view);
    EXPECT_EQ(t.Shown().description, "Kein Bild: Das Fenster ist zu niedrig.");
    EXPECT_TRUE(t.Shown().table.rows.empty());
}

// ---- The keyboard's pointer ------------------------------------------------

// The default plot of 800 x 560, whose centre (400, 280) is the data point
// (10, 0.5).
struct KeyboardSession : SessionUnderTest {
    KeyboardSession() {
        view.outer = {800, 608};
        Run();
        session.SummenheufigkeitClick(view);
        view.TakeCalls();
    }
    void Key(PlotKey key, int times = 1, bool shift = false) {
        for (int i = 0; i < times; ++i) session.PlotKeyDown(view, key, shift, false);
    }
    std::vector<std::string> Ranges() {
        std::vector<std::string> texts;
        for (SettingField field : {SettingField::xmin, SettingField::xmax, SettingField::ymin,
                                   SettingField::ymax, SettingField::xstep, SettingField::ystep}) {
            texts.push_back(view.settings.Text(field));
        }
        return texts;
    }
};

TEST(PlotKeys, ArrowsMoveThePointerAsTheMouseMoves) {
    KeyboardSession t;
    EXPECT_EQ(t.view.keyboardPointer, std::nullopt);
    t.Key(PlotKey::right);
    EXPECT_EQ(t.view.TakeCalls(),
              (Calls{"ShowKeyboardPointer 401 280", "ShowReadout X=10,03 Y=0,5"}));
    t.Key(PlotKey::left, 1, true);
    t.Key(PlotKey::down, 25, true);
    t.Key(PlotKey::down, 2);
    EXPECT_EQ(t.view.keyboardPointer, (Point{391, 532}));
    EXPECT_EQ(t.view.calls.back(), "ShowReadout X=9,755 Y=0");
    // The pointer stays on the picture.
    t.Key(PlotKey::left, 50, true);
    t.Key(PlotKey::down, 10, true);
    EXPECT_EQ(t.view.keyboardPointer, (Point{0, 559}));
    t.Key(PlotKey::up, 100, true);
    t.Key(PlotKey::right, 100, true);
    EXPECT_EQ(t.view.keyboardPointer, (Point{799, 0}));
}

// "In", then a press: the zoom about the pointer, as a click there; the new
// picture puts the pointer at its centre, on the point zoomed about.
TEST(PlotKeys, PressClicksAtThePointer) {
    KeyboardSession t;
    t.session.In1Click(t.view);
    t.Key(PlotKey::press);
    EXPECT_EQ(t.Ranges(), (std::vector<std::string>{"9", "11", "0,45", "0,55", "0,4", "0,02"}));
    EXPECT_EQ(t.view.keyboardPointer, (Point{400, 280}));
    t.Key(PlotKey::up);
    EXPECT_EQ(t.view.calls.back(), "ShowReadout X=10 Y=0,5002");
    // Without an armed zoom a press does nothing but show the pointer.
    t.view.TakeCalls();
    t.Key(PlotKey::press);
    EXPECT_EQ(t.view.TakeCalls(), Calls{"ShowKeyboardPointer 400 279"});
}

// "Box": the first press begins the box, the arrows drag it, the second
// press ends it: the ranges of the mouse's box from (400, 280) to (216, 532).
// Escape puts the pointer out of sight and leaves the drag as it is; a
// press held down presses once.
TEST(PlotKeys, TwoPressesMakeABoxAndEscapeHidesThePointer) {
    KeyboardSession t;
    t.session.BOX1Click(t.view);
    t.Key(PlotKey::press);
    EXPECT_TRUE(t.State().zoom.boxDragging);
    t.session.PlotKeyDown(t.view, PlotKey::press, false, true);
    EXPECT_TRUE(t.State().zoom.boxDragging);
    t.Key(PlotKey::left, 18, true);
    t.Key(PlotKey::left, 4);
    t.Key(PlotKey::down, 25, true);
    t.view.TakeCalls();
    t.Key(PlotKey::down, 2);
    EXPECT_EQ(Count(t.view.TakeCalls(), "DrawMarks"), 2);  // the rubber band follows
    t.Key(PlotKey::leave);
    EXPECT_EQ(t.view.keyboardPointer, std::nullopt);
    EXPECT_TRUE(t.State().zoom.boxDragging);
    t.Key(PlotKey::press);
    EXPECT_EQ(t.Ranges(), (std::vector<std::string>{"5", "10", "0", "0,5", "1", "0,1"}));
    EXPECT_FALSE(t.State().zoom.boxDragging);
    EXPECT_EQ(t.view.keyboardPointer, (Point{400, 280}));
}

// The focus from the keyboard shows the pointer where it is, its loss
// hides it; on a window without rows there is nothing to point at.
TEST(PlotKeys, FocusShowsAndHidesThePointer) {
    KeyboardSession t;
    t.session.PlotFocusIn(t.view);
    EXPECT_EQ(t.view.TakeCalls(), Calls{"ShowKeyboardPointer 400 280"});
    t.session.PlotFocusOut(t.view);
    EXPECT_EQ(t.view.TakeCalls(), Calls{"ShowKeyboardPointer none"});

    t.session.PlotFocusIn(t.view);
    t.view.outer = {400, 48};
    t.session.FormResize(t.view);
    t.view.TakeCalls();
    t.Key(PlotKey::right);
    t.Key(PlotKey::press);
    EXPECT_EQ(t.view.TakeCalls(), (Calls{"ShowKeyboardPointer none", "ShowKeyboardPointer none"}));
}

// ---- The focus after a command ---------------------------------------------

TEST(CommandFocus, GoesWhereTheUserWorksNext) {
    const std::pair<Command, const char*> cases[] = {
        {&Session::SimulierenClick, "runPanel"},
        {&Session::fensterClick, "settingsPanel"},
        {&Session::mittestreuClick, "meanSpreadPanel"},
        {&Session::Statistik1Click, "runTimeLabels"},
        {&Session::SummenheufigkeitClick, "plotSurface"},
        {&Session::HistogrammClick, "plotSurface"},
        {&Session::fehler1Click, "plotSurface"},
        {&Session::In1Click, "plotSurface"},
        {&Session::Out1Click, "plotSurface"},
        {&Session::BOX1Click, "plotSurface"},
        {&Session::Default1Click, "plotSurface"},
        {&Session::verursacher1Click, "textPage"},
        {&Session::Help1Click, "textPage"},
    };
    PlotSession t;
    for (const auto& [command, group] : cases) {
        SCOPED_TRACE(group);
        if (command == &Session::In1Click) {
            t.session.SummenheufigkeitClick(t.view);
            t.view.TakeCalls();
        }
        (t.session.*command)(t.view);
        EXPECT_EQ(t.view.calls.back(), std::string("FocusGroup ") + group);
        EXPECT_EQ(Count(t.view.TakeCalls(), "FocusGroup"), 1);
    }
    // Neither the run button, nor a resize, nor a command that stops on an
    // error moves the focus.
    t.session.SummenheufigkeitClick(t.view);
    t.view.TakeCalls();
    t.session.FormResize(t.view);
    EXPECT_EQ(Count(t.view.TakeCalls(), "FocusGroup"), 0);
    t.session.SimulierenClick(t.view);
    t.view.TakeCalls();
    t.session.Button1Click(t.view, {});
    t.view.settings.SetText(SettingField::xmax, "x");
    EXPECT_EQ(ErrorOf([&] { t.session.SummenheufigkeitClick(t.view); }), msg::InvalidFloat("x"));
    EXPECT_EQ(Count(t.view.TakeCalls(), "FocusGroup"), 0);
}

}  // namespace
