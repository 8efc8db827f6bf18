// The window's table as the faces build the window from it and dispatch
// through it: a menu item's name leads to its session command, and to none
// for the items the faces carry out themselves, the readout and the menus;
// the menus, groups and item sets hold together as the faces read them.

#include <gtest/gtest.h>

#include <set>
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

    EXPECT_EQ(FindSessionCommand("Histogramm"), &Session::HistogrammClick);
    EXPECT_EQ(FindSessionCommand("Default1"), &Session::Default1Click);
    for (const char* name : {"Drucken1", "druckeinr", "xxx", "zoom", "Edit1", "histogramm", ""}) {
        EXPECT_EQ(FindSessionCommand(name), nullptr) << name;
    }
    EXPECT_EQ(FindMenuItem("Button1"), nullptr);
}

// The faces build the bar row by row: each menu, then its items; a session
// command exactly for the session's items; each name once.
TEST(WindowTable, EachItemFollowsItsMenu) {
    std::set<std::string> names;
    const char* menu = nullptr;
    for (const MenuItemRow& row : kMenuItems) {
        EXPECT_TRUE(names.insert(row.name).second) << row.name;
        EXPECT_EQ(row.kind == MenuItemKind::session, row.command != nullptr) << row.name;
        if (row.menu == nullptr) {
            EXPECT_TRUE(row.kind == MenuItemKind::menu || row.kind == MenuItemKind::readout)
                << row.name;
            menu = row.kind == MenuItemKind::menu ? row.name : nullptr;
        } else {
            ASSERT_NE(menu, nullptr) << row.name;
            EXPECT_EQ(std::string(row.menu), menu) << row.name;
            EXPECT_NE(row.kind, MenuItemKind::menu) << row.name;
        }
    }
    // The output and evaluation items are items of menus.
    std::vector<const char*> inMenus(kOutputItems.begin(), kOutputItems.end());
    inMenus.insert(inMenus.end(), kEvaluationItems.begin(), kEvaluationItems.end());
    for (const char* name : inMenus) {
        ASSERT_NE(FindMenuItem(name), nullptr) << name;
        EXPECT_NE(FindMenuItem(name)->menu, nullptr) << name;
    }
    // "Zoom", "x" and "y" are entries of the bar, hidden until a plot shows.
    for (const char* name : kPlotMenuItems) {
        ASSERT_NE(FindMenuItem(name), nullptr) << name;
        EXPECT_EQ(FindMenuItem(name)->menu, nullptr) << name;
        EXPECT_FALSE(FindMenuItem(name)->visibleAtStart) << name;
    }
    for (const char* name : kReadoutItems) {
        ASSERT_NE(FindMenuItem(name), nullptr) << name;
        EXPECT_EQ(FindMenuItem(name)->kind, MenuItemKind::readout) << name;
    }
}

// The faces index the groups by ControlGroup: group after group, none empty,
// each control in one; the session writes to members of the groups it shows.
TEST(WindowTable, GroupsComeInTheirOrderEachControlOnce) {
    std::set<std::string> names;
    std::size_t group = 0;
    for (const GroupMemberRow& row : kGroupMembers) {
        const auto at = static_cast<std::size_t>(row.group);
        EXPECT_TRUE(at == group || (at == group + 1 && &row != kGroupMembers.data())) << row.name;
        group = at;
        EXPECT_TRUE(names.insert(row.name).second) << row.name;
    }
    EXPECT_EQ(group + 1, kControlGroupCount);

    const auto groupOf = [](const char* name) {
        for (const GroupMemberRow& row : kGroupMembers) {
            if (std::string(row.name) == name) return static_cast<int>(row.group);
        }
        return -1;
    };
    for (const char* label : kRunTimeLabels) {
        EXPECT_EQ(groupOf(label), static_cast<int>(ControlGroup::runTimeLabels)) << label;
    }
    EXPECT_EQ(groupOf(kPlotPicture), static_cast<int>(ControlGroup::plotSurface));
    EXPECT_EQ(groupOf(kPlotPaintBox), static_cast<int>(ControlGroup::plotSurface));
    EXPECT_EQ(groupOf(kTextPage), static_cast<int>(ControlGroup::textPage));
}

}  // namespace
