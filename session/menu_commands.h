#pragma once

#include <array>
#include <string_view>

#include "session/session.h"
#include "session/session_view.h"

// The menu items whose click is a session command and nothing more, by the
// item's component name, for the faces that address items by name.
using MenuCommand = void (Session::*)(SessionView&);

struct NamedMenuCommand {
    const char* name;  // the menu item's component name
    MenuCommand command;
};

inline constexpr std::array<NamedMenuCommand, 16> kMenuCommands = {{
    {"Simulieren", &Session::SimulierenClick},
    {"speicher1", &Session::speicher1Click},
    {"saveas", &Session::saveasClick},
    {"beenden1", &Session::beenden1Click},
    {"fenster", &Session::fensterClick},
    {"Summenheufigkeit", &Session::SummenheufigkeitClick},
    {"Histogramm", &Session::HistogrammClick},
    {"mittestreu", &Session::mittestreuClick},
    {"fehler1", &Session::fehler1Click},
    {"verursacher1", &Session::verursacher1Click},
    {"Statistik1", &Session::Statistik1Click},
    {"Help1", &Session::Help1Click},
    {"In1", &Session::In1Click},
    {"Out1", &Session::Out1Click},
    {"BOX1", &Session::BOX1Click},
    {"Default1", &Session::Default1Click},
}};

// The command of the item with that component name; nullptr when no item
// has it.
inline MenuCommand FindMenuCommand(std::string_view name) {
    for (const NamedMenuCommand& entry : kMenuCommands) {
        if (name == entry.name) return entry.command;
    }
    return nullptr;
}
