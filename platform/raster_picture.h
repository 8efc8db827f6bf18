#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/canvas.h"

// One opaque pixel as a 32-bit value 0xFFRRGGBB: the top byte is always 0xFF,
// then red, green and blue.
inline constexpr uint32_t PixelOf(Color color) {
    return 0xFF000000u | uint32_t{color.r} << 16 | uint32_t{color.g} << 8 | uint32_t{color.b};
}
inline constexpr Color ColorOf(uint32_t pixel) {
    return {static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8),
            static_cast<uint8_t>(pixel)};
}

// A picture held in memory: width x height pixels (PixelOf), row by row from
// the top, each row from the left, with no gap between rows. The same drawing
// gives the same values on every processor.
class RasterPicture {
  public:
    // The empty picture, 0 x 0.
    RasterPicture() = default;
    // width x height pixels of `fill`. A size without pixels (a side of 0 or
    // less) gives the empty picture. Throws std::bad_alloc when the pixels
    // cannot be held in memory, also where their number passes size_t.
    RasterPicture(int32_t width, int32_t height, Color fill = colors::kWhite);

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    bool IsEmpty() const { return pixels_.empty(); }

    uint32_t Pixel(int32_t x, int32_t y) const { return pixels_[Index(x, y)]; }
    Color ColorAt(int32_t x, int32_t y) const { return ColorOf(Pixel(x, y)); }
    void SetPixel(int32_t x, int32_t y, Color color) { pixels_[Index(x, y)] = PixelOf(color); }

    // Every pixel `color`.
    void Fill(Color color);

    uint32_t* Row(int32_t y) { return pixels_.data() + Index(0, y); }
    const uint32_t* Row(int32_t y) const { return pixels_.data() + Index(0, y); }
    const std::vector<uint32_t>& Pixels() const { return pixels_; }

    friend bool operator==(const RasterPicture&, const RasterPicture&) = default;

  private:
    size_t Index(int32_t x, int32_t y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
    }

    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<uint32_t> pixels_;
};
