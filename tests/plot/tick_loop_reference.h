#pragma once

// The tick loop as written: one tick after the other, each addition of the
// step on its own. DrawTicks must leave the same pixels and raise the same
// error; this is what it is checked against.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/checked_math.h"
#include "platform/error.h"
#include "platform/messages.h"
#include "platform/number_text.h"
#include "plot/axis_ticks.h"

//
// A step on the subnormals' grid takes 10^12 additions and more before it
// stalls; for such a loop, known to stall past the bound
// (`stallsPastTheBound`), the additions stop at the bound instead.
inline void DrawTicksOneByOne(const AxisTicks& axis, bool stallsPastTheBound = false) {
    struct Tick {
        double v, d;
    };
    // The loop's values first, to know whether it would end: one whose step
    // stops moving v before the end is cut at kMaxTicksPerAxis ticks.
    std::vector<Tick> ticks;
    std::optional<KubelnError> fault;
    bool stalled = false;
    double v = axis.from;
    double d = 0;
    while (v <= axis.to) {
        if (stallsPastTheBound && ticks.size() == static_cast<size_t>(kMaxTicksPerAxis)) {
            stalled = true;
            break;
        }
        ticks.push_back({v, d});
        try {
            const double next = fp::ToDouble(static_cast<Extended>(v) +
                                             StrToFloat(axis.stepText, axis.decimalSeparator));
            d = fp::ToDouble(static_cast<Extended>(d) +
                             StrToFloat(axis.stepText, axis.decimalSeparator));
            if (!(next > v)) {
                stalled = true;
                break;
            }
            v = next;
        } catch (const KubelnError& error) {
            fault = error;
            break;
        }
    }
    if (stalled && ticks.size() > static_cast<size_t>(kMaxTicksPerAxis)) {
        ticks.resize(kMaxTicksPerAxis);
    }
    for (const Tick& tick : ticks) {
        const std::string label = FormatGeneral(tick.v, 4, axis.decimalSeparator);
        const std::optional<TickPlace> place = axis.place(tick.d);
        if (!place) throw KubelnError(msg::kInvalidOperation);
        axis.drawMark(place->mark);
        axis.drawLabel(place->label, label);
    }
    if (fault) throw *fault;
}
