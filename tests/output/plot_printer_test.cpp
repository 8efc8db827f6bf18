#include "output/plot_printer.h"

#include <unistd.h>

#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "platform/error.h"

namespace {

constexpr int kDpi = 40;       // resolution the printed page is turned into a picture at
constexpr int kTolerance = 2;  // pixels at kDpi

QString ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const KubelnError& error) {
        return QString::fromStdString(error.what());
    }
    return {};
}

struct Output {
    int exitCode = -1;
    QString text;
};

Output Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAll())};
}

Output CupsPrinter(const QStringList& arguments) { return Run(KUBELN_CUPS_PDF_PRINTER, arguments); }

// 800 x 560, wider than high: a blue frame along the edges and a red diagonal
// from the top-left to the bottom-right corner on white.
QImage TestPicture() {
    QImage picture(800, 560, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.fillRect(picture.rect(), Qt::blue);
    painter.fillRect(picture.rect().adjusted(16, 16, -16, -16), Qt::white);
    painter.setPen(QPen(Qt::red, 16));
    painter.drawLine(0, 0, 799, 559);
    return picture;
}

bool IsWhite(QRgb pixel) { return qRed(pixel) > 230 && qGreen(pixel) > 230 && qBlue(pixel) > 230; }
bool IsRed(QRgb pixel) { return qRed(pixel) > 150 && qGreen(pixel) < 110 && qBlue(pixel) < 110; }
bool IsBlue(QRgb pixel) { return qBlue(pixel) > 150 && qRed(pixel) < 110 && qGreen(pixel) < 110; }

// The smallest rectangle holding every pixel that is not white.
QRect InkExtent(const QImage& page) {
    QRect extent;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (!IsWhite(page.pixel(x, y))) extent |= QRect(x, y, 1, 1);
        }
    }
    return extent;
}

bool Near(const QImage& page, QPoint at, bool (*colour)(QRgb)) {
    for (int dy = -kTolerance; dy <= kTolerance; ++dy) {
        for (int dx = -kTolerance; dx <= kTolerance; ++dx) {
            const QPoint p = at + QPoint(dx, dy);
            if (page.valid(p) && colour(page.pixel(p))) return true;
        }
    }
    return false;
}

// The page size and the printable area of the queue's default paper as its
// PPD states them, in points with the origin at the bottom-left corner.
struct PpdPaper {
    QSizeF size;
    QRectF imageable;
};

// The numbers of the PPD line "*<keyword> <paper>[/<text>]: "<numbers>"".
QList<double> PpdNumbers(const QStringList& lines, const QString& keyword, const QString& paper) {
    const QString start = '*' + keyword + ' ' + paper;
    for (const QString& line : lines) {
        const QString key = line.section(':', 0, 0).section('/', 0, 0);
        if (key != start) continue;
        QList<double> numbers;
        for (const QString& number : line.section('"', 1, 1).split(' ', Qt::SkipEmptyParts)) {
            numbers << number.toDouble();
        }
        return numbers;
    }
    return {};
}

PpdPaper ReadPpd(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QStringList lines = QString::fromLatin1(file.readAll()).split('\n');
    QString paper;
    for (const QString& line : lines) {
        if (line.startsWith("*DefaultPageSize:")) paper = line.section(':', 1).trimmed();
    }
    const QList<double> dimension = PpdNumbers(lines, "PaperDimension", paper);
    const QList<double> area = PpdNumbers(lines, "ImageableArea", paper);
    if (dimension.size() != 2 || area.size() != 4) return {};
    return {QSizeF(dimension[0], dimension[1]),
            QRectF(QPointF(area[0], area[1]), QPointF(area[2], area[3]))};
}

// Edges of the PPD's printable area on the upright page, in pixels at kDpi,
// counted from the top-left corner: left, top, right and bottom margin.
QList<double> UprightMargins(const PpdPaper& paper) {
    const double scale = kDpi / 72.0;
    return {paper.imageable.left() * scale,
            (paper.size.height() - paper.imageable.bottom()) * scale,
            (paper.size.width() - paper.imageable.right()) * scale, paper.imageable.top() * scale};
}

