#include "platform/raster_canvas.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "platform/checked_math.h"
#include "platform/raster_font.h"

namespace {

// Products of two 33-bit magnitudes, as the clipping of far-off lines needs.
using Wide = __int128;

// A pen or brush pixel: copy mode replaces the pixel, not-xor mode sets it to
// NOT(colour XOR pixel) per channel, which undoes itself when repeated.
uint32_t Combine(uint32_t color, uint32_t pixel, PenMode mode) {
    if (mode == PenMode::pmCopy) return color;
    return ~(color ^ pixel) | 0xFF000000u;
}

// Ceiling of a / b for a >= 0 and b > 0.
int64_t CeilDiv(Wide a, Wide b) { return static_cast<int64_t>((a + b - 1) / b); }

// A line cut to a picture: its pixels k = kFirst .. kLast, pixel k lying k
// steps along the longer axis from the start point.
struct LineSpan {
    bool xMajor;
    int64_t majorLength, minorLength;
    int64_t majorStart, minorStart;
    int64_t majorStep, minorStep;
    int64_t kFirst, kLast;
};

// Sets `line` to the steps k of the line from (x0, y0) to (x1, y1) whose
// pixels lie in the picture; false when no pixel does, the line has no length
// or the picture no pixel. Along the longer axis pixel k is at
// majorStart + majorStep * k, along the shorter one it is offset by
// m(k) = floor((2k * minor + major) / (2 * major)) in minorStep's direction.
bool ClipLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const RasterPicture& picture, LineSpan& line) {
    const int64_t dx = int64_t{x1} - x0;
    const int64_t dy = int64_t{y1} - y0;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const int64_t majorLength = xMajor ? std::abs(dx) : std::abs(dy);
    const int64_t minorLength = xMajor ? std::abs(dy) : std::abs(dx);
    if (majorLength == 0 || picture.IsEmpty()) return false;
    const int64_t majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int64_t minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const int64_t majorStart = xMajor ? x0 : y0;
    const int64_t minorStart = xMajor ? y0 : x0;
    const int64_t majorLast = (xMajor ? picture.Width() : picture.Height()) - 1;
    const int64_t minorLast = (xMajor ? picture.Height() : picture.Width()) - 1;

    // The picture's bounds along the longer axis.
    int64_t kFirst = 0;
    int64_t kLast = majorLength - 1;
    if (majorStep > 0) {
        kFirst = std::max(kFirst, -majorStart);
        kLast = std::min(kLast, majorLast - majorStart);
    } else {
        kFirst = std::max(kFirst, majorStart - majorLast);
        kLast = std::min(kLast, majorStart);
    }
    // m grows with k, so the picture's bounds on m turn into bounds on k.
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
void StepLine(RasterPicture& picture, const LineSpan& line, uint32_t color, bool solid, const PenMode& mode) {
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
    uint32_t* const pixels = picture.Row(0);
    const int64_t stride = picture.Width();
    const int64_t kLast = line.kLast;
    for (int64_t k = line.kFirst; k <= kLast; ++k) {
        if (solid || k % 2 == 0) {
            const int64_t a = majorStart + majorStep * k;
            const int64_t b = minorStart + minorStep * m;
            const int64_t x = xMajor ? a : b;
            const int64_t y = xMajor ? b : a;
            uint32_t& pixel = pixels[y * stride + x];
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

RasterCanvas::RasterCanvas(RasterPicture& picture) : picture_(picture) {}

void RasterCanvas::MoveTo(int32_t x, int32_t y) { pos_ = {x, y}; }

void RasterCanvas::LineTo(int32_t x, int32_t y) {
    DrawLine(pos_.x, pos_.y, x, y);
    pos_ = {x, y};
}

void RasterCanvas::DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    // Most lines of a long list's curves have no length: they leave at once.
    if (x0 == x1 && y0 == y1) return;
    LineSpan line;
    if (ClipLine(x0, y0, x1, y1, picture_, line)) {
        StepLine(picture_, line, PixelOf(penColor_), penStyle_ == PenStyle::psSolid, penMode_);
    }
}

void RasterCanvas::Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const int64_t left = std::min(x1, x2);
    const int64_t right = int64_t{std::max(x1, x2)} - 1;
    const int64_t top = std::min(y1, y2);
    const int64_t bottom = int64_t{std::max(y1, y2)} - 1;
    const int64_t firstColumn = std::max<int64_t>(left, 0);
    const int64_t lastColumn = std::min<int64_t>(right, picture_.Width() - 1);
    const int64_t firstRow = std::max<int64_t>(top, 0);
    const int64_t lastRow = std::min<int64_t>(bottom, picture_.Height() - 1);
    if (firstColumn > lastColumn || firstRow > lastRow) return;
    const uint32_t pen = PixelOf(penColor_);
    const uint32_t brush = PixelOf(brushColor_);
    for (int64_t y = firstRow; y <= lastRow; ++y) {
        uint32_t* const row = picture_.Row(static_cast<int32_t>(y));
        const bool edgeRow = y == top || y == bottom;
        for (int64_t x = firstColumn; x <= lastColumn; ++x) {
            const bool edge = edgeRow || x == left || x == right;
            row[x] = Combine(edge ? pen : brush, row[x], penMode_);
        }
    }
}

int32_t RasterCanvas::PixelSize() const { return std::max(1, fp::Round(static_cast<Extended>(fontSize_) * 96 / 72)); }

int32_t RasterCanvas::TextWidth(const std::string& text) {
    const RasterFont& font = RasterFont::Plot();
    int64_t units = 0;
    for (const char32_t c : DecodeUtf8(text)) units += font.AdvanceUnits(c);
    const int64_t width = font.UnitsToPixels(units, PixelSize());
    return static_cast<int32_t>(std::min<int64_t>(width, std::numeric_limits<int32_t>::max()));
}

bool RasterCanvas::NumberWidthsAddUp() {
    const RasterFont& font = RasterFont::Plot();
    for (const char32_t digit : std::u32string_view(U"123456789")) {
        if (font.AdvanceUnits(digit) != font.AdvanceUnits(U'0')) return false;
    }
    return true;
}

void RasterCanvas::TextOut(int32_t x, int32_t y, const std::string& text) {
    const RasterFont& font = RasterFont::Plot();
    const int32_t pixelSize = PixelSize();
    const std::u32string characters = DecodeUtf8(text);
    int64_t units = 0;
    for (const char32_t c : characters) units += font.AdvanceUnits(c);
    const int64_t width = font.UnitsToPixels(units, pixelSize);
    const int64_t height = font.Height(pixelSize);

    // The box, cut to the picture: every pixel TextOut may touch.
    const int64_t firstColumn = std::max<int64_t>(x, 0);
    const int64_t lastColumn = std::min<int64_t>(int64_t{x} + width, picture_.Width()) - 1;
    const int64_t firstRow = std::max<int64_t>(y, 0);
    const int64_t lastRow = std::min<int64_t>(int64_t{y} + height, picture_.Height()) - 1;
    if (firstColumn <= lastColumn && firstRow <= lastRow) {
        const uint32_t brush = PixelOf(brushColor_);
        for (int64_t row = firstRow; row <= lastRow; ++row) {
            uint32_t* const pixels = picture_.Row(static_cast<int32_t>(row));
            std::fill(pixels + firstColumn, pixels + lastColumn + 1, brush);
        }
        const uint32_t ink = PixelOf(fontColor_);
        const int64_t baseline = int64_t{y} + font.Ascent(pixelSize);
        int64_t before = 0;  // the advances of the characters drawn, in font units
        for (const char32_t c : characters) {
            const int64_t pen = int64_t{x} + font.UnitsToPixels(before, pixelSize);
            before += font.AdvanceUnits(c);
            const RasterFont::Glyph& glyph = font.GlyphOf(c, pixelSize);
            for (int32_t j = 0; j < glyph.height; ++j) {
                const int64_t row = baseline + glyph.top + j;
                if (row < firstRow || row > lastRow) continue;
                uint32_t* const pixels = picture_.Row(static_cast<int32_t>(row));
                const uint8_t* const glyphRow = glyph.ink.data() + int64_t{j} * glyph.width;
                for (int32_t i = 0; i < glyph.width; ++i) {
                    const int64_t column = pen + glyph.left + i;
                    if (glyphRow[i] != 0 && column >= firstColumn && column <= lastColumn) {
                        pixels[column] = ink;
                    }
                }
            }
        }
    }
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    pos_ = {static_cast<int32_t>(std::clamp(x + width, kMin, kMax)), y};
}
