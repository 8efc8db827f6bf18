// The mouse on the plot: the pointer readout, the zoom commands, the rubber
// band and the marks over the picture. The mouse goes through the window
// system's path, as a real pointer would, so that Qt's own delivery rules
// (which widget a press holds the mouse for) take part.

#include <QRegularExpression>
#include <QWindow>

#include "form_test_support.h"
#include "platform/raster_canvas.h"

namespace {

// The picture of these tests is 800 x 560: the default transform has xscale
// 36.8, xoffset 32, yscale 504 and yoffset 28, and (400, 280) is the data
// point (10, 0.5).
constexpr int kOuterWidth = 800;
constexpr int kOuterHeight = 608;
const QPoint kCentre(400, 280);

const char* const kRangeFields[] = {"Edit1", "Edit4", "Edit6", "Edit7", "Edit5", "Edit12"};

struct ZoomWindow : FormUnderTest {
    explicit ZoomWindow(char decimalSeparator = ',') : FormUnderTest(decimalSeparator) {}

    // A run and the cumulative view on an 800 x 560 picture.
    void ShowPlot() {
        Show(kOuterWidth, kOuterHeight);
        Run();
        Trigger("Summenheufigkeit");
        QVERIFY2(reports.isEmpty(), qPrintable(reports.join(' ')));
        QCOMPARE(Picture().size(), QSize(800, 560));
    }

    // Mouse events at PaintBox1 client coordinates, through the window.
    QPoint InWindow(QPoint pointer) {
        return form.windowHandle()->mapFromGlobal(PaintBox1()->mapToGlobal(pointer));
    }
    void Press(QPoint pointer, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(form.windowHandle(), button, {}, InWindow(pointer));
    }
    void Move(QPoint pointer) { QTest::mouseMove(form.windowHandle(), InWindow(pointer)); }
    void Release(QPoint pointer, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseRelease(form.windowHandle(), button, {}, InWindow(pointer));
    }
    void Click(QPoint pointer) {
        Press(pointer);
        Release(pointer);
    }

    QStringList RangeTexts() {
        QStringList texts;
        for (const char* field : kRangeFields) texts << Edit(field)->text();
        return texts;
    }
    QString Caption(const char* item) { return Item(item)->text(); }
};

// The bounds of the pixels in which two pictures of one size differ.
QRect Differences(const QImage& a, const QImage& b) {
    QRect bounds;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF)) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

bool Has(const QImage& image, QRect area, QRgb colour) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) return true;
        }
    }
    return false;
}

bool Only(const QImage& image, QRect area, QRgb colour) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) != (colour & 0xFFFFFF)) return false;
        }
    }
    return true;
}

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);

}  // namespace

class ZoomTest : public QObject {
    Q_OBJECT

  private slots:
    void ReadoutShowsTheDataUnderThePointer_data();
    void ReadoutShowsTheDataUnderThePointer();
    void ZoomRewritesTheRangesAndRedraws_data();
    void ZoomRewritesTheRangesAndRedraws();
    void PromptStaysOffThePictureAndGoesWithTheRedraw();
    void UnparsableRangeKeepsTheZoomArmed();
    void BoxClickWithoutDragFailsAndDefaultRecovers();
    void ArmedZoomOutlivesAResizeAndDefault();
    void RubberBandStaysOnTheScreen();
    void LeftButtonDragFollowsThePointerOutside();
    void OtherButtonsReachOnlyWhileOver();
    void RepeatedInEndsInThePixelRangeError();
    void DefaultWritesTheUsersOwnTenth();
    void PromptOnAWindowWithoutRowsGoesNowhere();
};

void ZoomTest::ReadoutShowsTheDataUnderThePointer_data() {
    QTest::addColumn<char>("separator");
    QTest::addColumn<QString>("halfway");
    QTest::newRow("comma") << ',' << "Y=0,5";
    QTest::newRow("point") << '.' << "Y=0.5";
}

