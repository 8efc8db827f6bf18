// The window at start: caption, size, controls with their positions, texts
// and looks, and the menu tree.

#include <QFontInfo>
#include <QMenu>
#include <QMenuBar>

#include "form_test_support.h"

// Builds a fresh TForm1 over its own Session and FakeClock in each test and compares the widgets,
// found by object name, with tables of expected values. No command is triggered, so everything
// checked is the state the constructor leaves. Only the first test shows the window, because
// visibility on screen needs it; the others read geometry, texts, fonts and actions from the
// unshown form. Edit12 is the one field whose start text depends on the session's decimal
// separator, so it is missing from the table of edit texts and has a data-driven test of its own.
class FormLayoutTest : public QObject {
    Q_OBJECT

  private slots:
    void StartsWithOnlyTheMenuBar();
    void ControlsSitAtTheirDesignPlaces();
    void StartTexts();
    void FontsAndLooks();
    void MenuTree();
    void OneTenthFollowsTheDecimalSeparator_data();
    void OneTenthFollowsTheDecimalSeparator();
};

void FormLayoutTest::StartsWithOnlyTheMenuBar() {
    FakeClock clock;
    Session session(',', clock);
    // Reports are dropped here, so an error cannot open a modal box that would block the test.
    TForm1 form(session, [](const QString&) {});
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QCOMPARE(form.windowTitle(), QStringLiteral("Kubeln 1.2"));
    // Only a lower bound, since the window system may give the window more room than it asks for.
    QVERIFY(form.centralWidget()->width() >= 801);
    QVERIFY(form.centralWidget()->height() >= 572);

    // Of all controls only Image1 shows, 1 x 1 and without a picture.
    for (const auto& [group, members] : ControlGroups()) {
        for (const char* name : members) {
            QWidget* control = Find<QWidget>(form, name);
            // isVisible() also needs every ancestor to be shown, so this means something only
            // after show() above. The QByteArray makes == compare characters; two plain `const
            // char*` would compare addresses.
            QCOMPARE(control->isVisible(), QByteArray(name) == "Image1");
        }
    }
    auto* image = Find<PlotImage>(form, "Image1");
    // One pixel wide at x = -1, it lies just left of its parent's edge, so although it counts as
    // visible nothing of it can be seen.
    QCOMPARE(image->geometry(), QRect(-1, 1, 1, 1));
    QVERIFY(image->Picture().IsEmpty());
    // The session it shows starts cleared.
    const ProgramState& state = session.State();
    QCOMPARE(state.viewMode, ViewMode::vmNone);
    QCOMPARE(state.zoom.action, ZoomAction::zaNone);
    QVERIFY(!state.zoom.boxDragging);
    QVERIFY(!state.zoom.plotShown);
    QVERIFY(state.currentFileName.empty());
    QVERIFY(state.urliste.Empty());
}

