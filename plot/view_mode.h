#pragma once

// What the window shows; exactly one value at a time.
enum class ViewMode { vmNone, vmCumulative, vmHistogram, vmF1F2, vmAuthor, vmHelp };

inline bool IsPlotView(ViewMode mode) {
    return mode == ViewMode::vmCumulative || mode == ViewMode::vmHistogram ||
           mode == ViewMode::vmF1F2;
}

inline bool IsTextView(ViewMode mode) {
    return mode == ViewMode::vmAuthor || mode == ViewMode::vmHelp;
}
