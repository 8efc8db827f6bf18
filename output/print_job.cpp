/*
 * Checks the printer, then begins painting on it, which opens the job.
 */
#include "output/print_job.h"

#include "platform/error.h"
#include "platform/messages.h"

PrintJob::PrintJob(QPrinter& printer) {
    // Tested before begin(), which itself makes the printer Active.
    if (printer.printerState() == QPrinter::Active) throw KubelnError(msg::kPrintingInProgress);
    if (!printer.isValid() || !painter_.begin(&printer)) {
        throw KubelnError(msg::kPrinterInvalid);
    }
}
