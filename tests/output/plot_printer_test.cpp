#include "output/plot_printer.h"

#include <QDialog>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>
#include <algorithm>

#include "output/picture_image.h"
#include "tests/support/error_of.h"
#include "tests/support/printed_page.h"

namespace {

// 800 x 560, wider than high: a blue frame along the edges and a red diagonal
// from the top-left to the bottom-right corner on white.
RasterPicture TestPicture() {
    QImage picture(800, 560, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.fillRect(picture.rect(), Qt::blue);
    painter.fillRect(picture.rect().adjusted(16, 16, -16, -16), Qt::white);
    painter.setPen(QPen(Qt::red, 16));
    painter.drawLine(0, 0, 799, 559);
    painter.end();
    return PictureOf(picture);
}

bool IsRed(QRgb pixel) { return qRed(pixel) > 150 && qGreen(pixel) < 110 && qBlue(pixel) < 110; }
bool IsBlue(QRgb pixel) { return qBlue(pixel) > 150 && qRed(pixel) < 110 && qGreen(pixel) < 110; }

// Edges of the printable area on the upright page, in pixels at kPageDpi,
// counted from the top-left corner: left, top, right and bottom margin.
QList<double> UprightMargins(const PpdPaper& paper) {
    const QRectF area = UprightPrintableArea(paper);
    const QSizeF page = paper.size * kPageDpi / 72.0;
    return {area.left(), area.top(), page.width() - area.right(), page.height() - area.bottom()};
}

}  // namespace

// Prints through a real CUPS queue: the cups-pdf printer "PDF" as the
// server's default, whose PDF files are turned back into pictures.
class PlotPrinterTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void printsOnePageFilledByThePicture();
    void cancelledSetupKeepsThePrinter();
    void setupChoiceHoldsForLaterPrints();
    void brokenPrinter_data() { AddBrokenPrinterRows(); }
    void brokenPrinter();
    void instanceOfAQueuePrints();
    void noDefaultPrinter_data();
    void noDefaultPrinter();
    void cleanupTestCase();

  private:
    // Prints the test picture and checks the page that comes out: one page,
    // the picture stretched over the printable area.
    // landscape: the page was set up turned.
    void CheckPrintedPage(bool landscape);

    CupsPdfQueue queue_;
    PpdPaper paper_;
    PlotPrinter printer_;
};

void PlotPrinterTest::initTestCase() {
    if (const QString why = WhyNoCupsPdfQueue(); !why.isEmpty()) QSKIP(qPrintable(why));
    const ProgramOutput started = queue_.Start();
    QVERIFY2(started.exitCode == 0, qPrintable(started.text));
    paper_ = queue_.Paper();
    QVERIFY(!paper_.size.isEmpty());
}

void PlotPrinterTest::cleanupTestCase() { queue_.Restore(); }

