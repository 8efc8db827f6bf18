#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "eval/class_frequencies.h"
#include "platform/canvas.h"
#include "plot/plot_transform.h"
#include "plot/view_mode.h"
#include "sim/urliste.h"

// The texts of the fields a redraw reads. They are parsed where the drawing
// needs them, never cached between redraws.
struct PlotFieldTexts {
    std::string xmin = "0";           // Edit1
    std::string xmax = "20";          // Edit4
    std::string ymin = "0";           // Edit6
    std::string ymax = "1";           // Edit7
    std::string xstep = "1";          // Edit5
    std::string ystep = "0,1";        // Edit12
    std::string experiments = "300";  // Edit3
};

// The check boxes of the settings panel.
struct CurveSwitches {
    bool stepCurve = true;         // CheckBox5 "Treppenkurve"
    bool theoDistribution = true;  // CheckBox6 "theo. Verteilung"
    bool sumPolygon = false;       // CheckBox7 "Summenpolygon"
    bool histogram = true;         // CheckBox2 "Histogramm"
    bool density = true;           // CheckBox3 "theo. Dichte"
    bool freqPolygon = true;       // CheckBox4 "Häufigkeitspolygon"
};

struct PlotRequest {
    ViewMode mode = ViewMode::vmNone;  // one of the three plot views
    int32_t width = 0;                 // picture size
    int32_t height = 0;
    PlotFieldTexts fields;
    CurveSwitches switches;
    const UrlisteNode* urliste = nullptr;
    const ClassFrequencies* classes = nullptr;  // histogram view only
    char decimalSeparator = ',';
    Color labelColor = colors::kBlack;  // tick labels: the system's window-text colour
};

// Steps 4 to 14 of a plot redraw on a fresh white picture of the request's
// size: parse the ranges, compute `transform` (field by field, so a failure
// leaves what was computed), call `repaintNow` (the immediate repaint of the
// blank picture), draw axes, ticks and labels, then the curves of the view.
// Errors are raised as KubelnError and stop the drawing where they occur.
// A request of width or height below 1 leaves no picture to draw on: DrawPlot
// then returns at once, reading no field and leaving `transform` and the
// canvas untouched, without calling `repaintNow`.
void DrawPlot(Canvas& canvas, const PlotRequest& request, PlotTransform& transform,
              const std::function<void()>& repaintNow);