void ZoomTest::ReadoutShowsTheDataUnderThePointer() {
    QFETCH(char, separator);
    QFETCH(QString, halfway);
    ZoomWindow t(separator);
    t.ShowPlot();
    QCOMPARE(t.Caption("xxx"), QStringLiteral("x"));
    QCOMPARE(t.Caption("yyy"), QStringLiteral("y"));

    // No button is held: the paint box follows the pointer all the same.
    t.Move({216, 280});
    QCOMPARE(t.Caption("xxx"), QStringLiteral("X=5"));
    QCOMPARE(t.Caption("yyy"), halfway);
    t.Move({32, 532});
    QCOMPARE(t.Caption("xxx"), QStringLiteral("X=0"));
    QCOMPARE(t.Caption("yyy"), QStringLiteral("Y=0"));

    // Hidden and shown again, the items keep the last values.
    t.Trigger("fenster");
    t.Trigger("Histogramm");
    QCOMPARE(t.Caption("xxx"), QStringLiteral("X=0"));
    QCOMPARE(t.Caption("yyy"), QStringLiteral("Y=0"));
    QVERIFY(t.reports.isEmpty());
}

void ZoomTest::ZoomRewritesTheRangesAndRedraws_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<QStringList>("ranges");
    QTest::addColumn<double>("xscale");
    const QStringList in = {"9", "11", "0,45", "0,55", "0,4", "0,02"};
    const QStringList out = {"-12", "32", "-0,6", "1,6", "8,8", "0,44"};
    const QStringList box = {"5", "10", "0", "0,5", "1", "0,1"};
    QTest::newRow("In") << "In1" << kCentre << kCentre << in << 368.0;
    QTest::newRow("Out") << "Out1" << kCentre << kCentre << out << 16.727272727272727;
    QTest::newRow("Box") << "BOX1" << kCentre << QPoint(216, 532) << box << 147.2;
    QTest::newRow("Box dragged up") << "BOX1" << QPoint(216, 532) << kCentre << box << 147.2;
    QTest::newRow("Box dragged across")
        << "BOX1" << QPoint(216, 280) << QPoint(400, 532) << box << 147.2;
}

void ZoomTest::ZoomRewritesTheRangesAndRedraws() {
    QFETCH(QString, command);
    QFETCH(QPoint, press);
    QFETCH(QPoint, release);
    QFETCH(QStringList, ranges);
    QFETCH(double, xscale);
    ZoomWindow t;
    t.ShowPlot();
    t.Trigger(command.toLatin1().constData());
    t.Press(press);
    t.Move((press + release) / 2);
    t.Release(release);
    QVERIFY2(t.reports.isEmpty(), qPrintable(t.reports.join(' ')));
    QCOMPARE(t.RangeTexts(), ranges);
    QCOMPARE(t.State().zoom.action, ZoomAction::zaNone);
    QVERIFY(!t.State().zoom.boxDragging);
    QCOMPARE(t.State().plotTransform.xscale, xscale);
    // The redraw took every mark off the screen.
    QCOMPARE(t.ScreenShot(), t.PlainScreen());

    // The next click is an ordinary click again.
    t.Click(kCentre);
    QCOMPARE(t.RangeTexts(), ranges);
}

void ZoomTest::PromptStaysOffThePictureAndGoesWithTheRedraw() {
    ZoomWindow t;
    t.ShowPlot();
    const QImage picture = t.Picture();
    QCOMPARE(t.ScreenShot(), t.PlainScreen());
    t.Trigger("Out1");
    QCOMPARE(t.State().zoom.action, ZoomAction::zaOut);
    QCOMPARE(t.Picture(), picture);

    // "new center?" at (20 * 32, 18 * 28), red on white.
    const QImage screen = t.ScreenShot();
    const QRect changed = Differences(screen, t.PlainScreen());
    QVERIFY(!changed.isEmpty());
    QVERIFY2(QRect(640, 504, 160, 56).contains(changed), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                        .arg(changed.x())
                                                                        .arg(changed.y())
                                                                        .arg(changed.width())
                                                                        .arg(changed.height())));
    QVERIFY(Has(screen, changed, kRed));
    QVERIFY(Has(screen, changed, kWhite));

    t.Trigger("Summenheufigkeit");
    QCOMPARE(t.ScreenShot(), t.PlainScreen());
}

