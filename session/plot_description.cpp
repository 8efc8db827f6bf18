#include "session/plot_description.h"

#include <algorithm>
#include <optional>

#include "platform/checked_math.h"
#include "platform/error.h"
#include "platform/number_text.h"
#include "platform/running_sum.h"
#include "session/plot_keyboard.h"

namespace {

// The number text of the picture's own labels and of the readout.
constexpr int kDigits = 4;
constexpr const char* kNoValue = "kein Wert";

class Texts {
  public:
    explicit Texts(char decimalSeparator) : separator_(decimalSeparator) {}

    std::string Number(double value) const { return FormatGeneral(value, kDigits, separator_); }
    std::string Number(std::optional<double> value) const {
        return value ? Number(*value) : kNoValue;
    }

  private:
    char separator_;
};

// "1 Klasse", "19 Klassen".
std::string Count(int64_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// A period at the end, unless the text has one: a curve label may end in
// an abbreviation's.
std::string Sentence(std::string text) {
    if (text.empty() || text.back() != '.') text += '.';
    return text;
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string joined;
    for (const std::string& part : parts) {
        if (!joined.empty()) joined += ", ";
        joined += part;
    }
    return joined;
}

// ---- The cumulative view and F1=F2: the values at the x ticks -------------

// How many values lie at or below each x: the step at x has climbed (or, in
// F1=F2, fallen) that many times. An ascending list, as after a run, is
// bisected; any other is walked once.
std::vector<int64_t> CountsUpTo(UrlisteValues values, bool ascending,
                                const std::vector<double>& xs) {
    std::vector<int64_t> counts(xs.size(), 0);
    if (ascending) {
        for (size_t i = 0; i < xs.size(); ++i) {
            counts[i] = std::upper_bound(values.begin(), values.end(), xs[i]) - values.begin();
        }
        return counts;
    }
    std::vector<size_t> byX(xs.size());
    for (size_t i = 0; i < byX.size(); ++i) byX[i] = i;
    std::sort(byX.begin(), byX.end(), [&](size_t a, size_t b) { return xs[a] < xs[b]; });
    std::vector<double> sorted;
    for (size_t i : byX) sorted.push_back(xs[i]);
    // A value counts at every x from the first one that is not below it.
    std::vector<int64_t> from(sorted.size() + 1, 0);
    for (const double value : values) {
        ++from[std::lower_bound(sorted.begin(), sorted.end(), value) - sorted.begin()];
    }
    int64_t running = 0;
    for (size_t k = 0; k < sorted.size(); ++k) {
        running += from[k];
        counts[byX[k]] = running;
    }
    return counts;
}

// The empirical curve's level over each x: the step curve's, which climbs
// by 1/n from 1/n at each value, 0 before the first; or the F1=F2
// staircase's, which falls by 1/n from 1, 1 before the first value. The
// levels are the running sums the curves draw, read where the count of
// values up to x leaves them; the last tread ends at the last value, and
// beyond it its level holds, as nothing else is drawn there. An experiment
// count that gives no level (0 or no number, which a view without an
// empirical curve never reads) gives no value.
std::vector<std::optional<double>> EmpiricalLevels(const PlotSources& sources,
                                                   const std::vector<double>& xs) {
    std::vector<std::optional<double>> levels(xs.size());
    const bool falling = sources.view == PlotView::f1f2;
    std::optional<Extended> step;
    try {
        step = fp::Div(1, StrToInt(sources.experiments));
    } catch (const KubelnError&) {
        return levels;
    }
    const double top = 1;
    RunningSum sums = falling ? RunningSum(fp::ToDouble(top - *step), -*step)
                              : RunningSum(fp::ToDouble(*step), *step);
    const std::vector<int64_t> counts = CountsUpTo(sources.urliste, sources.urlisteAscending, xs);
    const auto lastTread = static_cast<int64_t>(sources.urliste.size()) - 1;
    for (size_t i = 0; i < xs.size(); ++i) {
        const int64_t count = std::min(counts[i], std::max<int64_t>(lastTread, 0));
        if (count == 0) {
            levels[i] = falling ? top : 0.0;
        } else if (sums.Reaches(count)) {
            levels[i] = sums.At(count - 1);
        }
    }
    return levels;
}

// The theoretical distribution function at x as its curve draws it: the
// line from the origin through the law's points, which end within one
// sampling step of xmax, and end there. Below 0, or beyond xmax, there is no
// curve.
std::optional<double> DistributionAt(const std::vector<DistributionPoint>& points, double xmax,
                                     double x) {
    if (!(x >= 0) || points.empty()) return std::nullopt;
    DistributionPoint before{0, 0};
    for (const DistributionPoint& point : points) {
        if (x <= point.F) {
            const Extended share = fp::Div(static_cast<Extended>(x) - before.F,
                                           static_cast<Extended>(point.F) - before.F);
            return fp::ToDouble(before.A + share * (static_cast<Extended>(point.A) - before.A));
        }
        before = point;
    }
    if (x <= xmax) return before.A;
    return std::nullopt;
}

PlotTable TickTable(const DrawnPlot& drawn, const PlotSources& sources, const Texts& texts) {
    PlotTable table;
    table.caption = "Werte an den Teilstrichen der x-Achse";
    table.columns = {
        "x", sources.view == PlotView::f1f2 ? "1-Summenhäufigkeit" : "empir. Summenhäufigkeit",
        "theor. Verteilung"};
    const std::vector<std::optional<double>> empirical = EmpiricalLevels(sources, drawn.xTickRows);
    for (size_t i = 0; i < drawn.xTickRows.size(); ++i) {
        const double x = drawn.xTickRows[i];
        table.rows.push_back(
            {texts.Number(x), texts.Number(empirical[i]),
             texts.Number(DistributionAt(sources.distribution, drawn.range.xmax, x))});
    }
    return table;
}

std::string TickTableSentence(const DrawnPlot& drawn) {
    if (drawn.xTickCount == 0) return "Die x-Achse hat keine Teilstriche.";
    if (drawn.xTickStep == 1) {
        return "Die Tabelle nennt die Werte an " +
               Count(drawn.xTickCount, "Teilstrich", "Teilstrichen") + " der x-Achse.";
    }
    return "Die Tabelle nennt die Werte an jedem " + std::to_string(drawn.xTickStep) + ". der " +
           std::to_string(drawn.xTickCount) + " Teilstriche der x-Achse.";
}

// ---- The histogram: the classes that hold values ---------------------------

// Each class as the bars and the polygon place it: its bounds b - w and b,
// its midpoint b - w/2, its frequency and the bar's height f / w; beside
// them the law's density at the midpoint.
PlotTable ClassTable(const ClassFrequencies& classes, const Texts& texts) {
    PlotTable table;
    table.caption = "Klassen mit Werten";
    table.columns = {"Klasse", "Klassenmitte", "rel. Häufigkeit", "empir. Dichte", "theor. Dichte"};
    const std::vector<CountedClass>& counted = classes.counted;
    if (counted.empty()) return table;
    const double w = classes.classWidth;
    RunningSum bounds = ClassBounds(w);
    bounds.Require(int64_t{counted.back().index} + 1);
    const int64_t step = PlotTableStep(static_cast<int64_t>(counted.size()));
    for (size_t i = 0; i < counted.size(); i += static_cast<size_t>(step)) {
        const double bound = bounds.At(counted[i].index);
        const double left = fp::ToDouble(static_cast<Extended>(bound) - w);
        const double midpoint = fp::ToDouble(static_cast<Extended>(bound) - Extended{0.5} * w);
        const double freq = counted[i].freq;
        table.rows.push_back({texts.Number(left) + " bis unter " + texts.Number(bound),
                              texts.Number(midpoint), texts.Number(freq),
                              texts.Number(fp::ToDouble(fp::Div(freq, w))),
                              texts.Number(fp::ToDouble(Chi5Density(midpoint)))});
    }
    return table;
}

std::string ClassCountSentence(const ClassFrequencies& classes, const Texts& texts) {
    return "Klassenbreite " + texts.Number(classes.classWidth) + ", " +
           Count(classes.classCount, "Klasse", "Klassen") + ", davon " +
           std::to_string(classes.counted.size()) + " mit Werten.";
}

// With a space before it, or nothing where no class holds a value.
std::string ClassTableSentence(const ClassFrequencies& classes) {
    const auto counted = static_cast<int64_t>(classes.counted.size());
    if (counted == 0) return "";
    const int64_t step = PlotTableStep(counted);
    if (step == 1) return " Die Tabelle nennt " + Count(counted, "Klasse", "Klassen") + ".";
    return " Die Tabelle nennt jede " + std::to_string(step) + ". der " + std::to_string(counted) +
           " Klassen.";
}

}  // namespace

int64_t PlotTableStep(int64_t count) {
    if (count <= kMaxPlotTableRows) return 1;
    return (count - 1) / kMaxPlotTableRows + 1;
}

void PlotRecorder::XTicksDrawn(int64_t count, const std::function<double(int64_t)>& valueOf) {
    drawn.xTickCount = count;
    drawn.xTickStep = PlotTableStep(count);
    drawn.xTickRows.clear();
    for (int64_t k = 0; k < count; k += drawn.xTickStep) drawn.xTickRows.push_back(valueOf(k));
}

std::string PlotViewName(PlotView view) {
    switch (view) {
        case PlotView::histogram:
            return "Histogramm";
        case PlotView::f1f2:
            return "F1=F2";
        default:
            return "Summenhäufigkeit";
    }
}

PlotDescription DescribeCompletePlot(const DrawnPlot& drawn, const PlotSources& sources) {
    const Texts texts(sources.decimalSeparator);
    const PlotRange& range = drawn.range;
    PlotDescription described;
    described.name = PlotViewName(sources.view);
    std::string& text = described.description;
    text = "x-Achse von " + texts.Number(range.xmin) + " bis " + texts.Number(range.xmax) +
           ", y-Achse von " + texts.Number(range.ymin) + " bis " + texts.Number(range.ymax) + ".";
    const bool histogram = sources.view == PlotView::histogram && sources.classes != nullptr;
    if (histogram) text += " " + ClassCountSentence(*sources.classes, texts);
    text += drawn.curveLabels.empty() ? " Keine Kurve."
                                      : " " + Sentence("Kurven: " + Joined(drawn.curveLabels));
    if (histogram) {
        text += ClassTableSentence(*sources.classes);
        described.table = ClassTable(*sources.classes, texts);
    } else if (sources.view != PlotView::histogram) {
        text += " " + TickTableSentence(drawn);
        described.table = TickTable(drawn, sources, texts);
    }
    text += std::string(" ") + kPlotKeysText;
    return described;
}

PlotDescription DescribeIncompletePlot(PlotView view, const std::string& message) {
    return {PlotViewName(view),
            "Das Bild ist unvollständig, das Zeichnen brach ab: " + ReportText(message) + " " +
                kPlotKeysText,
            {}};
}

PlotDescription DescribeMissingPlot(PlotView view) {
    return {PlotViewName(view), "Kein Bild: Das Fenster ist zu niedrig.", {}};
}
