/*
 * Turns the bytes of a TrueType file into whole-pixel metrics and 0/1 glyph pictures, and UTF-8
 * text into the characters used to look them up. The constructor checks the bytes before
 * stb_truetype sees them and reads the metrics once; the later calls scale those or ask
 * stb_truetype again. After construction only the glyph cache changes, under its mutex.
 */
#include "platform/raster_font.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <iterator>

#include "platform/error.h"
#include "platform/messages.h"

// stb_truetype in this translation unit only, with its functions kept local.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#ifndef KUBELN_SYSTEM_FONT_FILE
// The font file built into the program (a source made from it at build time).
extern const unsigned char kPlotFontBytes[];
extern const size_t kPlotFontSize;
#endif

// The info keeps a raw pointer into bytes_, so bytes_ must stay unchanged as long as the font
// lives.
struct RasterFont::Outlines {
    stbtt_fontinfo info{};
};

namespace {

// The caller makes sure that `size` bytes, at most four, exist from `at` on. The bytes 08 00 give
// 2048.
uint32_t BigEndian(const std::vector<unsigned char>& bytes, size_t at, int size) {
    uint32_t value = 0;
    for (int i = 0; i < size; ++i) value = value << 8 | bytes[at + static_cast<size_t>(i)];
    return value;
}

// stb_truetype trusts the file: it reads where the table directory points,
// without knowing the file's length. Only a directory whose every table lies
// inside the bytes is handed to it, so a truncated or foreign file is refused
// instead of being read past its end.
bool TablesInside(const std::vector<unsigned char>& bytes) {
    if (bytes.size() < 12) return false;
    const uint32_t version = BigEndian(bytes, 0, 4);
    if (version != 0x00010000u && version != 0x74727565u /* "true" */) return false;
    const uint64_t tables = BigEndian(bytes, 4, 2);
    if (12 + 16 * tables > bytes.size()) return false;
    for (uint64_t i = 0; i < tables; ++i) {
        const size_t entry = static_cast<size_t>(12 + 16 * i);
        const uint64_t offset = BigEndian(bytes, entry + 8, 4);
        const uint64_t length = BigEndian(bytes, entry + 12, 4);
        // Added in 64 bits, because a 32-bit sum could wrap: 0xFFFFFFF0 + 0x20 would become 0x10
        // and pass.
        if (offset + length > bytes.size()) return false;
    }
    return true;
}

// Needs b > 0. Division truncates towards zero, which already is the ceiling for negative a: 7 / 2
// gives 4, -7 / 2 gives -3.
int64_t CeilDiv(int64_t a, int64_t b) { return a >= 0 ? (a + b - 1) / b : -(-a / b); }

}  // namespace

RasterFont::RasterFont(std::vector<unsigned char> bytes, const std::string& name)
    : bytes_(std::move(bytes)), outlines_(std::make_unique<Outlines>()) {
    stbtt_fontinfo& info = outlines_->info;
    // The order matters: the directory check must come first, as stbtt_InitFont follows the table
    // offsets.
    if (!TablesInside(bytes_) || stbtt_InitFont(&info, bytes_.data(), 0) == 0 || info.head == 0) {
        throw KubelnError(msg::FontFileNotRead(name));
    }
    unitsPerEm_ = static_cast<int32_t>(BigEndian(bytes_, static_cast<size_t>(info.head) + 18, 2));
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    ascentUnits_ = ascent;
    // The font gives the descender as a negative number below the baseline; it is kept as a
    // positive depth.
    descentUnits_ = -descent;
    // unitsPerEm_ divides in every later scaling, so zero must not get through; 16 is the smallest
    // value TrueType permits.
    if (unitsPerEm_ < 16 || ascentUnits_ <= 0 || descentUnits_ < 0) {
        throw KubelnError(msg::FontFileNotRead(name));
    }
}

// Defined here, where Outlines is complete, as the unique_ptr needs that to delete it.
RasterFont::~RasterFont() = default;

std::unique_ptr<RasterFont> RasterFont::FromFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) throw KubelnError(msg::FontFileNotRead(path));
    std::vector<unsigned char> bytes;
    try {
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    } catch (const std::exception&) {
        // A folder opens but fails at the first read.
        throw KubelnError(msg::FontFileNotRead(path));
    }
    if (file.bad()) throw KubelnError(msg::FontFileNotRead(path));
    return std::make_unique<RasterFont>(std::move(bytes), path);
}

// Threads that meet at the first use wait for one initialisation and then share the font.
const RasterFont& RasterFont::Plot() {
    // A throw leaves the font unmade, so the next use tries again.
    static const std::unique_ptr<RasterFont> font = [] {
#ifdef KUBELN_SYSTEM_FONT_FILE
        return FromFile(KUBELN_SYSTEM_FONT_FILE);
#else
        return std::make_unique<RasterFont>(
            std::vector<unsigned char>(kPlotFontBytes, kPlotFontBytes + kPlotFontSize),
            "Liberation Sans");
#endif
    }();
    return *font;
}

