#include "app/plot_surface.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>
#include <cmath>
#include <utility>

#include "app/plot_accessible.h"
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
    setFocusPolicy(Qt::StrongFocus);
    static const bool accessible = [] {
        QAccessible::installFactory(PlotAccessibleFactory);
        return true;
    }();
    (void)accessible;
    readoutQuiet_.setSingleShot(true);
    readoutQuiet_.setInterval(kReadoutAnnounceMs);
    connect(&readoutQuiet_, &QTimer::timeout, this, [this] {
        if (std::exchange(readoutWaiting_, false)) AnnounceReadout();
    });
}

void PlotPaintBox::ShowDescription(const PlotDescription& description) {
    setAccessibleName(QString::fromStdString(description.name));
    setAccessibleDescription(QString::fromStdString(description.description));
    table_ = description.table;
    PlotTableChanged(*this);
}

// The first readout is told at once; those that follow within the quiet
// time wait for its end, and only the last of them is told then.
void PlotPaintBox::ShowReadout(const QString& readout) {
    readout_ = readout;
    if (readoutQuiet_.isActive()) {
        readoutWaiting_ = true;
        return;
    }
    AnnounceReadout();
}

void PlotPaintBox::AnnounceReadout() {
    QAccessibleValueChangeEvent changed(this, readout_);
    QAccessible::updateAccessibility(&changed);
    emit ReadoutAnnounced(readout_);
    readoutQuiet_.start();
}

void PlotPaintBox::ShowKeyboardPointer(std::optional<QPoint> at) {
    keyboardPointer_ = at;
    update();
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
    PaintKeyboardMarks(painter);
}

// The frame, two pixels wide along the edges in the highlight colour, and
// the pointer, a cross of eleven pixels, black on a white border, which
// shows on every colour of the picture.
void PlotPaintBox::PaintKeyboardMarks(QPainter& painter) const {
    if (keyboardFocus_ && hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
    if (!keyboardPointer_) return;
    const QPointF centre = QPointF(*keyboardPointer_) + QPointF(0.5, 0.5);
    constexpr qreal kArm = 5;
    for (const auto& [colour, width] : {std::pair{Qt::white, 3.0}, std::pair{Qt::black, 1.0}}) {
        painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::SquareCap));
        painter.drawLine(centre - QPointF(kArm, 0), centre + QPointF(kArm, 0));
        painter.drawLine(centre - QPointF(0, kArm), centre + QPointF(0, kArm));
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

namespace {

// The names the browser gives the keys that work the plot.
const char* PlotKeyName(int key) {
    switch (key) {
        case Qt::Key_Left:
            return "ArrowLeft";
        case Qt::Key_Right:
            return "ArrowRight";
        case Qt::Key_Up:
            return "ArrowUp";
        case Qt::Key_Down:
            return "ArrowDown";
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return "Enter";
        case Qt::Key_Space:
            return " ";
        case Qt::Key_Escape:
            return "Escape";
        default:
            return nullptr;
    }
}

}  // namespace

void PlotPaintBox::keyPressEvent(QKeyEvent* event) {
    const char* name = PlotKeyName(event->key());
    if (name == nullptr) {
        QWidget::keyPressEvent(event);
        return;
    }
    keyboardFocus_ = true;
    emit Key(QString::fromLatin1(name), event->modifiers().testFlag(Qt::ShiftModifier),
             event->isAutoRepeat());
    update();
}

// Tab and Shift+Tab bring the focus by the keyboard; a click or a command
// does not show the keyboard's pointer until a key is used.
void PlotPaintBox::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) {
        keyboardFocus_ = true;
        emit KeyboardFocusIn();
    }
    update();
}

void PlotPaintBox::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    keyboardFocus_ = false;
    emit FocusOut();
    update();
}
