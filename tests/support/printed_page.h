#pragma once

// Printing through a real CUPS queue: the cups-pdf printer "PDF" as the
// server's default, set up by the script KUBELN_CUPS_PDF_PRINTER names. Its
// PDF files are turned back into pictures, to be looked at pixel by pixel.

#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <functional>

inline constexpr int kPageDpi = 40;      // resolution a printed page is turned into a picture at
inline constexpr int kInkTolerance = 2;  // pixels at kPageDpi

// Why the print tests cannot print here, or an empty text when they can: they
// start cupsd and add the queue themselves, which needs root, CUPS and
// cups-pdf, and they read the printed page back with pdftoppm
// (scripts/install-deps.sh installs all of them).
inline QString WhyNoCupsPdfQueue() {
    if (geteuid() != 0) return "running cupsd and adding a queue need root";
    if (!QFile::exists("/usr/sbin/cupsd") ||
        QStandardPaths::findExecutable("lpadmin", {"/usr/sbin", "/usr/bin"}).isEmpty()) {
        return "no CUPS print server installed (Debian packages cups, cups-client)";
    }
    if (!QFile::exists("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd")) {
        return "no cups-pdf printer driver installed (Debian package printer-driver-cups-pdf)";
    }
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty()) {
        return "no pdftoppm to read the printed page back (Debian package poppler-utils)";
    }
    return {};
}

struct ProgramOutput {
    int exitCode = -1;  // -1 when the program crashed or did not end within 60 s
    QString text;       // standard output and error
};

inline ProgramOutput RunProgram(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAll())};
}

inline ProgramOutput CupsPrinter(const QStringList& arguments) {
    return RunProgram(KUBELN_CUPS_PDF_PRINTER, arguments);
}

// Runs each shell command in turn; the output of the first that fails, or an
// empty text when all succeed.
inline QString FailureOf(const QStringList& commands) {
    for (const QString& command : commands) {
        const ProgramOutput done = RunProgram("sh", {"-c", command});
        if (done.exitCode != 0) return command + ": " + done.text;
    }
    return {};
}

// Printers chosen in the setup dialog that stop taking jobs afterwards: the
// commands run before the choice, the printer chosen, the commands that
// break it and those that put the server back as it was, with "PDF" taking
// jobs as the default.
inline void AddBrokenPrinterRows() {
    QTest::addColumn<QStringList>("preparing");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QStringList>("breaking");
    QTest::addColumn<QStringList>("mending");
    const QString add = QString(KUBELN_CUPS_PDF_PRINTER) + " add ";
    QTest::newRow("queue refuses jobs")
        << QStringList{} << "PDF" << QStringList{"cupsreject PDF"}
        << QStringList{"cupsaccept PDF"};
    QTest::newRow("chosen queue removed, another one the default")
        << QStringList{add + "Other"} << "Other"
        << QStringList{"lpadmin -x Other", add + "Third", "lpadmin -d Third"}
        << QStringList{"lpadmin -d PDF", "lpadmin -x Third"};
}

// The page size and the printable area of a paper as a PPD states them, in
// points with the origin at the bottom-left corner.
struct PpdPaper {
    QSizeF size;
    QRectF imageable;
};

