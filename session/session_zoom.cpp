// The zoom commands and the mouse on the plot: the pointer readout in the
// captions of "x" and "y", the zoom about a clicked centre, the box zoom with
// its rubber band, and the way back to the default range.

#include <array>

#include "platform/number_text.h"
#include "plot/zoom_marks.h"
#include "plot/zoom_ranges.h"
#include "plot/zoom_readout.h"
#include "session/session.h"

namespace {

// The settings a zoom rewrites, in the order of RangeField; "Default" puts
// back their start texts in this order too.
constexpr std::array<SettingField, 6> kRangeSettings = {SettingField::xmin,  SettingField::xmax,
                                                        SettingField::ymin,  SettingField::ymax,
                                                        SettingField::xstep, SettingField::ystep};

SettingField SettingOf(RangeField field) { return kRangeSettings[static_cast<std::size_t>(field)]; }

}  // namespace

void Session::In1Click(SessionView& view) { ShowZoomPrompt(view, ZoomAction::zaIn); }

void Session::Out1Click(SessionView& view) { ShowZoomPrompt(view, ZoomAction::zaOut); }

// "new center?" over the plot; the next click zooms about the clicked point.
// The zoom commands leave the focus on the plot, where the click comes next.
void Session::ShowZoomPrompt(SessionView& view, ZoomAction action) {
    view.DrawMarks([this](Canvas& surface) { DrawZoomPrompt(surface, state_.plotTransform); });
    state_.zoom.action = action;
    view.FocusGroup(ControlGroup::plotSurface);
}

void Session::BOX1Click(SessionView& view) {
    state_.zoom.action = ZoomAction::zaBox;
    view.FocusGroup(ControlGroup::plotSurface);
}

// The start texts come back in the user's notation; the zoom state is left
// as it is.
void Session::Default1Click(SessionView& view) {
    for (const SettingField field : kRangeSettings) view.SetText(field, StartText(field));
    FormResize(view);
    view.FocusGroup(ControlGroup::plotSurface);
}

void Session::PaintBox1MouseDown(SessionView& view, Point pointer) {
    ZoomState& zoom = state_.zoom;
    if (zoom.action != ZoomAction::zaBox) return;
    zoom.boxCorner = PixelToData(state_.plotTransform, view.PictureHeight(), pointer);
    zoom.boxDragging = true;
    zoom.lastPointer = pointer;
}

void Session::PaintBox1MouseMove(SessionView& view, Point pointer) {
    ZoomState& zoom = state_.zoom;
    const int32_t height = view.PictureHeight();
    if (zoom.plotShown) {
        view.ShowReadout(PointerReadout(state_.plotTransform, height, pointer, decimalSeparator_));
    }
    if (zoom.boxDragging) {
        view.DrawMarks([&](Canvas& surface) {
            DrawRubberBand(surface, state_.plotTransform, height, zoom.boxCorner, pointer,
                           zoom.lastPointer);
        });
    }
}

void Session::PaintBox1MouseUp(SessionView& view, Point pointer) {
    ZoomState& zoom = state_.zoom;
    const RangeWriter write = [&](RangeField field, double value) {
        view.SetText(SettingOf(field), FieldNumberText(value));
    };
    const int32_t height = view.PictureHeight();
    if (zoom.action == ZoomAction::zaIn || zoom.action == ZoomAction::zaOut) {
        const DataPoint centre = PixelToData(state_.plotTransform, height, pointer);
        const ZoomDirection direction =
            zoom.action == ZoomAction::zaIn ? ZoomDirection::in : ZoomDirection::out;
        CentreZoom(direction, centre,
                   {view.Text(SettingField::xmin), view.Text(SettingField::xmax),
                    view.Text(SettingField::ymin), view.Text(SettingField::ymax)},
                   decimalSeparator_, write);
        zoom.action = ZoomAction::zaNone;
        FormResize(view);
    } else if (zoom.action == ZoomAction::zaBox) {
        const DataPoint end = PixelToData(state_.plotTransform, height, pointer);
        BoxZoom(zoom.boxCorner, end, write);
        zoom.action = ZoomAction::zaNone;
        zoom.boxDragging = false;
        FormResize(view);
    }
}
