// The plot stage of the redraw: the picture's size, its place on screen under
// PaintBox1, the marks over it, and what stays after an error.

#include <QPainter>

#include "form_test_support.h"

namespace {

// The mask drops the alpha byte, so 0xFF010203 and 0x00010203 count as the same colour. An image
// without pixels has no colour and gives false.
bool HasColour(const QImage& image, QRgb colour) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) return true;
        }
    }
    return false;
}

// An image without pixels also gives true, so a caller must check the size as well before taking
// the result for a blank picture.
bool AllWhite(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) return false;
        }
    }
    return true;
}

}  // namespace

// Qt Test runs the private slots in the order declared here and feeds each row of a _data slot to
// the test of the same name. Each test builds its own FormUnderTest, so none depends on what an
// earlier one left in a window.
class PlotPageTest : public QObject {
    Q_OBJECT

  private slots:
    void PictureIsTheWindowLess48Rows_data();
    void PictureIsTheWindowLess48Rows();
    void PaintBoxShowsThePictureOnePixelLeftAndDown();
    void MarksStayOffThePictureAndGoWithTheRedraw();
    void BadClassWidthStopsBeforeAnyControlChanges();
    void ErrorWhileDrawingLeavesTheBlankPictureShown();
    void PointLocaleDrawsWithItsOwnTenth();
    void WindowWithoutRowsForAPictureDrawsNothing();
    void ViewsAfterAFailedRunDrawWithoutAList();
};

// The row name only labels the output, while the command is the item name given to Trigger() and
// must keep its spelling. The mode travels as an int, so the enum needs no meta-type.
void PlotPageTest::PictureIsTheWindowLess48Rows_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("mode");
    QTest::newRow("Summenhäufigkeit") << "Summenheufigkeit" << int(ViewMode::vmCumulative);
    QTest::newRow("Histogramm") << "Histogramm" << int(ViewMode::vmHistogram);
    QTest::newRow("F1=F2") << "fehler1" << int(ViewMode::vmF1F2);
}

void PlotPageTest::PictureIsTheWindowLess48Rows() {
    QFETCH(QString, command);
    QFETCH(int, mode);
    FormUnderTest t;
    t.Show(800, 600);
    t.Run();
    t.Trigger(command.toLatin1().constData());
    QVERIFY2(t.reports.isEmpty(), qPrintable(t.reports.join(' ')));
    QCOMPARE(int(t.State().viewMode), mode);
    // The height is the outer one less 48: 600 - 48 = 552, and after the resize 700 - 48 = 652.
    // The width is taken whole.
    QCOMPARE(t.Picture().size(), QSize(800, 552));
    QCOMPARE(t.Image1()->geometry(), QRect(-1, 1, 800, 552));
    QCOMPARE(t.PaintBox1()->geometry(), QRect(0, 0, 800, 552));
    QVERIFY(!AllWhite(t.Picture()));  // axes and curves are drawn
    // The side margin is 4 % of the width, 32 for 800 and 36 for 900; the other one is 5 % of the
    // height, 552 * 0.05 = 27.6.
    QCOMPARE(t.State().plotTransform.xmargin, 32);
    QCOMPARE(t.State().plotTransform.ymargin, 28);  // 27.6 rounded
    QVERIFY(t.State().zoom.plotShown);
    for (const char* item : PlotMenuItems()) QVERIFY(t.Item(item)->isVisible());
    for (const char* item : OutputItems()) QVERIFY(t.Item(item)->isEnabled());

    // A resize redraws at the new size.
    t.ResizeOuter(900, 700);
    QVERIFY(t.reports.isEmpty());
    QCOMPARE(t.Picture().size(), QSize(900, 652));
    QCOMPARE(t.Image1()->geometry(), QRect(-1, 1, 900, 652));
    QCOMPARE(t.PaintBox1()->geometry(), QRect(0, 0, 900, 652));
    QCOMPARE(t.State().plotTransform.xmargin, 36);
}

