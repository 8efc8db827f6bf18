#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "eval/chi5.h"
#include "eval/class_frequencies.h"
#include "plot/plot_frame.h"
#include "plot/plot_observer.h"
#include "plot/plot_stage.h"
#include "sim/urliste.h"

// The plot in words and numbers, for those who cannot see the picture: a
// name, a description of what the picture shows, and a table of the numbers
// it is drawn from. Every face shows the same texts.
struct PlotTable {
    std::string caption;
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;  // each as many cells as columns
};

struct PlotDescription {
    std::string name;         // the view, as its menu item names it
    std::string description;  // what the picture shows, or that it is incomplete
    PlotTable table;          // rows only under a complete picture
};

// A table holds at most this many rows. An axis can carry a hundred thousand
// ticks, and a small class width makes thousands of classes that hold values:
// beyond the bound the table takes every k-th tick or class, the first
// included, k the smallest step that keeps it within the bound, and the
// description says so. A table that long is still one to walk row by row.
inline constexpr int64_t kMaxPlotTableRows = 100;

// The step k of the rows taken from `count` ticks or classes.
int64_t PlotTableStep(int64_t count);

// What a redraw told of its drawing (PlotObserver): the ranges, the x ticks
// the table takes (every k-th of them) and the curve labels, in the order
// drawn.
struct DrawnPlot {
    PlotRange range;
    int64_t xTickCount = 0;
    int64_t xTickStep = 1;
    std::vector<double> xTickRows;
    std::vector<std::string> curveLabels;
};

class PlotRecorder final : public PlotObserver {
  public:
    void RangeParsed(const PlotRange& range) override { drawn.range = range; }
    void XTicksDrawn(int64_t count, const std::function<double(int64_t)>& valueOf) override;
    void CurveLabelDrawn(const std::string& label) override { drawn.curveLabels.push_back(label); }

    DrawnPlot drawn;
};

// What the description of a complete picture is made from besides the
// drawing: the same list, experiment count text, class frequencies and law
// the redraw drew from.
struct PlotSources {
    PlotView view = PlotView::cumulative;
    UrlisteValues urliste;
    bool urlisteAscending = false;
    std::string experiments;                      // the text of "Anzahl der Experimente"
    const ClassFrequencies* classes = nullptr;    // the histogram's
    std::vector<DistributionPoint> distribution;  // the law's points up to xmax, as drawn
    char decimalSeparator = ',';
};

// A picture drawn to its end.
PlotDescription DescribeCompletePlot(const DrawnPlot& drawn, const PlotSources& sources);
// A picture whose drawing stopped on the error `message`: what there is of
// it is not told, only that it is incomplete and why; no table.
PlotDescription DescribeIncompletePlot(PlotView view, const std::string& message);
// A window too low to leave a picture.
PlotDescription DescribeMissingPlot(PlotView view);

// The name of a view.
std::string PlotViewName(PlotView view);
