#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/raster_picture.h"

// The picture as the bytes of an uncompressed Windows BMP file: 14-byte file
// header, 40-byte info header, 24 bits per pixel (blue, green, red), rows
// padded to four bytes with zeros, bottom row first. The empty picture gives
// the headers of a 0 x 0 bitmap. Every face that saves the picture writes
// these bytes, so the same picture gives the same file everywhere.
// Throws KubelnError "Das Bild ist zu groß für eine BMP-Datei" for a picture
// whose file BmpFileSize cannot give, before it takes any memory for it.
std::vector<uint8_t> BmpFileBytes(const RasterPicture& picture);

// The size in bytes of the BMP file of a width x height picture, or nothing
// where the format cannot hold it: the file size and the pixel byte count are
// 32-bit fields of the header, so the file can have at most 2^32 - 1 bytes.
// Nothing for a side below zero either.
std::optional<uint32_t> BmpFileSize(int32_t width, int32_t height);
