#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct PlotRange;

// Told by a redraw what it drew, as it goes, so that the words and numbers
// that stand in for the picture come from the drawing itself rather than from
// a second computation beside it. A redraw that stops on an error has told
// what it drew before the error, and no more.
class PlotObserver {
  public:
    virtual ~PlotObserver() = default;

    // The ends of both ranges, as the frame parsed them.
    virtual void RangeParsed(const PlotRange& range) = 0;
    // The ticks of the x axis, once all of them are drawn: tick k at
    // valueOf(k), for k < count.
    virtual void XTicksDrawn(int64_t count, const std::function<double(int64_t)>& valueOf) = 0;
    // The label of a curve, as its stage draws it at the top edge: every
    // curve stage draws its label and no other text.
    virtual void CurveLabelDrawn(const std::string& label) = 0;
};
