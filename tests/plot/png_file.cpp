/*
 * Converts between RasterPicture and PNG files through stb, whose two implementations are compiled
 * in here as static functions.
 */
#include "tests/plot/png_file.h"

#include <cstdint>
#include <memory>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

bool SavePng(const RasterPicture& picture, const std::string& path) {
    if (picture.IsEmpty()) return false;
    std::vector<unsigned char> rgb;
    rgb.reserve(picture.Pixels().size() * 3);
    for (const uint32_t pixel : picture.Pixels()) {
        const Color color = ColorOf(pixel);
        rgb.insert(rgb.end(), {color.r, color.g, color.b});
    }
    // The rows are packed without padding, so the stride is Width() * 3 bytes, e.g. 2400 for 800
    // pixels.
    return stbi_write_png(path.c_str(), picture.Width(), picture.Height(), 3, rgb.data(),
                          picture.Width() * 3) != 0;
}

std::optional<RasterPicture> LoadPng(const std::string& path) {
    int width = 0, height = 0, channels = 0;
    // Asking for 3 channels makes stb convert whatever the PNG holds, so the step of 3 bytes per
    // pixel below fits a grey or RGBA file too.
    const std::unique_ptr<unsigned char, void (*)(void*)> rgb(
        stbi_load(path.c_str(), &width, &height, &channels, 3), stbi_image_free);
    if (!rgb) return std::nullopt;
    RasterPicture picture(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const unsigned char* at = rgb.get() + (static_cast<size_t>(y) * width + x) * 3;
            picture.SetPixel(x, y, {at[0], at[1], at[2]});
        }
    }
    return picture;
}