// Calls act with the first modal dialog, other than besides, that shows.
void WhenDialogShows(std::function<void(QDialog*)> act, QWidget* besides = nullptr) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act, besides = QPointer<QWidget>(besides)] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog == besides || !dialog->isVisible()) return;
        poll->deleteLater();
        poll->stop();
        act(dialog);
    });
    poll->start(20);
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
    void noDefaultPrinter_data();
    void noDefaultPrinter();
    void cleanupTestCase();

  private:
    // Prints the test picture and checks the page that comes out: one page,
    // the picture stretched over the printable area.
    // landscape: the page was set up turned.
    void CheckPrintedPage(bool landscape);
    // The PDF files of the queue, once there is one and all jobs are done;
    // none after 30 s.
    QStringList WaitForPdfs();

    QTemporaryDir out_;
    bool cupsWasRunning_ = false;
    PpdPaper paper_;
    PlotPrinter printer_;
};

void PlotPrinterTest::initTestCase() {
    if (geteuid() != 0) QSKIP("running cupsd and adding a queue need root");
    cupsWasRunning_ = CupsPrinter({"running"}).exitCode == 0;
    const Output started = CupsPrinter({"start", out_.path()});
    QVERIFY2(started.exitCode == 0, qPrintable(started.text));
    paper_ = ReadPpd("/etc/cups/ppd/PDF.ppd");
    QVERIFY(!paper_.size.isEmpty());
}

void PlotPrinterTest::cleanupTestCase() {
    CupsPrinter({"stop"});
    if (cupsWasRunning_) Run("/usr/sbin/cupsd", {});
}

QStringList PlotPrinterTest::WaitForPdfs() {
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        const QStringList pdfs = QDir(out_.path()).entryList({"*.pdf"}, QDir::Files);
        // The files are complete once the queue holds no unfinished job.
        if (!pdfs.isEmpty() && Run("lpstat", {"-o", "PDF"}).text.trimmed().isEmpty()) {
            return pdfs;
        }
        QThread::msleep(100);
    }
    return {};
}

void PlotPrinterTest::CheckPrintedPage(bool landscape) {
    printer_.Print(TestPicture());

    const QStringList pdfs = WaitForPdfs();
    QVERIFY2(!pdfs.isEmpty(), "no PDF within 30 s");
    QCOMPARE(pdfs.size(), 1);
    const QString pdf = out_.filePath(pdfs.first());
    const QString prefix = out_.filePath("page");
    QCOMPARE(Run("pdftoppm", {"-r", QString::number(kDpi), "-png", pdf, prefix}).exitCode, 0);
    const QStringList pages = QDir(out_.path()).entryList({"page*.png"}, QDir::Files);
    QCOMPARE(pages.size(), 1);
    const QImage page(out_.filePath(pages.first()));
    QFile::remove(pdf);
    QFile::remove(out_.filePath(pages.first()));

    // The sheet is the queue's default paper, upright; a landscape page is
    // turned onto it.
    const QSizeF paper = paper_.size * kDpi / 72.0;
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
        QVERIFY2(inkMargins[edge] >= low - kTolerance && inkMargins[edge] <= high + kTolerance,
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

void PlotPrinterTest::noDefaultPrinter_data() {
    QTest::addColumn<QStringList>("commands");
    // A default printer that is removed leaves the server without one.
    QTest::newRow("queue without default") << QStringList{
        "lpadmin -p Gone -v cups-pdf:/ -E -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd",
        "lpadmin -d Gone", "lpadmin -x Gone"};
    QTest::newRow("no print server") << QStringList{QString(KUBELN_CUPS_PDF_PRINTER) + " stop"};
}

void PlotPrinterTest::noDefaultPrinter() {
    QFETCH(QStringList, commands);
    for (const QString& command : commands) {
        const Output done = Run("sh", {"-c", command});
        QVERIFY2(done.exitCode == 0, qPrintable(command + ": " + done.text));
    }

    // Any dialog that opened would be closed here and reported.
    bool dialogOpened = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialogOpened = true;
            dialog->reject();
        }
    });
    watch.start(20);

    const QString noDefault = "Zur Zeit ist kein Standard-Drucker gewählt";
    PlotPrinter fresh;
    QCOMPARE(ErrorOf([&] { fresh.Print(TestPicture()); }), noDefault);
    QCOMPARE(ErrorOf([&] { fresh.Setup(nullptr); }), noDefault);
    QCOMPARE(ErrorOf([&] { printer_.Print(TestPicture()); }), noDefault);
    QCOMPARE(ErrorOf([&] { printer_.Setup(nullptr); }), noDefault);
    QVERIFY(!dialogOpened);
    QCOMPARE(fresh.Current(), nullptr);
}

QTEST_MAIN(PlotPrinterTest)
#include "plot_printer_test.moc"
