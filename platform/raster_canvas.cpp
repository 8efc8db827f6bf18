#include "platform/raster_canvas.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <limits>

#include "platform/checked_math.h"
#include "platform/raster_number_widths.h"

namespace {

// Products of two 33-bit magnitudes, as the clipping of far-off lines needs.
using Wide = __int128;

QRgb ToRgb(Color c) { return qRgb(c.r, c.g, c.b); }

// A pen or brush pixel: copy mode replaces the pixel, not-xor mode sets it to
// NOT(colour XOR pixel) per channel, which undoes itself when repeated.
QRgb Combine(QRgb color, QRgb pixel, PenMode mode) {
    if (mode == PenMode::pmCopy) return color;
    return ~(color ^ pixel) | 0xFF000000u;
}

// Ceiling of a / b for a >= 0 and b > 0.
int64_t CeilDiv(Wide a, Wide b) { return static_cast<int64_t>((a + b - 1) / b); }

// A line cut to an image: its pixels k = kFirst .. kLast, pixel k lying k
// steps along the longer axis from the start point.
struct LineSpan {
    bool xMajor;
    int64_t majorLength, minorLength;
    int64_t majorStart, minorStart;
    int64_t majorStep, minorStep;
    int64_t kFirst, kLast;
};

// Sets `line` to the steps k of the line from (x0, y0) to (x1, y1) whose
// pixels lie in the image; false when no pixel does, the line has no length
// or the image no pixel. Along the longer axis pixel k is at
// majorStart + majorStep * k, along the shorter one it is offset by
// m(k) = floor((2k * minor + major) / (2 * major)) in minorStep's direction.
bool ClipLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const QImage& image, LineSpan& line) {
    const int64_t dx = int64_t{x1} - x0;
    const int64_t dy = int64_t{y1} - y0;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const int64_t majorLength = xMajor ? std::abs(dx) : std::abs(dy);
    const int64_t minorLength = xMajor ? std::abs(dy) : std::abs(dx);
    if (majorLength == 0 || image.isNull()) return false;
    const int64_t majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int64_t minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const int64_t majorStart = xMajor ? x0 : y0;
    const int64_t minorStart = xMajor ? y0 : x0;
    const int64_t majorLast = (xMajor ? image.width() : image.height()) - 1;
    const int64_t minorLast = (xMajor ? image.height() : image.width()) - 1;

    // The image's bounds along the longer axis.
    int64_t kFirst = 0;
    int64_t kLast = majorLength - 1;
    if (majorStep > 0) {
        kFirst = std::max(kFirst, -majorStart);
        kLast = std::min(kLast, majorLast - majorStart);
    } else {
        kFirst = std::max(kFirst, majorStart - majorLast);
        kLast = std::min(kLast, majorStart);
    }
    // m grows with k, so the image's bounds on m turn into bounds on k.
    const int64_t mLow = minorStep > 0 ? -minorStart : minorStart - minorLast;
    const int64_t mHigh = minorStep > 0 ? minorLast - minorStart : minorStart;
    if (mHigh < 0 || mLow > minorLength) return false;
    if (mLow > 0) {
        kFirst = std::max(kFirst, CeilDiv(Wide{2 * mLow - 1} * majorLength, Wide{2} * minorLength));
    }
    if (mHigh < minorLength) {
        kLast =
            std::min(kLast, CeilDiv(Wide{2 * mHigh + 1} * majorLength, Wide{2} * minorLength) - 1);
    }
    if (kFirst > kLast) return false;
    line = {xMajor,    majorLength, minorLength, majorStart, minorStart,
            majorStep, minorStep,   kFirst,      kLast};
    return true;
}

// Draws the pixels kFirst to kLast of the line, every other one for a dotted
// pen; the shorter axis's offset m is kept as an exact running quotient.
// The pen mode comes by reference, so the loop reads it and the pixel at every
// step, also in copy mode: on a steep line every pixel lies in a cache line of
// its own, and a loop that only stores into lines it never read draws such a
// line markedly slower.
void StepLine(QImage& image, const LineSpan& line, QRgb color, bool solid, const PenMode& mode) {
    const int64_t majorLength = line.majorLength;
    const int64_t twoMajor = 2 * majorLength;
    const int64_t twoMinor = 2 * line.minorLength;
    // m and the remainder of its quotient at kFirst; at the start pixel they
    // are 0 and majorLength, with no wide division.
    int64_t m = 0;
    int64_t rest = majorLength;
    if (line.kFirst > 0) {
        const Wide numerator = Wide{2} * line.kFirst * line.minorLength + majorLength;
        m = static_cast<int64_t>(numerator / twoMajor);
        rest = static_cast<int64_t>(numerator % twoMajor);
    }
    const bool xMajor = line.xMajor;
    const int64_t majorStart = line.majorStart;
    const int64_t minorStart = line.minorStart;
    const int64_t majorStep = line.majorStep;
    const int64_t minorStep = line.minorStep;
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const int64_t kLast = line.kLast;
    for (int64_t k = line.kFirst; k <= kLast; ++k) {
        if (solid || k % 2 == 0) {
            const int64_t a = majorStart + majorStep * k;
            const int64_t b = minorStart + minorStep * m;
            const int64_t x = xMajor ? a : b;
            const int64_t y = xMajor ? b : a;
            QRgb& pixel = reinterpret_cast<QRgb*>(bits + y * stride)[x];
            pixel = Combine(color, pixel, mode);
        }
        rest += twoMinor;
        if (rest >= twoMajor) {
            rest -= twoMajor;
            ++m;
        }
    }
}

}  // namespace

