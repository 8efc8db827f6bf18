#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/canvas.h"

// Where one tick of an axis is drawn: its mark (a column of the x axis, a row
// of the y axis) and its label (the label's left column on the x axis, its
// top row on the y axis).
struct TickPlace {
    int32_t mark = 0;
    int32_t label = 0;
};

// The tick loop of one axis: the values v = from, from + step, ... while
// v <= to, with d, the distance from `from`, summed on its own; each tick
// draws its mark, then its label, both in copy mode.
struct AxisTicks {
    double from = 0;
    double to = 0;
    std::string stepText;
    char decimalSeparator = ',';
    // The place of the tick at distance d; none where a pixel of it lies
    // outside the 32-bit range, which is the pixel-range error "Fehler bei
    // Fließkommaoperation" of that tick.
    std::function<std::optional<TickPlace>(double d)> place;
    std::function<void(int32_t mark)> drawMark;
    std::function<void(int32_t label, const std::string& text)> drawLabel;
    // Told, once every tick is drawn without an error, how many ticks there
    // are and the value of each: tick k at valueOf(k), for k < count. Not
    // told when the loop stops on an error; unset, nobody is told.
    using TicksDrawn =
        std::function<void(int64_t count, const std::function<double(int64_t)>& valueOf)>;
    TicksDrawn ticksDrawn = {};
};

// A tick loop can be moved along by a step too small to do so.
inline constexpr int kMaxTicksPerAxis = 20'000;

// Draws the ticks of the loop: every tick v, from `from` on while v <= to,
// labelled with v in 4 significant digits, exactly as drawing them one by
// one would leave the picture, errors included and in the same order. The
// step text is parsed after the first tick, so text that is no number fails
// right after it. A step that does not carry v to the end of the axis (zero,
// negative, or one that stops moving v on the way) would draw ticks for
// ever; the loop then ends where v stops growing, after kMaxTicksPerAxis
// ticks at most.
//
// An axis can hold billions of ticks, so they are not drawn one by one.
// Marks and labels are painted in copy mode, so the last one that touches a
// pixel decides its colour: of the marks at one place only the last is
// drawn, and of the labels at one place only those wider than every later
// one, since a later box as wide covers all of an earlier one.
void DrawTicks(Canvas& canvas, const AxisTicks& axis);
