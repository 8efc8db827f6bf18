// The keyboard on the plot surface: a pointer of its own that the arrows
// move, and presses that click where it is. Both go through the mouse
// handlers, so the keyboard reads out and zooms exactly as the mouse does.

#include <algorithm>

#include "session/session.h"

// Every new picture puts the pointer at its centre; where it shows, it shows
// there at once, over the new picture.
void Session::PlaceKeyboardPointer(SessionView& view, int32_t width, int32_t height) {
    KeyboardPointer& keyboard = state_.keyboard;
    keyboard.width = width;
    keyboard.height = height;
    keyboard.position = {width / 2, height / 2};
    if (keyboard.shown) ShowKeyboardPointer(view, true);
}

void Session::ShowKeyboardPointer(SessionView& view, bool shown) {
    KeyboardPointer& keyboard = state_.keyboard;
    keyboard.shown = shown;
    const bool somewhere = keyboard.width > 0 && keyboard.height > 0;
    view.ShowKeyboardPointer(shown && somewhere ? std::optional<Point>(keyboard.position)
                                                : std::nullopt);
}

void Session::PlotFocusIn(SessionView& view) { ShowKeyboardPointer(view, true); }

void Session::PlotFocusOut(SessionView& view) { ShowKeyboardPointer(view, false); }

void Session::PlotKeyDown(SessionView& view, PlotKey key, bool shift, bool repeated) {
    KeyboardPointer& keyboard = state_.keyboard;
    if (key == PlotKey::leave) {
        ShowKeyboardPointer(view, false);
        return;
    }
    // A press held down clicks once.
    if (key == PlotKey::press && repeated) return;
    const int32_t step = shift ? kPlotKeyShiftStep : kPlotKeyStep;
    Point& at = keyboard.position;
    if (key == PlotKey::left) at.x -= step;
    if (key == PlotKey::right) at.x += step;
    if (key == PlotKey::up) at.y -= step;
    if (key == PlotKey::down) at.y += step;
    // Without a picture there is nowhere to point.
    const bool somewhere = keyboard.width > 0 && keyboard.height > 0;
    if (somewhere) {
        at = {std::clamp(at.x, 0, keyboard.width - 1), std::clamp(at.y, 0, keyboard.height - 1)};
    }
    ShowKeyboardPointer(view, true);
    if (!somewhere) return;
    if (key == PlotKey::press) {
        PressAtKeyboardPointer(view);
    } else {
        PaintBox1MouseMove(view, at);
    }
}

// A click: the button goes down and up at the pointer. Where going down
// began a box drag, the button stays down until the next press, so that the
// arrows drag the box between the two.
void Session::PressAtKeyboardPointer(SessionView& view) {
    const Point at = state_.keyboard.position;
    if (state_.zoom.boxDragging) {
        PaintBox1MouseUp(view, at);
        return;
    }
    PaintBox1MouseDown(view, at);
    if (state_.zoom.boxDragging) return;
    PaintBox1MouseUp(view, at);
}
