#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "eval/chi5_curves.h"
#include "eval/class_frequencies.h"
#include "platform/canvas.h"
#include "plot/plot_transform.h"
#include "sim/urliste.h"

class PlotObserver;

// The three plot views.
enum class PlotView { cumulative, histogram, f1f2 };

// The texts of the settings a redraw reads. They are parsed where the drawing
// needs them, never cached between redraws.
struct PlotFieldTexts {
    std::string xmin;
    std::string xmax;
    std::string ymin;
    std::string ymax;
    std::string xstep;        // between x-axis ticks
    std::string ystep;        // between y-axis ticks
    std::string experiments;  // n, for the step height 1/n of the cumulative curves
};

// Which curves of the cumulative and the histogram view are drawn.
struct CurveSwitches {
    bool stepCurve = false;         // "Treppenkurve"
    bool theoDistribution = false;  // "theo. Verteilung"
    bool sumPolygon = false;        // "Summenpolygon"
    bool histogram = false;         // "Histogramm"
    bool density = false;           // "theo. Dichte"
    bool freqPolygon = false;       // "Häufigkeitspolygon"
};

struct PlotRequest {
    PlotView view = PlotView::cumulative;
    int32_t width = 0;  // picture size
    int32_t height = 0;
    PlotFieldTexts fields;
    CurveSwitches switches;
    UrlisteValues urliste;
    // Whether the values ascend, as after a run: the curves then find where
    // their steps fall by bisection instead of reading every value.
    bool urlisteAscending = false;
    const ClassFrequencies* classes = nullptr;  // histogram view only
    // The law's curves kept from earlier redraws; each redraw samples them
    // afresh without it.
    Chi5Curves* theory = nullptr;
    char decimalSeparator = ',';
    Color labelColor = colors::kBlack;  // tick labels: the system's window-text colour
    // Told what the redraw draws, where someone asks (plot_observer.h).
    PlotObserver* observer = nullptr;
};

// Draws a plot on a fresh white picture of the request's size: parses the
// ranges, computes `transform` (field by field, so a failure leaves what was
// computed), calls `repaintNow` (the immediate repaint of the blank picture),
// draws the axes, the ticks and their labels, then the curves of the view.
// Errors are raised as KubelnError and stop the drawing where they occur.
// A request of width or height below 1 leaves no picture to draw on: DrawPlot
// then returns at once, reading no field and leaving `transform` and the
// canvas untouched, without calling `repaintNow`.
void DrawPlot(Canvas& canvas, const PlotRequest& request, PlotTransform& transform,
              const std::function<void()>& repaintNow);
