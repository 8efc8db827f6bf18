#pragma once

#include <QPainter>
#include <QPrinter>

// One job with its one page on a printer, open for as long as the object
// lives. Ending the object ends the page and the job and hands it to the
// spooler, also when drawing was cut short by an error, so the printer is
// never left with a job that no one will end.
class PrintJob {
  public:
    // Throws KubelnError "Das Drucken ist im Gang" while another job on the
    // printer is open, and "Ausgewählter Drucker ist ungültig" when the
    // printer's device cannot be opened: for a printer of the spooler, when
    // its queue is gone or refuses jobs.
    explicit PrintJob(QPrinter& printer);
    ~PrintJob() { painter_.end(); }
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    // The page; its origin is the top-left corner of the printable area.
    QPainter& Canvas() { return painter_; }

  private:
    QPainter painter_;
};
