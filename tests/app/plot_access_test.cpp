// The plot in the real window for a screen reader and the keyboard: what
// QAccessible gives of the plot surface (its name, description, value and
// table), the keys on it, and where each menu command leaves the focus.

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>

#include "form_test_support.h"

namespace {

// An 800 x 560 picture of the default settings: (400, 280) is the data
// point (10, 0.5), and the keyboard's pointer starts there.
constexpr int kOuterWidth = 800;
constexpr int kOuterHeight = 608;
const QPoint kCentre(400, 280);

const char* const kRangeFields[] = {"Edit1", "Edit4", "Edit6", "Edit7", "Edit5", "Edit12"};

const QString kKeysText = QStringLiteral(
    "Pfeiltasten bewegen den Zeiger um einen Bildpunkt, mit Umschalttaste um zehn; "
    "Eingabe- oder Leertaste klickt an seiner Stelle; Escape blendet ihn aus.");

struct AccessWindow : FormUnderTest {
    // A run and the view, the window active so that the keyboard reaches it.
    void ShowPlot(const char* view = "Summenheufigkeit") {
        Show(kOuterWidth, kOuterHeight);
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        Run();
        Trigger(view);
        QVERIFY2(reports.isEmpty(), qPrintable(reports.join(' ')));
        QCOMPARE(Picture().size(), QSize(800, 560));
    }

    QAccessibleInterface* Chart() { return QAccessible::queryAccessibleInterface(PaintBox1()); }
    QString ChartText(QAccessible::Text text) { return Chart()->text(text); }
    QAccessibleTableInterface* Table() {
        if (Chart()->childCount() != 1) return nullptr;
        return Chart()->child(0)->tableInterface();
    }

    void Key(Qt::Key key, int times = 1, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        for (int i = 0; i < times; ++i) QTest::keyClick(PaintBox1(), key, modifiers);
    }
    QStringList RangeTexts() {
        QStringList texts;
        for (const char* field : kRangeFields) texts << Edit(field)->text();
        return texts;
    }
    QString Caption(const char* item) { return Item(item)->text(); }
    // The screen's pixel at the centre of the keyboard's pointer.
    QRgb ScreenAt(QPoint pixel) { return ScreenShot().pixel(pixel) & 0xFFFFFF; }
};

}  // namespace

class PlotAccessTest : public QObject {
    Q_OBJECT

  private slots:
    void EachViewIsAChartWithItsDescriptionAndTable_data();
    void EachViewIsAChartWithItsDescriptionAndTable();
    void ZoomAndErrorChangeTheDescription();
    void KeysWorkThePlotAsTheMouseDoes();
    void PointerAndFrameStayOffThePicture();
    void ReadoutIsToldAtMostTwiceASecond();
    void FocusFollowsTheCommands_data();
    void FocusFollowsTheCommands();
    void MenuByKeyboardLeavesTheFocusOnThePlot();
};

void PlotAccessTest::EachViewIsAChartWithItsDescriptionAndTable_data() {
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("curves");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QString>("firstCell");
    QTest::newRow("Summenhäufigkeit")
        << "Summenheufigkeit"
        << "Summenhäufigkeit"
        << "Kurven: Treppenk., theor. Vert. "
        << QStringList{"x", "empir. Summenhäufigkeit", "theor. Verteilung"} << "0";
    QTest::newRow("Histogramm") << "Histogramm"
                                << "Histogramm"
                                << "Kurven: Histogramm, Dichtepolygon, theor. Dichte. "
                                << QStringList{"Klasse", "Klassenmitte", "rel. Häufigkeit",
                                               "empir. Dichte", "theor. Dichte"}
                                << "0 bis unter 1";
    QTest::newRow("F1=F2") << "fehler1"
                           << "F1=F2"
                           << "Kurven: theor. Vert., 1-Summenh. "
                           << QStringList{"x", "1-Summenhäufigkeit", "theor. Verteilung"} << "0";
}

