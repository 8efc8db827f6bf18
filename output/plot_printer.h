#pragma once

#include <QPrinter>
#include <QWidget>
#include <memory>

#include "platform/raster_picture.h"

// The program's one printer. It is set up from the system's default printer
// with that printer's default settings the first time it is needed; a choice
// made in the setup dialog then holds for every later print until the
// program ends.
class PlotPrinter {
  public:
    PlotPrinter() = default;
    PlotPrinter(const PlotPrinter&) = delete;
    PlotPrinter& operator=(const PlotPrinter&) = delete;

    // Prints the picture on one page, stretched over the whole printable area
    // (width and height scaled independently), with no print dialog and an
    // empty document name: one copy, whatever number the setup dialog took.
    // Throws KubelnError "Zur Zeit ist kein Standard-Drucker gewählt" before
    // anything else when no printer is installed or none is the default;
    // "Ausgewählter Drucker ist ungültig" or "Das Drucken ist im Gang" as
    // PrintJob does.
    void Print(const RasterPicture& picture);

    // Shows the printer setup dialog: printer, paper and orientation. OK keeps
    // the choice for later prints; Cancel leaves the printer unchanged.
    // Throws "Zur Zeit ist kein Standard-Drucker gewählt" before the dialog
    // opens, as Print does.
    void Setup(QWidget* parent);

    // The printer with its current settings; null until it was first needed.
    const QPrinter* Current() const { return printer_.get(); }

  private:
    QPrinter& Printer();

    std::unique_ptr<QPrinter> printer_;
};