void PlotPageTest::PaintBoxShowsThePictureOnePixelLeftAndDown() {
    FormUnderTest t;
    t.Show(640, 480);
    t.Run();
    t.Trigger("Summenheufigkeit");
    const QImage& picture = t.Picture();
    const QImage screen = t.PaintBox1()->grab().toImage();
    QCOMPARE(screen.size(), picture.size());
    // Screen pixel (x, y) of PaintBox1 shows picture pixel (x + 1, y - 1).
    for (int y = 1; y < screen.height(); ++y) {
        // Image1 lies at (-1, 1), so row 0 of the screen and its last column have no picture pixel
        // behind them and are left out. At a width of 640, x ends at 638, which reads picture
        // column 639.
        for (int x = 0; x + 1 < screen.width(); ++x) {
            if ((screen.pixel(x, y) & 0xFFFFFF) != (picture.pixel(x + 1, y - 1) & 0xFFFFFF)) {
                QFAIL(qPrintable(QStringLiteral("screen pixel %1,%2 differs").arg(x).arg(y)));
            }
        }
    }
}

void PlotPageTest::MarksStayOffThePictureAndGoWithTheRedraw() {
    FormUnderTest t;
    t.Show(640, 480);
    t.Run();
    t.Trigger("Histogramm");
    const QRgb markColour = qRgb(1, 2, 3);
    {
        // The block ends the painter before the grab below, as the surface must not be painted on
        // while it is being read.
        QPainter painter(&t.PaintBox1()->Screen());
        painter.fillRect(100, 100, 50, 30, QColor(markColour));
    }
    t.PaintBox1()->update();
    QVERIFY(HasColour(t.PaintBox1()->grab().toImage(), markColour));
    // The mark shows in the grab but not here, so the marks have a surface of their own and the
    // picture keeps only the plot.
    QVERIFY(!HasColour(t.Picture(), markColour));

    // Choosing the view that is already shown still redraws it, and that clears the marks.
    t.Trigger("Histogramm");
    QVERIFY(!HasColour(t.PaintBox1()->grab().toImage(), markColour));
}

void PlotPageTest::BadClassWidthStopsBeforeAnyControlChanges() {
    FormUnderTest t;
    t.Show();
    t.Run();
    t.Trigger("fenster");
    t.Edit("Edit13")->setText("breit");
    t.Trigger("Histogramm");
    const QString report = QStringLiteral("'breit' ist kein gültiger Fließkommawert.");
    QCOMPARE(t.reports, QStringList{report});
    // The width is read before the page is switched, so the settings panel opened above is still
    // the one in view.
    QCOMPARE(t.VisibleGroups(), QStringList{"settings panel"});
    // The mode is stored before the width is read and survives the error. That is why the resize
    // below tries the histogram again and adds a second report.
    QCOMPARE(t.State().viewMode, ViewMode::vmHistogram);
    for (const char* item : OutputItems()) QVERIFY(!t.Item(item)->isEnabled());
    // Every later redraw stops at the same point.
    t.ResizeOuter(820, 610);
    // The reports pile up over the test. The extra parentheses keep the comma in the braces from
    // splitting the macro's arguments.
    QCOMPARE(t.reports, (QStringList{report, report}));
    QCOMPARE(t.VisibleGroups(), QStringList{"settings panel"});
}

void PlotPageTest::ErrorWhileDrawingLeavesTheBlankPictureShown() {
    FormUnderTest t;
    t.Show(800, 600);
    t.Run();
    // Unlike the class width in Edit13, this field is read only once drawing has begun, when the
    // page is switched, the output items are on and the blank picture is in place.
    t.Edit("Edit4")->setText("x");
    t.Trigger("Summenheufigkeit");
    QCOMPARE(t.reports, QStringList{QStringLiteral("'x' ist kein gültiger Fließkommawert.")});
    QCOMPARE(t.VisibleGroups(), QStringList{"plot surface"});
    for (const char* item : OutputItems()) QVERIFY(t.Item(item)->isEnabled());
    QCOMPARE(t.Picture().size(), QSize(800, 552));
    // The size check above gives this one its meaning, because a null picture would pass as white
    // too.
    QVERIFY(AllWhite(t.Picture()));
    // The plot was not completed: the readout stays off.
    QVERIFY(!t.State().zoom.plotShown);
    for (const char* item : PlotMenuItems()) QVERIFY(!t.Item(item)->isVisible());

    // After a completed plot, a failing one keeps "Zoom", "x" and "y".
    t.Edit("Edit4")->setText("20");
    t.Trigger("Summenheufigkeit");
    t.Edit("Edit7")->setText("");
    t.Trigger("Summenheufigkeit");
    // One report comes from the "x" and one from the empty field; the completed plot between them
    // added none.
    QCOMPARE(t.reports.size(), 2);
    QCOMPARE(t.reports.last(), QStringLiteral("'' ist kein gültiger Fließkommawert."));
    // A failed redraw does not reset the flag, it just never gets to set it. Its value is
    // therefore that of the last completed plot.
    QVERIFY(t.State().zoom.plotShown);
    for (const char* item : PlotMenuItems()) QVERIFY(t.Item(item)->isVisible());
}

