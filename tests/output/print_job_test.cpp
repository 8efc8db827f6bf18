/*
 * Opens print jobs that write into a temporary directory and checks the error text of a refused
 * one. QtTest runs init before each test function, which restores the path that
 * deviceThatCannotBeOpened changes.
 */
#include "output/print_job.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/support/error_of.h"

// Jobs on a printer that writes PDF files: the job's rules do not depend on
// the spooler, and no print queue is needed.
class PrintJobTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        printer_.setOutputFormat(QPrinter::PdfFormat);
        printer_.setOutputFileName(dir_.filePath("page.pdf"));
    }

    void secondJobWhileOneIsOpen() {
        {
            // The inner block ends this job: its file is expected, and a further job accepted,
            // only after first is destroyed.
            PrintJob first(printer_);
            QCOMPARE(QString::fromStdString(ErrorOf([&] { PrintJob second(printer_); })),
                     "Das Drucken ist im Gang");
            first.Canvas().drawLine(0, 0, 100, 100);
        }
        QVERIFY(QFile::exists(dir_.filePath("page.pdf")));
        QCOMPARE(QString::fromStdString(ErrorOf([&] { PrintJob next(printer_); })), QString());
    }

    void deviceThatCannotBeOpened() {
        // The directory "missing" is not created anywhere, so the output file cannot be opened.
        printer_.setOutputFileName(dir_.filePath("missing/page.pdf"));
        QCOMPARE(QString::fromStdString(ErrorOf([&] { PrintJob job(printer_); })),
                 "Ausgewählter Drucker ist ungültig");
        QVERIFY(printer_.printerState() != QPrinter::Active);
    }

  private:
    QTemporaryDir dir_;
    QPrinter printer_{QPrinter::HighResolution};
};

QTEST_MAIN(PrintJobTest)
#include "print_job_test.moc"