void FormLayoutTest::ControlsSitAtTheirDesignPlaces() {
    FakeClock clock;
    Session session(',', clock);
    TForm1 form(session, [](const QString&) {});
    // One expected position. Coordinates are relative to the direct parent: CheckBox5 at 13,32 in
    // GroupBox4, itself at 347,13, lies at 360,45 in the central widget.
    struct Place {
        const char* name;
        QRect geometry;  // labels: only the top-left corner counts
        // The enclosing group box, or nullptr for the central widget.
        const char* parent;
    };
    // Places may overlap, as the controls are not all shown together: Button1 covers x 185 to 326
    // and y 173 to 205, which lies partly over GroupBox2 at x 19 to 300 and y 148 to 269. A size
    // of 0 by 0 marks a label and may be used for labels only, because the loop below casts such a
    // control to QLabel.
    const Place places[] = {
        {"Label2", {8, 67, 0, 0}, nullptr},
        {"Edit2", {183, 63, 45, 26}, nullptr},
        {"Label3", {6, 111, 0, 0}, nullptr},
        {"Edit3", {183, 111, 45, 26}, nullptr},
        {"CheckBox1", {292, 96, 129, 26}, nullptr},
        {"Button1", {185, 173, 142, 33}, nullptr},
        {"Label18", {54, 16, 0, 0}, nullptr},
        {"Edit1", {102, 12, 45, 26}, nullptr},
        {"Label4", {51, 50, 0, 0}, nullptr},
        {"Edit4", {102, 48, 45, 26}, nullptr},
        {"Label6", {51, 87, 0, 0}, nullptr},
        {"Edit5", {102, 84, 45, 26}, nullptr},
        {"Label17", {188, 16, 0, 0}, nullptr},
        {"Edit6", {234, 12, 45, 26}, nullptr},
        {"Label5", {188, 51, 0, 0}, nullptr},
        {"Edit7", {234, 48, 45, 26}, nullptr},
        {"Label7", {188, 87, 0, 0}, nullptr},
        {"Edit12", {234, 87, 45, 26}, nullptr},
        {"Label1", {16, 173, 0, 0}, nullptr},
        {"Edit13", {123, 171, 52, 26}, nullptr},
        {"GroupBox4", {347, 13, 182, 116}, nullptr},
        {"GroupBox3", {347, 141, 182, 116}, nullptr},
        {"GroupBox1", {19, 13, 282, 116}, nullptr},
        {"GroupBox2", {19, 148, 282, 122}, nullptr},
        {"Label14", {24, 8, 0, 0}, nullptr},
        {"Label15", {24, 40, 0, 0}, nullptr},
        {"Label16", {24, 72, 0, 0}, nullptr},
        {"Image1", {-1, 1, 1, 1}, nullptr},
        {"PaintBox1", {0, 0, 1, 1}, nullptr},
        {"Memo1", {0, 0, 65, 49}, nullptr},
        {"CheckBox5", {13, 32, 122, 20}, "GroupBox4"},
        {"CheckBox6", {13, 61, 140, 20}, "GroupBox4"},
        {"CheckBox7", {13, 90, 148, 20}, "GroupBox4"},
        {"CheckBox2", {9, 27, 132, 27}, "GroupBox3"},
        {"CheckBox3", {9, 55, 124, 27}, "GroupBox3"},
        {"CheckBox4", {9, 83, 164, 27}, "GroupBox3"},
        {"Label8", {6, 27, 0, 0}, "GroupBox1"},
        {"Label9", {6, 56, 0, 0}, "GroupBox1"},
        {"Label10", {6, 85, 0, 0}, "GroupBox1"},
        {"Edit8", {212, 51, 58, 26}, "GroupBox1"},
        {"Edit9", {212, 80, 58, 26}, "GroupBox1"},
        {"Label11", {6, 24, 0, 0}, "GroupBox2"},
        {"Label12", {6, 51, 0, 0}, "GroupBox2"},
        {"Label13", {6, 78, 0, 0}, "GroupBox2"},
        {"Edit10", {221, 48, 58, 26}, "GroupBox2"},
        {"Edit11", {221, 78, 58, 26}, "GroupBox2"},
    };
    for (const Place& place : places) {
        QWidget* control = Find<QWidget>(form, place.name);
        QWidget* parent = place.parent ? Find<QWidget>(form, place.parent) : form.centralWidget();
        // The parent is checked first, since the same coordinates under another parent would be
        // another place. The name goes along as the message, so a failure tells which row it was.
        QVERIFY2(control->parentWidget() == parent, place.name);
        if (place.geometry.width() == 0) {
            QVERIFY2(control->pos() == place.geometry.topLeft(), place.name);
            // A label is as large as its caption.
            auto* label = qobject_cast<QLabel*>(control);
            // An exact match, so a label that was not resized after getting its caption or font
            // fails here.
            QVERIFY2(label->size() == label->sizeHint(), place.name);
        } else {
            QVERIFY2(control->geometry() == place.geometry, place.name);
        }
    }
}