void PlotPageTest::PointLocaleDrawsWithItsOwnTenth() {
    // The fields as first filled must already be readable with a point as decimal sign, which the
    // empty report list below shows.
    FormUnderTest t('.');
    t.Show();
    t.Run();
    t.Trigger("Summenheufigkeit");
    QVERIFY2(t.reports.isEmpty(), qPrintable(t.reports.join(' ')));
    QVERIFY(t.State().zoom.plotShown);

    // The comma form is not a number under this locale.
    t.Edit("Edit12")->setText("0,1");
    t.Trigger("Summenheufigkeit");
    QCOMPARE(t.reports, QStringList{QStringLiteral("'0,1' ist kein gültiger Fließkommawert.")});
}

void PlotPageTest::WindowWithoutRowsForAPictureDrawsNothing() {
    FormUnderTest t;
    t.Show(800, 600);
    t.Run();
    // The layout keeps room for the menu bar; ask for less than it can give.
    t.form.setMinimumSize(0, 0);
    // resize() sets the size without the frame, so the frame's share is taken off first. With a
    // frame 30 high, the inner height becomes 18 and the outer one 48.
    const QSize frame = t.form.frameGeometry().size() - t.form.size();
    t.form.resize(400, 48 - frame.height());
    QCoreApplication::processEvents();
    // A layout or window manager may refuse so low a window, and then there would still be rows to
    // draw.
    if (t.form.frameGeometry().height() > 48) QSKIP("the window cannot be made that low here");

    t.Trigger("fehler1");
    QVERIFY(t.reports.isEmpty());
    QVERIFY(t.Picture().isNull());
    // The width is read back, as the window system may not grant the 400 asked for. The height
    // stops at 0 and does not go negative.
    QCOMPARE(t.Image1()->size(), QSize(t.form.frameGeometry().width(), 0));
    QCOMPARE(t.PaintBox1()->size(), QSize(t.form.frameGeometry().width(), 0));
    QCOMPARE(t.VisibleGroups(), QStringList{"plot surface"});
    QVERIFY(!t.State().zoom.plotShown);
    // A drawn plot would have a margin of 4 % of the width here, so 0 shows that the transform was
    // never set.
    QCOMPARE(t.State().plotTransform.xmargin, 0);

    // No item is triggered again: the resize alone draws the view chosen while there was no room.
    t.ResizeOuter(800, 600);
    QVERIFY(t.reports.isEmpty());
    QCOMPARE(t.Picture().size(), QSize(800, 552));
    QVERIFY(t.State().zoom.plotShown);
}

void PlotPageTest::ViewsAfterAFailedRunDrawWithoutAList() {
    FormUnderTest t;
    t.Show();
    t.Run();
    // With 0 here the run fails with one report and also drops the list of the good run before it.
    t.Edit("Edit2")->setText("0");
    t.Run();
    QCOMPARE(t.reports.size(), 1);
    QVERIFY(t.State().urliste.Empty());
    // Without this, the report of the failed run would fail the first view's check.
    t.reports.clear();
    for (const char* view : {"Summenheufigkeit", "Histogramm", "fehler1"}) {
        t.Trigger(view);
        QVERIFY2(t.reports.isEmpty(), qPrintable(QString::fromLatin1(view) + t.reports.join(' ')));
        QCOMPARE(t.Picture().size(), QSize(800, 552));
    }
}

// QTEST_MAIN supplies main() with the application object that widgets need. The .moc include has
// to follow because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(PlotPageTest)
#include "plot_page_test.moc"
