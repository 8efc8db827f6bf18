// Printing from the real window through a real CUPS queue: the cups-pdf
// printer "PDF" as the server's default, whose PDF files are turned back
// into pictures and compared with the window's plot picture.

#include <unistd.h>

#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QTransform>
#include <algorithm>
#include <functional>
#include <memory>

#include "form_test_support.h"

namespace {

constexpr int kDpi = 40;       // resolution the printed page is turned into a picture at
constexpr int kTolerance = 2;  // pixels at kDpi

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

bool IsInk(QRgb pixel) { return qRed(pixel) < 230 || qGreen(pixel) < 230 || qBlue(pixel) < 230; }
bool IsYellow(QRgb pixel) { return qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) < 100; }

// The smallest rectangle holding every pixel that is not white.
QRect InkExtent(const QImage& image) {
    QRect extent;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (IsInk(image.pixel(x, y))) extent |= QRect(x, y, 1, 1);
        }
    }
    return extent;
}

bool InkNear(const QImage& image, int x, int y) {
    for (int dy = -kTolerance; dy <= kTolerance; ++dy) {
        for (int dx = -kTolerance; dx <= kTolerance; ++dx) {
            const QPoint p(x + dx, y + dy);
            if (image.valid(p) && IsInk(image.pixel(p))) return true;
        }
    }
    return false;
}

// The share of the ink of `a` within `box` that has ink of `b` near it.
double InkCovered(const QImage& a, const QImage& b, const QRect& box) {
    int ink = 0;
    int covered = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (!IsInk(a.pixel(x, y))) continue;
            ++ink;
            if (InkNear(b, x, y)) ++covered;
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

// The printable area of the queue's default paper as its PPD states it, in
// pixels at kDpi on the upright page, counted from the top-left corner.
QRectF PrintableArea(const QString& ppdPath) {
    QFile file(ppdPath);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QStringList lines = QString::fromLatin1(file.readAll()).split('\n');
    QString paper;
    for (const QString& line : lines) {
        if (line.startsWith("*DefaultPageSize:")) paper = line.section(':', 1).trimmed();
    }
    // The numbers of the line "*<keyword> <paper>[/<text>]: "<numbers>"".
    const auto numbers = [&lines, &paper](const QString& keyword) {
        QList<double> found;
        for (const QString& line : lines) {
            if (line.section(':', 0, 0).section('/', 0, 0) != '*' + keyword + ' ' + paper) continue;
            for (const QString& number : line.section('"', 1, 1).split(' ', Qt::SkipEmptyParts)) {
                found << number.toDouble();
            }
        }
        return found;
    };
    const QList<double> size = numbers("PaperDimension");
    const QList<double> area = numbers("ImageableArea");  // points, from the bottom-left
    if (size.size() != 2 || area.size() != 4) return {};
    const double scale = kDpi / 72.0;
    return QRectF(QPointF(area[0], size[1] - area[3]) * scale,
                  QPointF(area[2], size[1] - area[1]) * scale);
}

// Calls act with the first visible modal dialog, other than besides, that
// shows.
void WhenDialogShows(std::function<void(QDialog*)> act, QWidget* besides = nullptr) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act, besides = QPointer<QWidget>(besides)] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog == besides || !dialog->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        act(dialog);
    });
    poll->start(20);
}

// A window after a run, showing the histogram.
struct HistogramWindow : FormUnderTest {
    HistogramWindow() {
        Show(800, 600);
        Run();
        Trigger("Histogramm");
    }
    const QImage& Picture() { return Image1()->Picture(); }
};

}  // namespace

class PrintTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void PrintsThePictureOverThePrintableArea();
    void SetupChoiceHoldsForLaterPrints();
    void PictureWithoutRowsPrintsABlankPage();
    void WithoutAPrintServerNothingIsPrinted();
    void cleanupTestCase();

  private:
    // The one page printed since the last call; a null image when there is
    // no PDF within 30 s or it does not hold exactly one page.
    QImage PrintedPage();

    QTemporaryDir out_;
    bool cupsWasRunning_ = false;
    QRectF printable_;
};

