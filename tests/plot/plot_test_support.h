#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "plot/plot_stage.h"
#include "recording_canvas.h"
#include "tests/support/settings_map.h"

// The window's start settings on a picture of 800 x 560 in the given view.
inline PlotRequest DefaultRequest(PlotView view) {
    const SettingsMap start;
    PlotRequest request;
    request.view = view;
    request.width = 800;
    request.height = 560;
    request.fields = PlotFieldTextsOf(start);
    request.switches = CurveSwitchesOf(start);
    return request;
}

// A request that draws the frame only: a plot view with every curve off.
inline PlotRequest FrameOnlyRequest() {
    PlotRequest request = DefaultRequest(PlotView::cumulative);
    request.switches = {false, false, false, false, false, false};
    return request;
}

// Draws the request on a recording canvas and returns the calls.
inline std::vector<std::string> Record(const PlotRequest& request,
                                       PlotTransform* transform = nullptr) {
    RecordingCanvas canvas;
    PlotTransform local;
    DrawPlot(canvas, request, transform != nullptr ? *transform : local, [] {});
    return canvas.calls;
}

// The calls of the curve stages: all after the frame's second "FontSize 3".
inline std::vector<std::string> CurveCalls(const std::vector<std::string>& calls) {
    auto it = std::find(calls.begin(), calls.end(), "FontSize 3");
    if (it != calls.end()) it = std::find(it + 1, calls.end(), "FontSize 3");
    return it == calls.end() ? std::vector<std::string>{}
                             : std::vector<std::string>(it + 1, calls.end());
}

// The calls that start with `prefix`.
inline std::vector<std::string> Starting(const std::vector<std::string>& calls,
                                         const std::string& prefix) {
    std::vector<std::string> found;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(found),
                 [&](const std::string& call) { return call.rfind(prefix, 0) == 0; });
    return found;
}
