// The parts of the page that the window's table gives, written out when the
// site is put together (make_site.cmake), so that the page shows its menu
// bar at once, before the module runs, and yet holds nothing of the window
// of its own:
//
//   kubeln_page_parts menus   the menu bar's markup: the menus with their
//                             items, then the bar's own items ("x", "y")
//   kubeln_page_parts table   the control groups and the item sets, as a
//                             JSON block (#WindowTable) for the page's view

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "session/window_table.h"

namespace {

std::string Escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// What the page carries out itself, by the item's data-command; the
// session's items have none.
const char* PageCommandOf(MenuItemKind kind) {
    switch (kind) {
        case MenuItemKind::print:
            return "print";
        case MenuItemKind::printerSetup:
            return "printerSetup";
        default:
            return nullptr;
    }
}

std::string States(const MenuItemRow& row) {
    std::string states;
    if (!row.enabledAtStart) states += " disabled";
    if (!row.visibleAtStart) states += " hidden";
    return states;
}

std::string MenuBar() {
    std::string nav = "<nav id=\"MainMenu1\" class=\"menubar\" role=\"menubar\">\n";
    std::string bar;
    bool menuOpen = false;
    const auto endMenu = [&] {
        if (menuOpen) nav += "    </div>\n  </div>\n";
        menuOpen = false;
    };
    for (const MenuItemRow& row : kMenuItems) {
        const std::string id = "id=\"" + Escaped(row.name) + "\"";
        const std::string caption = Escaped(row.caption);
        if (row.kind == MenuItemKind::menu) {
            endMenu();
            nav += std::string("  <div class=\"menu\"") + (row.visibleAtStart ? "" : " hidden") +
                   ">\n    <button type=\"button\" " + id +
                   " class=\"menu-title\" role=\"menuitem\" aria-haspopup=\"menu\"" +
                   (row.enabledAtStart ? "" : " disabled") + ">" + caption +
                   "</button>\n    <div class=\"menu-items\" role=\"menu\" hidden>\n";
            menuOpen = true;
        } else if (row.menu != nullptr) {
            const char* pageCommand = PageCommandOf(row.kind);
            nav += "      <button type=\"button\" " + id + " role=\"menuitem\"" +
                   (pageCommand ? std::string(" data-command=\"") + pageCommand + "\"" : "") +
                   States(row) + ">" + caption + "</button>\n";
        } else {
            endMenu();
            // The bar's own items show a value; they are no menu items.
            bar += "<output " + id + " class=\"readout\" aria-live=\"off\"" +
                   (row.visibleAtStart ? "" : " hidden") + ">" + caption + "</output>\n";
        }
    }
    endMenu();
    return nav + "</nav>\n" + bar;
}

template <class Names>
std::string JsonList(const Names& names) {
    std::string out = "[";
    for (const char* name : names) {
        out += std::string(out.size() > 1 ? "," : "") + "\"" + name + "\"";
    }
    return out + "]";
}

// The groups in the order of ControlGroup, by which the module names them.
std::string Table() {
    std::string groups = "[";
    for (std::size_t group = 0; group < kControlGroupCount; ++group) {
        std::vector<const char*> members;
        for (const GroupMemberRow& row : kGroupMembers) {
            if (static_cast<std::size_t>(row.group) == group) members.push_back(row.name);
        }
        groups += std::string(group ? "," : "") + JsonList(members);
    }
    return "<script type=\"application/json\" id=\"WindowTable\">{\"groups\":" + groups +
           "],\"outputItems\":" + JsonList(kOutputItems) +
           ",\"plotMenuItems\":" + JsonList(kPlotMenuItems) +
           ",\"evaluationItems\":" + JsonList(kEvaluationItems) + "}</script>\n";
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view part = argc == 2 ? argv[1] : "";
    std::string text;
    if (part == "menus") {
        text = MenuBar();
    } else if (part == "table") {
        text = Table();
    } else {
        std::fputs("usage: kubeln_page_parts menus|table\n", stderr);
        return 2;
    }
    std::fputs(text.c_str(), stdout);
    return 0;
}