void PrintTest::initTestCase() {
    if (geteuid() != 0) QSKIP("running cupsd and adding a queue need root");
    cupsWasRunning_ = CupsPrinter({"running"}).exitCode == 0;
    const Output started = CupsPrinter({"start", out_.path()});
    QVERIFY2(started.exitCode == 0, qPrintable(started.text));
    printable_ = PrintableArea("/etc/cups/ppd/PDF.ppd");
    QVERIFY(!printable_.isEmpty());
}

void PrintTest::cleanupTestCase() {
    if (geteuid() != 0) return;
    CupsPrinter({"stop"});
    if (cupsWasRunning_) Run("/usr/sbin/cupsd", {});
}

QImage PrintTest::PrintedPage() {
    QStringList pdfs;
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        pdfs = QDir(out_.path()).entryList({"*.pdf"}, QDir::Files);
        // The files are complete once the queue holds no unfinished job.
        if (!pdfs.isEmpty() && Run("lpstat", {"-o", "PDF"}).text.trimmed().isEmpty()) break;
        QThread::msleep(100);
    }
    if (pdfs.size() != 1) return {};
    const QString pdf = out_.filePath(pdfs.first());
    const QString prefix = out_.filePath("page");
    Run("pdftoppm", {"-r", QString::number(kDpi), "-png", pdf, prefix});
    const QStringList pages = QDir(out_.path()).entryList({"page*.png"}, QDir::Files);
    const QImage page = pages.size() == 1 ? QImage(out_.filePath(pages.first())) : QImage();
    QFile::remove(pdf);
    for (const QString& file : pages) QFile::remove(out_.filePath(file));
    return page.convertToFormat(QImage::Format_RGB32);
}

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

    const QImage page = PrintedPage();
    QVERIFY2(!page.isNull(), "no single printed page within 30 s");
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
    const auto near = [](double a, double b) { return qAbs(a - b) <= kTolerance; };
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
        const QImage page = PrintedPage();
        QVERIFY2(!page.isNull(), "no single printed page within 30 s");
        const double upright = Likeness(page, t.Picture(), 0);
        const double turned =
            std::max(Likeness(page, t.Picture(), 1), Likeness(page, t.Picture(), 3));
        QVERIFY2(turned > 0.9 && upright < turned - 0.2,
                 qPrintable(QString("turned %1, upright %2").arg(turned).arg(upright)));
    }
}

// A window no higher than the menu bar has a picture without rows: the page
// comes out, blank.
void PrintTest::PictureWithoutRowsPrintsABlankPage() {
    HistogramWindow t;
    t.form.setMinimumSize(0, 0);
    const QSize frame = t.form.frameGeometry().size() - t.form.size();
    t.form.resize(400, 48 - frame.height());
    QCoreApplication::processEvents();
    if (t.form.frameGeometry().height() > 48) QSKIP("the window cannot be made that low here");
    QVERIFY(t.Picture().isNull());

    t.Trigger("Drucken1");
    QVERIFY(t.reports.isEmpty());
    const QImage page = PrintedPage();
    QVERIFY2(!page.isNull(), "no single printed page within 30 s");
    QVERIFY(InkExtent(page).isEmpty());
}

void PrintTest::WithoutAPrintServerNothingIsPrinted() {
    HistogramWindow t;
    QCOMPARE(CupsPrinter({"stop"}).exitCode, 0);

    // Any dialog that opened would be closed here and counted.
    int dialogs = 0;
    QTimer watch;
    connect(&watch, &QTimer::timeout, [&dialogs] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ++dialogs;
            dialog->reject();
        }
    });
    watch.start(20);

    t.Trigger("Drucken1");
    t.Trigger("druckeinr");
    const QString noDefault = "Zur Zeit ist kein Standard-Drucker gewählt.";
    QCOMPARE(t.reports, (QStringList{noDefault, noDefault}));
    QCOMPARE(dialogs, 0);
    QVERIFY(QDir(out_.path()).entryList({"*.pdf"}, QDir::Files).isEmpty());
}

QTEST_MAIN(PrintTest)
#include "print_test.moc"
