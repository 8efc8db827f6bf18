#include "app/plot_surface.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>
#include <cmath>
#include <utility>

#include "output/picture_image.h"

PlotImage::PlotImage(QWidget* parent) : QWidget(parent) { setCursor(Qt::CrossCursor); }

void PlotImage::SetPicture(RasterPicture picture) {
    picture_ = std::move(picture);
    update();
}

void PlotImage::paintEvent(QPaintEvent*) {
    if (picture_.IsEmpty()) return;
    QPainter painter(this);
    painter.drawImage(rect(), ImageView(picture_));
}

PlotPaintBox::PlotPaintBox(const PlotImage& image, QWidget* parent)
    : QWidget(parent), image_(image), marks_(marked_) {
    setCursor(Qt::CrossCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

QImage& PlotPaintBox::Screen() {
    if (marked_.IsEmpty() || marked_.Width() != width() || marked_.Height() != height()) {
        marked_ = RasterPicture(width(), height());
        screen_ = WritableImageView(marked_);
        // Without a single pixel there is nothing to copy; marks go nowhere.
        if (screen_.isNull()) return screen_;
        QPainter painter(&screen_);
        PaintFromPicture(painter);
    }
    return screen_;
}

void PlotPaintBox::DropMarks() {
    screen_ = QImage();
    marked_ = RasterPicture();
    update();
}

void PlotPaintBox::DrawMarks(const std::function<void(Canvas&)>& draw) {
    Screen();
    const auto show = qScopeGuard([this] { update(); });
    draw(marks_);
}

void PlotPaintBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!marked_.IsEmpty()) {
        painter.drawImage(0, 0, ImageView(marked_));
    } else {
        PaintFromPicture(painter);
    }
}

void PlotPaintBox::PaintFromPicture(QPainter& painter) const {
    painter.fillRect(QRect(QPoint(0, 0), size()), palette().color(QPalette::Window));
    if (image_.Picture().IsEmpty()) return;
    painter.drawImage(QRect(image_.pos() - pos(), image_.size()), ImageView(image_.Picture()));
}

namespace {

// The pixel under the pointer; positions between pixels belong to the pixel
// they lie in.
QPoint Pixel(const QMouseEvent& event) {
    return {static_cast<int>(std::floor(event.position().x())),
            static_cast<int>(std::floor(event.position().y()))};
}

}  // namespace

// Qt sends every mouse event to the widget a button was pressed on until all
// buttons are up. The paint box keeps to the narrower rule: only the left
// button pressed on it holds the mouse.
bool PlotPaintBox::Reaches(const QMouseEvent& event) const {
    return leftHeld_ || rect().contains(Pixel(event));
}

void PlotPaintBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) leftHeld_ = true;
    emit MouseDown(Pixel(*event));
}

void PlotPaintBox::mouseMoveEvent(QMouseEvent* event) {
    // The release of the left button may have gone elsewhere, for instance to
    // an error box that opened during the drag.
    if (!event->buttons().testFlag(Qt::LeftButton)) leftHeld_ = false;
    if (Reaches(*event)) emit MouseMove(Pixel(*event));
}

void PlotPaintBox::mouseReleaseEvent(QMouseEvent* event) {
    const bool reaches = Reaches(*event);
    if (event->button() == Qt::LeftButton) leftHeld_ = false;
    if (reaches) emit MouseUp(Pixel(*event));
}
