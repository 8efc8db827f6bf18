#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/canvas.h"

// The keyboard on the plot surface works it as the mouse does: the arrows
// move a pointer of its own over the picture, as a mouse move does, and a
// press is a click there. The keys drive the mouse handlers and nothing
// else, so they can do what the mouse can and no more.
enum class PlotKey {
    left,
    right,
    up,
    down,
    // Enter or Space: a click at the pointer. Under an armed box it is half
    // a click: the first press begins the box there (a button pressed),
    // the arrows drag it, the second press ends it (the button released).
    press,
    // Escape: the pointer goes out of sight until the next key. A box drag
    // that is under way stays so, since nothing but its end stops one.
    leave,
};

// The key the browser names so (KeyboardEvent.key): "ArrowLeft",
// "ArrowRight", "ArrowUp", "ArrowDown", "Enter", " " (Space), "Escape". Any
// other key is none of the plot's and is left to the window.
std::optional<PlotKey> PlotKeyOf(std::string_view name);

// An arrow moves the pointer by one picture pixel, with Shift by ten.
inline constexpr int32_t kPlotKeyStep = 1;
inline constexpr int32_t kPlotKeyShiftStep = 10;

// The keyboard's pointer, in the plot surface's pixels as the mouse's
// positions are. Every new picture puts it at the picture's centre, where an
// "In" or "Out" also puts the point it zoomed about; it stays within the
// picture. It shows from the first key on the plot, or when the keyboard
// brings the focus to the plot, until Escape or until the plot loses the
// focus.
struct KeyboardPointer {
    Point position;
    int32_t width = 0;  // the picture it moves on
    int32_t height = 0;
    bool shown = false;
};

// What the keys do, as the plot's description ends.
inline constexpr const char* kPlotKeysText =
    "Pfeiltasten bewegen den Zeiger um einen Bildpunkt, mit Umschalttaste um zehn; "
    "Eingabe- oder Leertaste klickt an seiner Stelle; Escape blendet ihn aus.";
