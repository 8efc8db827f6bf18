#include "output/print_job.h"

#include "platform/error.h"

PrintJob::PrintJob(QPrinter& printer) {
    if (printer.printerState() == QPrinter::Active) throw KubelnError("Das Drucken ist im Gang");
    if (!printer.isValid() || !painter_.begin(&printer)) {
        throw KubelnError("Ausgewählter Drucker ist ungültig");
    }
}
