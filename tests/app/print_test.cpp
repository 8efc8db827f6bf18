// Printing from the real window through a real CUPS queue: the cups-pdf
// printer "PDF" as the server's default, whose PDF files are turned back
// into pictures and compared with the window's plot picture.

#include <QDialog>
#include <QPainter>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTimer>
#include <QTransform>
#include <algorithm>

#include "form_test_support.h"
#include "tests/support/printed_page.h"

namespace {

bool IsYellow(QRgb pixel) { return qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) < 100; }

// The share of the ink of `a` within `box` that has ink of `b` near it.
double InkCovered(const QImage& a, const QImage& b, const QRect& box) {
    int ink = 0;
    int covered = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (!IsInk(a.pixel(x, y))) continue;
            ++ink;
            if (Near(b, QPoint(x, y), IsInk)) ++covered;
        }
    }
    return ink ? double(covered) / ink : 0;
}

// How well the page shows the picture's inked part turned by `quarterTurns`
// quarters clockwise and stretched over the page's inked part: the smaller
// of the shares of each one's ink that the other one has near it.
double Likeness(const QImage& page, const QImage& picture, int quarterTurns) {
    const QRect box = InkExtent(page);
    const QImage turned = picture.copy(InkExtent(picture))
                              .transformed(QTransform().rotate(90 * quarterTurns))
                              .scaled(box.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage expected(page.size(), QImage::Format_RGB32);
    expected.fill(Qt::white);
    QPainter(&expected).drawImage(box.topLeft(), turned);
    return std::min(InkCovered(page, expected, box), InkCovered(expected, page, box));
}

}  // namespace

class PrintTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void PrintsThePictureOverThePrintableArea();
    void SetupChoiceHoldsForLaterPrints();
    void CopiesChosenInTheSetupStillPrintOnePage();
    void PictureWithoutRowsPrintsABlankPage();
    void BrokenPrinterIsReported_data() { AddBrokenPrinterRows(); }
    void BrokenPrinterIsReported();
    void WithoutAPrintServerNothingIsPrinted();
    void cleanupTestCase();

  private:
    CupsPdfQueue queue_;
    QRectF printable_;
};

void PrintTest::initTestCase() {
    if (const QString why = WhyNoCupsPdfQueue(); !why.isEmpty()) QSKIP(qPrintable(why));
    const ProgramOutput started = queue_.Start();
    QVERIFY2(started.exitCode == 0, qPrintable(started.text));
    printable_ = UprightPrintableArea(queue_.Paper());
    QVERIFY(!printable_.isEmpty());
}

void PrintTest::cleanupTestCase() { queue_.Restore(); }

void PrintTest::PrintsThePictureOverThePrintableArea() {
    HistogramWindow t;
    // A mark on PaintBox1 is on screen only.
    {
        QPainter painter(&t.PaintBox1()->Screen());
        painter.fillRect(200, 150, 400, 250, Qt::yellow);
    }
    t.PaintBox1()->update();
    t.Trigger("Drucken1");
    QVERIFY2(t.reports.isEmpty(), qPrintable(t.reports.join(' ')));

    const PrintedPage taken = queue_.TakePage();
    QVERIFY2(taken.fault.isEmpty(), qPrintable(taken.fault));
    const QImage& page = taken.picture;
    // Width and height are stretched each on its own: the picture's inked
    // part lands where the picture, stretched over the printable area,
    // puts it.
    const QImage& picture = t.Picture();
    const QRect ink = InkExtent(picture);
    const double sx = printable_.width() / picture.width();
    const double sy = printable_.height() / picture.height();
    const QRectF expected(printable_.left() + ink.left() * sx, printable_.top() + ink.top() * sy,
                          ink.width() * sx, ink.height() * sy);
    const QRect printed = InkExtent(page);
    const auto near = [](double a, double b) { return qAbs(a - b) <= kInkTolerance; };
    QVERIFY2(near(printed.left(), expected.left()) && near(printed.top(), expected.top()) &&
                 near(printed.right() + 1, expected.right()) &&
                 near(printed.bottom() + 1, expected.bottom()),
             qPrintable(QString("ink at %1,%2 %3 x %4 on the page, expected %5,%6 %7 x %8")
                            .arg(printed.left())
                            .arg(printed.top())
                            .arg(printed.width())
                            .arg(printed.height())
                            .arg(expected.left())
                            .arg(expected.top())
                            .arg(expected.width())
                            .arg(expected.height())));
    const double likeness = Likeness(page, picture, 0);
    QVERIFY2(likeness > 0.9, qPrintable(QString::number(likeness)));
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) QVERIFY(!IsYellow(page.pixel(x, y)));
    }
}