int32_t RasterFont::Ascent(int32_t pixelSize) const {
    return static_cast<int32_t>(CeilDiv(int64_t{ascentUnits_} * pixelSize, unitsPerEm_));
}

int32_t RasterFont::Height(int32_t pixelSize) const {
    // Both parts are rounded up separately, so the baseline falls between whole rows. With 2048
    // units per em, ascent 1854 and descent 434, size 10 gives 10 + 3 = 13, where rounding the sum
    // would give 12.
    return Ascent(pixelSize) +
           static_cast<int32_t>(CeilDiv(int64_t{descentUnits_} * pixelSize, unitsPerEm_));
}

int32_t RasterFont::AdvanceUnits(char32_t character) const {
    const int glyph = stbtt_FindGlyphIndex(&outlines_->info, static_cast<int>(character));
    int advance = 0, leftSideBearing = 0;
    stbtt_GetGlyphHMetrics(&outlines_->info, glyph, &advance, &leftSideBearing);
    return advance;
}

int64_t RasterFont::UnitsToPixels(int64_t units, int32_t pixelSize) const {
    const int64_t scaled = units * pixelSize;
    const int64_t twice = 2 * scaled + unitsPerEm_;
    const int64_t divisor = 2 * int64_t{unitsPerEm_};
    // Floor of the value plus one half, in integers. With 2048 units per em, scaled 1024 gives 1
    // and -1024 gives 0; the negative branch rounds down because plain division would round
    // towards zero.
    return twice >= 0 ? twice / divisor : -((-twice + divisor - 1) / divisor);
}

const RasterFont::Glyph& RasterFont::GlyphOf(char32_t character, int32_t pixelSize) const {
    // Held while rasterising too, so no thread sees a half-filled glyph. The returned reference
    // outlives the lock: map entries do not move on insertion, and none is erased.
    const std::lock_guard lock(mutex_);
    auto [found, fresh] = glyphs_.try_emplace({pixelSize, character});
    if (!fresh) return found->second;
    Glyph& glyph = found->second;
    const stbtt_fontinfo& info = outlines_->info;
    const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(character));
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
    int width = 0, height = 0, left = 0, top = 0;
    unsigned char* coverage =
        stbtt_GetGlyphBitmap(&info, scale, scale, index, &width, &height, &left, &top);
    if (coverage == nullptr) return glyph;  // a glyph without outline: a blank
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    const int largest = count == 0 ? 0 : *std::max_element(coverage, coverage + count);
    glyph.left = left;
    glyph.top = top;
    glyph.width = width;
    glyph.height = height;
    glyph.ink.resize(count);
    for (size_t i = 0; i < count; ++i) {
        // With a largest coverage of 100, 50 is ink and 49 is not. The test for > 0 keeps an
        // all-zero glyph from turning solid.
        glyph.ink[i] = coverage[i] > 0 && 2 * int{coverage[i]} >= largest ? 1 : 0;
    }
    stbtt_FreeBitmap(coverage, nullptr);
    return glyph;
}

std::u32string DecodeUtf8(const std::string& text) {
    std::u32string characters;
    size_t i = 0;
    while (i < text.size()) {
        // Unsigned, since a signed char would make bytes from 0x80 up negative and let them pass
        // as ASCII.
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t value = 0;
        char32_t lowest = 0;
        if (lead < 0x80) {
            length = 1, value = lead;
        } else if (lead >= 0xC2 && lead < 0xE0) {
            length = 2, value = lead & 0x1F, lowest = 0x80;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            length = 3, value = lead & 0x0F, lowest = 0x800;
        } else if (lead >= 0xF0 && lead < 0xF5) {
            length = 4, value = lead & 0x07, lowest = 0x10000;
        }
        // Lead bytes 0x80 to 0xC1 and from 0xF5 up leave length 0 and fail here, as does a
        // sequence cut off by the text's end, before any following byte is read.
        bool valid = length > 0 && i + static_cast<size_t>(length) <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            valid = (next & 0xC0) == 0x80;
            value = value << 6 | (next & 0x3F);
        }
        // Refuses overlong forms and surrogates: E0 80 80 decodes to 0, below 0x800.
        valid = valid && value >= lowest && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
        if (valid) {
            characters += value;
            i += static_cast<size_t>(length);
        } else {
            characters += U'\uFFFD';
            // Only one byte is skipped, so a valid character right after a broken lead byte is
            // still found.
            ++i;
        }
    }
    return characters;
}
