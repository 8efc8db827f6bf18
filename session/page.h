#pragma once

#include <cstddef>

// The six control groups of the window. The members of a group are always
// shown and hidden together, and every page command shows at most one group.
enum class ControlGroup {
    runPanel,
    settingsPanel,
    meanSpreadPanel,
    runTimeLabels,
    plotSurface,
    textPage,
};
inline constexpr std::size_t kControlGroupCount = 6;

// The two pages the text page shows.
enum class TextPage { author, help };