void PlotPrinterTest::CheckPrintedPage(bool landscape) {
    printer_.Print(TestPicture());

    const PrintedPage taken = queue_.TakePage();
    QVERIFY2(taken.fault.isEmpty(), qPrintable(taken.fault));
    const QImage& page = taken.picture;

    // The sheet is the queue's default paper, upright; a landscape page is
    // turned onto it.
    const QSizeF paper = paper_.size * kPageDpi / 72.0;
    QVERIFY2(qAbs(page.width() - paper.width()) <= 1 && qAbs(page.height() - paper.height()) <= 1,
             qPrintable(QString("page %1 x %2").arg(page.width()).arg(page.height())));

    // The picture covers the printable area up to its edges. On a turned
    // page the printer's margins turn with it, one way or the other, so
    // there each edge may have any of the four.
    const QList<double> margins = UprightMargins(paper_);
    const double least = *std::min_element(margins.begin(), margins.end());
    const double most = *std::max_element(margins.begin(), margins.end());
    const QRect ink = InkExtent(page);
    const double inkMargins[] = {double(ink.left()), double(ink.top()),
                                 double(page.width() - 1 - ink.right()),
                                 double(page.height() - 1 - ink.bottom())};
    for (int edge = 0; edge < 4; ++edge) {
        const double low = landscape ? least : margins[edge];
        const double high = landscape ? most : margins[edge];
        QVERIFY2(
            inkMargins[edge] >= low - kInkTolerance && inkMargins[edge] <= high + kInkTolerance,
            qPrintable(QString("edge %1: ink %2 from the paper's edge, printer margin %3..%4")
                           .arg(edge)
                           .arg(inkMargins[edge])
                           .arg(low)
                           .arg(high)));
    }

    // Width and height are stretched independently: the diagonal runs from
    // corner to corner of the printable area, the frame lies along its edges.
    // Turned by a quarter either way, the diagonal joins the other corners.
    for (const double along : {0.25, 0.5, 0.75}) {
        const double down = landscape ? 1 - along : along;
        const QPoint at(ink.left() + int(along * ink.width()),
                        ink.top() + int(down * ink.height()));
        QVERIFY2(Near(page, at, IsRed), qPrintable(QString("diagonal at %1").arg(along)));
    }
    QVERIFY(Near(page, QPoint(ink.left(), ink.center().y()), IsBlue));
    QVERIFY(Near(page, QPoint(ink.center().x(), ink.bottom()), IsBlue));
}

void PlotPrinterTest::printsOnePageFilledByThePicture() {
    CheckPrintedPage(false);
    QVERIFY(printer_.Current()->docName().isEmpty());
}

void PlotPrinterTest::cancelledSetupKeepsThePrinter() {
    const QPageLayout layoutBefore = printer_.Current()->pageLayout();
    const int copiesBefore = printer_.Current()->copyCount();

    // Change paper orientation and copies in the dialog, then cancel it.
    WhenDialogShows([](QDialog* setup) {
        WhenDialogShows(
            [setup](QDialog* properties) {
                properties->findChild<QRadioButton*>("landscape")->click();
                properties->accept();
                setup->findChild<QSpinBox*>("copies")->setValue(3);
                QTimer::singleShot(0, setup, &QDialog::reject);
            },
            setup);
        setup->findChild<QPushButton*>("properties")->click();
    });
    printer_.Setup(nullptr);

    QCOMPARE(printer_.Current()->printerName(), "PDF");
    QVERIFY(printer_.Current()->pageLayout().isEquivalentTo(layoutBefore));
    QCOMPARE(printer_.Current()->pageLayout().orientation(), QPageLayout::Portrait);
    QCOMPARE(printer_.Current()->copyCount(), copiesBefore);
}

void PlotPrinterTest::setupChoiceHoldsForLaterPrints() {
    bool paperAndOrientationOffered = false;
    WhenDialogShows([&paperAndOrientationOffered](QDialog* setup) {
        auto* properties = setup->findChild<QPushButton*>("properties");
        paperAndOrientationOffered = properties->isVisible();
        WhenDialogShows(
            [setup](QDialog* propertiesDialog) {
                propertiesDialog->findChild<QRadioButton*>("landscape")->click();
                propertiesDialog->accept();
                QTimer::singleShot(0, setup, &QDialog::accept);
            },
            setup);
        properties->click();
    });
    printer_.Setup(nullptr);
    QVERIFY(paperAndOrientationOffered);
    QCOMPARE(printer_.Current()->pageLayout().orientation(), QPageLayout::Landscape);

    CheckPrintedPage(true);
}

