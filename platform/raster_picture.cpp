/*
 * Builds pictures filled with one colour and repaints them.
 */
#include "platform/raster_picture.h"

#include <algorithm>

RasterPicture::RasterPicture(int32_t width, int32_t height, Color fill) {
    if (width <= 0 || height <= 0) return;
    // Each side is widened before multiplying, as 50000 x 50000 would overflow int32_t.
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), PixelOf(fill));
    width_ = width;
    height_ = height;
}

void RasterPicture::Fill(Color color) { std::fill(pixels_.begin(), pixels_.end(), PixelOf(color)); }
