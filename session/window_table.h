#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "eval/mean_and_spread.h"
#include "session/page.h"
#include "session/session.h"
#include "session/session_view.h"

// The window as both faces build it, written down once: the menu bar with
// its menus and items, the members of each control group, the three sets of
// menu items that change state together, and the controls the session's
// texts go to. Everything is addressed by its component name, which each
// face gives the widget or element it makes for it. The settings' fields and
// check boxes are in settings_fields.h.

// A command of a menu item that the session carries out.
using SessionCommand = void (Session::*)(SessionView&);

// What a menu-bar entry or menu item is, and what choosing it does.
enum class MenuItemKind {
    menu,          // a menu of the bar; choosing it opens its items
    session,       // runs its session command
    print,         // the face prints the plot picture itself
    printerSetup,  // the face sets the printer up itself
    readout,       // does nothing; its caption shows a value of the pointer
};

struct MenuItemRow {
    const char* name;  // the component name
    const char* caption;
    const char* menu;  // the component name of its menu; nullptr: an entry of the bar itself
    bool enabledAtStart;
    bool visibleAtStart;
    MenuItemKind kind;
    SessionCommand command = nullptr;  // for MenuItemKind::session
};

// The menu bar in its order, each menu followed by its items in theirs. A
// new item is a new row here (and, for a new command, the command in
// Session): both faces build their menus from these rows.
// Captions carry no accelerator letters and no item has a shortcut key.
inline constexpr auto kMenuItems = std::to_array<MenuItemRow>({
    {"Datei1", "Datei", nullptr, true, true, MenuItemKind::menu},
    {"Simulieren", "Simulieren", "Datei1", true, true, MenuItemKind::session,
     &Session::SimulierenClick},
    {"Drucken1", "Drucken", "Datei1", false, true, MenuItemKind::print},
    {"druckeinr", "Druckereinrichten", "Datei1", false, true, MenuItemKind::printerSetup},
    {"speicher1", "Speichern", "Datei1", false, true, MenuItemKind::session,
     &Session::speicher1Click},
    {"saveas", "Speichern unter", "Datei1", false, true, MenuItemKind::session,
     &Session::saveasClick},
    {"beenden1", "Beenden", "Datei1", true, true, MenuItemKind::session, &Session::beenden1Click},

    {"Graphik1", "Auswertung", nullptr, true, true, MenuItemKind::menu},
    {"fenster", "Einstellung", "Graphik1", true, true, MenuItemKind::session,
     &Session::fensterClick},
    {"Summenheufigkeit", "Summenhäufigkeit", "Graphik1", false, true, MenuItemKind::session,
     &Session::SummenheufigkeitClick},
    {"Histogramm", "Histogramm", "Graphik1", false, true, MenuItemKind::session,
     &Session::HistogrammClick},
    {"mittestreu", "m und s", "Graphik1", false, true, MenuItemKind::session,
     &Session::mittestreuClick},
    {"fehler1", "F1=F2", "Graphik1", false, true, MenuItemKind::session, &Session::fehler1Click},

    {"zoom", "Zoom", nullptr, true, false, MenuItemKind::menu},
    {"In1", "In", "zoom", true, true, MenuItemKind::session, &Session::In1Click},
    {"Out1", "Out", "zoom", true, true, MenuItemKind::session, &Session::Out1Click},
    {"BOX1", "Box", "zoom", true, true, MenuItemKind::session, &Session::BOX1Click},
    {"Default1", "Default", "zoom", true, true, MenuItemKind::session, &Session::Default1Click},

    {"INFOs1", "Info", nullptr, true, true, MenuItemKind::menu},
    {"verursacher1", "Urheber", "INFOs1", true, true, MenuItemKind::session,
     &Session::verursacher1Click},
    {"Statistik1", "Statistik", "INFOs1", false, true, MenuItemKind::session,
     &Session::Statistik1Click},
    {"Help1", "Help", "INFOs1", true, true, MenuItemKind::session, &Session::Help1Click},

    // "x" and "y" show the pointer's data coordinates in their captions.
    {"xxx", "x", nullptr, true, false, MenuItemKind::readout},
    {"yyy", "y", nullptr, true, false, MenuItemKind::readout},
});

