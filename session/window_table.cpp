/*
 * Checks the window's constexpr tables through static_assert, so a row that breaks a rule stops
 * the build and costs nothing at run time. The menu checks look names up with FindMenuItem, the
 * group checks with FindMember. Both return the first row of a name, so the uniqueness checks are
 * what make those lookups unambiguous.
 */
#include "session/window_table.h"

// What the faces rely on when they build the window from the tables, checked
// as the tables are compiled.

namespace {

// Compares characters, since equal literals need not share an address. Neither pointer may be
// null, which is why row.menu is tested before it is passed.
constexpr bool Same(const char* a, const char* b) { return std::string_view(a) == b; }

// Each component name once; each item after its menu, with the other items
// of that menu; a session command exactly for the session's items.
constexpr bool MenuTreeIsWhole() {
    const char* currentMenu = nullptr;
    for (std::size_t i = 0; i < kMenuItems.size(); ++i) {
        const MenuItemRow& row = kMenuItems[i];
        for (std::size_t j = 0; j < i; ++j) {
            if (Same(row.name, kMenuItems[j].name)) return false;
        }
        // Fails both ways: for a session row without a command, and for a command on another kind,
        // which FindSessionCommand would ignore.
        if ((row.kind == MenuItemKind::session) != (row.command != nullptr)) return false;
        if (row.menu == nullptr) {
            if (row.kind != MenuItemKind::menu && row.kind != MenuItemKind::readout) return false;
            // A readout closes the open menu, so an item row right after it fails.
            currentMenu = row.kind == MenuItemKind::menu ? row.name : nullptr;
        } else if (currentMenu == nullptr || !Same(row.menu, currentMenu) ||
                   row.kind == MenuItemKind::menu) {
            return false;
        }
    }
    return true;
}
static_assert(MenuTreeIsWhole(), "the menu tree is built row by row");

template <std::size_t N>
constexpr bool AllItemsOfMenus(const std::array<const char*, N>& names) {
    for (const char* name : names) {
        const MenuItemRow* row = FindMenuItem(name);
        if (row == nullptr || row->menu == nullptr) return false;
    }
    return true;
}
static_assert(AllItemsOfMenus(kOutputItems) && AllItemsOfMenus(kEvaluationItems),
              "the output and evaluation items are items of menus");

constexpr bool PlotMenuItemsAreOnTheBar() {
    for (const char* name : kPlotMenuItems) {
        const MenuItemRow* row = FindMenuItem(name);
        if (row == nullptr || row->menu != nullptr || row->visibleAtStart) return false;
    }
    for (const char* name : kReadoutItems) {
        const MenuItemRow* row = FindMenuItem(name);
        if (row == nullptr || row->kind != MenuItemKind::readout) return false;
    }
    return true;
}
static_assert(PlotMenuItemsAreOnTheBar(),
              "the plot menu items are entries of the bar, hidden at start");

constexpr const GroupMemberRow* FindMember(const char* name) {
    for (const GroupMemberRow& row : kGroupMembers) {
        if (Same(row.name, name)) return &row;
    }
    return nullptr;
}

// The groups in the order of ControlGroup, none empty; each control in one.
constexpr bool GroupsAreWhole() {
    std::size_t group = 0;
    for (std::size_t i = 0; i < kGroupMembers.size(); ++i) {
        const auto at = static_cast<std::size_t>(kGroupMembers[i].group);
        // After group 1, a row of group 1 or 2 passes, while 0 or 3 fails.
        if (at != group && at != group + 1) return false;
        // The test above would let the first row start in group 1, since group begins at 0.
        if (i == 0 && at != 0) return false;
        group = at;
        // A repeated name finds its earlier row, whose address differs from this one.
        if (FindMember(kGroupMembers[i].name) != &kGroupMembers[i]) return false;
    }
    // No group can be skipped on the way, so ending at the last one proves each has a member.
    return group + 1 == kControlGroupCount;
}
static_assert(GroupsAreWhole(), "the faces index the groups by ControlGroup");

constexpr bool InGroup(const char* name, ControlGroup group) {
    const GroupMemberRow* row = FindMember(name);
    return row != nullptr && row->group == group;
}
static_assert(InGroup(kRunTimeLabels[0], ControlGroup::runTimeLabels) &&
                  InGroup(kRunTimeLabels[1], ControlGroup::runTimeLabels) &&
                  InGroup(kRunTimeLabels[2], ControlGroup::runTimeLabels) &&
                  InGroup(kPlotPicture, ControlGroup::plotSurface) &&
                  InGroup(kPlotPaintBox, ControlGroup::plotSurface) &&
                  InGroup(kTextPage, ControlGroup::textPage),
              "the session writes to members of the groups it shows");

}  // namespace
