#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// The plot's font: Liberation Sans Regular (Arial's metrics), read from its
// TrueType file and drawn with stb_truetype, the same on every processor.
//
// Sizes are pixel sizes: the em square is that many pixels high. Metrics are
// worked out in whole font units and integers:
// - ascent and descent are the font's (hhea) ascender and descender, each
//   scaled to pixels and rounded up; the height is their sum;
// - a glyph advances the pen by its advance width; texts are not kerned, so
//   a text's advance is the sum of its characters' advances.
// Glyphs are aliased: the outline is rasterised with its exact coverage per
// pixel, and a pixel is ink where its coverage is at least half the largest
// coverage of any pixel of that glyph. At sizes where a glyph covers some
// pixel fully this is the plain 50 % rule; at the few pixels of the tick
// labels' size, where no stroke covers half a pixel, it keeps a mark of each
// glyph where the 50 % rule would leave none.
class RasterFont {
  public:
    // One glyph at one pixel size: its ink as rows of 0/1 from the top, placed
    // relative to the pen on the baseline (left to the right, top downwards).
    struct Glyph {
        int32_t left = 0, top = 0, width = 0, height = 0;
        std::vector<uint8_t> ink;
    };

    // The font in `bytes`, named `name` in messages. Throws KubelnError
    // "Die Schriftdatei <name> kann nicht gelesen werden" when they are no
    // TrueType font this drawing can use.
    RasterFont(std::vector<unsigned char> bytes, const std::string& name);
    ~RasterFont();
    RasterFont(const RasterFont&) = delete;
    RasterFont& operator=(const RasterFont&) = delete;

    // The font of the file at `path`; throws as above, also when the file
    // cannot be read.
    static std::unique_ptr<RasterFont> FromFile(const std::string& path);

    // The plot's font, made at its first use: the copy built into the
    // program, or in a build for the system's fonts (the Debian package) the
    // system's Liberation Sans file. Throws as above when that file is
    // missing or damaged, at every use until it can be read.
    static const RasterFont& Plot();

    int32_t UnitsPerEm() const { return unitsPerEm_; }
    int32_t Ascent(int32_t pixelSize) const;
    int32_t Height(int32_t pixelSize) const;
    // The advance width of the character in font units; a character the font
    // lacks gets the advance of the font's missing-glyph box.
    int32_t AdvanceUnits(char32_t character) const;
    // A length in font units at `pixelSize`, rounded to the nearest pixel,
    // halves up.
    int64_t UnitsToPixels(int64_t units, int32_t pixelSize) const;
    // The glyph of the character at `pixelSize`, rasterised at its first use
    // and kept for the program's run. Safe to call from several threads.
    const Glyph& GlyphOf(char32_t character, int32_t pixelSize) const;

  private:
    struct Outlines;  // stb_truetype's view of the bytes

    std::vector<unsigned char> bytes_;
    std::unique_ptr<Outlines> outlines_;
    int32_t unitsPerEm_ = 0;
    int32_t ascentUnits_ = 0;
    int32_t descentUnits_ = 0;
    mutable std::mutex mutex_;
    mutable std::map<std::pair<int32_t, char32_t>, Glyph> glyphs_;
};

// The characters of a UTF-8 text; a byte that starts no valid sequence
// stands for U+FFFD.
std::u32string DecodeUtf8(const std::string& text);
