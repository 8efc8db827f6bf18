#include "app/plot_surface.h"

#include <QPainter>
#include <utility>

PlotImage::PlotImage(QWidget* parent) : QWidget(parent) { setCursor(Qt::CrossCursor); }

void PlotImage::SetPicture(QImage picture) {
    picture_ = std::move(picture);
    update();
}

void PlotImage::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) return;
    QPainter painter(this);
    painter.drawImage(rect(), picture_);
}

PlotPaintBox::PlotPaintBox(const PlotImage& image, QWidget* parent)
    : QWidget(parent), image_(image) {
    setCursor(Qt::CrossCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage& PlotPaintBox::Screen() {
    if (marked_.isNull()) {
        marked_ = QImage(size(), QImage::Format_RGB32);
        QPainter painter(&marked_);
        PaintFromPicture(painter);
    }
    return marked_;
}

void PlotPaintBox::DropMarks() {
    marked_ = QImage();
    update();
}

void PlotPaintBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!marked_.isNull()) {
        painter.drawImage(0, 0, marked_);
    } else {
        PaintFromPicture(painter);
    }
}

void PlotPaintBox::PaintFromPicture(QPainter& painter) const {
    painter.fillRect(QRect(QPoint(0, 0), size()), palette().color(QPalette::Window));
    if (image_.Picture().isNull()) return;
    painter.drawImage(QRect(image_.pos() - pos(), image_.size()), image_.Picture());
}
