#pragma once

#include <QString>

#include "platform/raster_picture.h"

// Writes the picture to path as an uncompressed Windows BMP file (40-byte info
// header, 24 bits per pixel, bottom row first), whatever the extension of
// path. An existing file is replaced only once the new one is complete, so a
// failed write leaves it as it was; in a folder where no new file can be made,
// a writable file is written in place instead, and a failed write leaves it
// incomplete.
// Throws KubelnError "Datei <path> kann nicht erstellt werden" when the file
// cannot be created and "Stream-Write-Fehler" when writing it fails.
void WritePictureFile(const RasterPicture& picture, const QString& path);