void PrintTest::SetupChoiceHoldsForLaterPrints() {
    HistogramWindow t;
    WhenDialogShows([](QDialog* setup) {
        WhenDialogShows(
            [setup](QDialog* properties) {
                properties->findChild<QRadioButton*>("landscape")->click();
                properties->accept();
                QTimer::singleShot(0, setup, &QDialog::accept);
            },
            setup);
        setup->findChild<QPushButton*>("properties")->click();
    });
    t.Trigger("druckeinr");
    QVERIFY2(t.reports.isEmpty(), qPrintable(t.reports.join(' ')));

    // Two prints after the one setup: both turned.
    for (int print = 0; print < 2; ++print) {
        t.Trigger("Drucken1");
        QVERIFY(t.reports.isEmpty());
        const PrintedPage taken = queue_.TakePage();
        QVERIFY2(taken.fault.isEmpty(), qPrintable(taken.fault));
        const QImage& page = taken.picture;
        const double upright = Likeness(page, t.Picture(), 0);
        const double turned =
            std::max(Likeness(page, t.Picture(), 1), Likeness(page, t.Picture(), 3));
        QVERIFY2(turned > 0.9 && upright < turned - 0.2,
                 qPrintable(QString("turned %1, upright %2").arg(turned).arg(upright)));
    }
}

// The setup dialog offers a number of copies too; "Drucken" prints one page
// all the same, every time.
void PrintTest::CopiesChosenInTheSetupStillPrintOnePage() {
    HistogramWindow t;
    int offered = 0;
    WhenDialogShows([&offered](QDialog* setup) {
        auto* copies = setup->findChild<QSpinBox*>("copies");
        if (copies) {
            offered = copies->maximum();
            copies->setValue(3);
        }
        setup->accept();
    });
    t.Trigger("druckeinr");
    QVERIFY2(t.reports.isEmpty(), qPrintable(t.reports.join(' ')));
    QVERIFY(offered >= 3);

    for (int print = 0; print < 2; ++print) {
        t.Trigger("Drucken1");
        QVERIFY(t.reports.isEmpty());
        const PrintedPage taken = queue_.TakePage();
        QVERIFY2(taken.fault.isEmpty(), qPrintable(taken.fault));
    }
}

// A window no higher than the menu bar has a picture without rows: the page
// comes out, blank.
void PrintTest::PictureWithoutRowsPrintsABlankPage() {
    HistogramWindow t;
    if (!t.ShrinkToTheMenuBar()) QSKIP("the window cannot be made that low here");
    QVERIFY(t.Picture().isNull());

    t.Trigger("Drucken1");
    QVERIFY(t.reports.isEmpty());
    const PrintedPage taken = queue_.TakePage();
    QVERIFY2(taken.fault.isEmpty(), qPrintable(taken.fault));
    const QImage& page = taken.picture;
    QVERIFY(InkExtent(page).isEmpty());
}

// A printer chosen in the setup that no longer takes jobs: "Drucken" says
// so; once it takes them again, the page comes out without a word.
void PrintTest::BrokenPrinterIsReported() {
    QFETCH(QStringList, preparing);
    QFETCH(QString, chosen);
    QFETCH(QStringList, breaking);
    QFETCH(QStringList, mending);
    HistogramWindow t;
    const QString prepared = FailureOf(preparing);
    QVERIFY2(prepared.isEmpty(), qPrintable(prepared));
    WhenSetupShowsChoose(chosen);
    t.Trigger("druckeinr");
    {
        // Also when a check fails, the later tests find the server as it was.
        const auto mend = qScopeGuard([&mending] { FailureOf(mending); });
        const QString broken = FailureOf(breaking);
        QVERIFY2(broken.isEmpty(), qPrintable(broken));

        t.Trigger("Drucken1");
        QCOMPARE(t.reports, QStringList{"Ausgewählter Drucker ist ungültig."});
    }
    WhenSetupShowsChoose("PDF");
    t.Trigger("druckeinr");
    t.Trigger("Drucken1");
    QCOMPARE(t.reports.size(), 1);
    const PrintedPage taken = queue_.TakePage();
    QVERIFY2(taken.fault.isEmpty(), qPrintable(taken.fault));
}

void PrintTest::WithoutAPrintServerNothingIsPrinted() {
    HistogramWindow t;
    QCOMPARE(CupsPrinter({"stop"}).exitCode, 0);

    // Any dialog that opened would be closed here and counted.
    const DialogCatcher dialogs;

    t.Trigger("Drucken1");
    t.Trigger("druckeinr");
    const QString noDefault = "Zur Zeit ist kein Standard-Drucker gewählt.";
    QCOMPARE(t.reports, (QStringList{noDefault, noDefault}));
    QCOMPARE(dialogs.Caught(), 0);
    QVERIFY(queue_.Pdfs().isEmpty());
}

QTEST_MAIN(PrintTest)
#include "print_test.moc"
