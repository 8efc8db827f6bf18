// The window's controls and menu, at their design positions, with their start
// texts, fonts and looks.

#include <QAction>
#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTextEdit>
#include <initializer_list>
#include <limits>
#include <string_view>

#include "app/form1.h"
#include "app/plot_surface.h"

namespace {

// Arial with a character height of 16 pixels: the font of every control
// without a font of its own.
QFont WindowFont() {
    QFont font(QStringLiteral("Arial"));
    // Pixels rather than points keep the text in step with the controls, whose positions and sizes
    // are fixed in pixels too.
    font.setPixelSize(16);
    return font;
}

// The font of the run button and the run-time labels: MS Sans Serif where it
// is installed, otherwise the system's sans-serif face, 19 pixels high.
QFont SansSerif19() {
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(19);
    return font;
}

const QColor kGreen(0, 128, 0);
const QColor kTeal(0, 128, 128);

// Returns the pointer it was given, with its type, so that a control can be made, named and stored
// in one expression. The object name matters beyond this file's layout: ControlNamed finds
// controls by it and ends the program when one is missing.
template <class Widget>
Widget* Named(Widget* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Labels size themselves to their caption.
QLabel* MakeLabel(QWidget* parent, const char* name, int left, int top, const QString& text) {
    auto* label = Named(new QLabel(text, parent), name);
    // Set before the label is measured, so that the caption is measured as the plain characters it
    // will show.
    label->setTextFormat(Qt::PlainText);
    label->move(left, top);
    label->adjustSize();
    return label;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, QRect geometry, const QString& text) {
    auto* edit = Named(new QLineEdit(text, parent), name);
    // A QLineEdit cuts its text at 32767 characters by default; this lifts the limit, so that a
    // longer typed or pasted text reaches the session whole.
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setGeometry(geometry);
    return edit;
}

// The value fields of the mean-and-spread panel look like text on the
// window's background.
QLineEdit* MakeValueField(QWidget* parent, const char* name, QRect geometry) {
    auto* edit = MakeEdit(parent, name, geometry, QStringLiteral("0"));
    // Read-only stops typing alone: ShowMeanValue can still set the text, and the field still
    // takes the focus, which is why it has a place in the tab order.
    edit->setReadOnly(true);
    edit->setFrame(false);
    QPalette palette = edit->palette();
    // A line edit fills its background with the Base colour. Taking the Button colour from the
    // field's own palette follows the user's colour scheme, where a fixed grey would not.
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    edit->setPalette(palette);
    return edit;
}

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, QRect geometry, const QString& text,
                        bool checked) {
    auto* box = Named(new QCheckBox(text, parent), name);
    box->setGeometry(geometry);
    box->setChecked(checked);
    return box;
}

QGroupBox* MakeGroupBox(QWidget* parent, const char* name, QRect geometry, const QString& title) {
    auto* box = Named(new QGroupBox(title, parent), name);
    box->setGeometry(geometry);
    return box;
}

QLabel* MakeRunTimeLabel(QWidget* parent, const char* name, int top, const QString& text) {
    auto* label = MakeLabel(parent, name, 24, top, text);
    label->setFont(SansSerif19());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kGreen);
    label->setPalette(palette);
    // MakeLabel has measured the caption in the inherited font. The larger font set since then
    // needs a second measurement, or the text would be cut off.
    label->adjustSize();
    return label;
}

// A menu of the bar: the menu and the bar's entry that opens it both carry
// the component name.
QMenu* AddMenu(QMenuBar* bar, const char* name, const QString& caption) {
    QMenu* menu = Named(bar->addMenu(caption), name);
    // The bar's entry is an action of its own beside the menu. CreateMenu looks up the menu by
    // this shared name and tells the two apart by their type.
    menu->menuAction()->setObjectName(QLatin1String(name));
    return menu;
}

}  // namespace

// Builds the controls in an order that later steps rely on. The client widget becomes the central
// widget first, because ControlNamed searches there. The panels follow, then CollectGroups, which
// needs every named control to exist, and last the start visibility, which walks the collected
// groups.
void TForm1::CreateControls() {
    auto* client = new QWidget(this);
    // Children inherit this font, also those created later, so only controls that differ, such as
    // the run button, set one themselves.
    client->setFont(WindowFont());
    setCentralWidget(client);
    CreateRunPanel(client);
    CreateSettingsPanel(client);
    CreateMeanSpreadPanel(client);
    CreateRunTimeLabels(client);
    CreatePlotSurface(client);
    CreateTextPage(client);
    CollectGroups();
    SetStartVisibilityAndTabOrder();
}

