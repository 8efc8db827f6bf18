// The window's table as the faces dispatch through it: a menu item's name
// leads to its session command, and to none for the items the faces carry
// out themselves, the readout and the menus.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/window_table.h"

namespace {

std::vector<std::string> NamesOfKind(MenuItemKind kind) {
    std::vector<std::string> names;
    for (const MenuItemRow& row : kMenuItems) {
        if (row.kind == kind) names.emplace_back(row.name);
    }
    return names;
}

TEST(WindowTable, OnlyTheSessionsItemsNameASessionCommand) {
    EXPECT_EQ(NamesOfKind(MenuItemKind::menu),
              (std::vector<std::string>{"Datei1", "Graphik1", "zoom", "INFOs1"}));
    EXPECT_EQ(NamesOfKind(MenuItemKind::print), std::vector<std::string>{"Drucken1"});
    EXPECT_EQ(NamesOfKind(MenuItemKind::printerSetup), std::vector<std::string>{"druckeinr"});
    EXPECT_EQ(NamesOfKind(MenuItemKind::readout), (std::vector<std::string>{"xxx", "yyy"}));
    EXPECT_EQ(NamesOfKind(MenuItemKind::session).size(), 16u);

    EXPECT_EQ(FindSessionCommand("Histogramm"), &Session::HistogrammClick);
    EXPECT_EQ(FindSessionCommand("Default1"), &Session::Default1Click);
    for (const char* name : {"Drucken1", "druckeinr", "xxx", "zoom", "Edit1", "histogramm", ""}) {
        EXPECT_EQ(FindSessionCommand(name), nullptr) << name;
    }
    EXPECT_EQ(FindMenuItem("Button1"), nullptr);
}

}  // namespace