// The sets of menu items that change state together: the output items are
// enabled and disabled together, the plot menu items shown and hidden
// together, and the evaluation items are enabled by the first completed run.
inline constexpr std::array<const char*, 4> kOutputItems = {"Drucken1", "druckeinr", "speicher1",
                                                            "saveas"};
inline constexpr std::array<const char*, 3> kPlotMenuItems = {"zoom", "xxx", "yyy"};
inline constexpr std::array<const char*, 5> kEvaluationItems = {
    "Summenheufigkeit", "Histogramm", "mittestreu", "fehler1", "Statistik1"};

struct GroupMemberRow {
    ControlGroup group;
    const char* name;  // the control's component name
};

// Every control of the window and its group, group by group in the order of
// ControlGroup. The members of a group show and hide together; the first
// takes the focus when the group has no tab stop.
inline constexpr auto kGroupMembers = std::to_array<GroupMemberRow>({
    {ControlGroup::runPanel, "Label2"},
    {ControlGroup::runPanel, "Label3"},
    {ControlGroup::runPanel, "Edit2"},
    {ControlGroup::runPanel, "Edit3"},
    {ControlGroup::runPanel, "CheckBox1"},
    {ControlGroup::runPanel, "Button1"},
    {ControlGroup::settingsPanel, "Label1"},
    {ControlGroup::settingsPanel, "Label4"},
    {ControlGroup::settingsPanel, "Label5"},
    {ControlGroup::settingsPanel, "Label6"},
    {ControlGroup::settingsPanel, "Label7"},
    {ControlGroup::settingsPanel, "Label17"},
    {ControlGroup::settingsPanel, "Label18"},
    {ControlGroup::settingsPanel, "Edit1"},
    {ControlGroup::settingsPanel, "Edit4"},
    {ControlGroup::settingsPanel, "Edit5"},
    {ControlGroup::settingsPanel, "Edit6"},
    {ControlGroup::settingsPanel, "Edit7"},
    {ControlGroup::settingsPanel, "Edit12"},
    {ControlGroup::settingsPanel, "Edit13"},
    {ControlGroup::settingsPanel, "GroupBox3"},
    {ControlGroup::settingsPanel, "GroupBox4"},
    {ControlGroup::meanSpreadPanel, "GroupBox1"},
    {ControlGroup::meanSpreadPanel, "GroupBox2"},
    {ControlGroup::runTimeLabels, "Label14"},
    {ControlGroup::runTimeLabels, "Label15"},
    {ControlGroup::runTimeLabels, "Label16"},
    {ControlGroup::plotSurface, "Image1"},
    {ControlGroup::plotSurface, "PaintBox1"},
    {ControlGroup::textPage, "Memo1"},
});

// The controls the session writes to.
//
// The value fields of the mean-and-spread panel, by MeanField.
inline constexpr std::array<const char*, 4> kMeanFields = {"Edit8", "Edit10", "Edit9", "Edit11"};
// The run-time labels: the throws, the sort, the whole run.
inline constexpr std::array<const char*, 3> kRunTimeLabels = {"Label14", "Label15", "Label16"};
// The menu-bar entries whose captions show the pointer's x and y.
inline constexpr std::array<const char*, 2> kReadoutItems = {"xxx", "yyy"};
// The plot surface: the picture, and over it the paint box, which takes the
// mouse and the keys and carries the marks, the keyboard's pointer and the
// picture's description.
inline constexpr const char* kPlotPicture = "Image1";
inline constexpr const char* kPlotPaintBox = "PaintBox1";
// The text page.
inline constexpr const char* kTextPage = "Memo1";

// The row of the menu-bar entry or menu item with that component name;
// nullptr when there is none.
constexpr const MenuItemRow* FindMenuItem(std::string_view name) {
    for (const MenuItemRow& row : kMenuItems) {
        if (name == row.name) return &row;
    }
    return nullptr;
}

constexpr std::size_t IndexOf(const MenuItemRow& row) {
    return static_cast<std::size_t>(&row - kMenuItems.data());
}

// The session command of the item with that component name; nullptr when no
// item has it or the item's command is not the session's.
constexpr SessionCommand FindSessionCommand(std::string_view name) {
    const MenuItemRow* row = FindMenuItem(name);
    return row && row->kind == MenuItemKind::session ? row->command : nullptr;
}

// The component name of the field that shows `field`.
constexpr const char* MeanFieldName(MeanField field) {
    return kMeanFields[static_cast<std::size_t>(field)];
}
