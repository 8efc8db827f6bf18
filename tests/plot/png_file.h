#pragma once

#include <optional>
#include <string>

#include "platform/raster_picture.h"

// PNG files of pictures for the tests (written with 8-bit red, green, blue),
// without Qt, so that the pixel tests run on every target.
bool SavePng(const RasterPicture& picture, const std::string& path);
// The picture in the PNG file at path; nothing when it cannot be read.
std::optional<RasterPicture> LoadPng(const std::string& path);
