#include "platform/raster_picture.h"

#include <algorithm>
#include <new>

RasterPicture::RasterPicture(int32_t width, int32_t height, Color fill) {
    if (width <= 0 || height <= 0) return;
    // Counted in 64 bits: where size_t has 32 (WebAssembly) the product of
    // two sides could wrap round to a few pixels.
    const uint64_t count = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    if (count > pixels_.max_size()) throw std::bad_alloc();
    pixels_.assign(static_cast<size_t>(count), PixelOf(fill));
    width_ = width;
    height_ = height;
}

void RasterPicture::Fill(Color color) { std::fill(pixels_.begin(), pixels_.end(), PixelOf(color)); }