void ZoomTest::UnparsableRangeKeepsTheZoomArmed() {
    ZoomWindow t;
    t.ShowPlot();
    t.Trigger("In1");
    const QImage prompted = t.ScreenShot();
    t.Edit("Edit7")->setText("eins");
    const QStringList before = t.RangeTexts();
    t.Click(kCentre);
    QCOMPARE(t.reports, QStringList{QStringLiteral("'eins' ist kein gültiger Fließkommawert.")});
    QCOMPARE(t.RangeTexts(), before);
    QCOMPARE(t.State().zoom.action, ZoomAction::zaIn);
    // No redraw: the prompt is still on screen.
    QCOMPARE(t.ScreenShot(), prompted);

    t.Edit("Edit7")->setText("1");
    t.Click(kCentre);
    QCOMPARE(t.reports.size(), 1);
    QCOMPARE(t.RangeTexts(), (QStringList{"9", "11", "0,45", "0,55", "0,4", "0,02"}));
}

void ZoomTest::BoxClickWithoutDragFailsAndDefaultRecovers() {
    ZoomWindow t;
    t.ShowPlot();
    t.Trigger("BOX1");
    t.Click(kCentre);
    QCOMPARE(t.reports, QStringList{QStringLiteral("Fließkommadivision durch Null.")});
    QCOMPARE(t.RangeTexts(), (QStringList{"10", "10", "0,5", "0,5", "0", "0"}));
    QCOMPARE(t.State().zoom.action, ZoomAction::zaNone);
    QVERIFY(!t.State().zoom.boxDragging);
    // Every later redraw fails the same way until the ranges change.
    t.ResizeOuter(kOuterWidth + 10, kOuterHeight);
    QCOMPARE(t.reports.size(), 2);

    t.ResizeOuter(kOuterWidth, kOuterHeight);
    t.reports.clear();
    t.Trigger("Default1");
    QVERIFY2(t.reports.isEmpty(), qPrintable(t.reports.join(' ')));
    QCOMPARE(t.RangeTexts(), (QStringList{"0", "20", "0", "1", "1", "0,1"}));
    QCOMPARE(t.State().plotTransform.xscale, 36.8);
    QCOMPARE(t.State().plotTransform.yscale, 504.0);
}

void ZoomTest::ArmedZoomOutlivesAResizeAndDefault() {
    ZoomWindow t;
    t.ShowPlot();
    t.Trigger("In1");
    QVERIFY(t.ScreenShot() != t.PlainScreen());
    t.ResizeOuter(900, 700);
    QCOMPARE(t.State().zoom.action, ZoomAction::zaIn);
    QCOMPARE(t.ScreenShot(), t.PlainScreen());  // the prompt is gone
    t.ResizeOuter(kOuterWidth, kOuterHeight);
    t.Click(kCentre);
    QCOMPARE(t.RangeTexts(), (QStringList{"9", "11", "0,45", "0,55", "0,4", "0,02"}));

    // "Default" redraws but leaves the armed zoom.
    t.Trigger("Out1");
    t.Trigger("Default1");
    QCOMPARE(t.State().zoom.action, ZoomAction::zaOut);
    QCOMPARE(t.ScreenShot(), t.PlainScreen());
    t.Click(kCentre);
    QCOMPARE(t.RangeTexts(), (QStringList{"-12", "32", "-0,6", "1,6", "8,8", "0,44"}));
    QVERIFY2(t.reports.isEmpty(), qPrintable(t.reports.join(' ')));
}

