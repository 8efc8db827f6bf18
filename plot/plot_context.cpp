/*
 * Turns an offset counted up from the bottom edge into a row counted down from the top,
 * subtracting in extended precision.
 */
#include "plot/plot_context.h"

#include "platform/checked_math.h"

int32_t RowFromBottom(int32_t height, int32_t offset) {
    return fp::Round(static_cast<Extended>(height) - offset);
}

std::optional<int32_t> RowFromBottomIfInRange(int32_t height, int32_t offset) {
    return fp::RoundIfInRange(static_cast<Extended>(height) - offset);
}