void FormLayoutTest::StartTexts() {
    FakeClock clock;
    Session session(',', clock);
    TForm1 form(session, [](const QString&) {});
    // Compared exactly, blanks included: Label9 ends in a space and Label12 does not. The texts of
    // Label14 to Label16 stand only until "Statistik" puts the run times there.
    const std::map<std::string, QString> texts = {
        {"Label2", QStringLiteral("Anzahl der Würfe")},
        {"Label3", QStringLiteral("Anzahl der Experimente")},
        {"Label18", QStringLiteral("xmin")},
        {"Label4", QStringLiteral("xmax")},
        {"Label6", QStringLiteral("xscl")},
        {"Label17", QStringLiteral("ymin")},
        {"Label5", QStringLiteral("ymax")},
        {"Label7", QStringLiteral("yscl")},
        {"Label1", QStringLiteral("Klassenbreite")},
        {"Label8", QStringLiteral("theor.                                           5")},
        {"Label9", QStringLiteral("empir. aus Urliste ")},
        {"Label10", QStringLiteral("empir. aus sek. Häufigkeit")},
        {"Label11", QStringLiteral("theor.                                          10")},
        {"Label12", QStringLiteral("empir. aus Urliste")},
        {"Label13", QStringLiteral("empir. aus sek. Häufigkeit")},
        {"Label14", QStringLiteral("hg")},
        {"Label15", QStringLiteral("gfd")},
        {"Label16", QStringLiteral("j")},
    };
    for (const auto& [name, text] : texts) {
        QCOMPARE(Find<QLabel>(form, name.c_str())->text(), text);
    }
    // The blanks are counted so that both texts have the same length: 6 characters of "theor.", 43
    // blanks and "5" here, 6, 42 blanks and "10" in Label11, 50 each.
    QCOMPARE(Find<QLabel>(form, "Label8")->text().size(), 50);
    QCOMPARE(Find<QLabel>(form, "Label11")->text().size(), 50);

    // These start values are what a run uses if nothing is typed, so other tests build on them,
    // such as the 300 in Edit3 and the class width 1 in Edit13.
    const std::map<std::string, QString> edits = {
        {"Edit1", "0"}, {"Edit2", "100"}, {"Edit3", "300"}, {"Edit4", "20"},
        {"Edit5", "1"}, {"Edit6", "0"},   {"Edit7", "1"},   {"Edit8", "0"},
        {"Edit9", "0"}, {"Edit10", "0"},  {"Edit11", "0"},  {"Edit13", "1"},
    };
    for (const auto& [name, text] : edits) {
        auto* edit = Find<QLineEdit>(form, name.c_str());
        QCOMPARE(edit->text(), text);
        // A QLineEdit stops at 32767 characters by default, so this fails unless the form raises
        // the limit itself.
        QVERIFY(edit->maxLength() > 1'000'000);  // no length limit
    }

    // Caption and start state of each box; CheckBox7 is the only one that starts unchecked.
    const std::map<std::string, std::pair<QString, bool>> boxes = {
        {"CheckBox1", {QStringLiteral("idealer Würfel"), true}},
        {"CheckBox2", {QStringLiteral("Histogramm"), true}},
        {"CheckBox3", {QStringLiteral("theo. Dichte"), true}},
        {"CheckBox4", {QStringLiteral("Häufigkeitspolygon"), true}},
        {"CheckBox5", {QStringLiteral("Treppenkurve"), true}},
        {"CheckBox6", {QStringLiteral("theo. Verteilung"), true}},
        {"CheckBox7", {QStringLiteral("Summenpolygon"), false}},
    };
    for (const auto& [name, expected] : boxes) {
        auto* box = Find<QCheckBox>(form, name.c_str());
        QCOMPARE(box->text(), expected.first);
        QCOMPARE(box->isChecked(), expected.second);
    }

    const std::map<std::string, QString> titles = {
        {"GroupBox1", QStringLiteral("Mittelwert:")},
        {"GroupBox2", QStringLiteral("Streuung:")},
        {"GroupBox3", QStringLiteral("Histogramm")},
        {"GroupBox4", QStringLiteral("Summenhäufigkeit")},
    };
    for (const auto& [name, title] : titles) {
        QCOMPARE(Find<QGroupBox>(form, name.c_str())->title(), title);
    }
    QCOMPARE(Find<QPushButton>(form, "Button1")->text(), QStringLiteral("Kubeln"));
    // toPlainText() joins paragraphs with a line feed, so this stands for two lines, "Memo" and
    // "1".
    QCOMPARE(Find<QTextEdit>(form, "Memo1")->toPlainText(), QStringLiteral("Memo\n1"));
}

