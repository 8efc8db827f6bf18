// The zoom commands and the mouse on the plot: the pointer readout in the
// captions of "x" and "y", the zoom about a clicked centre, the box zoom with
// its rubber band, and the way back to the default range.

#include <QAction>
#include <QLineEdit>
#include <QString>
#include <array>
#include <string>

#include "app/form1.h"
#include "app/plot_surface.h"
#include "platform/number_text.h"
#include "plot/zoom_marks.h"
#include "plot/zoom_ranges.h"
#include "plot/zoom_readout.h"

namespace {

std::string FieldText(const QLineEdit* edit) { return edit->text().toStdString(); }

// The narrow field shows the text's leading digits.
void SetFieldText(QLineEdit* edit, const std::string& text) {
    edit->setText(QString::fromStdString(text));
    edit->setCursorPosition(0);
}

}  // namespace

void TForm1::ConnectZoomHandlers() {
    OnTriggered(In1, &TForm1::In1Click);
    OnTriggered(Out1, &TForm1::Out1Click);
    OnTriggered(BOX1, &TForm1::BOX1Click);
    OnTriggered(Default1, &TForm1::Default1Click);
    const auto route = [this](void (PlotPaintBox::*event)(QPoint), void (TForm1::*handler)(Point)) {
        connect(PaintBox1, event, this, [this, handler](QPoint pointer) {
            Guarded([&] { (this->*handler)({pointer.x(), pointer.y()}); });
        });
    };
    route(&PlotPaintBox::MouseDown, &TForm1::PaintBox1MouseDown);
    route(&PlotPaintBox::MouseMove, &TForm1::PaintBox1MouseMove);
    route(&PlotPaintBox::MouseUp, &TForm1::PaintBox1MouseUp);
}

// The fields a zoom rewrites, in the order of RangeField.
std::array<QLineEdit*, 6> TForm1::RangeFields() const {
    return {Edit1, Edit4, Edit6, Edit7, Edit5, Edit12};
}

void TForm1::In1Click() {
    PaintBox1->DrawMarks([this](Canvas& surface) { DrawZoomPrompt(surface, plotTransform_); });
    zoom_.action = ZoomAction::zaIn;
}

void TForm1::Out1Click() {
    PaintBox1->DrawMarks([this](Canvas& surface) { DrawZoomPrompt(surface, plotTransform_); });
    zoom_.action = ZoomAction::zaOut;
}

void TForm1::BOX1Click() { zoom_.action = ZoomAction::zaBox; }

// The settings are written with the user's own separator; the zoom state is
// left as it is.
void TForm1::Default1Click() {
    const auto fields = RangeFields();
    const auto texts = DefaultRangeTexts(decimalSeparator_);
    for (size_t i = 0; i < fields.size(); ++i) SetFieldText(fields[i], texts[i]);
    FormResize();
}

void TForm1::PaintBox1MouseDown(Point pointer) {
    if (zoom_.action != ZoomAction::zaBox) return;
    zoom_.boxCorner = PixelToData(plotTransform_, Image1->height(), pointer);
    zoom_.boxDragging = true;
    zoom_.lastPointer = pointer;
}

void TForm1::PaintBox1MouseMove(Point pointer) {
    const int32_t height = Image1->height();
    if (zoom_.plotShown) {
        const ZoomReadout readout =
            PointerReadout(plotTransform_, height, pointer, decimalSeparator_);
        xxx->setText(QString::fromStdString(readout.x));
        yyy->setText(QString::fromStdString(readout.y));
    }
    if (zoom_.boxDragging) {
        PaintBox1->DrawMarks([&](Canvas& surface) {
            DrawRubberBand(surface, plotTransform_, height, zoom_.boxCorner, pointer,
                           zoom_.lastPointer);
        });
    }
}

void TForm1::PaintBox1MouseUp(Point pointer) {
    const auto fields = RangeFields();
    const RangeWriter write = [this, &fields](RangeField field, double value) {
        SetFieldText(fields[static_cast<size_t>(field)],
                     FormatGeneral(value, 15, decimalSeparator_));
    };
    const int32_t height = Image1->height();
    if (zoom_.action == ZoomAction::zaIn || zoom_.action == ZoomAction::zaOut) {
        const DataPoint centre = PixelToData(plotTransform_, height, pointer);
        CentreZoom(zoom_.action, centre,
                   {FieldText(Edit1), FieldText(Edit4), FieldText(Edit6), FieldText(Edit7)},
                   decimalSeparator_, write);
        zoom_.action = ZoomAction::zaNone;
        FormResize();
    } else if (zoom_.action == ZoomAction::zaBox) {
        const DataPoint end = PixelToData(plotTransform_, height, pointer);
        BoxZoom(zoom_.boxCorner, end, write);
        zoom_.action = ZoomAction::zaNone;
        zoom_.boxDragging = false;
        FormResize();
    }
}
