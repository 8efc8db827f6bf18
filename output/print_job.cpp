#include "output/print_job.h"

#if KUBELN_ASK_CUPS
#include <cups/cups.h>

#include <cstring>
#endif

#include "platform/error.h"
#include "platform/messages.h"

namespace {

// A printer without an output file prints through the spooler's queue of its
// name; one that writes a file (PDF) has no queue to ask.
bool PrintsThroughQueue(const QPrinter& printer) {
    return printer.outputFormat() == QPrinter::NativeFormat && printer.outputFileName().isEmpty();
}

// Whether the spooler has a queue of the printer's name that takes jobs.
// Qt hands the page to the spooler only as the job ends and drops the
// spooler's answer, so a queue that refuses jobs, or one removed since it
// was chosen, would swallow the page without a word: the queue is asked
// before the job starts instead. Qt names an instance of a queue
// "queue/instance"; whether jobs are taken is the queue's matter.
bool QueueTakesJobs(const QString& printerName) {
#if KUBELN_ASK_CUPS
    const QByteArray queue = printerName.section('/', 0, 0).toUtf8();
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.constData(), nullptr);
    if (!dest) return false;
    const char* accepting =
        cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    const bool takes = !accepting || std::strcmp(accepting, "false") != 0;
    cupsFreeDests(1, dest);
    return takes;
#else
    // Windows' spooler answers Qt itself.
    (void)printerName;
    return true;
#endif
}

}  // namespace

PrintJob::PrintJob(QPrinter& printer) {
    if (printer.printerState() == QPrinter::Active) throw KubelnError(msg::kPrintingInProgress);
    if (!printer.isValid() ||
        (PrintsThroughQueue(printer) && !QueueTakesJobs(printer.printerName())) ||
        !painter_.begin(&printer)) {
        throw KubelnError(msg::kPrinterInvalid);
    }
}
