/*
 * Looks a key name up in a small fixed table, where two names may share one plot key.
 */
#include "session/plot_keyboard.h"

#include <array>
#include <utility>

std::optional<PlotKey> PlotKeyOf(std::string_view name) {
    // The size must match the rows: a spare element would map an empty name to PlotKey::left.
    static constexpr std::array<std::pair<std::string_view, PlotKey>, 7> kKeys = {{
        {"ArrowLeft", PlotKey::left},
        {"ArrowRight", PlotKey::right},
        {"ArrowUp", PlotKey::up},
        {"ArrowDown", PlotKey::down},
        {"Enter", PlotKey::press},
        {" ", PlotKey::press},
        {"Escape", PlotKey::leave},
    }};
    for (const auto& [keyName, key] : kKeys) {
        // The comparison is exact, so "enter" finds nothing.
        if (name == keyName) return key;
    }
    return std::nullopt;
}
