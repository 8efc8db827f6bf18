#include "output/plot_printer.h"

#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QRect>

#include "output/picture_image.h"
#include "output/print_job.h"
#include "platform/error.h"
#include "platform/messages.h"

namespace {

void RequireDefaultPrinter() {
    if (QPrinterInfo::availablePrinters().isEmpty() || QPrinterInfo::defaultPrinter().isNull()) {
        throw KubelnError(msg::kNoDefaultPrinter);
    }
}

}  // namespace

QPrinter& PlotPrinter::Printer() {
    RequireDefaultPrinter();
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // Qt's own margins would leave a white frame inside what the printer
        // can print; the printable area is the page less the printer's own
        // unprintable edges.
        QPageLayout layout = printer_->pageLayout();
        layout.setMargins(layout.minimumMargins());
        printer_->setPageLayout(layout);
    }
    return *printer_;
}

void PlotPrinter::Print(const RasterPicture& picture) {
    QPrinter& printer = Printer();
    // The setup dialog also offers a number of copies, which would hold for
    // every later print; a print is one page, whatever was chosen there.
    printer.setCopyCount(1);
    const QSize printable = printer.pageLayout().paintRectPixels(printer.resolution()).size();
    PrintJob job(printer);
    // The painter's origin is already the top-left corner of the printable
    // area. No smoothing: the thin lines of the plot stay sharp.
    job.Canvas().drawImage(QRect(QPoint(0, 0), printable), ImageView(picture));
}

void PlotPrinter::Setup(QWidget* parent) {
    // Qt's print dialog is the one that offers the choice of printer; its
    // "Properties" button, shown with PrintShowPageSize, offers paper and
    // orientation. Page ranges, collation and printing to a file belong to a
    // single print, not to the printer setup, so they are left out.
    QPrintDialog dialog(&Printer(), parent);
    dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize);
    dialog.exec();
}