RasterCanvas::RasterCanvas(QImage& image) : image_(image) {
    if (!image_.isNull() && image_.format() != QImage::Format_RGB32) {
        image_.convertTo(QImage::Format_RGB32);
    }
}

void RasterCanvas::MoveTo(int32_t x, int32_t y) { pos_ = {x, y}; }

void RasterCanvas::LineTo(int32_t x, int32_t y) {
    DrawLine(pos_.x, pos_.y, x, y);
    pos_ = {x, y};
}

void RasterCanvas::DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    // Most lines of a long list's curves have no length: they leave at once.
    if (x0 == x1 && y0 == y1) return;
    LineSpan line;
    if (ClipLine(x0, y0, x1, y1, image_, line)) {
        StepLine(image_, line, ToRgb(penColor_), penStyle_ == PenStyle::psSolid, penMode_);
    }
}

void RasterCanvas::Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const int64_t left = std::min(x1, x2);
    const int64_t right = int64_t{std::max(x1, x2)} - 1;
    const int64_t top = std::min(y1, y2);
    const int64_t bottom = int64_t{std::max(y1, y2)} - 1;
    const int64_t firstColumn = std::max<int64_t>(left, 0);
    const int64_t lastColumn = std::min<int64_t>(right, image_.width() - 1);
    const int64_t firstRow = std::max<int64_t>(top, 0);
    const int64_t lastRow = std::min<int64_t>(bottom, image_.height() - 1);
    if (firstColumn > lastColumn || firstRow > lastRow) return;
    const QRgb pen = ToRgb(penColor_);
    const QRgb brush = ToRgb(brushColor_);
    uchar* const bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    for (int64_t y = firstRow; y <= lastRow; ++y) {
        QRgb* const row = reinterpret_cast<QRgb*>(bits + y * stride);
        const bool edgeRow = y == top || y == bottom;
        for (int64_t x = firstColumn; x <= lastColumn; ++x) {
            const bool edge = edgeRow || x == left || x == right;
            row[x] = Combine(edge ? pen : brush, row[x], penMode_);
        }
    }
}

const RasterCanvas::Face& RasterCanvas::CurrentFace() {
    const int pixelSize = std::max(1, fp::Round(static_cast<Extended>(fontSize_) * 96 / 72));
    auto found = faces_.find(pixelSize);
    if (found == faces_.end()) {
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(pixelSize);
        font.setStyleStrategy(QFont::NoAntialias);
        found = faces_.emplace(pixelSize, Face{font, QFontMetrics(font), pixelSize}).first;
    }
    return found->second;
}

int32_t RasterCanvas::TextWidth(const std::string& text) {
    const Face& face = CurrentFace();
    if (const auto width = NumberWidths::Of(face.metrics, face.pixelSize).Width(text)) {
        return *width;
    }
    const QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return face.metrics.horizontalAdvance(string);
}

bool RasterCanvas::NumberWidthsAddUp() {
    const Face& face = CurrentFace();
    return NumberWidths::Of(face.metrics, face.pixelSize).AddUp();
}

void RasterCanvas::TextOut(int32_t x, int32_t y, const std::string& text) {
    const QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const Face& face = CurrentFace();
    const int64_t width = face.metrics.horizontalAdvance(string);
    const int64_t height = face.metrics.height();
    const bool visible = !image_.isNull() && x < image_.width() && y < image_.height() &&
                         x + width > 0 && y + height > 0;
    if (visible) {
        const QRect box(x, y, static_cast<int>(width), static_cast<int>(height));
        QPainter painter(&image_);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.fillRect(box, QColor(ToRgb(brushColor_)));
        // Glyphs of the plot's texts stay inside their box; the clip makes
        // sure, so that a later box over this one covers all it drew.
        painter.setClipRect(box);
        painter.setFont(face.font);
        painter.setPen(QColor(ToRgb(fontColor_)));
        painter.drawText(QPoint(x, y + face.metrics.ascent()), string);
    }
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    pos_ = {static_cast<int32_t>(std::clamp(x + width, kMin, kMax)), y};
}