// Each group's members, found by their component names.
void TForm1::CollectGroups() {
    for (const GroupMemberRow& row : kGroupMembers) {
        // Members keep the table's order, and FocusGroup falls back on the first of them. The
        // search also reaches check boxes nested in a group box; a row that names no built control
        // ends the program.
        groups_[static_cast<std::size_t>(row.group)].push_back(ControlNamed<QWidget>(row.name));
    }
}

// A settings field with its component name and its start text in the user's
// notation.
QLineEdit* TForm1::MakeSettingEdit(QWidget* parent, SettingField field, QRect geometry) {
    QLineEdit* edit = MakeEdit(parent, RowOf(field).name, geometry,
                               QString::fromStdString(session_.StartText(field)));
    // Text and SetText reach the field through this entry alone. A setting whose field was never
    // made here would leave them a null pointer.
    settingEdits_[IndexOf(field)] = edit;
    return edit;
}

QCheckBox* TForm1::MakeSwitchBox(QWidget* parent, SettingSwitch box, QRect geometry,
                                 const QString& caption) {
    const SettingSwitchRow& row = RowOf(box);
    // The start state comes from the table's row, while the caption comes from the caller. Ticked
    // later reads the box through the entry stored below.
    QCheckBox* checkBox = MakeCheckBox(parent, row.name, geometry, caption, row.startTicked);
    switchBoxes_[IndexOf(box)] = checkBox;
    return checkBox;
}

// Rectangles are left, top, width and height in the client area, which the panels share. They
// overlap: Edit4 of the settings panel at (102, 48) lies inside GroupBox1, which covers x 19 to
// 300 and y 13 to 128. Panels that overlap like this must not be visible together.
void TForm1::CreateRunPanel(QWidget* client) {
    Label2 = MakeLabel(client, "Label2", 8, 67, QStringLiteral("Anzahl der Würfe"));
    Edit2 = MakeSettingEdit(client, SettingField::throws, {183, 63, 45, 26});
    Label3 = MakeLabel(client, "Label3", 6, 111, QStringLiteral("Anzahl der Experimente"));
    Edit3 = MakeSettingEdit(client, SettingField::experiments, {183, 111, 45, 26});
    CheckBox1 = MakeSwitchBox(client, SettingSwitch::idealDie, {292, 96, 129, 26},
                              QStringLiteral("idealer Würfel"));
    Button1 = Named(new QPushButton(QStringLiteral("Kubeln"), client), "Button1");
    Button1->setGeometry(185, 173, 142, 33);
    Button1->setFont(SansSerif19());
    QPalette buttonPalette = Button1->palette();
    // The caption takes the colour of ordinary window text, so it matches the labels even where
    // the colour scheme gives buttons another one.
    buttonPalette.setColor(QPalette::ButtonText, buttonPalette.color(QPalette::WindowText));
    Button1->setPalette(buttonPalette);
}

void TForm1::CreateSettingsPanel(QWidget* client) {
    Label18 = MakeLabel(client, "Label18", 54, 16, QStringLiteral("xmin"));
    Edit1 = MakeSettingEdit(client, SettingField::xmin, {102, 12, 45, 26});
    Label4 = MakeLabel(client, "Label4", 51, 50, QStringLiteral("xmax"));
    Edit4 = MakeSettingEdit(client, SettingField::xmax, {102, 48, 45, 26});
    Label6 = MakeLabel(client, "Label6", 51, 87, QStringLiteral("xscl"));
    Edit5 = MakeSettingEdit(client, SettingField::xstep, {102, 84, 45, 26});
    Label17 = MakeLabel(client, "Label17", 188, 16, QStringLiteral("ymin"));
    Edit6 = MakeSettingEdit(client, SettingField::ymin, {234, 12, 45, 26});
    Label5 = MakeLabel(client, "Label5", 188, 51, QStringLiteral("ymax"));
    Edit7 = MakeSettingEdit(client, SettingField::ymax, {234, 48, 45, 26});
    Label7 = MakeLabel(client, "Label7", 188, 87, QStringLiteral("yscl"));
    // The numbers in the names don't follow the settings: ystep sits in Edit12, since Edit8 to
    // Edit11 belong to the mean-and-spread panel. The SettingField argument, not the name's
    // number, ties a field to its setting.
    Edit12 = MakeSettingEdit(client, SettingField::ystep, {234, 87, 45, 26});
    Label1 = MakeLabel(client, "Label1", 16, 173, QStringLiteral("Klassenbreite"));
    Edit13 = MakeSettingEdit(client, SettingField::classWidth, {123, 171, 52, 26});
    GroupBox4 =
        MakeGroupBox(client, "GroupBox4", {347, 13, 182, 116}, QStringLiteral("Summenhäufigkeit"));
    // The parent is the group box, so the position counts from its corner: (13, 32) in a box at
    // (347, 13) is (360, 45) in the client area. Hiding the box hides its check boxes with it.
    CheckBox5 = MakeSwitchBox(GroupBox4, SettingSwitch::stepCurve, {13, 32, 122, 20},
                              QStringLiteral("Treppenkurve"));
    CheckBox6 = MakeSwitchBox(GroupBox4, SettingSwitch::theoDistribution, {13, 61, 140, 20},
                              QStringLiteral("theo. Verteilung"));
    CheckBox7 = MakeSwitchBox(GroupBox4, SettingSwitch::sumPolygon, {13, 90, 148, 20},
                              QStringLiteral("Summenpolygon"));
    GroupBox3 =
        MakeGroupBox(client, "GroupBox3", {347, 141, 182, 116}, QStringLiteral("Histogramm"));
    CheckBox2 = MakeSwitchBox(GroupBox3, SettingSwitch::histogram, {9, 27, 132, 27},
                              QStringLiteral("Histogramm"));
    CheckBox3 = MakeSwitchBox(GroupBox3, SettingSwitch::density, {9, 55, 124, 27},
                              QStringLiteral("theo. Dichte"));
    CheckBox4 = MakeSwitchBox(GroupBox3, SettingSwitch::freqPolygon, {9, 83, 164, 27},
                              QStringLiteral("Häufigkeitspolygon"));
}

