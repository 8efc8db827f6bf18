#pragma once

#include <QFontMetrics>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

// The widths of number texts (the characters "0123456789,.-E") in one font,
// taken from their characters' advances instead of laying out each text.
//
// Qt lays a text out glyph by glyph, each advancing the pen by a fraction of
// a pixel (in 1/64 pixel steps), adjusted by the kerning of neighbouring
// pairs, and rounds the total. Where no pair or triple of number characters
// is kerned or shaped in any other way, a number text's width is the rounded
// sum of its characters' advances. That is checked once per font, against
// Qt's own layout of every text of up to three number characters; a font
// that fails the check has its texts laid out one by one.
class NumberWidths {
  public:
    // The check's outcome for the raster canvas's font at `pixelSize`, whose
    // metrics are `metrics`; made once per pixel size and program run.
    static const NumberWidths& Of(const QFontMetrics& metrics, int pixelSize);

    // Whether sums of advances give Qt's widths, all ten digits being equally
    // wide.
    bool AddUp() const { return addUp_; }
    // The width of `text` when it is a number text and the widths add up.
    std::optional<int32_t> Width(const std::string& text) const;

  private:
    explicit NumberWidths(const QFontMetrics& metrics);

    std::array<int32_t, 128> advance64_{};  // 0 for characters of no number text
    bool addUp_ = false;
};