// The rubber band is drawn on the screen only. The very first rectangle is
// painted in copy mode and stays until the redraw; from then on each move
// takes the previous rectangle off exactly.
void ZoomTest::RubberBandStaysOnTheScreen() {
    ZoomWindow t;
    t.ShowPlot();
    const QImage picture = t.Picture();

    t.Trigger("BOX1");
    t.Press(kCentre);
    QVERIFY(t.State().zoom.boxDragging);
    const QImage plain = t.ScreenShot();
    // Down and left over the curves.
    t.Move({100, 460});
    QImage screen = t.ScreenShot();
    const QRect first(100, 280, 300, 180);  // columns 100..399, rows 280..459
    QVERIFY(Only(screen, QRect(first.left(), first.top(), first.width(), 1), kRed));
    QVERIFY(Only(screen, QRect(first.left(), first.top(), 1, first.height()), kRed));
    const QRect inside = first.adjusted(1, 1, -1, -1);
    QVERIFY(Only(screen, inside, kWhite));
    QVERIFY(!Only(plain, inside, kWhite));  // it covers the plot

    // The next move does not take it off: its inside stays white.
    t.Move({300, 420});
    screen = t.ScreenShot();
    QVERIFY(Only(screen, QRect(301, 281, 98, 138), kWhite));
    QCOMPARE(t.Picture(), picture);
    t.Release({300, 420});
    QVERIFY(t.reports.isEmpty());
    QCOMPARE(t.ScreenShot(), t.PlainScreen());

    // A second drag over the default plot, in every direction: only the last
    // rectangle remains, drawn in not-xor mode over the curves and axes.
    t.Trigger("Default1");
    const QImage unzoomed = t.Picture();
    t.Trigger("BOX1");
    t.Press(kCentre);
    const QImage before = t.ScreenShot();
    const Point anchor = DataToPixel(t.State().plotTransform, 560, t.State().zoom.boxCorner);
    const auto band = [&](QPoint to, PenMode mode) {
        RasterPicture drawn = PictureOf(before);
        RasterCanvas canvas(drawn);
        canvas.SetPenMode(mode);
        canvas.SetPenColor(colors::kRed);
        canvas.SetBrushColor(colors::kWhite);
        canvas.Rectangle(anchor.x, anchor.y, to.x(), to.y());
        return ImageOf(drawn);
    };
    int overPlot = 0;  // moves whose band crosses the curves or axes
    for (const QPoint to :
         {QPoint(100, 460), QPoint(520, 50), QPoint(600, 540), QPoint(20, 30), QPoint(410, 290)}) {
        t.Move(to);
        const QImage expected = band(to, PenMode::pmNotXor);
        if (expected != band(to, PenMode::pmCopy)) ++overPlot;
        QVERIFY2(t.ScreenShot() == expected,
                 qPrintable(QStringLiteral("after the move to %1,%2").arg(to.x()).arg(to.y())));
    }
    QCOMPARE(overPlot, 4);
    QCOMPARE(t.Picture(), unzoomed);
    t.Release({410, 290});
    QCOMPARE(t.ScreenShot(), t.PlainScreen());
    QVERIFY(t.reports.isEmpty());
}

// The left button pressed on the plot holds the mouse: moves and the release
// come even from outside the paint box, here over the menu bar and beyond the
// window's bottom right corner.
void ZoomTest::LeftButtonDragFollowsThePointerOutside() {
    ZoomWindow t;
    t.ShowPlot();
    t.Trigger("BOX1");
    t.Press(kCentre);
    t.Move({300, -10});
    QCOMPARE(t.Caption("xxx"), QStringLiteral("X=7,283"));
    QCOMPARE(t.Caption("yyy"), QStringLiteral("Y=1,075"));
    t.Move({900, 700});
    QCOMPARE(t.Caption("xxx"), QStringLiteral("X=23,59"));
    QCOMPARE(t.Caption("yyy"), QStringLiteral("Y=-0,3333"));
    t.Release({900, 700});
    QVERIFY2(t.reports.isEmpty(), qPrintable(t.reports.join(' ')));
    QCOMPARE(t.RangeTexts(), (QStringList{"10", "23,5869565217391", "-0,333333333333333", "0,5",
                                          "2,71739130434783", "0,166666666666667"}));
    QVERIFY(!t.State().zoom.boxDragging);
}

