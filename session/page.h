#pragma once

#include <array>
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

// What the window shows: its groups and the three sets of menu items that
// change state together.
struct PageState {
    std::array<bool, kControlGroupCount> groupVisible{};
    bool outputItemsEnabled = false;      // "Drucken", "Druckereinrichten", "Speichern", ...
    bool plotMenuItemsVisible = false;    // "Zoom", "x" and "y"
    bool evaluationItemsEnabled = false;  // the four evaluations and "Statistik"

    bool Visible(ControlGroup group) const { return groupVisible[static_cast<std::size_t>(group)]; }
};

// The two pages the text page shows.
enum class TextPage { author, help };
