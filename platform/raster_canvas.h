#pragma once

#include <cstdint>
#include <string>

#include "platform/canvas.h"
#include "platform/raster_picture.h"

class RasterFont;

// A Canvas that draws into a RasterPicture, pixel by pixel, by the rules of
// Canvas; the same calls give the same pixels on every processor.
//
// Lines: from (x0, y0) to (x1, y1) the line gets max(|dx|, |dy|) pixels, the
// end pixel left out; a zero-length line draws nothing. Pixel k (counting
// from 0 at the start point) lies k steps along the longer axis and, along
// the shorter axis, at the exact line rounded to the nearest pixel, a tie
// going towards the end point. Diagonal lines are exact diagonals.
// psDot draws the pixels k = 0, 2, 4, ... of each LineTo (one on, one off,
// counted from the start pixel); the pattern starts afresh with every LineTo.
//
// Rectangle(x1, y1, x2, y2): swapped corners are put in order first; it
// covers the columns min..max-1 and the rows min..max-1 (right and bottom
// edges left out), an empty range draws nothing. The outermost ring of the
// covered area is drawn with the pen colour (always solid: the plot never
// outlines with a dotted pen), everything inside it with the brush colour.
//
// TextOut: the font is RasterFont::Plot() (Liberation Sans, Arial's metrics)
// at pixel size Round(points * 96 / 72), at least 1, aliased, so that the
// text's box holds only the brush and the font colour. The box is the text's
// advance width by the font's height (ascent + descent); the text (UTF-8) is
// clipped to it. Each character's glyph sits on the baseline, ascent pixels
// below the box's top, at the pen position of the characters before it,
// their advances summed in font units and rounded to the nearest pixel
// (halves to the right); the box's width is the whole text's advance rounded
// in the same way. No pair of characters is kerned, so a text's width is its
// characters' widths added up before the one rounding.
//
// Everything is clipped to the picture. Coordinates may be anywhere in the
// 32-bit range: lines are clipped before they are stepped, so the work is
// bounded by the picture size. An empty picture takes every call and draws
// nothing.
//
// Start state: position (0, 0), solid black pen in copy mode, white brush,
// font size 8 in black.
class RasterCanvas final : public Canvas {
  public:
    // Draws into `picture`, which must outlive the canvas.
    explicit RasterCanvas(RasterPicture& picture);

    void MoveTo(int32_t x, int32_t y) override;
    void LineTo(int32_t x, int32_t y) override;
    void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
    // Throws KubelnError when the plot's font cannot be read (a build that
    // uses the system's font file, with the file missing).
    void TextOut(int32_t x, int32_t y, const std::string& text) override;
    int32_t TextWidth(const std::string& text) override;
    // Number texts add up by construction (no kerning); this says whether
    // the font's ten digits are equally wide.
    bool NumberWidthsAddUp() override;

    void SetPenStyle(PenStyle style) override { penStyle_ = style; }
    void SetPenColor(Color color) override { penColor_ = color; }
    void SetPenMode(PenMode mode) override { penMode_ = mode; }
    void SetBrushColor(Color color) override { brushColor_ = color; }
    void SetFontSize(int points) override { fontSize_ = points; }
    void SetFontColor(Color color) override { fontColor_ = color; }

    Point PenPos() const override { return pos_; }

  private:
    void DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    int32_t PixelSize() const;

    RasterPicture& picture_;
    Point pos_;
    PenStyle penStyle_ = PenStyle::psSolid;
    Color penColor_ = colors::kBlack;
    PenMode penMode_ = PenMode::pmCopy;
    Color brushColor_ = colors::kWhite;
    int fontSize_ = 8;
    Color fontColor_ = colors::kBlack;
};