void TForm1::CreateMeanSpreadPanel(QWidget* client) {
    GroupBox1 =
        MakeGroupBox(client, "GroupBox1", {19, 13, 282, 116}, QStringLiteral("Mittelwert:"));
    // The 5 is part of the caption, and the 43 spaces push it towards the column of the value
    // fields. The font is proportional, so a change of font or wording moves the number. Label11
    // does the same with 42 spaces.
    Label8 = MakeLabel(GroupBox1, "Label8", 6, 27,
                       QStringLiteral("theor.") + QString(43, u' ') + QStringLiteral("5"));
    Label9 = MakeLabel(GroupBox1, "Label9", 6, 56, QStringLiteral("empir. aus Urliste "));
    Label10 = MakeLabel(GroupBox1, "Label10", 6, 85, QStringLiteral("empir. aus sek. Häufigkeit"));
    Edit8 = MakeValueField(GroupBox1, "Edit8", {212, 51, 58, 26});
    Edit9 = MakeValueField(GroupBox1, "Edit9", {212, 80, 58, 26});
    GroupBox2 = MakeGroupBox(client, "GroupBox2", {19, 148, 282, 122}, QStringLiteral("Streuung:"));
    Label11 = MakeLabel(GroupBox2, "Label11", 6, 24,
                        QStringLiteral("theor.") + QString(42, u' ') + QStringLiteral("10"));
    Label12 = MakeLabel(GroupBox2, "Label12", 6, 51, QStringLiteral("empir. aus Urliste"));
    Label13 = MakeLabel(GroupBox2, "Label13", 6, 78, QStringLiteral("empir. aus sek. Häufigkeit"));
    Edit10 = MakeValueField(GroupBox2, "Edit10", {221, 48, 58, 26});
    Edit11 = MakeValueField(GroupBox2, "Edit11", {221, 78, 58, 26});
}

// Their design captions are replaced before they show.
void TForm1::CreateRunTimeLabels(QWidget* client) {
    Label14 = MakeRunTimeLabel(client, "Label14", 8, QStringLiteral("hg"));
    Label15 = MakeRunTimeLabel(client, "Label15", 40, QStringLiteral("gfd"));
    Label16 = MakeRunTimeLabel(client, "Label16", 72, QStringLiteral("j"));
}

// PaintBox1 lies over Image1 and takes the mouse.
void TForm1::CreatePlotSurface(QWidget* client) {
    // The picture must exist first, because the paint box takes a reference to it. Siblings
    // created later also lie on top, so swapping the two would put the picture over the paint box.
    Image1 = Named(new PlotImage(client), kPlotPicture);
    // DrawOnNewPicture resizes both widgets but moves neither, so the corners set here, (-1, 1)
    // for the picture and (0, 0) for the paint box, stay.
    Image1->setGeometry(-1, 1, 1, 1);
    PaintBox1 = Named(new PlotPaintBox(*Image1, client), kPlotPaintBox);
    PaintBox1->setGeometry(0, 0, 1, 1);
}