// Other buttons zoom too, but reach the paint box only while the pointer is
// over it.
void ZoomTest::OtherButtonsReachOnlyWhileOver() {
    ZoomWindow t;
    t.ShowPlot();
    t.Trigger("BOX1");
    t.Press({100, 100}, Qt::RightButton);
    QVERIFY(t.State().zoom.boxDragging);
    QCOMPARE(t.Caption("xxx"), QStringLiteral("X=1,848"));
    // Left of the window: neither the move nor the release arrives.
    t.Move({-5, 300});
    QCOMPARE(t.Caption("xxx"), QStringLiteral("X=1,848"));
    t.Release({-5, 300}, Qt::RightButton);
    QCOMPARE(t.State().zoom.action, ZoomAction::zaBox);
    QCOMPARE(t.Edit("Edit1")->text(), QStringLiteral("0"));

    t.Press(kCentre, Qt::RightButton);
    t.Move({216, 532});
    t.Release({216, 532}, Qt::RightButton);
    QVERIFY2(t.reports.isEmpty(), qPrintable(t.reports.join(' ')));
    QCOMPARE(t.RangeTexts(), (QStringList{"5", "10", "0", "0,5", "1", "0,1"}));

    t.Trigger("In1");
    t.Press(kCentre, Qt::MiddleButton);
    t.Release(kCentre, Qt::MiddleButton);
    QCOMPARE(t.RangeTexts(), (QStringList{"7,25", "7,75", "0,225", "0,275", "0,1", "0,01"}));
}

// Each "In" makes the range ten times smaller, until far-off data no longer
// fits the 32-bit pixel range; that stops the redraw with an error, and
// "Default" recovers.
void ZoomTest::RepeatedInEndsInThePixelRangeError() {
    ZoomWindow t;
    t.ShowPlot();
    int zooms = 0;
    while (t.reports.isEmpty() && zooms < 20) {
        t.Trigger("In1");
        t.Click(kCentre);
        ++zooms;
    }
    QCOMPARE(t.reports, QStringList{QStringLiteral("Fehler bei Fließkommaoperation.")});
    // The seventh: ymin 0.49999995 at 5.04e9 pixels per unit puts data y = 0
    // some 2.5e9 rows below the picture.
    QCOMPARE(zooms, 7);
    // The readout goes on with what the failed redraw left of the transform.
    t.Move({216, 532});
    QVERIFY(t.Caption("xxx").startsWith(QStringLiteral("X=10")));
    QCOMPARE(t.reports.size(), 1);

    t.Trigger("Default1");
    QCOMPARE(t.reports.size(), 1);
    QCOMPARE(t.State().plotTransform.xscale, 36.8);
}

// One tenth is written the way the user's locale writes it, so the redraw
// after "Default" can read it back.
void ZoomTest::DefaultWritesTheUsersOwnTenth() {
    ZoomWindow t('.');
    t.ShowPlot();
    t.Trigger("In1");
    t.Click(kCentre);
    QCOMPARE(t.RangeTexts(), (QStringList{"9", "11", "0.45", "0.55", "0.4", "0.02"}));
    t.Trigger("Default1");
    QVERIFY2(t.reports.isEmpty(), qPrintable(t.reports.join(' ')));
    QCOMPARE(t.RangeTexts(), (QStringList{"0", "20", "0", "1", "1", "0.1"}));
    QCOMPARE(t.State().plotTransform.yscale, 504.0);
}

// A window too low for a single picture row, after a completed plot: "Zoom"
// is still there, and its prompt has nowhere to go.
void ZoomTest::PromptOnAWindowWithoutRowsGoesNowhere() {
    ZoomWindow t;
    t.ShowPlot();
    t.form.setMinimumSize(0, 0);
    const QSize frame = t.form.frameGeometry().size() - t.form.size();
    t.form.resize(kOuterWidth, 48 - frame.height());
    QCoreApplication::processEvents();
    if (t.form.frameGeometry().height() > 48) QSKIP("the window cannot be made that low here");
    QCOMPARE(t.PaintBox1()->height(), 0);

    QTest::failOnWarning(QRegularExpression(QStringLiteral("QPainter")));
    t.Trigger("In1");
    QCOMPARE(t.State().zoom.action, ZoomAction::zaIn);
    t.ResizeOuter(kOuterWidth, kOuterHeight);
    t.Click(kCentre);
    QCOMPARE(t.RangeTexts(), (QStringList{"9", "11", "0,45", "0,55", "0,4", "0,02"}));
    QVERIFY(t.reports.isEmpty());
}

QTEST_MAIN(ZoomTest)
#include "zoom_test.moc"