void FormLayoutTest::FontsAndLooks() {
    FakeClock clock;
    Session session(',', clock);
    TForm1 form(session, [](const QString&) {});

    // The window font, Arial 16 px, reaches every control without a font of
    // its own.
    for (const char* name : {"Edit2", "Label2", "CheckBox5", "GroupBox1", "Edit8", "Label8"}) {
        // font() is the font after inheritance, and Edit8 and Label8 prove that it also passes
        // through a group box. family() returns the requested name, so the check holds even where
        // Arial is not installed.
        const QFont font = Find<QWidget>(form, name)->font();
        QCOMPARE(font.family(), QStringLiteral("Arial"));
        QCOMPARE(font.pixelSize(), 16);
        // QFontInfo describes the font really used; a substitute that cannot be scaled to 16
        // pixels would show here.
        QCOMPARE(QFontInfo(font).pixelSize(), 16);
    }

    const QColor green(0, 128, 0);
    // These four have a larger font of their own. Only its size and the sans-serif hint are
    // checked, not a family name.
    for (const char* name : {"Button1", "Label14", "Label15", "Label16"}) {
        QWidget* control = Find<QWidget>(form, name);
        QCOMPARE(control->font().pixelSize(), 19);
        QCOMPARE(QFontInfo(control->font()).pixelSize(), 19);
        QCOMPARE(control->font().styleHint(), QFont::SansSerif);
    }
    for (const char* name : {"Label14", "Label15", "Label16"}) {
        QCOMPARE(Find<QLabel>(form, name)->palette().color(QPalette::WindowText), green);
    }
    auto* button = Find<QPushButton>(form, "Button1");
    // Button1 shares the large font but not the green. The expected colour is read from the form
    // because it depends on the desktop's theme.
    QCOMPARE(button->palette().color(QPalette::ButtonText),
             form.palette().color(QPalette::WindowText));

    // The value fields look like text on the window's background.
    for (const char* name : {"Edit8", "Edit9", "Edit10", "Edit11"}) {
        auto* field = Find<QLineEdit>(form, name);
        QVERIFY(field->isReadOnly());
        QVERIFY(!field->hasFrame());
        // Base is what a line edit fills itself with and Button the usual grey of a window, so
        // equal colours make the field blend in. Comparing roles keeps the check independent of
        // the theme.
        QCOMPARE(field->palette().color(QPalette::Base), field->palette().color(QPalette::Button));
    }
    // The counterpart: input fields keep their frame and can be edited, so the flat look has not
    // spread to them.
    for (const char* name : {"Edit1", "Edit2", "Edit13"}) {
        auto* edit = Find<QLineEdit>(form, name);
        QVERIFY(!edit->isReadOnly());
        QVERIFY(edit->hasFrame());
    }

    auto* memo = Find<QTextEdit>(form, "Memo1");
    QCOMPARE(memo->palette().color(QPalette::Text), QColor(0, 128, 128));
    QCOMPARE(memo->palette().color(QPalette::Base), memo->palette().color(QPalette::Button));
    QCOMPARE(memo->font().family(), QStringLiteral("Arial"));
    QVERIFY(memo->isReadOnly());
    QCOMPARE(memo->frameShape(), QFrame::NoFrame);
    // Without scroll bars, long lines have to wrap at the widget's width, which is checked below.
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(memo->lineWrapMode(), QTextEdit::WidgetWidth);
    // The policy is a set of flags, so only the Tab bit is tested; getting the focus by a click
    // stays open.
    QVERIFY(!(memo->focusPolicy() & Qt::TabFocus));

    for (const char* name : {"Image1", "PaintBox1"}) {
        QCOMPARE(Find<QWidget>(form, name)->cursor().shape(), Qt::CrossCursor);
    }
}

