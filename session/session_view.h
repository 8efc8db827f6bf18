#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "eval/mean_and_spread.h"
#include "platform/canvas.h"
#include "plot/zoom_readout.h"
#include "session/page.h"
#include "session/plot_description.h"
#include "session/settings_fields.h"

// A size in pixels.
struct WindowSize {
    int32_t width = 0;
    int32_t height = 0;
};

// The window as the session sees it. The session applies the program's rules
// and tells the window what to show, step by step in the order the rules
// give; the window carries out each call on its widgets at once, so that
// whatever a command did before an error is on screen when the error is
// reported. Tests implement it without a display.
class SessionView : public SettingsFields {
  public:
    // The page: one control group, the output items, the plot menu items
    // "Zoom", "x" and "y", and the evaluation items.
    virtual void ShowGroup(ControlGroup group, bool visible) = 0;
    virtual void EnableOutputItems(bool enabled) = 0;
    virtual void ShowPlotMenuItems(bool visible) = 0;
    virtual void EnableEvaluationItems() = 0;

    // The texts commands write: one value field of the mean-and-spread panel,
    // the three run-time labels, the captions of "x" and "y".
    virtual void ShowMeanValue(MeanField field, const std::string& text) = 0;
    virtual void ShowRunTimes(const std::array<std::string, 3>& texts) = 0;
    virtual void ShowReadout(const ZoomReadout& readout) = 0;

    // The window's outer size: frame, title bar and menu bar included.
    virtual WindowSize OuterSize() const = 0;
    // The colour of the window's text, which the tick labels take.
    virtual Color WindowTextColor() const = 0;

    // Puts a new white picture of the size on the plot surface, sizes the
    // surface to it and takes every mark off; then, unless the picture has no
    // pixel, calls `draw` on it. The screen follows what `draw` drew, also
    // when it stops on an error.
    virtual void DrawOnNewPicture(int32_t width, int32_t height,
                                  const std::function<void(Canvas&)>& draw) = 0;
    // Shows the picture on screen at once, without marks.
    virtual void RepaintPlotNow() = 0;
    // The height of the picture on the plot surface; pointer positions are
    // taken against it.
    virtual int32_t PictureHeight() const = 0;
    // Draws marks over the picture, on screen only.
    virtual void DrawMarks(const std::function<void(Canvas&)>& draw) = 0;
    // The picture in words and numbers: its name, description and table,
    // given once the drawing has ended, to its end or on an error. They
    // belong to the plot surface and show and hide with it.
    virtual void ShowPlotDescription(const PlotDescription& description) = 0;
    // The keyboard's pointer over the picture at a pixel of the plot
    // surface, on screen only as the marks are but not one of them: no new
    // picture or mark takes it off. None: out of sight.
    virtual void ShowKeyboardPointer(std::optional<Point> at) = 0;

    // The keyboard's focus to where the user works next on the page of the
    // group: its first control in the window's tab order, the plot surface,
    // the text page; a group without a tab stop takes it on its first
    // member, for a screen reader to read.
    virtual void FocusGroup(ControlGroup group) = 0;

    // The text page: its size, and its text rebuilt from scratch.
    virtual void SetTextPageSize(WindowSize size) = 0;
    virtual void FillTextPage(TextPage page) = 0;

    // The picture file: the save dialog's chosen path, nothing when the user
    // cancels; writing the picture to a path.
    virtual std::optional<std::string> AskFileName() = 0;
    virtual void WritePicture(const std::string& path) = 0;

    // Closes the window, which ends the program.
    virtual void Close() = 0;
};
