#include "platform/raster_bmp.h"

#include <cstddef>
#include <limits>

#include "platform/error.h"
#include "platform/messages.h"

namespace {

// The plot picture lives in memory, not on a display, so there is no display
// depth to follow. 24 bits per pixel hold every colour of the plot exactly and
// need no colour table.
constexpr uint32_t kBytesPerPixel = 3;
constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kPixelOffset = kFileHeaderSize + kInfoHeaderSize;

// In 64 bits: a row of the widest pictures has more than 2^32 bytes.
uint64_t RowSize(int32_t width) {
    return (static_cast<uint64_t>(width) * kBytesPerPixel + 3) / 4 * 4;
}

// Little-endian whatever the processor's order.
void Put(uint8_t* at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

std::optional<uint32_t> BmpFileSize(int32_t width, int32_t height) {
    if (width < 0 || height < 0) return std::nullopt;
    // Both factors are below 2^33 and 2^31: the product cannot wrap.
    const uint64_t fileSize = kPixelOffset + RowSize(width) * static_cast<uint64_t>(height);
    if (fileSize > std::numeric_limits<uint32_t>::max()) return std::nullopt;
    return static_cast<uint32_t>(fileSize);
}

std::vector<uint8_t> BmpFileBytes(const RasterPicture& picture) {
    const int32_t width = picture.Width();
    const int32_t height = picture.Height();
    const std::optional<uint32_t> fileSize = BmpFileSize(width, height);
    if (!fileSize) throw KubelnError(msg::kPictureTooLargeForBmp);
    // Within the file size, so in 32 bits from here on.
    const auto rowSize = static_cast<uint32_t>(RowSize(width));
    const uint32_t pixelBytes = *fileSize - kPixelOffset;
    std::vector<uint8_t> bytes(*fileSize, 0);
    uint8_t* const h = bytes.data();
    h[0] = 'B';
    h[1] = 'M';
    Put(h + 2, *fileSize, 4);
    // bytes 6..9: two reserved words, zero
    Put(h + 10, kPixelOffset, 4);
    Put(h + 14, kInfoHeaderSize, 4);
    Put(h + 18, static_cast<uint32_t>(width), 4);
    Put(h + 22, static_cast<uint32_t>(height), 4);
    Put(h + 26, 1, 2);  // planes
    Put(h + 28, kBytesPerPixel * 8, 2);
    // bytes 30..33: no compression
    Put(h + 34, pixelBytes, 4);
    // bytes 38..53: resolution, colours used and important colours, all zero

    uint8_t* row = h + kPixelOffset;
    for (int32_t y = height - 1; y >= 0; --y, row += rowSize) {
        const uint32_t* pixels = picture.Row(y);
        for (int32_t x = 0; x < width; ++x) {
            const Color color = ColorOf(pixels[x]);
            uint8_t* const at = row + static_cast<size_t>(x) * kBytesPerPixel;
            at[0] = color.b;
            at[1] = color.g;
            at[2] = color.r;
        }
    }
    return bytes;
}