void FormLayoutTest::MenuTree() {
    FakeClock clock;
    Session session(',', clock);
    TForm1 form(session, [](const QString&) {});

    // One menu item: object name, caption and whether it starts enabled.
    struct Entry {
        const char* name;
        const char* caption;
        bool enabled;
    };
    // One menu of the bar with its items; `visible` concerns the menu's entry in the bar, not the
    // items.
    struct Menu {
        const char* name;
        const char* caption;
        bool visible;
        std::vector<Entry> items;
    };
    // The order counts, for menus and items are compared by index. Items that need a finished run
    // or a plot start disabled, and the zoom menu starts hidden.
    const std::vector<Menu> menus = {
        {"Datei1",
         "Datei",
         true,
         {{"Simulieren", "Simulieren", true},
          {"Drucken1", "Drucken", false},
          {"druckeinr", "Druckereinrichten", false},
          {"speicher1", "Speichern", false},
          {"saveas", "Speichern unter", false},
          {"beenden1", "Beenden", true}}},
        {"Graphik1",
         "Auswertung",
         true,
         {{"fenster", "Einstellung", true},
          {"Summenheufigkeit", "Summenhäufigkeit", false},
          {"Histogramm", "Histogramm", false},
          {"mittestreu", "m und s", false},
          {"fehler1", "F1=F2", false}}},
        {"zoom",
         "Zoom",
         false,
         {{"In1", "In", true},
          {"Out1", "Out", true},
          {"BOX1", "Box", true},
          {"Default1", "Default", true}}},
        {"INFOs1",
         "Info",
         true,
         {{"verursacher1", "Urheber", true},
          {"Statistik1", "Statistik", false},
          {"Help1", "Help", true}}},
    };

    const QList<QAction*> bar = form.menuBar()->actions();
    // actions() lists hidden entries too: the four menus above plus "x" and "y".
    QCOMPARE(bar.size(), 6);
    for (size_t m = 0; m < menus.size(); ++m) {
        const Menu& menu = menus[m];
        auto* qmenu = Find<QMenu>(form, menu.name);
        // A menu stands in the bar through its menuAction(), which is what carries its visibility
        // there. Menu and action have the same object name, so a lookup by name must also give the
        // type.
        QCOMPARE(bar[m], qmenu->menuAction());
        QCOMPARE(bar[m]->objectName(), QString::fromLatin1(menu.name));
        // Captions hold umlauts and need UTF-8, while the object names are plain ASCII.
        QCOMPARE(qmenu->title(), QString::fromUtf8(menu.caption));
        QCOMPARE(bar[m]->isVisible(), menu.visible);
        const QList<QAction*> items = qmenu->actions();
        // QCOMPARE wants both sides of one type, hence the cast from size_t.
        QCOMPARE(items.size(), qsizetype(menu.items.size()));
        for (size_t i = 0; i < menu.items.size(); ++i) {
            QCOMPARE(items[i]->objectName(), QString::fromLatin1(menu.items[i].name));
            QCOMPARE(items[i]->text(), QString::fromUtf8(menu.items[i].caption));
            QCOMPARE(items[i]->isEnabled(), menu.items[i].enabled);
            // Holds for the items of the hidden zoom menu too, as each action has a visibility
            // flag of its own.
            QVERIFY(items[i]->isVisible());
        }
    }
    // "x" and "y" are items of the menu bar itself, hidden at start.
    QCOMPARE(bar[4]->objectName(), QStringLiteral("xxx"));
    QCOMPARE(bar[4]->text(), QStringLiteral("x"));
    // Without a submenu these two act directly when clicked.
    QVERIFY(!bar[4]->menu());
    QVERIFY(!bar[4]->isVisible());
    QCOMPARE(bar[5]->objectName(), QStringLiteral("yyy"));
    QCOMPARE(bar[5]->text(), QStringLiteral("y"));
    QVERIFY(!bar[5]->menu());
    QVERIFY(!bar[5]->isVisible());

    // No accelerator letters and no shortcut keys anywhere.
    for (QAction* action : form.findChildren<QAction*>()) {
        QVERIFY2(!action->text().contains(u'&'), qPrintable(action->text()));
        QVERIFY2(action->shortcut().isEmpty(), qPrintable(action->text()));
    }
}

void FormLayoutTest::OneTenthFollowsTheDecimalSeparator_data() {
    QTest::addColumn<char>("separator");
    QTest::addColumn<QString>("text");
    QTest::newRow("comma") << ',' << QStringLiteral("0,1");
    QTest::newRow("point") << '.' << QStringLiteral("0.1");
}

void FormLayoutTest::OneTenthFollowsTheDecimalSeparator() {
    QFETCH(char, separator);
    QFETCH(QString, text);
    FakeClock clock;
    // The separator is given to the session directly, so the result does not depend on the locale
    // of the machine.
    Session session(separator, clock);
    TForm1 form(session, [](const QString&) {});
    QCOMPARE(Find<QLineEdit>(form, "Edit12")->text(), text);
}

QTEST_MAIN(FormLayoutTest)
#include "form_layout_test.moc"