void PlotAccessTest::EachViewIsAChartWithItsDescriptionAndTable() {
    QFETCH(QString, view);
    QFETCH(QString, name);
    QFETCH(QString, curves);
    QFETCH(QStringList, columns);
    QFETCH(QString, firstCell);
    AccessWindow t;
    t.ShowPlot(view.toLatin1().constData());
    QCOMPARE(t.Chart()->role(), QAccessible::Chart);
    QCOMPARE(t.ChartText(QAccessible::Name), name);
    const QString description = t.ChartText(QAccessible::Description);
    QVERIFY2(description.startsWith(QStringLiteral("x-Achse von 0 bis 20, y-Achse von 0 bis 1. ")),
             qPrintable(description));
    QVERIFY2(description.contains(curves), qPrintable(description));
    QVERIFY(description.endsWith(kKeysText));

    QAccessibleInterface* table = t.Chart()->child(0);
    QVERIFY(table != nullptr);
    QCOMPARE(table->role(), QAccessible::Table);
    QCOMPARE(table->parent(), t.Chart());
    QCOMPARE(t.Chart()->indexOfChild(table), 0);
    QAccessibleTableInterface* cells = table->tableInterface();
    QCOMPARE(cells->columnCount(), columns.size());
    QStringList headers;
    for (int c = 0; c < cells->columnCount(); ++c) headers << cells->columnDescription(c);
    QCOMPARE(headers, columns);
    QVERIFY(cells->rowCount() > 10);
    QAccessibleInterface* first = cells->cellAt(0, 0);
    QCOMPARE(first->role(), QAccessible::Cell);
    QCOMPARE(first->text(QAccessible::Name), firstCell);
    QCOMPARE(first->parent(), table);
    QCOMPARE(table->child(columns.size()), first);  // after the headers
    QCOMPARE(table->indexOfChild(first), columns.size());
    const QList<QAccessibleInterface*> header = first->tableCellInterface()->columnHeaderCells();
    QCOMPARE(header.size(), 1);
    QCOMPARE(header.front()->role(), QAccessible::ColumnHeader);
    QCOMPARE(header.front()->text(QAccessible::Name), columns.front());
    QVERIFY(cells->cellAt(cells->rowCount(), 0) == nullptr);
}

// The description follows every redraw: a zoom's new ranges and ticks; a
// redraw that stops on an error is incomplete and has no table.
void PlotAccessTest::ZoomAndErrorChangeTheDescription() {
    AccessWindow t;
    t.ShowPlot();
    t.Trigger("In1");
    t.Key(Qt::Key_Return);
    QCOMPARE(t.RangeTexts(), (QStringList{"9", "11", "0,45", "0,55", "0,4", "0,02"}));
    QVERIFY(t.ChartText(QAccessible::Description)
                .startsWith(QStringLiteral("x-Achse von 9 bis 11, y-Achse von 0,45 bis 0,55. ")));
    QAccessibleTableInterface* table = t.Table();
    QVERIFY(table != nullptr);
    QCOMPARE(table->cellAt(0, 0)->text(QAccessible::Name), QStringLiteral("9"));
    QCOMPARE(table->cellAt(1, 0)->text(QAccessible::Name), QStringLiteral("9,4"));

    // The seventh "In" about the centre leaves far-off data outside the
    // pixel range.
    while (t.reports.isEmpty() && t.State().plotTransform.xscale < 1e12) {
        t.Trigger("In1");
        t.Key(Qt::Key_Space);
    }
    QCOMPARE(t.reports, QStringList{QStringLiteral("Fehler bei Fließkommaoperation.")});
    QCOMPARE(t.ChartText(QAccessible::Name), QStringLiteral("Summenhäufigkeit"));
    QCOMPARE(t.ChartText(QAccessible::Description),
             QStringLiteral("Das Bild ist unvollständig, das Zeichnen brach ab: Fehler bei "
                            "Fließkommaoperation. ") +
                 kKeysText);
    QCOMPARE(t.Chart()->childCount(), 0);
    QVERIFY(t.Table() == nullptr);

    t.Trigger("Default1");
    QVERIFY(t.Table() != nullptr);
}

