#pragma once

// What the window shows; exactly one value at a time. The three plot views
// draw a plot, the two text views fill the text page, and every page that
// needs no redraw (the panels, the run times, the empty page) is vmNone.
enum class ViewMode { vmNone, vmCumulative, vmHistogram, vmF1F2, vmAuthor, vmHelp };

inline bool IsPlotView(ViewMode mode) {
    return mode == ViewMode::vmCumulative || mode == ViewMode::vmHistogram ||
           mode == ViewMode::vmF1F2;
}

inline bool IsTextView(ViewMode mode) {
    return mode == ViewMode::vmAuthor || mode == ViewMode::vmHelp;
}
