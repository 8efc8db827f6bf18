#pragma once

#include <cstdint>
#include <vector>

#include "platform/raster_picture.h"

// The picture as the bytes of an uncompressed Windows BMP file: 14-byte file
// header, 40-byte info header, 24 bits per pixel (blue, green, red), rows
// padded to four bytes with zeros, bottom row first. The empty picture gives
// the headers of a 0 x 0 bitmap. Every face that saves the picture writes
// these bytes, so the same picture gives the same file everywhere.
std::vector<uint8_t> BmpFileBytes(const RasterPicture& picture);