void TForm1::CreateTextPage(QWidget* client) {
    Memo1 = Named(new QTextEdit(client), kTextPage);
    Memo1->setGeometry(0, 0, 65, 49);
    Memo1->setPlainText(QStringLiteral("Memo\n1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setLineWrapMode(QTextEdit::WidgetWidth);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Leaves the page out of the tab order, though a click or FocusGroup can still give it the
    // focus.
    Memo1->setFocusPolicy(Qt::ClickFocus);
    // The viewport, not the text edit around it, lies under the mouse and has the text cursor, so
    // the arrow is set there.
    Memo1->viewport()->setCursor(Qt::ArrowCursor);
    QPalette memoPalette = Memo1->palette();
    memoPalette.setColor(QPalette::Text, kTeal);
    memoPalette.setColor(QPalette::Base, memoPalette.color(QPalette::Button));
    Memo1->setPalette(memoPalette);
}

void TForm1::SetStartVisibilityAndTabOrder() {
    // At start only Image1 shows, 1 x 1 and empty.
    for (const auto& members : groups_) {
        // Each member is hidden explicitly, since a child never hidden would appear together with
        // the window. A control that belongs to no group would do just that.
        for (QWidget* member : members) member->setVisible(member == Image1);
    }

    // Tab order: run panel, mean-and-spread panel, the check boxes of the
    // settings panel, then its fields.
    const std::initializer_list<QWidget*> tabOrder = {
        Edit2,  Edit3,     Button1,   CheckBox1, Edit8,     Edit9,     Edit10,
        Edit11, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6, CheckBox7,
        Edit1,  Edit4,     Edit5,     Edit6,     Edit7,     Edit12,    Edit13};
    // Each call places the second widget right after the first, so the pairs must run from front
    // to back: Edit2 and Edit3, then Edit3 and Button1, and so on. FocusGroup walks the resulting
    // chain to find a group's first control.
    for (auto it = tabOrder.begin(); it + 1 != tabOrder.end(); ++it) setTabOrder(*it, *(it + 1));
}

// The menu bar from the window's table, row by row: each menu, then its
// items. The members named after the menus and items are the built ones.
void TForm1::CreateMenu() {
    QMenuBar* bar = menuBar();
    // The menu made last. An item row goes into it without a lookup by name, so in the table a
    // menu's row must come before those of its items; an item ahead of any menu would meet a null
    // pointer.
    QMenu* menu = nullptr;
    for (const MenuItemRow& row : kMenuItems) {
        const QString caption = QString::fromUtf8(row.caption);
        QAction* item = nullptr;
        if (row.kind == MenuItemKind::menu) {
            menu = AddMenu(bar, row.name, caption);
            item = menu->menuAction();
        } else {
            // A row without a menu becomes an entry directly on the bar.
            item = Named(row.menu ? menu->addAction(caption) : bar->addAction(caption), row.name);
        }
        item->setEnabled(row.enabledAtStart);
        item->setVisible(row.visibleAtStart);
        // For a menu this is its entry on the bar. The index is the row's place in the table,
        // which Item and ConnectHandlers use as well, so the array must be full before the lookups
        // below.
        menuItems_[IndexOf(row)] = item;
    }

    Datei1 = findChild<QMenu*>(QStringLiteral("Datei1"));
    Graphik1 = findChild<QMenu*>(QStringLiteral("Graphik1"));
    zoom = findChild<QMenu*>(QStringLiteral("zoom"));
    INFOs1 = findChild<QMenu*>(QStringLiteral("INFOs1"));
    Simulieren = Item("Simulieren");
    Drucken1 = Item("Drucken1");
    druckeinr = Item("druckeinr");
    speicher1 = Item("speicher1");
    saveas = Item("saveas");
    beenden1 = Item("beenden1");
    fenster = Item("fenster");
    Summenheufigkeit = Item("Summenheufigkeit");
    Histogramm = Item("Histogramm");
    mittestreu = Item("mittestreu");
    fehler1 = Item("fehler1");
    In1 = Item("In1");
    Out1 = Item("Out1");
    BOX1 = Item("BOX1");
    Default1 = Item("Default1");
    verursacher1 = Item("verursacher1");
    Statistik1 = Item("Statistik1");
    Help1 = Item("Help1");
    xxx = Item("xxx");
    yyy = Item("yyy");
}

QAction* TForm1::Item(std::string_view name) const {
    const MenuItemRow* row = FindMenuItem(name);
    // The precision in the format is needed because a string_view need not end in a null
    // character. qFatal ends the program, so the row is never null below.
    if (row == nullptr) qFatal("no menu item %.*s", int(name.size()), name.data());
    return menuItems_[IndexOf(*row)];
}
