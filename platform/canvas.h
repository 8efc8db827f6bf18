#pragma once

#include <cstdint>
#include <string>

// Colours as red, green, blue.
struct Color {
    uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Color&, const Color&) = default;
};

namespace colors {
inline constexpr Color kBlack{0, 0, 0};
inline constexpr Color kWhite{255, 255, 255};
inline constexpr Color kBlue{0, 0, 255};
inline constexpr Color kPurple{128, 0, 128};
inline constexpr Color kGreen{0, 128, 0};
inline constexpr Color kRed{255, 0, 0};
}  // namespace colors

enum class PenStyle { psSolid, psDot };
enum class PenMode { pmCopy, pmNotXor };

struct Point {
    int32_t x = 0, y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// The drawing surface the plot code draws on. Pixel rules:
// - LineTo draws from the current position to (x, y), leaving out the end
//   pixel, and makes (x, y) the current position;
// - Rectangle draws the outline with the pen and fills the inside with the
//   brush, leaving out the right and bottom edges; the position stays;
// - TextOut puts the text's top-left corner at (x, y) on an opaque box of the
//   brush colour, TextWidth(text) wide and the font's height high, paints
//   nothing outside that box, and leaves the position at the end of the text;
// - a font of size s points is s * 96 / 72 pixels high;
// - pen mode pmNotXor sets each pen pixel, and each brush pixel of a
//   Rectangle, to NOT(colour XOR pixel) per channel: a white brush leaves the
//   inside unchanged and drawing the same figure twice restores the pixels.
//   TextOut always paints in copy mode.
class Canvas {
  public:
    virtual ~Canvas() = default;

    virtual void MoveTo(int32_t x, int32_t y) = 0;
    virtual void LineTo(int32_t x, int32_t y) = 0;
    virtual void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) = 0;
    virtual void TextOut(int32_t x, int32_t y, const std::string& text) = 0;
    // The width of the box TextOut fills for `text` at the current font size.
    virtual int32_t TextWidth(const std::string& text) = 0;
    // Whether, at the current font size, the width of a number text (made of
    // the characters "0123456789,.-E") is the sum of its characters' widths,
    // all ten digits being equally wide. Then no number text is wider than
    // one of the same characters in the same places with more digits.
    virtual bool NumberWidthsAddUp() = 0;

    virtual void SetPenStyle(PenStyle style) = 0;
    virtual void SetPenColor(Color color) = 0;
    virtual void SetPenMode(PenMode mode) = 0;
    virtual void SetBrushColor(Color color) = 0;
    virtual void SetFontSize(int points) = 0;
    virtual void SetFontColor(Color color) = 0;

    virtual Point PenPos() const = 0;
};