// The arrows move the pointer by a pixel, with Shift by ten, and the readout
// follows; Enter or Space clicks; under "Box" two presses make the box the
// mouse makes from (400, 280) to (216, 532); Escape hides the pointer.
void PlotAccessTest::KeysWorkThePlotAsTheMouseDoes() {
    AccessWindow t;
    t.ShowPlot();
    QCOMPARE(QApplication::focusWidget(), t.PaintBox1());
    t.Key(Qt::Key_Right);
    QCOMPARE(t.Caption("xxx"), QStringLiteral("X=10,03"));
    QCOMPARE(t.Caption("yyy"), QStringLiteral("Y=0,5"));
    t.Key(Qt::Key_Left, 1, Qt::ShiftModifier);
    t.Key(Qt::Key_Down, 25, Qt::ShiftModifier);
    t.Key(Qt::Key_Down, 2);
    QCOMPARE(t.Caption("xxx"), QStringLiteral("X=9,755"));
    QCOMPARE(t.Caption("yyy"), QStringLiteral("Y=0"));
    QCOMPARE(t.ScreenAt({391, 532}), qRgb(0, 0, 0) & 0xFFFFFF);

    t.Trigger("BOX1");
    QCOMPARE(QApplication::focusWidget(), t.PaintBox1());
    t.Key(Qt::Key_Up, 25, Qt::ShiftModifier);
    t.Key(Qt::Key_Up, 2);
    t.Key(Qt::Key_Right, 9);
    t.Key(Qt::Key_Space);
    QVERIFY(t.State().zoom.boxDragging);
    t.Key(Qt::Key_Left, 18, Qt::ShiftModifier);
    t.Key(Qt::Key_Left, 4);
    t.Key(Qt::Key_Down, 25, Qt::ShiftModifier);
    t.Key(Qt::Key_Down, 2);
    t.Key(Qt::Key_Escape);
    QVERIFY(t.State().zoom.boxDragging);
    t.Key(Qt::Key_Enter);
    QVERIFY2(t.reports.isEmpty(), qPrintable(t.reports.join(' ')));
    QCOMPARE(t.RangeTexts(), (QStringList{"5", "10", "0", "0,5", "1", "0,1"}));
    // The new picture puts the pointer at its centre.
    t.Key(Qt::Key_Escape);
    QCOMPARE(t.ScreenAt(kCentre), t.PlainScreen().pixel(kCentre) & 0xFFFFFF);
    t.Key(Qt::Key_Right);
    QCOMPARE(t.ScreenAt(kCentre + QPoint(1, 0)), qRgb(0, 0, 0) & 0xFFFFFF);
    QCOMPARE(t.Caption("xxx"), QStringLiteral("X=7,507"));
}

// The pointer and the frame of the keyboard's focus are on screen only:
// the picture stays as drawn, and they go with the focus. A command's focus
// shows neither; Tab brings both.
void PlotAccessTest::PointerAndFrameStayOffThePicture() {
    AccessWindow t;
    t.ShowPlot();
    const QImage picture = t.Picture();
    QCOMPARE(t.ScreenShot(), t.PlainScreen());
    t.Key(Qt::Key_Up);
    QCOMPARE(t.Picture(), picture);
    const QImage screen = t.ScreenShot();
    QCOMPARE(screen.pixel(kCentre - QPoint(0, 1)) & 0xFFFFFF, qRgb(0, 0, 0) & 0xFFFFFF);
    const QRgb frame = t.PaintBox1()->palette().color(QPalette::Highlight).rgb() & 0xFFFFFF;
    QCOMPARE(screen.pixel(0, 300) & 0xFFFFFF, frame);
    QCOMPARE(screen.pixel(799, 300) & 0xFFFFFF, frame);

    t.Trigger("fenster");
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("CheckBox2"));
    t.Trigger("Summenheufigkeit");
    QCoreApplication::processEvents();
    QCOMPARE(t.ScreenShot(), t.PlainScreen());

    t.PaintBox1()->clearFocus();
    QTest::keyClick(&t.form, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), t.PaintBox1());
    QCoreApplication::processEvents();
    QCOMPARE(t.ScreenAt(kCentre), qRgb(0, 0, 0) & 0xFFFFFF);
    QCOMPARE(t.Picture(), picture);
}

