#include "platform/raster_bmp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <new>
#include <optional>
#include <vector>

namespace {

// Widens each byte before shifting, so a top byte of 128 or more does not shift into the sign bit
// of an int. The caller ensures that at + 3 is inside the vector.
uint32_t Le32(const std::vector<uint8_t>& bytes, size_t at) {
    return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
           uint32_t{bytes[at + 3]} << 24;
}

// Three pixels a row: 9 bytes and 3 of padding, the bottom row first, each
// pixel blue, green, red.
TEST(RasterBmpTest, WritesHeadersAndPaddedRowsBottomUp) {
    RasterPicture picture(3, 2, colors::kWhite);
    picture.SetPixel(0, 0, Color{1, 2, 3});
    picture.SetPixel(2, 1, Color{250, 128, 7});
    const std::vector<uint8_t> bytes = BmpFileBytes(picture);

    ASSERT_EQ(bytes.size(), 54u + 2 * 12);
    EXPECT_EQ(BmpFileSize(3, 2), bytes.size());
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(Le32(bytes, 2), 54u + 24);  // file size
    EXPECT_EQ(Le32(bytes, 6), 0u);
    EXPECT_EQ(Le32(bytes, 10), 54u);  // pixel offset
    EXPECT_EQ(Le32(bytes, 14), 40u);  // info header
    EXPECT_EQ(Le32(bytes, 18), 3u);
    EXPECT_EQ(Le32(bytes, 22), 2u);
    EXPECT_EQ(bytes[26] | bytes[27] << 8, 1);   // planes
    EXPECT_EQ(bytes[28] | bytes[29] << 8, 24);  // bits per pixel
    EXPECT_EQ(Le32(bytes, 30), 0u);             // uncompressed
    EXPECT_EQ(Le32(bytes, 34), 24u);            // pixel bytes
    for (size_t at = 38; at < 54; ++at) EXPECT_EQ(bytes[at], 0) << at;

    const std::vector<uint8_t> bottom(bytes.begin() + 54, bytes.begin() + 66);
    const std::vector<uint8_t> top(bytes.begin() + 66, bytes.end());
    EXPECT_EQ(bottom, (std::vector<uint8_t>{255, 255, 255, 255, 255, 255, 7, 128, 250, 0, 0, 0}));
    EXPECT_EQ(top, (std::vector<uint8_t>{3, 2, 1, 255, 255, 255, 255, 255, 255, 0, 0, 0}));
}

TEST(RasterBmpTest, EmptyPictureGivesTheHeadersOfNoPixels) {
    const std::vector<uint8_t> bytes = BmpFileBytes(RasterPicture());
    ASSERT_EQ(bytes.size(), 54u);
    EXPECT_EQ(Le32(bytes, 2), 54u);
    EXPECT_EQ(Le32(bytes, 18), 0u);
    EXPECT_EQ(Le32(bytes, 22), 0u);
    EXPECT_EQ(Le32(bytes, 34), 0u);
}

// The file may have at most 2^32 - 1 bytes; with rows a multiple of four
// bytes long after the 54 of the headers, the largest has 2^32 - 2. Each
// largest accepted size stands beside the smallest refused one.
TEST(RasterBmpTest, FileSizeFitsTheFormatsThirtyTwoBitFields) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    struct Case {
        int32_t width;
        int32_t height;
        std::optional<uint32_t> size;
    };
    const Case cases[] = {
        {1431655746, 1, 4294967294u},  // a row of 2^32 - 56 bytes
        {1431655747, 1, std::nullopt},
        {1, 1073741810, 4294967294u},  // rows of 4 bytes
        {1, 1073741811, std::nullopt},
        {37000, 38693, 4294923054u},
        {37000, 38694, std::nullopt},  // 32 bits would wrap its pixel bytes round to 66,704
        {32767, 32767, 3221127222u},   // the largest window of X11
        {kMax, kMax, std::nullopt},
        {kMax, 0, 54u},
        {0, kMax, 54u},
        {0, 0, 54u},
        {-1, 5, std::nullopt},
        {5, -1, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BmpFileSize(c.width, c.height), c.size) << c.width << " x " << c.height;
    }
}

// The largest sides have 2^62 pixels: more than any address space holds, and
// in 32 bits a count that wraps round to a single pixel.
TEST(RasterBmpTest, PictureBeyondTheAddressSpaceIsOutOfMemory) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    EXPECT_THROW(RasterPicture(kMax, kMax), std::bad_alloc);
}

}  // namespace