// The numbers of the PPD line "*<keyword> <paper>[/<text>]: "<numbers>"".
inline QList<double> PpdNumbers(const QStringList& lines, const QString& keyword,
                                const QString& paper) {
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

// The default paper of the PPD at path; an empty one when it cannot be read.
inline PpdPaper ReadPpd(const QString& path) {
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

// The paper's printable area on the upright page, in pixels at kPageDpi,
// counted from the top-left corner.
inline QRectF UprightPrintableArea(const PpdPaper& paper) {
    const double scale = kPageDpi / 72.0;
    const double height = paper.size.height();
    return QRectF(QPointF(paper.imageable.left(), height - paper.imageable.bottom()) * scale,
                  QPointF(paper.imageable.right(), height - paper.imageable.top()) * scale);
}

// A printed page as a picture, or why there is none.
struct PrintedPage {
    QImage picture;  // RGB32, at kPageDpi
    QString fault;
};

// The queue "PDF" as the default printer of a running print server, writing
// its PDF files into a folder of its own. A server that ran before Start is
// started again by Restore.
class CupsPdfQueue {
  public:
    ProgramOutput Start() {
        started_ = true;
        wasRunning_ = CupsPrinter({"running"}).exitCode == 0;
        return CupsPrinter({"start", out_.path()});
    }

    void Restore() {
        if (!started_) return;
        CupsPrinter({"stop"});
        if (wasRunning_) RunProgram("/usr/sbin/cupsd", {});
    }

    PpdPaper Paper() const { return ReadPpd("/etc/cups/ppd/PDF.ppd"); }

    // The PDF files written so far.
    QStringList Pdfs() const { return QDir(out_.path()).entryList({"*.pdf"}, QDir::Files); }

    // The one page of the one PDF file printed since the last call, once the
    // queue holds no unfinished job (30 s at most). The PDF files and their
    // pictures are removed, so the next call sees only what is printed next.
    PrintedPage TakePage() {
        PrintedPage page = TurnIntoPicture();
        const QDir out(out_.path());
        for (const QString& file : out.entryList({"*.pdf", "page*.png"}, QDir::Files)) {
            QFile::remove(out.filePath(file));
        }
        return page;
    }

  private:
    PrintedPage TurnIntoPicture() const {
        const QDir out(out_.path());
        if (!WaitForFinishedPdfs()) return {{}, "no PDF with its job finished within 30 s"};
        const QStringList pdfs = Pdfs();
        if (pdfs.size() != 1) return {{}, QString("%1 PDF files, not one").arg(pdfs.size())};
        const ProgramOutput turned =
            RunProgram("pdftoppm", {"-r", QString::number(kPageDpi), "-png",
                                    out.filePath(pdfs.first()), out.filePath("page")});
        if (turned.exitCode != 0) return {{}, "pdftoppm: " + turned.text};
        const QStringList pages = out.entryList({"page*.png"}, QDir::Files);
        if (pages.size() != 1) return {{}, QString("%1 pages, not one").arg(pages.size())};
        const QImage picture(out.filePath(pages.first()));
        if (picture.isNull()) return {{}, "the page's picture cannot be read"};
        return {picture.convertToFormat(QImage::Format_RGB32), {}};
    }

    bool WaitForFinishedPdfs() const {
        const QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired()) {
            // The files are complete once the queue holds no unfinished job.
            if (!Pdfs().isEmpty() && RunProgram("lpstat", {"-o", "PDF"}).text.trimmed().isEmpty()) {
                return true;
            }
            QThread::msleep(100);
        }
        return false;
    }

    QTemporaryDir out_;
    bool started_ = false;
    bool wasRunning_ = false;
};

// Ink is every pixel that is not white.
inline bool IsInk(QRgb pixel) {
    return qRed(pixel) <= 230 || qGreen(pixel) <= 230 || qBlue(pixel) <= 230;
}

// The smallest rectangle holding all ink of the image.
inline QRect InkExtent(const QImage& image) {
    QRect extent;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (IsInk(image.pixel(x, y))) extent |= QRect(x, y, 1, 1);
        }
    }
    return extent;
}

// True when a pixel of the colour lies within kInkTolerance of at.
inline bool Near(const QImage& image, QPoint at, bool (*colour)(QRgb)) {
    for (int dy = -kInkTolerance; dy <= kInkTolerance; ++dy) {
        for (int dx = -kInkTolerance; dx <= kInkTolerance; ++dx) {
            const QPoint p = at + QPoint(dx, dy);
            if (image.valid(p) && colour(image.pixel(p))) return true;
        }
    }
    return false;
}

// Calls act with the first visible modal dialog, other than besides, that
// shows.
inline void WhenDialogShows(std::function<void(QDialog*)> act, QWidget* besides = nullptr) {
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

// Picks the printer of the name in the setup dialog once it shows, and
// confirms the dialog.
inline void WhenSetupShowsChoose(const QString& printer) {
    WhenDialogShows([printer](QDialog* setup) {
        auto* printers = setup->findChild<QComboBox*>("printers");
        printers->setCurrentIndex(printers->findText(printer));
        setup->accept();
    });
}

// Closes every modal dialog that shows while it lives, counting them.
class DialogCatcher {
  public:
    DialogCatcher() {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ++caught_;
                dialog->reject();
            }
        });
        poll_.start(20);
    }
    DialogCatcher(const DialogCatcher&) = delete;
    DialogCatcher& operator=(const DialogCatcher&) = delete;

    int Caught() const { return caught_; }

  private:
    int caught_ = 0;
    QTimer poll_;
};