// However fast the pointer moves, a screen reader hears of the readout at
// once and then at most every half second, the last one always; the chart's
// value is the readout.
void PlotAccessTest::ReadoutIsToldAtMostTwiceASecond() {
    AccessWindow t;
    t.ShowPlot();
    QSignalSpy told(t.PaintBox1(), &PlotPaintBox::ReadoutAnnounced);
    t.Key(Qt::Key_Right, 10);
    QCOMPARE(told.size(), 1);
    QCOMPARE(told.front().front().toString(), QStringLiteral("X=10,03 Y=0,5"));
    QCOMPARE(t.ChartText(QAccessible::Value), QStringLiteral("X=10,27 Y=0,5"));
    QTRY_COMPARE_WITH_TIMEOUT(told.size(), 2, 2000);
    QCOMPARE(told.back().front().toString(), QStringLiteral("X=10,27 Y=0,5"));
    QTest::qWait(PlotPaintBox::kReadoutAnnounceMs + 100);
    QCOMPARE(told.size(), 2);
}

void PlotAccessTest::FocusFollowsTheCommands_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("focus");
    QTest::newRow("Simulieren") << "Simulieren"
                                << "Edit2";
    QTest::newRow("Einstellung") << "fenster"
                                 << "CheckBox2";
    QTest::newRow("m und s") << "mittestreu"
                             << "Edit8";
    QTest::newRow("Statistik") << "Statistik1"
                               << "Label14";
    QTest::newRow("Summenhäufigkeit") << "Summenheufigkeit"
                                      << "PaintBox1";
    QTest::newRow("Histogramm") << "Histogramm"
                                << "PaintBox1";
    QTest::newRow("F1=F2") << "fehler1"
                           << "PaintBox1";
    QTest::newRow("Urheber") << "verursacher1"
                             << "Memo1";
    QTest::newRow("Help") << "Help1"
                          << "Memo1";
}

void PlotAccessTest::FocusFollowsTheCommands() {
    QFETCH(QString, command);
    QFETCH(QString, focus);
    AccessWindow t;
    t.ShowPlot("Histogramm");
    t.Trigger("Simulieren");
    t.Trigger(command.toLatin1().constData());
    QVERIFY(QApplication::focusWidget() != nullptr);
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QVERIFY(QApplication::focusWidget()->isVisible());
}

// Through the menu by keyboard: Alt, the arrows to "Zoom" → "In", Enter;
// then Enter on the plot zooms. (Offscreen the closed menu keeps the
// application's activation, so the window's own focus widget is asked.)
void PlotAccessTest::MenuByKeyboardLeavesTheFocusOnThePlot() {
    AccessWindow t;
    t.ShowPlot();
    t.Trigger("fenster");
    t.Trigger("Summenheufigkeit");
    QMenuBar* bar = t.form.menuBar();
    QTest::keyClick(&t.form, Qt::Key_Alt);
    QTRY_VERIFY(bar->activeAction() != nullptr);
    while (bar->activeAction()->objectName() != QLatin1String("zoom")) {
        QTest::keyClick(bar, Qt::Key_Right);
    }
    QTest::keyClick(bar, Qt::Key_Down);
    QMenu* menu = Find<QMenu>(t.form, "zoom");
    QTRY_VERIFY(menu->isVisible());
    if (menu->activeAction() == nullptr) QTest::keyClick(menu, Qt::Key_Down);
    QCOMPARE(menu->activeAction()->objectName(), QStringLiteral("In1"));
    QTest::keyClick(menu, Qt::Key_Return);
    QCOMPARE(t.State().zoom.action, ZoomAction::zaIn);
    QCOMPARE(t.form.focusWidget(), t.PaintBox1());
    t.Key(Qt::Key_Return);
    QCOMPARE(t.RangeTexts(), (QStringList{"9", "11", "0,45", "0,55", "0,4", "0,02"}));
}

QTEST_MAIN(PlotAccessTest)
#include "plot_access_test.moc"