// A printer that no longer takes jobs says so, before a job starts; once it
// takes them again, the next print comes out.
void PlotPrinterTest::brokenPrinter() {
    QFETCH(QStringList, preparing);
    QFETCH(QString, chosen);
    QFETCH(QStringList, breaking);
    QFETCH(QStringList, mending);
    const QString prepared = FailureOf(preparing);
    QVERIFY2(prepared.isEmpty(), qPrintable(prepared));
    PlotPrinter printer;
    WhenSetupShowsChoose(chosen);
    printer.Setup(nullptr);
    QCOMPARE(printer.Current()->printerName(), chosen);
    {
        // Also when a check fails, the later tests find the server as it was.
        const auto mend = qScopeGuard([&mending] { FailureOf(mending); });
        const QString broken = FailureOf(breaking);
        QVERIFY2(broken.isEmpty(), qPrintable(broken));

        QCOMPARE(QString::fromStdString(ErrorOf([&] { printer.Print(TestPicture()); })),
                 "Ausgewählter Drucker ist ungültig");
        QVERIFY(printer.Current()->printerState() != QPrinter::Active);
    }
    WhenSetupShowsChoose("PDF");
    printer.Setup(nullptr);
    QCOMPARE(QString::fromStdString(ErrorOf([&] { printer.Print(TestPicture()); })), QString());
    const PrintedPage taken = queue_.TakePage();
    QVERIFY2(taken.fault.isEmpty(), qPrintable(taken.fault));
}

// Qt offers the instances of a queue, which the user's lpoptions file
// defines, as printers of their own; they print through their queue.
void PlotPrinterTest::instanceOfAQueuePrints() {
    const QString instance = "PDF/Kubeln";
    // The lines `lpoptions -p` would write, but with the queue as the user's
    // default printer (without a default there, Qt finds none at all); the
    // file is put back as it was.
    const QString folder = QDir::home().filePath(".cups");
    QFile options(folder + "/lpoptions");
    const bool existed = options.exists();
    QByteArray before;
    if (existed && options.open(QIODevice::ReadOnly)) before = options.readAll();
    options.close();
    const auto restore = qScopeGuard([&] {
        if (!existed) {
            options.remove();
            QDir().rmdir(folder);
        } else if (options.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            options.write(before);
            options.close();
        }
    });
    QVERIFY(QDir().mkpath(folder) && options.open(QIODevice::Append));
    options.write("Default PDF\nDest " + instance.toUtf8() + " landscape\n");
    options.close();

    PlotPrinter printer;
    WhenSetupShowsChoose(instance);
    printer.Setup(nullptr);
    QCOMPARE(printer.Current()->printerName(), instance);

    QCOMPARE(QString::fromStdString(ErrorOf([&] { printer.Print(TestPicture()); })), QString());
    const PrintedPage taken = queue_.TakePage();
    QVERIFY2(taken.fault.isEmpty(), qPrintable(taken.fault));
}

void PlotPrinterTest::noDefaultPrinter_data() {
    QTest::addColumn<QStringList>("commands");
    // A default printer that is removed leaves the server without one.
    QTest::newRow("queue without default") << QStringList{
        QString(KUBELN_CUPS_PDF_PRINTER) + " add Gone", "lpadmin -d Gone", "lpadmin -x Gone"};
    QTest::newRow("no print server") << QStringList{QString(KUBELN_CUPS_PDF_PRINTER) + " stop"};
}

void PlotPrinterTest::noDefaultPrinter() {
    QFETCH(QStringList, commands);
    const QString failed = FailureOf(commands);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));

    // Any dialog that opened would be closed here and counted.
    const DialogCatcher dialogs;

    const QString noDefault = "Zur Zeit ist kein Standard-Drucker gewählt";
    PlotPrinter fresh;
    QCOMPARE(QString::fromStdString(ErrorOf([&] { fresh.Print(TestPicture()); })), noDefault);
    QCOMPARE(QString::fromStdString(ErrorOf([&] { fresh.Setup(nullptr); })), noDefault);
    QCOMPARE(QString::fromStdString(ErrorOf([&] { printer_.Print(TestPicture()); })), noDefault);
    QCOMPARE(QString::fromStdString(ErrorOf([&] { printer_.Setup(nullptr); })), noDefault);
    QCOMPARE(dialogs.Caught(), 0);
    QCOMPARE(fresh.Current(), nullptr);
}

QTEST_MAIN(PlotPrinterTest)
#include "plot_printer_test.moc"
